#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Engine/Core/Random.h"
#include "Engine/Graphics/D3DEffects.h"
#include "Engine/Graphics/Lights.h"

namespace {

// A level as the light map sees it.
class FixtureLevel : public LightLevel {
public:
    Light lights[kLevelLights] = {};
    int ambient[3] = {0, 0, 0};
    int mode = 1;
    bool solid[22][32] = {};

    Light* LevelLights() override { return lights; }
    int AmbientRed() const override { return ambient[0]; }
    int AmbientGreen() const override { return ambient[1]; }
    int AmbientBlue() const override { return ambient[2]; }
    int LightMode() const override { return mode; }
    bool TileSolid(int row, int column) const override {
        if (row < 0 || row >= 22 || column < 0 || column >= 32) return false;
        return solid[row][column];
    }
};

FixtureLevel* g_level = nullptr;
LightLevel* Hook() { return g_level; }

class LightsTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_level = &level;
        Lights::SetLevelHook(&Hook);
        std::memset(TempLights, 0, sizeof TempLights);
    }
    void TearDown() override {
        Lights::SetLevelHook(nullptr);
        g_level = nullptr;
        Lights::Release();
        std::memset(TempLights, 0, sizeof TempLights);
        std::memset(D3DEffects.Coronas, 0, sizeof D3DEffects.Coronas);
        std::memset(D3DEffects.Flames, 0, sizeof D3DEffects.Flames);
    }
    // The static grid: start in every channel, plus the level's lights.
    void LightFrom(uint32_t start, bool shadows) {
        Lights::Map.StaticGrid.Fill(start, start, start);
        Lights::Accumulate(level.lights, Lights::Map.StaticGrid, kLevelLights, shadows);
    }
    static uint32_t Red(const Lights::Grid& g, int column, int row) {
        return g.red[size_t(row * Lights::Map.nVerticesAcross + column)];
    }
    FixtureLevel level;
};

TEST_F(LightsTest, GridSizePerCellSize) {
    struct Case {
        int cell, across, down;
    } cases[] = {{32, 26, 18}, {16, 51, 35}, {8, 101, 69}, {4, 201, 137}};
    for (const Case& c : cases) {
        ASSERT_EQ(Lights::Init(c.cell, c.cell != 4), 1);
        EXPECT_EQ(Lights::Map.nVerticesAcross, c.across) << c.cell;
        EXPECT_EQ(Lights::Map.nVerticesDown, c.down) << c.cell;
        EXPECT_EQ(Lights::Map.nCellsAcross, c.across - 1) << c.cell;
        EXPECT_EQ(Lights::Map.nCellsDown, c.down - 1) << c.cell;
        EXPECT_EQ(Lights::Map.StaticGrid.Count(), c.across * c.down) << c.cell;
    }
}

TEST_F(LightsTest, ActivationAfterInitKeepsOneGridAndRebuildsIt) {
    level.ambient[0] = level.ambient[1] = level.ambient[2] = 90;
    Lights::Init(16, 1);
    // An early focus-gained: activation without a deactivation first.
    Lights::Activate(1);
    EXPECT_EQ(Lights::Map.StaticGrid.Count(), 51 * 35);
    EXPECT_EQ(Lights::Map.aFrameRed.size(), size_t(51 * 35));
    EXPECT_EQ(Red(Lights::Map.StaticGrid, 7, 7), 90u);
    Lights::Activate(0);
    EXPECT_FALSE(Lights::Ready());
    Lights::Activate(1);
    EXPECT_EQ(Lights::Map.nCellSize, 16);
    EXPECT_EQ(Lights::Map.bD3D, 1);
    EXPECT_EQ(Red(Lights::Map.StaticGrid, 7, 7), 90u);
}

