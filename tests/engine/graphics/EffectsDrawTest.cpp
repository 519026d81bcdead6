#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <utility>
#include <vector>

#include "Engine/Core/Clock.h"
#include "Engine/Core/Random.h"
#include "Engine/Graphics/D3DEffects.h"
#include "Engine/Graphics/EffectPixels.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Graphics/Lights.h"
#include "tests/engine/graphics/EffectFrames.h"
#include "tests/support/TestSupport.h"

namespace {

uint16_t Rgb(uint32_t rgb) { return Graphics::RGBTo16(rgb); }
uint32_t Red8(uint16_t p) { return (uint32_t(Graphics::Display.PixelToRGB[p]) >> 16) & 0xFF; }

// A random 16-bit pixel, any bits.
uint16_t RandomPixel() { return uint16_t(RandomDraw(RandomCursor) * 2 + (RandomDraw(RandomCursor) & 1)); }

std::vector<uint16_t> RandomPixels(size_t n) {
    std::vector<uint16_t> px(n);
    for (uint16_t& p : px) p = RandomPixel();
    return px;
}

// What draw makes of the same pixels with the fast paths and without them.
template <class Draw>
std::pair<std::vector<uint16_t>, std::vector<uint16_t>> FastAndSlow(const std::vector<uint16_t>& pixels,
                                                                    Draw draw) {
    std::vector<uint16_t> fast = pixels, slow = pixels;
    EffectFastPaths = true;
    draw(fast.data());
    EffectFastPaths = false;
    draw(slow.data());
    EffectFastPaths = true;
    return {fast, slow};
}

// A level with full ambient light and no tiles; the light map tests set
// its mode and redrawn part.
class FlatLevel : public LightLevel {
public:
    Light lights[kLevelLights] = {};
    int mode = 1;
    RECT redraw{0, 0, 800, 544};
    Light* LevelLights() override { return lights; }
    int AmbientRed() const override { return 255; }
    int AmbientGreen() const override { return 255; }
    int AmbientBlue() const override { return 255; }
    int LightMode() const override { return mode; }
    bool TileSolid(int, int) const override { return false; }
    void RedrawRectangle(int& l, int& t, int& r, int& b) const override {
        l = redraw.left;
        t = redraw.top;
        r = redraw.right;
        b = redraw.bottom;
    }
};
FlatLevel* g_flat = nullptr;
LightLevel* FlatHook() { return g_flat; }

// A target surface standing in for the back buffer, and the colour tables
// of the game's layout.
class EffectsDrawTest : public wmtest::TempDirTest {
protected:
    void SetUp() override {
        wmtest::TempDirTest::SetUp();
        Graphics::Display.b555 = 0;
        Graphics::BuildColorTables();
        oldBack_ = Graphics::pBackBuffer;
        Graphics::pBackBuffer = Surface::Create(800, 600);
        RandomSeed(77);
        std::memset(D3DEffects.Coronas, 0, sizeof D3DEffects.Coronas);
        std::memset(D3DEffects.Flames, 0, sizeof D3DEffects.Flames);
        D3DEffects.CoronaPulse = 0;
        D3DEffects.FlameLastStep = 0;
    }
    void TearDown() override {
        ReleaseD3DEffects();
        D3DEffects.enabled = 0;
        Lights::Release();
        Lights::SetLevelHook(nullptr);
        g_flat = nullptr;
        EffectFastPaths = true;
        Graphics::Display.b555 = 0;
        Graphics::BuildColorTables();
        SafeRelease(Graphics::pBackBuffer);
        Graphics::pBackBuffer = oldBack_;
        std::memset(D3DEffects.Coronas, 0, sizeof D3DEffects.Coronas);
        std::memset(D3DEffects.Flames, 0, sizeof D3DEffects.Flames);
        wmtest::TempDirTest::TearDown();
    }
    // Its caches start empty in every test.
    EffectRaster raster;
    Surface* Target() { return Graphics::pBackBuffer; }
    uint16_t At(int x, int y) { return Target()->Row(y)[x]; }
    void Fill(uint16_t v) { Target()->ColorFill(nullptr, v); }

