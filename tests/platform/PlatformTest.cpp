#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/InstanceLock.h"
#include "platform/ScancodeTable.h"
#include "platform/TextInput.h"
#include "platform/null/NullPlatform.h"

TEST(ScancodeTable, IsInjectiveBothWays) {
    std::set<int> scancodes, diks;
    for (const auto& e : plat::kScancodeToDik) {
        EXPECT_TRUE(scancodes.insert(e.scancode).second) << "scancode " << e.scancode;
        EXPECT_TRUE(diks.insert(e.dik).second) << "dik " << int(e.dik);
        EXPECT_NE(e.dik, 0);
    }
}

TEST(ScancodeTable, CoversTheKeysTheGameNames) {
    std::set<int> diks;
    for (const auto& e : plat::kScancodeToDik) diks.insert(e.dik);
    // Every code from Escape to the right Windows key that a PC keyboard has.
    const int named[] = {DIK_ESCAPE,      DIK_RETURN, DIK_SPACE, DIK_LCONTROL, DIK_RCONTROL, DIK_LSHIFT,
                         DIK_RSHIFT,      DIK_LMENU,  DIK_RMENU, DIK_UP,       DIK_DOWN,     DIK_LEFT,
                         DIK_RIGHT,       DIK_SYSRQ,  DIK_F1,    DIK_F2,       DIK_F12,      DIK_NUMPAD0,
                         DIK_NUMPADENTER, DIK_DIVIDE, DIK_PAUSE, DIK_APPS};
    for (int d : named) EXPECT_TRUE(diks.count(d)) << "dik " << d;
    for (int d = DIK_ESCAPE; d <= DIK_DECIMAL; ++d) EXPECT_TRUE(diks.count(d)) << "dik " << d;
}

TEST(InstanceLock, RefusesASecondHolder) {
    const char* name = "Wobblemunk test lock";
    plat::InstanceLock first, second;
    ASSERT_TRUE(first.Acquire(name));
    EXPECT_FALSE(second.Acquire(name));
    first.Release();
    EXPECT_TRUE(second.Acquire(name));
}

TEST(NullPlatform, CapturesFramesWithTheirPitch) {
    nullplat::Reset(0);
    uint16_t px[2 * 5] = {1, 2, 3, 99, 99, 4, 5, 6, 99, 99};
    plat::Present(px, 3, 2, 5, true);
    EXPECT_EQ(nullplat::PresentCount(), 1);
    EXPECT_TRUE(nullplat::LastPresentVsync());
    EXPECT_EQ(nullplat::LastFrame(), (std::vector<uint16_t>{1, 2, 3, 4, 5, 6}));
}

TEST(NullPlatform, PullsAudioThroughTheCallback) {
    nullplat::Reset(0);
    static int calls = 0;
    auto cb = [](void*, int16_t* out, int frames) {
        ++calls;
        for (int i = 0; i < frames * 2; ++i) out[i] = 7;
    };
    ASSERT_TRUE(plat::OpenAudio(44100, 2, cb, nullptr));
    int16_t buf[8] = {};
    EXPECT_EQ(nullplat::PullAudio(buf, 4), 0);  // opened paused
    plat::PauseAudio(false);
    EXPECT_EQ(nullplat::PullAudio(buf, 4), 4);
    EXPECT_EQ(buf[7], 7);
    plat::CloseAudio();
    EXPECT_EQ(nullplat::PullAudio(buf, 4), 0);
}

TEST(TextInput, EachCharacterBecomesOneLatin1Byte) {
    struct Case {
        const char* utf8;
        std::string latin1;
    } cases[] = {
        {"a", "a"},
        {"h\xC3\xA9llo", "h\xE9llo"},  // é is one byte
        {"\xE2\x82\xAC", "?"},         // the euro sign is beyond Latin-1
        {"\xF0\x9F\x98\x80x", "?x"},   // so is an emoji, whole
        {"\xC3", "?"},                 // a cut sequence
        {"\x80z", "?z"},               // a stray continuation byte
        {"\xC1\x81", "?"},             // an overlong 'A'
        {"ab\xC3\xBF", "ab\xFF"},      // several characters in one event
    };
    for (const Case& c : cases) {
        std::string got;
        plat::Utf8ToLatin1(c.utf8, [&](uint8_t b) { got.push_back(char(b)); });
        EXPECT_EQ(got, c.latin1) << c.utf8;
    }
}
