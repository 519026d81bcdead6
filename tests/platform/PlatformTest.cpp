/*
 * Tests the platform layer's small parts without a window or sound device: the key table, the
 * single-instance lock, the null platform and the conversion of typed text. The lock tests steer
 * the lock through XDG_RUNTIME_DIR and HOME, then compare the path, the state and the problem text
 * it reports; their fixture puts the environment back. The null platform keeps its state outside
 * the tests, so each of its tests resets it before presenting a frame or pulling audio.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/InstanceLock.h"
#include "platform/ScancodeTable.h"
#include "platform/TextInput.h"
#include "platform/null/NullPlatform.h"
#include "tests/support/TestSupport.h"

// insert reports false for a value already present, so a scancode or a DIK code listed twice fails
// at its second entry.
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
    // These codes run from 0x01 to 0x53, and each one must be mapped. Beyond that the codes have
    // gaps, so the keys there are listed by name above.
    for (int d = DIK_ESCAPE; d <= DIK_DECIMAL; ++d) EXPECT_TRUE(diks.count(d)) << "dik " << d;
}

TEST(InstanceLock, RefusesASecondHolder) {
    const char* name = "Wobblemunk test lock";
    // Both locks live in one process, so the refusal must work there too; a lock owned by the
    // process as a whole, such as a POSIX fcntl lock, would let the second one in.
    plat::InstanceLock first, second;
    ASSERT_TRUE(first.Acquire(name));
    EXPECT_EQ(first.GetState(), plat::InstanceLock::State::Held);
    EXPECT_FALSE(second.Acquire(name));
    EXPECT_EQ(second.GetState(), plat::InstanceLock::State::Busy);
    // Busy is an ordinary answer and carries no text; the problem text goes with Unavailable.
    EXPECT_TRUE(second.Problem().empty());
    first.Release();
    EXPECT_TRUE(second.Acquire(name));
}

// Where the lock lives: only ever in a directory of this user's that nobody
// else may write to, so no other user can hold the name first.
class InstanceLockPlace : public wmtest::TempDirTest {
protected:
    void SetUp() override {
        wmtest::TempDirTest::SetUp();
        for (const char* v : {"XDG_RUNTIME_DIR", "HOME"}) {
            const char* old = std::getenv(v);
            // The value is copied because a later setenv may invalidate the pointer from getenv.
            // The empty optional marks a variable that was not set, which differs from one set to
            // an empty string.
            saved_.push_back({v, old ? std::optional<std::string>(old) : std::nullopt});
        }
    }
    void TearDown() override {
        // The environment belongs to the whole process, so a value left behind would move the
        // locks of later tests. A variable that was unset is removed again.
        for (auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        wmtest::TempDirTest::TearDown();
    }
    // The mode is set by a separate chmod because the umask trims the one given at creation: with
    // umask 022, 0777 would become 0755 and the "shared" directory would not be open to others.
    std::string MakeDir(const char* name, mode_t mode) {
        std::string d = (Dir() / name).string();
        std::filesystem::create_directory(d);
        chmod(d.c_str(), mode);
        return d;
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(InstanceLockPlace, TheRuntimeDirectoryWhenItIsFit) {
    std::string own = MakeDir("run", 0700);
    setenv("XDG_RUNTIME_DIR", own.c_str(), 1);
    // The space in the name becomes an underscore in the file name; the dot stays.
    EXPECT_EQ(plat::InstanceLock::PathFor("Wobblemunk.exe running"), own + "/Wobblemunk.exe_running.lock");
    plat::InstanceLock lock;
    EXPECT_TRUE(lock.Acquire("Wobblemunk.exe running"));
    EXPECT_TRUE(std::filesystem::exists(own + "/Wobblemunk.exe_running.lock"));
}

TEST_F(InstanceLockPlace, AnUnfitDirectoryIsSaidAndNoLockIsMade) {
    struct Case {
        const char* what;
        std::string dir;
        const char* reason;
    } cases[] = {
        {"missing", (Dir() / "nowhere").string(), "No such file"},
        {"shared", MakeDir("shared", 0777), "others may write"},
        {"a file", (Dir() / "plain").string(), "not a directory"},
    };
    // The table holds only the path, so the file can be made after it, as long as it exists before
    // the loop.
    wmtest::WriteFile(Dir() / "plain", "x");
    for (const Case& c : cases) {
        setenv("XDG_RUNTIME_DIR", c.dir.c_str(), 1);
        plat::InstanceLock lock;
        EXPECT_FALSE(lock.Acquire("Wobblemunk.exe running")) << c.what;
        EXPECT_EQ(lock.GetState(), plat::InstanceLock::State::Unavailable) << c.what;
        // The text must give both the reason and the directory, so that the user can tell which
        // place to mend.
        EXPECT_NE(lock.Problem().find(c.reason), std::string::npos) << c.what << ": " << lock.Problem();
        EXPECT_NE(lock.Problem().find(c.dir), std::string::npos) << c.what << ": " << lock.Problem();
    }
}

TEST_F(InstanceLockPlace, WithoutARuntimeDirectoryAHiddenFileAtHome) {
    unsetenv("XDG_RUNTIME_DIR");
    std::string run = "/run/user/" + std::to_string(getuid());
    // With the variable unset, /run/user/<uid> is tried before HOME. Where it exists, the path
    // expected below could not come out.
    if (std::filesystem::is_directory(run)) GTEST_SKIP() << run << " exists and comes first";
    std::string home = MakeDir("home", 0700);
    setenv("HOME", home.c_str(), 1);
    EXPECT_EQ(plat::InstanceLock::PathFor("Wobblemunk.exe running"), home + "/.Wobblemunk.exe_running.lock");
    plat::InstanceLock lock;
    EXPECT_TRUE(lock.Acquire("Wobblemunk.exe running"));

    // Never a home that others may write to.
    chmod(home.c_str(), 0777);
    // A new object and a new name, so that the lock still held above cannot be the cause: the
    // state must be Unavailable, not Busy.
    plat::InstanceLock other;
    EXPECT_FALSE(other.Acquire("Another name"));
    EXPECT_EQ(other.GetState(), plat::InstanceLock::State::Unavailable);
}

TEST_F(InstanceLockPlace, ALockFileOfAnotherUserIsNotUsed) {
    std::string own = MakeDir("run", 0700);
    setenv("XDG_RUNTIME_DIR", own.c_str(), 1);
    std::string file = own + "/Wobblemunk.exe_running.lock";
    wmtest::WriteFile(file, "");
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    // The directory stays this user's with mode 0700, so the file's owner is the only thing left
    // to object to.
    ASSERT_EQ(chown(file.c_str(), 12345, 12345), 0);
    plat::InstanceLock lock;
    EXPECT_FALSE(lock.Acquire("Wobblemunk.exe running"));
    EXPECT_EQ(lock.GetState(), plat::InstanceLock::State::Unavailable);
    EXPECT_NE(lock.Problem().find(file), std::string::npos) << lock.Problem();

    // A link planted in its place is not followed either.
    std::filesystem::remove(file);
    // The target does not exist. Opening the link for creation and following it would make that
    // file, so its absence afterwards shows that the link was not followed.
    std::filesystem::create_symlink(Dir() / "elsewhere", file);
    EXPECT_FALSE(lock.Acquire("Wobblemunk.exe running"));
    EXPECT_FALSE(std::filesystem::exists(Dir() / "elsewhere"));
}

TEST(NullPlatform, CapturesFramesWithTheirPitch) {
    nullplat::Reset(0);
    // Two rows of 3 pixels with a pitch of 5, counted in pixels, not bytes. The 99s are padding
    // and must not reach the captured frame.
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
        // Two channels make two samples a frame: 4 frames fill all 8 entries, and buf[7] is the
        // last of them.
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
    // One '?' stands for a whole character, not for each byte: the four bytes of the emoji give
    // one. The overlong C1 81 would decode to (1 << 6) | 1 = 0x41 if its form were not checked.
    // After a lone C3 the string ends, and the terminator must not be taken for the missing byte.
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
        // Two-byte characters past Latin-1 keep no byte of their own.
        {"\xC4\x80", "?"},              // U+0100, the first past it
        {"\xC5\x81ukasz", "?ukasz"},    // U+0141
        {"\xC5\x82", "?"},              // U+0142
        {"\xC4\x8D", "?"},              // U+010D, whose low byte is a carriage return
        {"\xD0\x96\xCE\xA9", "??"},     // Cyrillic and Greek
        {"\xDF\xBF", "?"},              // U+07FF, the last two-byte one
        {"\xC3\xBF\xC4\x80", "\xFF?"},  // U+00FF is kept, U+0100 is not
    };
    for (const Case& c : cases) {
        std::string got;
        // Every call is appended, so a byte too many or too few also fails the comparison.
        plat::Utf8ToLatin1(c.utf8, [&](uint8_t b) { got.push_back(char(b)); });
        EXPECT_EQ(got, c.latin1) << c.utf8;
    }
}