    static EffectTexture Solid(int w, int h, uint16_t v) {
        std::vector<uint16_t> px(size_t(w * h), v);
        EffectTexture t;
        t.FromPixels(px.data(), w, h, w);
        return t;
    }
    // The lit part of the target: the bounding box of non-black pixels.
    RECT LitBox() {
        RECT r{800, 600, -1, -1};
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                if (At(x, y) != 0) {
                    r.left = std::min(r.left, x);
                    r.top = std::min(r.top, y);
                    r.right = std::max(r.right, x + 1);
                    r.bottom = std::max(r.bottom, y + 1);
                }
        return r;
    }
    void GiveCoronaSheet() {
        D3DEffects.CoronaEffectTexture = Solid(256, 256, 0xFFFF);
        std::string ini;
        for (int i = 1; i <= 5; ++i) ini += "[Sprite " + std::to_string(i) + "]\nrectsx = 0, 0, 64, 64\n";
        wmtest::WriteFile(Dir() / "D3D" / "Corona.ini", ini);
        ASSERT_EQ(D3DEffects.CoronaFrames.Init("D3D\\Corona.ini"), 1);
    }

    // The light map reads this level until the test ends.
    FlatLevel& UseFlatLevel() {
        g_flat = &flat_;
        Lights::SetLevelHook(&FlatHook);
        return flat_;
    }

private:
    Surface* oldBack_ = nullptr;
    FlatLevel flat_;
};

TEST_F(EffectsDrawTest, CoronaOfKindOneCoversItsSquareWithJitter) {
    GiveCoronaSheet();
    D3DEffects.enabled = 1;
    for (int jitter : {0, 1}) {
        Fill(0);
        std::memset(D3DEffects.Coronas, 0, sizeof D3DEffects.Coronas);
        AddCorona(100, 100, 0xFFFFFFFF, 1);
        RandomTable[RandomCursor + 1] = int16_t(10 + jitter);  // the jitter draw
        effecttest::EffectsFrame();
        const RECT r = LitBox();
        EXPECT_EQ(r.left, 84);
        EXPECT_EQ(r.right, 116);
        EXPECT_EQ(r.top, 84 + jitter);
        EXPECT_EQ(r.bottom, 116 + jitter);
    }
}

TEST_F(EffectsDrawTest, LightsFarOffScreenDrawNothing) {
    GiveCoronaSheet();
    D3DEffects.FlameBuffer.assign(size_t(kFlameWidth * kFlameRows), 200);
    D3DEffects.FlameEffectTexture = Solid(64, 64, 0xFFFF);
    Surface* tex = Surface::Create(64, 64);
    D3DEffects.FlameTexture = tex;
    D3DEffects.enabled = 1;
    const int far[] = {INT32_MAX, INT32_MIN, 2000000000, -2000000000};
    for (int v : far) {
        AddCorona(v, v, 0xFFFFFFFF, 1);
        AddCorona(v, v / -2, 0xFFFFFFFF, 3);
        AddCorona(v, v, 0xFFFFFFFF, 5);
        AddFlame(v, v, 32, 32);
    }
    Fill(0);
    for (int i = 0; i < 70; ++i) effecttest::EffectsFrame();  // kind 5 jumps too
    EXPECT_EQ(LitBox().right, -1);
}

TEST_F(EffectsDrawTest, FlameQuadGeometry) {
    AddFlame(100, 200, 32, 32);
    EffectQuad q;
    ASSERT_EQ(BuildFlameQuads(&q, 1), 1);
    EXPECT_EQ(q.x0, 68);
    EXPECT_EQ(q.x1, 132);
    EXPECT_EQ(q.y0, 136);
    EXPECT_EQ(q.y1, 200);
    EXPECT_FLOAT_EQ(q.v1, 62.0f / 64.0f);
    // Drawn with a white texture it covers exactly that, half-open.
    Fill(0);
    const EffectTexture white = Solid(64, 64, 0xFFFF);
    raster.Draw(Target()->Pixels(), Target()->Pitch(), 800, 600, white, q, true);
    const RECT r = LitBox();
    EXPECT_EQ(r.left, 68);
    EXPECT_EQ(r.right, 132);
    EXPECT_EQ(r.top, 136);
    EXPECT_EQ(r.bottom, 200);
}

TEST_F(EffectsDrawTest, KindFiveCoronaPulsesAndJumps) {
    GiveCoronaSheet();
    AddCorona(300, 300, 0xFFFFFFFF, 5);
    AddCorona(400, 400, 0xFFFFFFFF, 5);
    EffectQuad q[2];

    D3DEffects.CoronaPulse = 64 * 3;
    int32_t cursor = RandomCursor;
    StepCoronas();
    ASSERT_EQ(BuildCoronaQuads(q, 2), 2);
    EXPECT_EQ(q[0].x1 - q[0].x0, 64);  // half-size 32
    EXPECT_EQ(q[1].x1 - q[1].x0, 0);   // slot 1 is half a period on: 0, and it jumps
    EXPECT_EQ(RandomCursor - cursor, 2);
    EXPECT_GE(D3DEffects.Coronas[1].x, 400 - 16);
    EXPECT_LT(D3DEffects.Coronas[1].x, 400 + 16);
    EXPECT_EQ(D3DEffects.Coronas[0].x, 300);

    D3DEffects.CoronaPulse = 64 * 3 + 32;
    cursor = RandomCursor;
    StepCoronas();
    BuildCoronaQuads(q, 2);
    EXPECT_EQ(q[0].x1 - q[0].x0, 0);
    EXPECT_EQ(q[1].x1 - q[1].x0, 64);
    EXPECT_EQ(RandomCursor - cursor, 2);
    EXPECT_EQ(q[0].x0, D3DEffects.Coronas[0].x);
    EXPECT_EQ(D3DEffects.Coronas[0].baseX, 300);

    D3DEffects.CoronaPulse = 64 * 3 + 8;  // falling: 32 - 8
    BuildCoronaQuads(q, 2);
    EXPECT_EQ(q[0].x1 - q[0].x0, 48);
    D3DEffects.CoronaPulse = 64 * 3 + 40;  // rising again: 8
    BuildCoronaQuads(q, 2);
    EXPECT_EQ(q[0].x1 - q[0].x0, 16);
}

// The quads come from the lists as the step left them: building them again
// draws no number and moves no corona, so a frame drawn twice is one picture.
TEST_F(EffectsDrawTest, BuildingTheCoronaQuadsTwiceChangesNothing) {
    GiveCoronaSheet();
    AddCorona(300, 300, 0xFFFFFFFF, 1);
    AddCorona(400, 400, 0xFFFFFFFF, 3);
    AddCorona(500, 200, 0xFFFFFFFF, 5);
    D3DEffects.CoronaPulse = 64 * 3 + 64;  // the kind-5 corona (slot 2) at the low of its pulse: it jumps
    StepCoronas();
    const int32_t cursor = RandomCursor;
    Corona before[kMaxCoronas];
    std::memcpy(before, D3DEffects.Coronas, sizeof before);
    EffectQuad a[3], b[3];
    ASSERT_EQ(BuildCoronaQuads(a, 3), 3);
    ASSERT_EQ(BuildCoronaQuads(b, 3), 3);
    EXPECT_EQ(RandomCursor, cursor);
    EXPECT_EQ(std::memcmp(before, D3DEffects.Coronas, sizeof before), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(a[i].x0, b[i].x0);
        EXPECT_EQ(a[i].y0, b[i].y0);
        EXPECT_EQ(a[i].y1, b[i].y1);
    }
}

TEST_F(EffectsDrawTest, AdditiveBlendModulatesAndSaturates) {
    struct Case {
        uint16_t texel;
        uint32_t diffuse;
        bool times4;
        uint16_t under;
        uint16_t expected;
    } cases[] = {
        // White texel (248, 252, 248) at half colour onto black: 124, 126, 124.
        {0xFFFF, 0xFF808080, false, 0, uint16_t((15 << 11) | (31 << 5) | 15)},
        // The colour's alpha plays no part.
        {0xFFFF, 0x00808080, false, 0, uint16_t((15 << 11) | (31 << 5) | 15)},
        // Full white onto grey saturates at 31/63/31.
        {0xFFFF, 0xFFFFFFFF, false, Rgb(0xC8C8C8), 0xFFFF},
        // Per channel: only red saturates.
        {Rgb(0x800000), 0xFFFFFFFF, false, Rgb(0x904020), Rgb(0xFF4020)},
        // Four times: 40 -> 160; 80 -> 320, held at 255.
        {Rgb(0x285028), 0xFFFFFFFF, true, 0, Rgb(0xA0FFA0)},
        // Once only, the same texel adds itself.
        {Rgb(0x285028), 0xFFFFFFFF, false, 0, Rgb(0x285028)},
    };
    for (const Case& c : cases) {
        const EffectTexture tex = Solid(4, 4, c.texel);
        uint16_t px[4 * 4];
        for (uint16_t& p : px) p = c.under;
        const EffectQuad q{0, 0, 4, 4, 0.0f, 0.0f, 1.0f, 1.0f, c.diffuse};
        raster.Draw(px, 4, 4, 4, tex, q, c.times4);
        EXPECT_EQ(px[5], c.expected) << std::hex << "texel " << c.texel << " diffuse " << c.diffuse;
    }
}

TEST_F(EffectsDrawTest, BilinearSamplingAtPixelCentresClampsAtTheEdges) {
    // Black then white; four pixels over the two texels sample -0.5, 0, 0.5, 1.
    const uint16_t two[2] = {0, 0xFFFF};
    EffectTexture tex;
    tex.FromPixels(two, 2, 1, 2);
    uint16_t row[4] = {0, 0, 0, 0};
    const EffectQuad q{0, 0, 4, 1, 0.0f, 0.0f, 1.0f, 1.0f, 0xFFFFFFFF};
    raster.Draw(row, 4, 4, 1, tex, q, false);
    EXPECT_EQ(Red8(row[0]), 0u);
    EXPECT_EQ(Red8(row[1]), 0u);
    EXPECT_EQ(Red8(row[2]), 120u);  // 124 packed to 5 bits
    EXPECT_EQ(Red8(row[3]), 248u);
}

TEST_F(EffectsDrawTest, QuadsAreClippedToTheTarget) {
    const EffectTexture tex = Solid(8, 8, 0xFFFF);
    std::vector<uint16_t> px(size_t(10 * 12), 0);  // 10 wide in a pitch of 12
    const EffectQuad q{-5, -5, 20, 3, 0.0f, 0.0f, 1.0f, 1.0f, 0xFFFFFFFF};
    raster.Draw(px.data(), 12, 10, 10, tex, q, false);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) EXPECT_EQ(px[size_t(y * 12 + x)] != 0, y < 3 && x < 10) << x << "," << y;
}