TEST_F(LightsTest, WhiteLightFallsOffLinearlyAndClampsWithAmbient) {
    Lights::Init(16, 1);  // samples at the vertices
    level.lights[1] = Light{1, 255, 255, 255, 64, 160, 160, 0, 0, 0, 0};
    struct Case {
        int column, row;
        uint32_t ambient, expected;
    } cases[] = {
        {10, 10, 0, 255},    // d 0
        {11, 10, 0, 191},    // d 16: 255 * 0.75 truncated
        {12, 10, 0, 127},    // d 32
        {13, 10, 0, 63},     // d 48
        {14, 10, 0, 0},      // d 64: nothing
        {15, 10, 0, 0},      // beyond
        {11, 11, 0, 164},    // d 22.63: 164.8 truncated
        {11, 10, 100, 255},  // 100 + 191 clamps
        {14, 10, 100, 100},  // ambient alone
    };
    for (const Case& c : cases) {
        LightFrom(c.ambient, false);
        EXPECT_EQ(Red(Lights::Map.StaticGrid, c.column, c.row), c.expected)
            << c.column << "," << c.row << " ambient " << c.ambient;
    }
}

TEST_F(LightsTest, ChannelsAreKeptApart) {
    Lights::Init(16, 1);
    level.lights[1] = Light{1, 200, 100, 0, 64, 160, 160, 0, 0, 0, 0};
    LightFrom(0, false);
    const size_t v = size_t(10 * Lights::Map.nVerticesAcross + 12);  // d 32: f 0.5
    EXPECT_EQ(Lights::Map.StaticGrid.red[v], 100u);
    EXPECT_EQ(Lights::Map.StaticGrid.green[v], 50u);
    EXPECT_EQ(Lights::Map.StaticGrid.blue[v], 0u);
}

TEST_F(LightsTest, SlotZeroAndUnusedSlotsAreNotAccumulated) {
    Lights::Init(16, 1);
    level.lights[0] = Light{1, 255, 255, 255, 64, 160, 160, 0, 0, 0, 0};
    level.lights[2] = Light{0, 255, 255, 255, 64, 160, 160, 0, 0, 0, 0};
    LightFrom(0, false);
    EXPECT_EQ(Red(Lights::Map.StaticGrid, 10, 10), 0u);
}

// A radius of 0 divides by zero; a negative one brightens beyond the
// light's own colour. Both must light nothing.
TEST_F(LightsTest, LightsWithoutPositiveRadiusLightNothing) {
    for (int radius : {0, -1, -64}) {
        Lights::Init(16, 1);
        level.lights[1] = Light{1, 100, 100, 100, radius, 160, 160, 0, 0, 0, 0};
        LightFrom(10, false);
        for (size_t v = 0; v < size_t(Lights::Map.StaticGrid.Count()); ++v)
            ASSERT_EQ(Lights::Map.StaticGrid.red[v], 10u) << "radius " << radius << " vertex " << v;
    }
}

TEST_F(LightsTest, SolidTilesCastShadows) {
    Lights::Init(16, 1);
    level.lights[1] = Light{1, 255, 255, 255, 200, 162, 162, 0, 0, 0, 0};
    level.solid[6][9] = true;  // x 225..249, y 150..174: right of the light
    LightFrom(0, true);
    EXPECT_EQ(Red(Lights::Map.StaticGrid, 16, 10), 0u);  // (256, 160): behind the tile
    EXPECT_GT(Red(Lights::Map.StaticGrid, 10, 13), 0u);  // (160, 208): below, open
    EXPECT_GT(Red(Lights::Map.StaticGrid, 13, 10), 0u);  // (208, 160): before the tile
    // Without shadows the tile does nothing.
    LightFrom(0, false);
    EXPECT_GT(Red(Lights::Map.StaticGrid, 16, 10), 0u);
}

TEST_F(LightsTest, LightInsideSolidTileLightsNothing) {
    Lights::Init(16, 1);
    level.lights[1] = Light{1, 255, 255, 255, 100, 162, 162, 0, 0, 0, 0};
    level.solid[6][6] = true;  // 150..174 holds the light
    LightFrom(0, true);
    for (size_t v = 0; v < size_t(Lights::Map.StaticGrid.Count()); ++v)
        ASSERT_EQ(Lights::Map.StaticGrid.red[v], 0u) << v;
}

