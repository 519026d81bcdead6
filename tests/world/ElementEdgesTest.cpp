// Elements and items at the edges of their rules: a falling item tests the
// ground only from its eleventh frame, an item expires at exactly its
// millisecond, and tinting leaves colour-key pixels and a mask brightness
// of exactly 128 alone.

#include <cstring>
#include <string>

#include "Engine/Core/Clock.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Graphics/Surface.h"
#include "tests/world/DefsFixture.h"
#include "world/World.h"

namespace {

using worldtest::SolidBmp;

int RowsTenToThirteenSolid(const Level*, int row, int) { return row >= 10 && row <= 13; }

class ElementEdgesTest : public worldtest::WorldDefsTest {
protected:
    void SetUp() override {
        WorldDefsTest::SetUp();
        Graphics::Display.b555 = 0;
        Graphics::BuildColorTables();
        GameClock::Set(1000);
    }
};

// y after n frames is y0 + n(n-1)/2 (the speed goes 0, 1, 2, ... before it
// is added); only from the eleventh frame (speed past 10) is the tile under
// it read, so one in a solid row by its tenth frame falls on.
TEST_F(ElementEdgesTest, AFallingItemTestsTheGroundFromItsEleventhFrame) {
    struct Case {
        float y0;
        int frames;  // until it lands
        float landedY;
    } cases[] = {
        {200, 11, 10 * 25 - 16},  // frame 10 at 245 (row 9), frame 11 at 255 (row 10)
        {210, 11, 10 * 25 - 16},  // frame 10 at 255, already in row 10: not yet tested
        {230, 11, 11 * 25 - 16},  // frame 10 at 275 (row 11), frame 11 at 285
    };
    for (const Case& k : cases) {
        ItemInstance it;
        it.kind = 1;
        it.x = 100;
        it.y = k.y0;
        it.motion = ItemFalling;
        int frames = 0;
        while (it.motion == ItemFalling && frames < 100) {
            it.Move(nullptr, RowsTenToThirteenSolid);
            ++frames;
        }
        EXPECT_EQ(frames, k.frames) << k.y0;
        EXPECT_FLOAT_EQ(it.y, k.landedY) << k.y0;
    }
}

// A placed item with a lifetime of 10 ms made at 1000 is gone from the
// update at 1010 on, not before.
TEST_F(ElementEdgesTest, AnItemExpiresAtExactlyItsMillisecond) {
    ItemDefs::ParseText(*world, "*ITEM None\n{\n}\n*ITEM Cherry\n{\n}\n");
    struct Case {
        int64_t now;
        bool gone;
    } cases[] = {{1009, false}, {1010, true}, {1011, true}};
    for (const Case& k : cases) {
        ::Level level(0);
        GameClock::Set(1000);
        ItemInstance* it = level.PlaceItem(*world, 100, 100, "Cherry", 0, 10);
        ASSERT_NE(it, nullptr);
        EXPECT_EQ(it->expireTime, 1010);
        GameClock::Set(k.now);
        level.Update(*world);
        EXPECT_EQ(it->kind == 0, k.gone) << k.now;
    }
}

// A four-pixel cell tinted pure red: pixel 0 is the colour key (magenta)
// under a bright mask, pixels 1 to 3 are 0x804020 under mask brightnesses
// 128, 129 and 255. Only pixels 2 and 3 are tinted: red 128 x 255 / 255 x 2
// is 255 at most, green and blue become 0.
TEST_F(ElementEdgesTest, TintingSkipsTheColourKeyAndAMaskOfExactly128) {
    auto pixel = [](std::string& bmp, int x, uint32_t rgb) {
        for (int ch = 0; ch < 3; ++ch) bmp[54 + size_t(x) * 3 + size_t(ch)] = char((rgb >> (8 * ch)) & 0xFF);
    };
    std::string cell = SolidBmp(4, 1, 0x804020);
    pixel(cell, 0, 0xFF00FF);
    std::string mask = SolidBmp(4, 1, 0xFFFFFF);
    pixel(mask, 1, 0x808080);  // (128 + 128 + 128) / 3 = 128
    pixel(mask, 2, 0x808480);  // (128 + 132 + 128) / 3 = 129
    PutTintCell(4, cell, mask);
    Animation anim, maskAnim;
    ASSERT_EQ(anim.Load("", "Cell.anm"), 1);
    ASSERT_EQ(maskAnim.Load("", "Cellm.anm"), 1);
    const uint16_t* m = maskAnim.surfaces[0].surface->Row(0);
    ASSERT_EQ(Graphics::Display.PixelToRGB[m[1]], 0x808080) << "the mask keeps its brightness of 128";
    ASSERT_EQ(Graphics::Display.PixelToRGB[m[2]], 0x808480);
    const uint16_t* before = anim.surfaces[0].surface->Row(0);
    ASSERT_EQ(before[0], 0xF81F);
    ASSERT_EQ(before[1], 0x8204);  // 0x804020 in 5-6-5

    auto tinted = EngineColorizeAnimation(anim, maskAnim, 0xFF0000);
    ASSERT_TRUE(tinted);
    const uint16_t* row = tinted->surfaces[0].surface->Row(0);
    EXPECT_EQ(row[0], 0xF81F) << "the colour key stays";
    EXPECT_EQ(row[1], 0x8204) << "a mask of exactly 128 leaves the pixel";
    EXPECT_EQ(row[2], 0xF800) << "129 tints it";
    EXPECT_EQ(row[3], 0xF800);
}

}  // namespace
