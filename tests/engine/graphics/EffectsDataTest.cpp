// The pictures the effects tool makes, read back the way the game reads them.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "Engine/Core/Random.h"
#include "Engine/Graphics/Bitmap.h"
#include "Engine/Graphics/D3DEffects.h"
#include "Engine/Graphics/Graphics.h"
#include "tests/engine/graphics/EffectFrames.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Checks the generated effect pictures through the engine's own loaders and drawing. The fixture
// copies them into a temporary directory for each test and builds the 565 colour tables, which
// must exist before a picture is converted to 16 bits or read back. The corona tests go through
// the global `D3DEffects`, so teardown clears it to keep one test's coronas out of the next. The
// particle, explosion and sparkle tests load bitmaps directly and count pixels in the rectangles
// of single frames.
class EffectsDataTest : public wmtest::TempDirTest {
protected:
    void SetUp() override {
        wmtest::TempDirTest::SetUp();
        Graphics::Display.b555 = 0;
        Graphics::BuildColorTables();
        for (const char* name : {"D3D/corona32.bmp", "D3D/Corona.ini", "Particles.pcx", "explode.pcx",
                                 "Stars.bmp", "Starsa.bmp", "Starsm.bmp"}) {
            const fs::path from = fs::path(WM_GEN_DATA_DIR) / name;
            // A fatal failure in SetUp makes gtest skip the test body, so a missing picture is
            // reported here and not as a failed load later.
            ASSERT_TRUE(fs::exists(from)) << from << " (built by wm_fxgen)";
            fs::create_directories((Dir() / name).parent_path());
            fs::copy_file(from, Dir() / name, fs::copy_options::overwrite_existing);
        }
    }
    void TearDown() override {
        ReleaseD3DEffects();
        D3DEffects.enabled = 0;
        std::memset(D3DEffects.Coronas, 0, sizeof D3DEffects.Coronas);
        wmtest::TempDirTest::TearDown();
    }
};

struct Px {
    uint8_t r, g, b, a;
};
Px At(const Bitmap& b, int x, int y) {
    // Needs 32 bits per pixel, rows packed without padding and a point inside the bitmap; nothing
    // here checks them. The bytes lie blue, green, red, alpha.
    const uint8_t* p = b.pixels + (size_t(y) * b.width + size_t(x)) * 4;
    return Px{p[2], p[1], p[0], p[3]};
}
bool IsKey(const Px& p) { return p.r == 255 && p.g == 0 && p.b == 255; }
// Counts the pixels that are not magenta, whatever their alpha. The rectangle isn't clipped, so
// callers check the sheet's size first.
int Drawn(const Bitmap& b, int x, int y, int w, int h) {
    int n = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) n += !IsKey(At(b, i, j));
    return n;
}

TEST_F(EffectsDataTest, CoronaSheetHasFiveFramesThatFadeToBlackAtTheirEdges) {
    ASSERT_EQ(InitD3DEffects(1), 1);
    ASSERT_NE(D3DEffects.CoronaTexture, nullptr);
    EXPECT_EQ(D3DEffects.CoronaTexture->Width(), 256);
    EXPECT_EQ(D3DEffects.CoronaTexture->Height(), 256);
    ASSERT_EQ(D3DEffects.CoronaFrames.Count(), 5);
    for (int i = 0; i < 5; ++i) {
        RECT r;
        // GetRect counts from 0 while the messages count from 1. Right and bottom are exclusive,
        // hence the - 1 for the last column and row below.
        ASSERT_EQ(D3DEffects.CoronaFrames.GetRect(i, &r), 1);
        ASSERT_GE(r.left, 0);
        ASSERT_GE(r.top, 0);
        ASSERT_LE(r.right, 256);
        ASSERT_LE(r.bottom, 256);
        ASSERT_GT(r.right - r.left, 8);
        // The filter reads half a texel beyond a frame: its rim must be black.
        for (int x = r.left; x < r.right; ++x) {
            EXPECT_EQ(D3DEffects.CoronaTexture->Row(r.top)[x], 0) << "frame " << i + 1;
            EXPECT_EQ(D3DEffects.CoronaTexture->Row(r.bottom - 1)[x], 0) << "frame " << i + 1;
        }
        for (int y = r.top; y < r.bottom; ++y) {
            EXPECT_EQ(D3DEffects.CoronaTexture->Row(y)[r.left], 0) << "frame " << i + 1;
            EXPECT_EQ(D3DEffects.CoronaTexture->Row(y)[r.right - 1], 0) << "frame " << i + 1;
        }
        const uint16_t centre = D3DEffects.CoronaTexture->Row((r.top + r.bottom) / 2)[(r.left + r.right) / 2];
        // Indices 0, 2 and 4 are frames 1, 3 and 5.
        if (i % 2 == 0) {  // the frames the coronas use
            EXPECT_GE((Graphics::Display.PixelToRGB[centre] >> 16) & 0xFF, 200) << "frame " << i + 1;
        }
    }
}