TEST_F(LightsTest, LineBlockedWalk) {
    level.solid[4][0] = true;  // x 0..24, y 100..124
    level.solid[0][10] = true;
    level.solid[10][0] = true;  // x 0..24, y 250..274
    struct Case {
        int x1, y1, x2, y2;
        bool blocked;
    } cases[] = {
        {-20, 110, 0, 110, false},    // left of the grid is off the grid, not column 0
        {-20, 110, 30, 110, true},    // reaches the tile at t = 24
        {5, 110, 5, 110, false},      // no length: nothing is tested
        {260, 5, 400, 5, true},       // starts inside a solid tile
        {200, 5, 250, 5, false},      // ends on the tile: the end point is not tested
        {200, 5, 256, 5, true},       // t = 54 lies in it
        {790, 540, 900, 700, false},  // off the grid to the right and below
        // Towards x = -1 the quotient stays 0 all the way: the walk keeps to
        // column 0 and meets the tile at t = 240, though the line itself
        // leaves the grid at once.
        {0, 10, -1, 400, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Lights::LineBlocked(c.x1, c.y1, c.x2, c.y2), c.blocked)
            << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
}

// The walk steps its points without dividing; it must test exactly the
// points x1 + t (x2 - x1) / len of the plain rule.
TEST_F(LightsTest, LineBlockedTestsThePointsOfThePlainRule) {
    uint32_t seed = 99;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % uint32_t(n));
    };
    for (int r = 0; r < 22; ++r)
        for (int c = 0; c < 32; ++c) level.solid[r][c] = next(7) == 0;
    auto reference = [&](int x1, int y1, int x2, int y2) {
        const double dx = double(x2) - x1, dy = double(y2) - y1;
        const int64_t len = int64_t(std::sqrt(dx * dx + dy * dy));
        for (int64_t t = 0; t < len; t += 6) {
            const int64_t px = x1 + t * (int64_t(x2) - x1) / len, py = y1 + t * (int64_t(y2) - y1) / len;
            if (px >= 0 && py >= 0 && px < 800 && py < 550 && level.solid[py / 25][px / 25]) return true;
        }
        return false;
    };
    for (int i = 0; i < 3000; ++i) {
        const int x1 = next(900) - 50, y1 = next(650) - 50, x2 = next(900) - 50, y2 = next(650) - 50;
        ASSERT_EQ(Lights::LineBlocked(x1, y1, x2, y2), reference(x1, y1, x2, y2))
            << x1 << "," << y1 << " -> " << x2 << "," << y2;
    }
    // From far outside: only the part over the grid is walked.
    for (int i = 0; i < 300; ++i) {
        const int x1 = next(200000) - 100000, y1 = next(200000) - 100000, x2 = next(900) - 50,
                  y2 = next(650) - 50;
        ASSERT_EQ(Lights::LineBlocked(x1, y1, x2, y2), reference(x1, y1, x2, y2))
            << x1 << "," << y1 << " -> " << x2 << "," << y2;
    }
}

// A light from a bad level file far beyond the screen with a radius to
// reach it: the shadow walk covers only the screen, so the build ends.
TEST_F(LightsTest, FarLightWithHugeRadiusIsWalkedOverTheScreenOnly) {
    Lights::Init(16, 1);
    level.lights[1] = Light{1, 255, 255, 255, 2100000000, 2000000000, 100, 0, 0, 0, 0};
    for (int r = 0; r < 22; ++r) level.solid[r][31] = true;  // a wall at x 775..799
    LightFrom(0, true);
    EXPECT_EQ(Red(Lights::Map.StaticGrid, 25, 6), 0u);  // (400, 96): behind the wall
    EXPECT_GT(Red(Lights::Map.StaticGrid, 50, 6), 0u);  // (800, 96): before it
}

