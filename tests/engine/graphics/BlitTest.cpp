// Drawing helpers: anchors, wrap-around pieces, opaque and translucent
// animation frames, and sprite sheets with their frame lists.

#include <gtest/gtest.h>

#include <memory>

#include "Engine/Core/Log.h"
#include "Engine/Graphics/Blit.h"
#include "Engine/Graphics/Graphics.h"
#include "tests/engine/graphics/Pictures.h"
#include "tests/support/TestSupport.h"

namespace {

class BlitTest : public wmtest::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        LogSetMirror(false);
        ASSERT_EQ(Graphics::Init(800, 600, 0, 0), 1);
        target = Graphics::DrawTarget();
        ASSERT_NE(target, nullptr);
        target->ColorFill(nullptr, 0);
    }
    void TearDown() override {
        Blit::ReleaseSprites();
        Graphics::Release();
        TempDirTest::TearDown();
    }
    // An animation of one sheet of w x h whose only cell is the whole sheet;
    // pixel (x, y) of the sheet is fn(x, y). The zero state draws it.
    std::unique_ptr<Animation> OneCell(int w, int h, uint16_t key, uint16_t (*fn)(int, int)) {
        auto a = std::make_unique<Animation>();
        AnimSurface& s = a->surfaces.emplace_back();
        Graphics::CreateSurface(unsigned(w), unsigned(h), &s.surface, DDSCAPS_OFFSCREENPLAIN);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) s.surface->Row(y)[x] = fn(x, y);
        s.surface->SetColorKey(key);
        s.columns = s.rows = 1;
        s.cellWidth = uint32_t(w);
        s.cellHeight = uint32_t(h);
        return a;
    }
    uint16_t At(int x, int y) { return target->Row(y)[x]; }
    Surface* target = nullptr;
};

TEST(Anchor, NinePlacesAndTopLeftBeyond) {
    const RECT r{5, 5, 36, 25};  // 31 x 20
    const int expect[10][2] = {{0, 0},     {-15, 0}, {-31, 0},   {0, -10},   {-15, -10},
                               {-31, -10}, {0, -20}, {-15, -20}, {-31, -20}, {0, 0}};
    for (unsigned code = 0; code < 10; ++code) {
        int x = 0, y = 0;
        Blit::Anchor(&x, &y, &r, code == 9 ? 1000u : code);
        EXPECT_EQ(x, expect[code][0]) << code;
        EXPECT_EQ(y, expect[code][1]) << code;
    }
}

uint16_t ColumnCode(int x, int) { return uint16_t(100 + x); }

TEST_F(BlitTest, WrapSplitsAtTheScreenSides) {
    int ox[3], oy[3];
    RECT orr[3];
    ASSERT_EQ(Blit::WrapClip(-10, 7, RECT{0, 0, 40, 4}, ox, oy, orr), 2);
    EXPECT_EQ(ox[0], 0);
    EXPECT_EQ(orr[0].left, 10);
    EXPECT_EQ(orr[0].right, 40);
    EXPECT_EQ(ox[1], 790);
    EXPECT_EQ(orr[1].left, 0);
    EXPECT_EQ(orr[1].right, 10);
    EXPECT_EQ(Blit::WrapClip(300, 7, RECT{0, 0, 40, 4}, ox, oy, orr), 1);
    EXPECT_EQ(Blit::WrapClip(300, 700, RECT{0, 0, 40, 4}, ox, oy, orr), 0);

    auto a = OneCell(40, 4, 0xFFFF, ColumnCode);
    AnimState st;
    Blit::DrawAnimFrame(target, a.get(), &st, -10, 7, 0, 1, 0);
    EXPECT_EQ(At(0, 7), 110);
    EXPECT_EQ(At(29, 10), 139);
    EXPECT_EQ(At(790, 7), 100);
    EXPECT_EQ(At(799, 7), 109);
    EXPECT_EQ(At(30, 7), 0);
    EXPECT_EQ(At(789, 7), 0);
}

uint16_t Checker(int x, int y) { return ((x + y) & 1) ? 0xF81F : 0xFFFF; }  // magenta key / white

TEST_F(BlitTest, WithoutWrapTheFrameIsOpaqueAndKeyedWhateverTheBlend) {
    auto a = OneCell(4, 4, 0xF81F, Checker);
    AnimState st;
    Blit::DrawAnimFrame(target, a.get(), &st, 100, 50, 4, 0, 128);  // centred on (100, 50)
    EXPECT_EQ(At(98, 48), 0xFFFF);
    EXPECT_EQ(At(99, 48), 0);  // key pixel: left alone
    EXPECT_EQ(At(101, 51), 0xFFFF);
    // A frame partly off screen is clipped, not refused.
    Blit::DrawAnimFrame(target, a.get(), &st, -2, 598, 0, 0, 0);
    EXPECT_EQ(At(0, 598), 0xFFFF);
    EXPECT_EQ(At(1, 599), 0xFFFF);
}

uint16_t WhiteWithKeyCorner(int x, int y) { return (x == 1 && y == 1) ? 0xF81F : 0xFFFF; }