TEST_F(EffectsDrawTest, EffectsOffDrawNothingAndDrawNoRandomValues) {
    GiveCoronaSheet();
    D3DEffects.FlameBuffer.assign(size_t(kFlameWidth * kFlameRows), 200);
    AddCorona(100, 100, 0xFFFFFFFF, 3);
    AddFlame(300, 300, 32, 32);
    D3DEffects.enabled = 0;
    Fill(Rgb(0x102030));
    const std::vector<uint16_t> before(Target()->Pixels(), Target()->Pixels() + 600 * Target()->Pitch());
    const int32_t cursor = RandomCursor;
    GameClock::Set(5000);
    effecttest::EffectsFrame();
    EXPECT_EQ(RandomCursor, cursor);
    EXPECT_EQ(D3DEffects.CoronaPulse, 0u);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), Target()->Pixels()));
}

TEST_F(EffectsDrawTest, MissingCoronaPictureStillDrawsFlames) {
    // The temporary directory has no data at all.
    EXPECT_EQ(InitD3DEffects(1), 0);
    EXPECT_TRUE(D3DEffects.CoronaEffectTexture.Empty());
    ASSERT_NE(D3DEffects.FlameTexture, nullptr);
    AddCorona(100, 100, 0xFFFFFFFF, 1);
    AddFlame(400, 300, 32, 32);
    Fill(0);
    for (int i = 1; i <= 40; ++i) {
        GameClock::Set(uint32_t(i * 40));
        effecttest::EffectsFrame();
    }
    const RECT r = LitBox();
    EXPECT_GE(r.left, 368);
    EXPECT_LE(r.right, 432);
    EXPECT_GE(r.top, 236);
    EXPECT_LE(r.bottom, 300);
    EXPECT_LT(r.left, r.right) << "the flame drew nothing";
}