TEST_F(LightsTest, SoftwareSamplesCellCentres) {
    Lights::Init(4, 0);
    level.lights[1] = Light{1, 255, 255, 255, 64, 102, 102, 0, 0, 0, 0};
    LightFrom(0, false);
    // Vertex (25, 25) is the cell 100..104 whose centre is the light.
    EXPECT_EQ(Red(Lights::Map.StaticGrid, 25, 25), 255u);
    EXPECT_EQ(Red(Lights::Map.StaticGrid, 29, 25), 191u);  // centre 118: d 16
}

TEST_F(LightsTest, SmoothAveragesInteriorAndKeepsBorder) {
    Lights::Init(32, 1);
    Lights::Map.StaticGrid.Fill(0, 0, 0);
    const int w = Lights::Map.nVerticesAcross;
    Lights::Map.StaticGrid.red[size_t(5 * w + 5)] = 90;
    Lights::Map.StaticGrid.red[size_t(0 * w + 3)] = 200;  // border
    Lights::Smooth(Lights::Map.StaticGrid);
    for (int r = 3; r <= 7; ++r)
        for (int c = 3; c <= 7; ++c) {
            const bool near = r >= 4 && r <= 6 && c >= 4 && c <= 6;
            EXPECT_EQ(Red(Lights::Map.StaticGrid, c, r), near ? 10u : 0u) << c << "," << r;
        }
    EXPECT_EQ(Red(Lights::Map.StaticGrid, 3, 0), 200u);
    EXPECT_EQ(Red(Lights::Map.StaticGrid, 3, 1), 22u);  // 200 / 9 from the border above
}

TEST_F(LightsTest, BuildStaticStartsFromAmbientAndNeedsALevel) {
    Lights::Init(16, 1);
    level.ambient[0] = 40;
    level.ambient[1] = 50;
    level.ambient[2] = 60;
    Lights::BuildStatic();
    const size_t v = size_t(20 * Lights::Map.nVerticesAcross + 20);
    EXPECT_EQ(Lights::Map.StaticGrid.red[v], 40u);
    EXPECT_EQ(Lights::Map.StaticGrid.green[v], 50u);
    EXPECT_EQ(Lights::Map.StaticGrid.blue[v], 60u);
    g_level = nullptr;
    level.ambient[0] = 0;
    Lights::BuildStatic();
    EXPECT_EQ(Lights::Map.StaticGrid.red[v], 40u);
}

TEST_F(LightsTest, AddStaticFillsSlotsOneToThirtyOne) {
    EXPECT_EQ(Lights::AddStatic(10, 20, 30, 0x112233), 1);
    const Light& l = level.lights[1];
    EXPECT_EQ(l.used, 1);
    EXPECT_EQ(l.red, 0x11);
    EXPECT_EQ(l.green, 0x22);
    EXPECT_EQ(l.blue, 0x33);
    EXPECT_EQ(l.radius, 30);
    EXPECT_EQ(l.x, 10);
    EXPECT_EQ(l.y, 20);
    for (int i = 2; i < kLevelLights; ++i) EXPECT_EQ(Lights::AddStatic(0, 0, 1, 0xFFFFFF), i);
    EXPECT_EQ(Lights::AddStatic(0, 0, 1, 0xFFFFFF), 0);
    EXPECT_EQ(level.lights[0].used, 0);
    g_level = nullptr;
    EXPECT_EQ(Lights::AddStatic(0, 0, 1, 0xFFFFFF), 0);
}