TEST_F(EffectsDataTest, ShippedCoronasDrawInsideTheirSquares) {
    ASSERT_EQ(InitD3DEffects(1), 1);
    // DrawTarget leads to the back buffer, so the test swaps in its own. Keep the checks below
    // non-fatal: an ASSERT would return before the old buffer is put back.
    Surface* old = Graphics::pBackBuffer;
    Graphics::pBackBuffer = Surface::Create(800, 600);
    RandomSeed(5);
    // At the low of its pulse a kind 5 corona has no size and jumps at random, so its square could
    // not be foretold.
    D3DEffects.CoronaPulse = 64 * 10 - 1;  // the next draw shows kind 5 at its full 32
    AddCorona(100, 100, 0xFFFFC080, 1);
    AddCorona(400, 200, 0xFF80C0FF, 3);
    AddCorona(600, 400, 0xFFFFFFFF, 5);
    effecttest::EffectsFrame();
    const struct { int x, y, h; } squares[] = {{100, 100, 16}, {400, 200, 48}, {600, 400, 32}};
    int outside = 0;
    int inside[3] = {0, 0, 0};
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            if (Graphics::pBackBuffer->Row(y)[x] == 0) continue;
            bool in = false;
            // The bottom row is included because a corona may sit one pixel lower by its jitter:
            // kind 1 at y 100 covers rows 84 to 115, or 85 to 116. The squares lie apart, so no
            // pixel counts for two coronas.
            for (int k = 0; k < 3; ++k)
                if (x >= squares[k].x - squares[k].h && x < squares[k].x + squares[k].h &&
                    y >= squares[k].y - squares[k].h && y <= squares[k].y + squares[k].h) {
                    ++inside[k];
                    in = true;
                }
            outside += !in;
        }
    EXPECT_EQ(outside, 0);
    // h * h is a quarter of the square: kind 1 must light more than 256 of its 32 x 32 = 1024
    // pixels.
    for (int k = 0; k < 3; ++k) EXPECT_GT(inside[k], squares[k].h * squares[k].h) << "corona " << k;
    SafeRelease(Graphics::pBackBuffer);
    Graphics::pBackBuffer = old;
}

TEST_F(EffectsDataTest, EveryParticleFrameTheGameDrawsHasPixels) {
    Bitmap sheet;
    ASSERT_EQ(sheet.Load("Particles.pcx", 1), 1);
    ASSERT_EQ(sheet.bpp, 32u);
    ASSERT_GE(sheet.width, 80u);
    ASSERT_GE(sheet.height, 100u);
    for (int type = 1; type <= 6; ++type)
        for (int f = 1; f <= 16; ++f)
            EXPECT_GT(Drawn(sheet, 5 * f - 5, 5 * type - 5, 5, 5), 0) << "type " << type << " frame " << f;
    // The frames are 6 high, so the lowest ends at 94 + 6 = 100, the height required above. Types
    // 7 and 8 share row 94.
    const int tops[3] = {94, 89, 83};  // types 7, 8, 9
    for (int k = 0; k < 3; ++k)
        for (int f = 1; f <= 6; ++f) EXPECT_GT(Drawn(sheet, 6 * f - 6, tops[k], 6, 6), 0) << "type " << 7 + k;
    EXPECT_EQ(Drawn(sheet, 0, 40, 80, 40), 0);  // the unused middle is all key

    Bitmap boom;
    ASSERT_EQ(boom.Load("explode.pcx", 1), 1);
    // The widest reach is frame 5 of 254: (5 + 12) * 32 + 32 = 576.
    ASSERT_GE(boom.width, 576u);
    ASSERT_GE(boom.height, 64u);
    for (int f = 1; f <= 5; ++f) {
        EXPECT_GT(Drawn(boom, (f + 24) * 16, 32, 16, 16), 0) << "253 frame " << f;
        EXPECT_GT(Drawn(boom, (f + 12) * 32, 0, 32, 32), 0) << "254 frame " << f;
        EXPECT_GT(Drawn(boom, 64 * f, 0, 64, 64), 0) << "255 frame " << f;
    }
}

// The game's own recipe for the sparkle: alpha from "Starsa", the tint where
// "Starsm" is bright, keyed below alpha 0x80.
TEST_F(EffectsDataTest, SparkleTakesTheTintAndKeepsAWhiteCore) {
    Bitmap stars, alpha, mask;
    ASSERT_EQ(stars.Load("Stars.bmp", 1), 1);
    ASSERT_EQ(alpha.Load("Starsa.bmp", 1), 1);
    ASSERT_EQ(mask.Load("Starsm.bmp", 1), 1);
    ASSERT_EQ(stars.width, 72u);
    ASSERT_EQ(stars.height, 12u);
    // The alpha must be in place before To16WithKey, which turns pixels with alpha below 0x80 into
    // the key. After that call the pixels are 16-bit and `At` no longer fits them.
    stars.SetAlphaFrom(alpha);
    ASSERT_EQ(stars.Colorize(mask, 0xFF4040), 1);
    ASSERT_EQ(stars.To16WithKey(0xFF00FF, 0x80), 1);
    const uint16_t key = Graphics::RGBTo16(0xFF00FF);
    const uint16_t* px = reinterpret_cast<const uint16_t*>(stars.pixels);
    for (int f = 0; f < 6; ++f) {
        int keyed = 0, red = 0;
        for (int y = 0; y < 12; ++y)
            for (int x = 12 * f; x < 12 * f + 12; ++x) {
                const uint16_t p = px[y * 72 + x];
                if (p == key) {
                    ++keyed;
                    continue;
                }
                const uint32_t rgb = uint32_t(Graphics::Display.PixelToRGB[p]);
                // The green limit tells the tint from the white core: 0xFF4040 has green 64, white
                // has 252.
                if (((rgb >> 16) & 0xFF) >= 200 && ((rgb >> 8) & 0xFF) < 120) ++red;
            }
        EXPECT_GT(keyed, 40) << "frame " << f + 1;
        EXPECT_GT(red, 0) << "frame " << f + 1;
        const uint32_t centre = uint32_t(Graphics::Display.PixelToRGB[px[6 * 72 + 12 * f + 6]]);
        // 565 drops the low bits, so 255, 255, 255 comes back as 248, 252, 248.
        EXPECT_EQ(centre, 0xF8FCF8u) << "frame " << f + 1;  // white
    }
}

}  // namespace