TEST_F(EffectsDrawTest, InitTwiceReplacesAndOffReleases) {
    InitD3DEffects(1);
    Surface* first = D3DEffects.FlameTexture;
    ASSERT_NE(first, nullptr);
    ActivateD3DEffects(1);  // focus gained with nothing lost before
    ASSERT_NE(D3DEffects.FlameTexture, nullptr);
    EXPECT_EQ(D3DEffects.FlameTexture->RefCount(), 1u);
    EXPECT_EQ(D3DEffects.FlameBuffer.size(), size_t(kFlameWidth * kFlameRows));
    ActivateD3DEffects(0);
    EXPECT_EQ(D3DEffects.FlameTexture, nullptr);
    EXPECT_TRUE(D3DEffects.FlameBuffer.empty());
    EXPECT_EQ(D3DEffects.enabled, 1);  // kept for the next activation
    EXPECT_EQ(InitD3DEffects(0), 1);
    EXPECT_EQ(D3DEffects.FlameTexture, nullptr);
    EXPECT_EQ(D3DEffects.enabled, 0);
}

TEST_F(EffectsDrawTest, FireStepsAtMostEvery33Ms) {
    D3DEffects.FlameBuffer.assign(size_t(kFlameWidth * kFlameRows), 0);
    GameClock::Set(1000);
    StepFlames();
    const std::vector<uint8_t> once = D3DEffects.FlameBuffer;
    EXPECT_NE(std::count(once.begin(), once.end(), 0), long(once.size()));
    for (uint32_t t : {1020u, 1032u}) {
        GameClock::Set(t);
        StepFlames();
        EXPECT_EQ(D3DEffects.FlameBuffer, once) << t;
    }
    GameClock::Set(1033);
    StepFlames();
    EXPECT_NE(D3DEffects.FlameBuffer, once);
    // The two rows below the texture stay cold.
    for (int i = 64 * kFlameWidth; i < kFlameRows * kFlameWidth; ++i)
        ASSERT_EQ(D3DEffects.FlameBuffer[size_t(i)], 0);
}