TEST_F(LightsTest, TemporaryLightsAddFadeAndGo) {
    Lights::Init(16, 1);
    Lights::Map.StaticGrid.Fill(0, 0, 0);
    Lights::AddTemporary(160, 160, 60, 0xFFFFFF, 0);  // duration 0 -> one frame
    Lights::AddTemporary(160, 160, 60, 0x000000, 5);  // black: ignored
    EXPECT_EQ(TempLights[1].duration, 1);
    EXPECT_EQ(TempLights[1].fadeStep, 60);
    EXPECT_EQ(TempLights[2].used, 0);
    const size_t v = size_t(10 * Lights::Map.nVerticesAcross + 10);
    Lights::UpdateD3D();
    EXPECT_EQ(Lights::Map.aFrameRed[v], 255);
    EXPECT_EQ(TempLights[1].used, 0);
    Lights::UpdateD3D();
    EXPECT_EQ(Lights::Map.aFrameRed[v], 0);

    // Radius 64 over 4 frames: 16 lost per frame.
    Lights::AddTemporary(160, 160, 64, 0x0000FF, 4);
    const size_t w = size_t(10 * Lights::Map.nVerticesAcross + 12);  // d 32
    int seen[4];
    for (int& s : seen) {
        Lights::UpdateD3D();
        s = Lights::Map.aFrameBlue[w];
    }
    EXPECT_EQ(seen[0], 127);  // r 64
    EXPECT_EQ(seen[1], 85);   // r 48
    EXPECT_EQ(seen[2], 0);    // r 32
    EXPECT_EQ(seen[3], 0);
    EXPECT_EQ(TempLights[1].used, 0);
}

TEST_F(LightsTest, TemporaryTableHoldsSixtyThree) {
    for (int i = 0; i < 70; ++i) Lights::AddTemporary(0, 0, 10, 0x010101, 5);
    int used = 0;
    for (const Light& l : TempLights) used += l.used;
    EXPECT_EQ(used, 63);
    EXPECT_EQ(TempLights[0].used, 0);
}

TEST_F(LightsTest, FrameColoursAreStaticPlusDynamicClamped) {
    Lights::Init(16, 1);
    Lights::Map.StaticGrid.Fill(200, 10, 0);
    Lights::AddTemporary(160, 160, 64, 0xFF8000, 10);
    Lights::UpdateD3D();
    const size_t v = size_t(10 * Lights::Map.nVerticesAcross + 10);
    EXPECT_EQ(Lights::Map.aFrameRed[v], 255);
    EXPECT_EQ(Lights::Map.aFrameGreen[v], 138);
    EXPECT_EQ(Lights::Map.aFrameBlue[v], 0);
    EXPECT_EQ(Lights::Map.StaticGrid.red[v], 200u);  // the static grid keeps its values
}

TEST_F(LightsTest, SetupLevelPlacesCoronasFlamesAndTheFlameLight) {
    Lights::Init(16, 1);
    level.lights[1] = Light{1, 10, 20, 30, 50, 100, 110, 1, 0x80FFEEDD, 0, 0};
    level.lights[2] = Light{1, 10, 20, 30, 50, 200, 210, 5, 0, 0, 0};
    level.lights[3] = Light{1, 10, 20, 30, 50, 300, 310, 2, 0, 0, 0};
    level.lights[4] = Light{1, 10, 20, 30, 50, 400, 410, 6, 0, 0, 0};
    level.lights[5] = Light{1, 10, 20, 30, 50, 500, 510, 0, 0, 0, 0};
    D3DEffects.Coronas[7].colour = 1;  // left over from the level before
    TempLights[3].used = 1;
    Lights::SetupLevel();
    EXPECT_EQ(D3DEffects.Coronas[0].colour, 0x80FFEEDDu);
    EXPECT_EQ(D3DEffects.Coronas[0].kind, 1);
    EXPECT_EQ(D3DEffects.Coronas[0].baseX, 100);
    EXPECT_EQ(D3DEffects.Coronas[1].colour, 0xFF0A141Eu);
    EXPECT_EQ(D3DEffects.Coronas[1].kind, 5);
    EXPECT_EQ(D3DEffects.Coronas[2].colour, 0u);
    EXPECT_EQ(D3DEffects.Coronas[7].colour, 0u);
    EXPECT_EQ(D3DEffects.Flames[0].used, -1);
    EXPECT_EQ(D3DEffects.Flames[0].x, 300);
    EXPECT_EQ(D3DEffects.Flames[0].halfWidth, 32);
    EXPECT_EQ(D3DEffects.Flames[0].height, 32);
    EXPECT_EQ(D3DEffects.Flames[1].halfWidth, 4);
    EXPECT_EQ(D3DEffects.Flames[1].height, 16);
    EXPECT_EQ(D3DEffects.Flames[2].used, 0);
    // Each flame brings a white light of radius 64 in the next free slots.
    EXPECT_EQ(level.lights[6].used, 1);
    EXPECT_EQ(level.lights[6].x, 300);
    EXPECT_EQ(level.lights[6].radius, 64);
    EXPECT_EQ(level.lights[6].red, 255);
    EXPECT_EQ(level.lights[7].x, 400);
    EXPECT_EQ(TempLights[3].used, 0);
    // And the static grid was built with it: full white at the flame.
    EXPECT_EQ(Lights::Map.StaticGrid.red[size_t(0)], 0u);
    EXPECT_GT(Red(Lights::Map.StaticGrid, 19, 19), 150u);  // (304, 304) by the first flame
}

}  // namespace