TEST_F(BlitTest, TranslucentMixLeavesKeyPixels) {
    // The sheet's top-left pixel is white, not the key: only key pixels are
    // transparent.
    auto a = OneCell(3, 3, 0xF81F, WhiteWithKeyCorner);
    AnimState st;
    target->Row(11)[11] = 0x07E0;  // green under the key pixel
    Blit::DrawAnimFrame(target, a.get(), &st, 10, 10, 0, 1, 128);
    const uint16_t grey = uint16_t(Graphics::Display.RedTo16[0x7C] | Graphics::Display.GreenTo16[0x7E] |
                                   Graphics::Display.BlueTo16[0x7C]);
    EXPECT_EQ(At(10, 10), grey);  // 0xF8 * 128 / 256 = 0x7C, green 0xFC -> 0x7E
    EXPECT_EQ(At(12, 12), grey);
    EXPECT_EQ(At(11, 11), 0x07E0);
    // Drawn over itself at 255 it is nearly the source.
    Blit::DrawAnimFrame(target, a.get(), &st, 10, 10, 0, 1, 255);
    EXPECT_EQ(At(10, 10), uint16_t(Graphics::Display.RedTo16[0xF7] | Graphics::Display.GreenTo16[0xFB] |
                                   Graphics::Display.BlueTo16[0xF7]));
    // Translucent pieces wrap like opaque ones.
    Blit::DrawAnimFrame(target, a.get(), &st, 798, 100, 0, 1, 128);
    EXPECT_EQ(At(799, 100), grey);
    EXPECT_EQ(At(0, 100), grey);
}

// Each channel moves from the target toward the source by blend / 256 of
// the way, the step cut toward zero: down for a brighter source, up (toward
// the target) for a darker one.
TEST_F(BlitTest, TranslucentChannelsAreCutTowardZero) {
    struct Case {
        uint16_t source, under;
        int blend;
        int r, g, b;  // the mix, 8 bits a channel (white reads 0xF8, 0xFC, 0xF8)
    } cases[] = {
        {0xFFFF, 0x0000, 107, 103, 105, 103},  // 248 x 107 / 256 = 103.66
        {0x0000, 0xFFFF, 100, 152, 154, 152},  // 248 - 96.88 and 252 - 98.44
        {0x0000, 0xFFFF, 255, 1, 1, 1},        // 248 - 247.03
    };
    for (const Case& c : cases) {
        auto a = OneCell(2, 2, 0xF81F, [](int, int) -> uint16_t { return 0; });
        a->surfaces[0].surface->ColorFill(nullptr, c.source);
        target->ColorFill(nullptr, c.under);
        AnimState st;
        Blit::DrawAnimFrame(target, a.get(), &st, 10, 10, 0, 1, c.blend);
        EXPECT_EQ(At(10, 10), uint16_t(Graphics::Display.RedTo16[c.r] | Graphics::Display.GreenTo16[c.g] |
                                       Graphics::Display.BlueTo16[c.b]))
            << c.blend;
    }
}

TEST_F(BlitTest, FramesWithoutSheetOrOutsideItDrawNothing) {
    auto a = OneCell(4, 4, 0, [](int, int) -> uint16_t { return 0x1234; });
    a->surfaces[0].directionOffset = 1;
    AnimState st;
    st.direction = -1;  // cell -1
    Blit::DrawAnimFrame(target, a.get(), &st, 10, 10, 0, 1, 100);
    Blit::DrawAnimFrame(target, a.get(), &st, 10, 10, 0, 0, 0);
    a->sequences.emplace_back().frames.emplace_back().surface = -1;
    st.sequence = 1;
    st.direction = 0;
    Blit::DrawAnimFrame(target, a.get(), &st, 10, 10, 0, 0, 0);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(At(x, y), 0);
}

const uint32_t kFrameColours[4] = {0x3050A0, 0xA05030, 0x30A050, 0xF0F0F0};

// A 16x4 sheet of four 4x4 frames in the colours above.
void WriteSprite(const char* name, bool withFrames) {
    animtest::WriteBmp(std::string("Sprites/") + name + ".bmp", 16, 4,
                       [](int x, int) { return kFrameColours[x / 4]; });
    if (!withFrames) return;
    std::string frm;
    for (int i = 0; i < 4; ++i)
        frm += "[Sprite " + std::to_string(i + 1) + "]\nname = f" + std::to_string(i) +
               "\nrectsx = " + std::to_string(i * 4) + ", 0, 4, 4\n";
    wmtest::WriteFile(std::string("Sprites/") + name + ".frm", frm);
}

TEST_F(BlitTest, SpriteSlotsAndFrameOrder) {
    WriteSprite("One", true);
    WriteSprite("Two", true);
    WriteSprite("NoList", false);
    WriteSprite("Three", true);
    EXPECT_EQ(Blit::LoadSprite("One"), 1);
    EXPECT_EQ(Blit::LoadSprite("Two"), 2);
    EXPECT_EQ(Blit::LoadSprite("NoList"), 0);
    EXPECT_EQ(SpriteSheets.SpriteSurfaces[3], nullptr) << "a failed load keeps no sheet";
    EXPECT_EQ(Blit::LoadSprite("Missing"), 0);
    EXPECT_EQ(Blit::LoadSprite("Three"), 3);
    EXPECT_EQ(SpriteSheets.SpriteSurfaces[3]->ColorKey(), 0);

    // Frame f draws entry (f + 1) mod 4.
    for (int f = 0; f < 4; ++f) {
        Blit::DrawSpriteFrame(target, 10 * f + 5, 20, 2, f, 8);  // anchored bottom-right
        EXPECT_EQ(At(10 * f + 4, 19), Graphics::RGBTo16(kFrameColours[(f + 1) % 4])) << f;
        EXPECT_EQ(At(10 * f + 5, 20), 0) << f;
    }
    // Slot 0, an unknown slot and a frame outside the list draw nothing.
    Blit::DrawSpriteFrame(target, 100, 100, 0, 0, 0);
    Blit::DrawSpriteFrame(target, 100, 100, 50, 0, 0);
    Blit::DrawSpriteFrame(target, 100, 100, 1, 7, 0);
    EXPECT_EQ(At(100, 100), 0);
    Blit::ReleaseSprites();
    EXPECT_EQ(SpriteSheets.NextSpriteSlot, 1);
    EXPECT_EQ(SpriteSheets.SpriteSurfaces[1], nullptr);
}

}  // namespace