// One fire step on a cold buffer with every seed of a row drawn at the same
// cell: row 63 gets 24, 26, 28 or 30 seeds at column 16 + v mod 32, row 62
// gets 6 or 7 at column 24 + v mod 16, each 200 + v mod 55; the blur then
// leaves a ring of eight cells one row above each seed.
TEST_F(EffectsDrawTest, FireSeedsItsTwoBottomRows) {
    struct Case {
        int16_t count63, v63, count62, v62;
        int seeds63, seeds62;
        int column63, column62;
        uint8_t ring63, ring62;  // (200 + v mod 55) / 8 - 5
    } cases[] = {
        {3, 54, 1, 52, 30, 6, 38, 28, 26, 26},
        {0, 79, 2, 45, 24, 7, 31, 37, 23, 25},
    };
    for (const Case& c : cases) {
        D3DEffects.FlameBuffer.assign(size_t(kFlameWidth * kFlameRows), 0);
        const int32_t cursor = RandomCursor;
        int k = cursor + 1;
        RandomTable[k++] = c.count63;
        for (int i = 0; i < c.seeds63; ++i) RandomTable[k++] = c.v63;
        RandomTable[k++] = c.count62;
        for (int i = 0; i < c.seeds62; ++i) RandomTable[k++] = c.v62;
        D3DEffects.FlameLastStep = 0;
        GameClock::Set(5000);
        StepFlames();
        EXPECT_EQ(RandomCursor - cursor, 2 + c.seeds63 + c.seeds62);
        std::vector<uint8_t> expected(D3DEffects.FlameBuffer.size(), 0);
        auto ring = [&](int row, int column, uint8_t v) {
            for (int r = row - 1; r <= row + 1; ++r)
                for (int col = column - 1; col <= column + 1; ++col)
                    if (r != row || col != column) expected[size_t(r * kFlameWidth + col)] = v;
        };
        ring(62, c.column63, c.ring63);
        ring(61, c.column62, c.ring62);
        EXPECT_EQ(D3DEffects.FlameBuffer, expected) << "seed columns " << c.column63 << ", " << c.column62;
    }
    RandomSeed(77);
}

TEST_F(EffectsDrawTest, CoronaKindsHaveTheirHalfSizes) {
    GiveCoronaSheet();
    struct Case {
        int kind, side;
    } cases[] = {{1, 32}, {3, 96}};
    for (const Case& c : cases) {
        std::memset(D3DEffects.Coronas, 0, sizeof D3DEffects.Coronas);
        AddCorona(200, 200, 0xFFFFFFFF, c.kind);
        EffectQuad q;
        ASSERT_EQ(BuildCoronaQuads(&q, 1), 1);
        EXPECT_EQ(q.x1 - q.x0, c.side) << "kind " << c.kind;
        EXPECT_EQ(q.y1 - q.y0, c.side) << "kind " << c.kind;
        EXPECT_EQ(q.x0, 200 - c.side / 2);
    }
}

TEST_F(EffectsDrawTest, BlurMovesUpAndFadesAboveDecay) {
    struct Case {
        uint8_t hot, ring;
    } cases[] = {{80, 5}, {48, 1}, {40, 5}, {8, 1}};  // v <= 5 is kept as it is
    const int w = kFlameWidth;
    for (const Case& c : cases) {
        std::vector<uint8_t> src(size_t(w * kFlameRows), 0), dst(src.size(), 0);
        const int q = 20 * w + 10;
        src[size_t(q)] = c.hot;
        BlurFlame(src.data(), dst.data(), w, 64, 5);
        // The cells whose lower neighbour borders the hot cell: a ring one row up.
        const int ring[] = {q + 1, q, q - 1, q - w + 1, q - w - 1, q - 2 * w + 1, q - 2 * w, q - 2 * w - 1};
        for (int p : ring) EXPECT_EQ(dst[size_t(p)], c.ring) << "hot " << int(c.hot) << " at " << p - q;
        EXPECT_EQ(dst[size_t(q - w)], 0);  // the centre of the ring
        int lit = 0;
        for (uint8_t v : dst) lit += v != 0;
        EXPECT_EQ(lit, 8);
    }
}