namespace {

// Random lights, some ordinary, some far off the field, huge or with odd
// channels, so that both ways of adding them are used.
std::vector<Light> MixedLights(int n, uint32_t seed) {
    RandomSeed(seed);
    std::vector<Light> lights(size_t(n) + 1);
    for (int i = 1; i <= n; ++i) {
        Light& l = lights[size_t(i)];
        l.used = RandomBelow(10) != 0;
        l.x = RandomBelow(1000) - 100;
        l.y = RandomBelow(744) - 100;
        l.radius = 1 + RandomBelow(120);
        // Dim enough that few vertices reach 255.
        l.red = RandomBelow(60);
        l.green = RandomBelow(60);
        l.blue = RandomBelow(60);
        switch (RandomBelow(12)) {
            case 0:
                l.radius = 3000 + RandomBelow(2000);
                break;  // covers everything
            case 1:
                l.x = 5000000;
                break;  // far away
            case 2:
                l.red = 300;
                break;  // not a colour byte
            case 3:
                l.radius = 0;
                break;
            default:
                break;
        }
    }
    // One at the last vertex, so that the last spans end at the grid's end.
    lights[1] = Light{1, 50, 40, 30, 30, 800, 544, 0, 0, 0, 0};
    return lights;
}

}  // namespace

// Without shadows the light map takes a faster road for ordinary lights;
// with shadows over a level without solid tiles it walks the plain one. Both
// must give the same grid, and the frame colours must be the static grid
// plus that, held at 255.
TEST_F(LightsTest, EveryWayOfAddingLightsGivesTheSameColours) {
    for (int d3d : {1, 0})
        for (int cell : {32, 16, 8, 4, 12, 5}) {
            SCOPED_TRACE("cell " + std::to_string(cell) + " d3d " + std::to_string(d3d));
            Lights::Init(cell, d3d);
            const std::vector<Light> lights = MixedLights(40, uint32_t(cell * 7 + d3d));
            Lights::Grid plain, quick;
            plain.Resize(Lights::Map.StaticGrid.Count());
            quick.Resize(Lights::Map.StaticGrid.Count());
            plain.Fill(3, 20, 250);
            quick.Fill(3, 20, 250);
            Lights::Accumulate(lights.data(), plain, int(lights.size()), true);
            Lights::Accumulate(lights.data(), quick, int(lights.size()), false);
            // The fixture must leave most of the grid below full light.
            EXPECT_LT(std::count(plain.green.begin(), plain.green.end(), 255u), plain.Count() / 4);
            ASSERT_EQ(plain.red, quick.red);
            ASSERT_EQ(plain.green, quick.green);
            ASSERT_EQ(plain.blue, quick.blue);

            Lights::Map.StaticGrid.Fill(0, 0, 0);
            for (size_t v = 0; v < Lights::Map.StaticGrid.red.size(); ++v) {
                Lights::Map.StaticGrid.red[v] = uint32_t(v * 7 % 256);
                Lights::Map.StaticGrid.green[v] = uint32_t(v * 3 % 200);
            }
            Lights::Grid sum;
            sum.Resize(Lights::Map.StaticGrid.Count());
            Lights::Accumulate(lights.data(), sum, int(lights.size()), true);
            Lights::FrameColours(lights.data(), int(lights.size()));
            for (size_t v = 0; v < sum.red.size(); ++v) {
                ASSERT_EQ(Lights::Map.aFrameRed[v],
                          std::min(255u, Lights::Map.StaticGrid.red[v] + sum.red[v]))
                    << v;
                ASSERT_EQ(Lights::Map.aFrameGreen[v],
                          std::min(255u, Lights::Map.StaticGrid.green[v] + sum.green[v]))
                    << v;
                ASSERT_EQ(Lights::Map.aFrameBlue[v], std::min(255u, sum.blue[v])) << v;
            }
        }
}

// The level's static grid is its lights smoothed over 3 x 3 vertices; the
// temporary lights of a frame are added as they are, through walls.
TEST_F(LightsTest, StaticLightIsSmoothedAndTemporaryLightIgnoresWalls) {
    Lights::Init(16, 1);
    // White, radius 17, on vertex (10, 10): 255 there, 255 / 17 = 15 on the
    // four vertices 16 away, nothing on the diagonals.
    level.lights[1] = Light{1, 255, 255, 255, 17, 160, 160, 0, 0, 0, 0};
    Lights::BuildStatic();
    struct Case {
        int column, row;
        uint32_t value;
    } cases[] = {
        {10, 10, 35},  // (255 + 4 x 15) / 9
        {10, 11, 33},  // (255 + 3 x 15) / 9
        {11, 11, 31},  // (255 + 2 x 15) / 9
        {12, 10, 1},   // 15 / 9
        {13, 10, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Red(Lights::Map.StaticGrid, c.column, c.row), c.value) << c.column;

    // A wall of solid tiles between a temporary light and the vertices to
    // its right: the static light would be cut off, the temporary one is not.
    level.lights[1] = Light{};
    Lights::BuildStatic();
    for (int r = 0; r < 22; ++r) level.solid[r][8] = true;  // x 200..224
    Lights::AddTemporary(180, 160, 100, 0x0000FF, 5);
    Lights::UpdateD3D();
    const size_t behind = size_t(10 * Lights::Map.nVerticesAcross + 16);  // (256, 160): d 76
    EXPECT_EQ(Lights::Map.aFrameBlue[behind], 61);                        // 255 x 24 / 100
    level.lights[1] = Light{1, 0, 0, 255, 100, 180, 160, 0, 0, 0, 0};
    Lights::BuildStatic();
    EXPECT_EQ(Lights::Map.StaticGrid.blue[behind], 0u);
}

// Each flame kind has its own size: kind 2 wide, kind 4 half as wide and as
// tall, kind 6 small.
TEST_F(LightsTest, FlameKindsTakeTheirOwnSizes) {
    struct Case {
        int kind, halfWidth, height;
    } cases[] = {{2, 32, 32}, {4, 16, 32}, {6, 4, 16}};
    for (const Case& c : cases) {
        Lights::Init(16, 1);
        std::memset(D3DEffects.Flames, 0, sizeof D3DEffects.Flames);
        level = decltype(level){};
        level.lights[1] = Light{1, 10, 20, 30, 50, 300, 310, c.kind, 0, 0, 0};
        Lights::SetupLevel();
        EXPECT_EQ(D3DEffects.Flames[0].used, -1) << c.kind;
        EXPECT_EQ(D3DEffects.Flames[0].halfWidth, c.halfWidth) << c.kind;
        EXPECT_EQ(D3DEffects.Flames[0].height, c.height) << c.kind;
        EXPECT_EQ(D3DEffects.Flames[1].used, 0) << c.kind;
    }
}