TEST_F(EffectsDrawTest, FlamePaletteAndUpload) {
    ASSERT_EQ(InitD3DEffects(1), 0);  // no corona sheet here
    EXPECT_EQ(D3DEffects.FlamePalette[40][0], 40);
    EXPECT_EQ(D3DEffects.FlamePalette[40][1], 10);
    EXPECT_EQ(D3DEffects.FlamePalette[100][1], 50);
    EXPECT_EQ(D3DEffects.FlamePalette[128][2], 255);
    D3DEffects.FlameBuffer[0] = 100;
    D3DEffects.FlameBuffer[size_t(63 * kFlameWidth + 5)] = 200;
    UploadFlameTexture();
    EXPECT_EQ(D3DEffects.FlameTexture->Row(0)[0], Rgb(0x643200));
    EXPECT_EQ(D3DEffects.FlameTexture->Row(63)[5], 0xFFFF);
    EXPECT_EQ(D3DEffects.FlameTexture->Row(1)[0], 0);
}

// The 16-lane path works on the pixel's bits; it must give exactly what the
// tables give, in both layouts, clipped or not, with every kind of colour.
TEST_F(EffectsDrawTest, FastQuadsMatchTheTablesExactly) {
    for (int layout555 : {0, 1}) {
        Graphics::Display.b555 = layout555;
        Graphics::BuildColorTables();
        ASSERT_TRUE(CurrentEffectLayout().plain);
        const std::vector<uint16_t> texels = RandomPixels(64 * 48);
        EffectTexture tex;
        tex.FromPixels(texels.data(), 64, 48, 64);
        const EffectQuad quads[] = {
            {10, 10, 106, 106, 0.0f, 0.0f, 1.0f, 1.0f, 0xFFFFFFFF},
            {-20, 30, 13, 61, 0.25f, 0.1f, 0.5f, 0.9f, 0x80C08040},
            {90, 70, 154, 134, 0.0f, 0.0f, 1.0f, 0.96875f, 0xFF102030},
            {150, -7, 170, 9, 0.9f, 0.9f, 1.0f, 1.0f, 0xFFFFFFFF},  // clipped at the top and right
        };
        for (bool times4 : {false, true})
            for (const EffectQuad& q : quads) {
                const auto [fast, slow] = FastAndSlow(RandomPixels(160 * 120), [&](uint16_t* px) {
                    raster.Draw(px, 160, 160, 120, tex, q, times4);
                    raster.Draw(px, 160, 160, 120, tex, q, times4);  // a second time, from the cache
                    // A new colour on the same texels, and the quad one pixel
                    // smaller (a pulsing corona), from what is kept of them.
                    EffectQuad other = q;
                    other.diffuse = q.diffuse ^ 0x00A5C3E1u;
                    raster.Draw(px, 160, 160, 120, tex, other, times4);
                    other.x1 -= 1;
                    other.y1 -= 1;
                    raster.Draw(px, 160, 160, 120, tex, other, times4);
                });
                EXPECT_EQ(fast, slow)
                    << "555 " << layout555 << " quad at " << q.x0 << "," << q.y0 << " x4 " << times4;
            }
    }
}

// The rasteriser keeps drawn quads by what their texture holds: a texture
// filled again with other texels (the fire's every step) draws the new ones,
// on the fast path and through the tables, with the same quad and colour.
TEST_F(EffectsDrawTest, ATextureFilledAgainDrawsItsNewTexels) {
    const EffectQuad q{0, 0, 8, 8, 0.0f, 0.0f, 1.0f, 1.0f, 0xFFFFFFFF};
    for (bool fast : {true, false}) {
        EffectFastPaths = fast;
        EffectTexture tex;
        for (const uint16_t texel :
             {uint16_t(0xFFFF), uint16_t(0xF800), uint16_t(0x07E0), uint16_t(0xFFFF)}) {
            const std::vector<uint16_t> texels(64, texel);
            tex.FromPixels(texels.data(), 8, 8, 8);
            std::vector<uint16_t> px(64, 0);
            raster.Draw(px.data(), 8, 8, 8, tex, q, false);
            EXPECT_EQ(px[0], texel) << std::hex << "texel " << texel << " fast " << fast;
            EXPECT_EQ(px[63], texel) << std::hex << "texel " << texel << " fast " << fast;
        }
    }
    EffectFastPaths = true;
}

// ---- the light map's passes ---------------------------------------------

void SetFrameColours(uint8_t r, uint8_t g, uint8_t b) {
    std::fill(Lights::Map.aFrameRed.begin(), Lights::Map.aFrameRed.end(), r);
    std::fill(Lights::Map.aFrameGreen.begin(), Lights::Map.aFrameGreen.end(), g);
    std::fill(Lights::Map.aFrameBlue.begin(), Lights::Map.aFrameBlue.end(), b);
}

TEST_F(EffectsDrawTest, FullLightLeavesTheFrameByteIdentical) {
    for (int cell : {32, 16, 8}) {
        Lights::Init(cell, 1);
        SetFrameColours(255, 255, 255);
        uint16_t* p = Target()->Pixels();
        for (int i = 0; i < 600 * Target()->Pitch(); ++i)
            p[i] = uint16_t(RandomDraw(RandomCursor) * 2 + (i & 1));
        const std::vector<uint16_t> before(p, p + 600 * Target()->Pitch());
        Lights::Multiply(p, Target()->Pitch(), 800, 544);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), p)) << "cell " << cell;
    }
}

TEST_F(EffectsDrawTest, HalfLightHalvesEveryChannelAndSparesTheHud) {
    Lights::Init(16, 1);
    SetFrameColours(128, 128, 128);
    Fill(Rgb(0xC86430));  // 200, 100, 48
    Lights::Multiply(Target()->Pixels(), Target()->Pitch(), 800, 544);
    // (c * 128 + 127) / 255: 100, 50, 24.
    const uint16_t half = Rgb(0x643218);
    for (int y : {0, 271, 543})
        for (int x : {0, 399, 799}) EXPECT_EQ(At(x, y), half) << x << "," << y;
    EXPECT_EQ(At(0, 544), Rgb(0xC86430));
    EXPECT_EQ(At(799, 599), Rgb(0xC86430));
}

// The 16-lane multiply against the tables: random light colours (some cells
// all white, some flat), both layouts, a clipped field and a wide pitch.
TEST_F(EffectsDrawTest, FastMultiplyMatchesTheTablesExactly) {
    for (int layout555 : {0, 1}) {
        Graphics::Display.b555 = layout555;
        Graphics::BuildColorTables();
        for (int cell : {32, 16, 8, 4}) {
            Lights::Init(cell, 1);
            for (size_t v = 0; v < Lights::Map.aFrameRed.size(); ++v) {
                const int k = RandomDraw(RandomCursor) % 4;
                const uint8_t r = uint8_t(RandomDraw(RandomCursor)), g = uint8_t(RandomDraw(RandomCursor)),
                              b = uint8_t(RandomDraw(RandomCursor));
                Lights::Map.aFrameRed[v] = k == 0 ? 255 : k == 1 ? 90 : r;
                Lights::Map.aFrameGreen[v] = k == 0 ? 255 : k == 1 ? 90 : g;
                Lights::Map.aFrameBlue[v] = k == 0 ? 255 : k == 1 ? 90 : b;
            }
            const int pitch = 803;
            const std::vector<uint16_t> field = RandomPixels(size_t(pitch * 544));
            for (int width : {800, 787}) {
                const auto [fast, slow] =
                    FastAndSlow(field, [&](uint16_t* px) { Lights::Multiply(px, pitch, width, 531); });
                ASSERT_EQ(fast, slow) << "555 " << layout555 << " cell " << cell << " width " << width;
            }
        }
    }
}

TEST_F(EffectsDrawTest, DiagonalsAlternateLikeACheckerboard) {
    const int s = 16;
    Lights::Init(s, 1);
    SetFrameColours(0, 0, 0);
    // Light the vertex (1, 0): top-right corner of cell (0, 0), an even cell
    // split from top-left to bottom-right, and top-left of cell (1, 0), an
    // odd cell split from top-right to bottom-left.
    Lights::Map.aFrameRed[1] = Lights::Map.aFrameGreen[1] = Lights::Map.aFrameBlue[1] = 255;
    Fill(0xFFFF);
    Lights::Multiply(Target()->Pixels(), Target()->Pitch(), 800, 544);
    struct Case {
        int x, y;
        bool lit;
    } cases[] = {
        {10, 3, true},         // even cell, above its diagonal
        {3, 10, false},        // even cell, below it: the triangle without the lit corner
        {15, 1, true},         // even cell next to the lit corner
        {16 + 2, 3, true},     // odd cell, above its anti-diagonal
        {16 + 12, 12, false},  // odd cell, below it
        {16 + 14, 0, true},    // odd cell, top row is all in the upper triangle
        {40, 3, false},        // cell (2, 0) shares no lit corner
    };
    for (const Case& c : cases) EXPECT_EQ(At(c.x, c.y) != 0, c.lit) << c.x << "," << c.y;
    // Halfway along the top edge of cell (0, 0): 128 of white 248 -> 124.
    EXPECT_EQ(Red8(At(8, 0)), 120u);
    // And on row 0 of cell (1, 0) at x' = 8: also halfway.
    EXPECT_EQ(Red8(At(24, 0)), 120u);
}

TEST_F(EffectsDrawTest, DrawD3DMultipliesThePlayFieldOnlyWhenOn) {
    UseFlatLevel();
    Lights::Init(16, 1);
    Lights::Map.StaticGrid.Fill(128, 128, 128);
    Fill(Rgb(0xC86430));
    effecttest::LightsFrame();
    EXPECT_EQ(At(100, 100), Rgb(0x643218));
    EXPECT_EQ(At(100, 580), Rgb(0xC86430));
    // With the software path chosen nothing happens per frame.
    Lights::Init(4, 0);
    Lights::Map.StaticGrid.Fill(0, 0, 0);
    Fill(Rgb(0xC86430));
    effecttest::LightsFrame();
    EXPECT_EQ(At(100, 100), Rgb(0xC86430));
}

TEST_F(EffectsDrawTest, SoftwareLightModes) {
    FlatLevel& level = UseFlatLevel();
    struct Case {
        int mode;
        uint32_t pixel, light, expected;
    } cases[] = {
        {1, 200, 128, 100}, {2, 200, 128, 200}, {3, 200, 128, 255}, {0, 200, 128, 200}, {4, 200, 128, 200},
        {1, 96, 64, 24},    {2, 96, 64, 48},    {3, 96, 64, 160},   {2, 240, 255, 255}, {3, 0, 40, 40},
    };
    for (const Case& c : cases) {
        Lights::Init(4, 0);
        Lights::Map.StaticGrid.Fill(c.light, c.light, c.light);
        level.mode = c.mode;
        std::vector<uint16_t> pic(size_t(800 * 544), Rgb(c.pixel * 0x010101u));
        Lights::ApplySoftware(pic.data(), 800);
        EXPECT_EQ(pic[size_t(300 * 800 + 300)], Rgb(c.expected * 0x010101u))
            << "mode " << c.mode << " pixel " << c.pixel << " light " << c.light;
    }
    // The effects path leaves the picture to the per-frame pass.
    Lights::Init(16, 1);
    level.mode = 1;
    std::vector<uint16_t> pic(size_t(800 * 544), Rgb(0xC8C8C8));
    Lights::ApplySoftware(pic.data(), 800);
    EXPECT_EQ(pic[0], Rgb(0xC8C8C8));
}

TEST_F(EffectsDrawTest, SoftwareLightingTouchesOnlyTheRedrawnCells) {
    FlatLevel& level = UseFlatLevel();
    level.redraw = RECT{9, 8, 19, 13};  // cells 2..3 across, row 2 only
    Lights::Init(4, 0);
    Lights::Map.StaticGrid.Fill(0, 0, 0);
    std::vector<uint16_t> pic(size_t(810 * 544), 0xFFFF);  // pitch 810
    Lights::ApplySoftware(pic.data(), 810);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 24; ++x) {
            const bool inside = x >= 8 && x < 16 && y >= 8 && y < 12;
            EXPECT_EQ(pic[size_t(y * 810 + x)] == 0, inside) << x << "," << y;
        }
}

TEST_F(EffectsDrawTest, SoftwareCellsTakeTheirTopLeftVertex) {
    UseFlatLevel();
    Lights::Init(4, 0);
    Lights::Map.StaticGrid.Fill(255, 255, 255);
    const size_t v = size_t(3 * Lights::Map.nVerticesAcross + 5);  // cell x 20..23, y 12..15
    Lights::Map.StaticGrid.red[v] = 0;
    std::vector<uint16_t> pic(size_t(800 * 544), Rgb(0xF8F8F8));
    Lights::ApplySoftware(pic.data(), 800);
    // Mode 1 is (c * L) >> 8: 255 darkens a touch (248 -> 247, packed 240 / 244).
    EXPECT_EQ(pic[size_t(12 * 800 + 20)], Rgb(0x00F4F0));
    EXPECT_EQ(pic[size_t(15 * 800 + 23)], Rgb(0x00F4F0));
    EXPECT_EQ(pic[size_t(16 * 800 + 23)], Rgb(0xF0F4F0));
    EXPECT_EQ(pic[size_t(12 * 800 + 24)], Rgb(0xF0F4F0));
}

}  // namespace
