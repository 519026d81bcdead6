#include "Engine/Graphics/Lights.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Engine/Core/Log.h"
#include "Engine/Graphics/D3DEffects.h"

Light TempLights[kTempLights];

Lights::LevelHook Lights::levelHook_ = nullptr;

int Lights::nCellSize = 32;
int Lights::bD3D = 0;
int Lights::nCellsAcross = 0;
int Lights::nCellsDown = 0;
int Lights::nVerticesAcross = 0;
int Lights::nVerticesDown = 0;
Lights::Grid Lights::StaticGrid;
Lights::Grid Lights::DynamicGrid;
std::vector<uint8_t> Lights::aFrameRed;
std::vector<uint8_t> Lights::aFrameGreen;
std::vector<uint8_t> Lights::aFrameBlue;

namespace {

constexpr int kTileSize = 25;
constexpr int kTileColumns = 32;
constexpr int kTileRows = 22;

uint32_t Clamp255(int64_t v) { return uint32_t(v < 0 ? 0 : v > 255 ? 255 : v); }

// A fresh light in use at (x, y), its colour taken from 0xRRGGBB.
Light UsedLight(int x, int y, int radius, uint32_t rgb) {
    Light l{};
    l.used = 1;
    l.red = int32_t((rgb >> 16) & 0xFF);
    l.green = int32_t((rgb >> 8) & 0xFF);
    l.blue = int32_t(rgb & 0xFF);
    l.radius = radius;
    l.x = x;
    l.y = y;
    return l;
}

}  // namespace

void Lights::Grid::Resize(int count) {
    red.assign(size_t(count), 0);
    green.assign(size_t(count), 0);
    blue.assign(size_t(count), 0);
}

void Lights::Grid::Fill(uint32_t r, uint32_t g, uint32_t b) {
    std::fill(red.begin(), red.end(), r);
    std::fill(green.begin(), green.end(), g);
    std::fill(blue.begin(), blue.end(), b);
}

void Lights::SetLevelHook(LevelHook hook) { levelHook_ = hook; }

LightLevel* Lights::CurrentLevel() { return levelHook_ ? levelHook_() : nullptr; }

bool FlameSizeOfKind(int kind, int& halfWidth, int& height) {
    switch (kind) {
        case 2:
            halfWidth = 32;
            height = 32;
            return true;
        case 4:
            halfWidth = 16;
            height = 32;
            return true;
        case 6:
            halfWidth = 4;
            height = 16;
            return true;
        default:
            return false;
    }
}

int Lights::Init(int cellSize, int useD3D) {
    // A second activation must not leave the old grids behind.
    Release();
    if (cellSize <= 0 || cellSize > kPlayFieldHeight) {
        LogPrintf("Lights: cell size %d is no use, taking %d\n", cellSize, useD3D ? 32 : 4);
        cellSize = useD3D ? 32 : 4;
    }
    nCellSize = cellSize;
    bD3D = useD3D ? 1 : 0;
    nCellsAcross = kPlayFieldWidth / cellSize;
    nCellsDown = kPlayFieldHeight / cellSize;
    nVerticesAcross = nCellsAcross + 1;
    nVerticesDown = nCellsDown + 1;
    const int count = nVerticesAcross * nVerticesDown;
    StaticGrid.Resize(count);
    StaticGrid.Fill(255, 255, 255);
    DynamicGrid.Resize(count);
    if (bD3D) {
        aFrameRed.assign(size_t(count), 255);
        aFrameGreen.assign(size_t(count), 255);
        aFrameBlue.assign(size_t(count), 255);
    }
    return 1;
}

void Lights::Release() {
    StaticGrid = Grid();
    DynamicGrid = Grid();
    aFrameRed = {};
    aFrameGreen = {};
    aFrameBlue = {};
    nCellsAcross = nCellsDown = nVerticesAcross = nVerticesDown = 0;
}

void Lights::Activate(int active) {
    if (active) {
        Init(nCellSize, bD3D);
        BuildStatic();
    } else {
        Release();
    }
}

int Lights::AddStatic(int x, int y, int radius, uint32_t rgb) {
    LightLevel* level = CurrentLevel();
    if (!level) return 0;
    Light* lights = level->LevelLights();
    for (int i = 1; i < kLevelLights; ++i) {
        if (lights[i].used) continue;
        lights[i] = UsedLight(x, y, radius, rgb);
        return i;
    }
    return 0;
}

void Lights::AddTemporary(int x, int y, int radius, uint32_t rgb, int duration) {
    if ((rgb & 0xFFFFFF) == 0) return;
    if (duration < 1) duration = 1;
    for (int i = 1; i < kTempLights; ++i) {
        Light& l = TempLights[i];
        if (l.used) continue;
        l = UsedLight(x, y, radius, rgb);
        l.duration = duration;
        l.fadeStep = radius / duration;
        return;
    }
}

void Lights::SetupLevel() {
    std::memset(Coronas, 0, sizeof Coronas);
    std::memset(Flames, 0, sizeof Flames);
    if (LightLevel* level = CurrentLevel()) {
        Light* lights = level->LevelLights();
        for (int i = 0; i < kLevelLights; ++i) {
            // A copy: AddStatic below may write into the same table.
            const Light l = lights[i];
            if (!l.used) continue;
            int halfWidth = 0, height = 0;
            if (l.kind == 1 || l.kind == 3) {
                AddCorona(l.x, l.y, l.coronaColour, l.kind);
            } else if (l.kind == 5) {
                AddCorona(l.x, l.y,
                          0xFF000000u | (uint32_t(l.red & 0xFF) << 16) | (uint32_t(l.green & 0xFF) << 8) |
                              uint32_t(l.blue & 0xFF),
                          5);
            } else if (FlameSizeOfKind(l.kind, halfWidth, height)) {
                AddFlame(l.x, l.y, halfWidth, height);
                AddStatic(l.x, l.y, 64, 0xFFFFFFFF);
            }
        }
    }
    BuildStatic();
    std::memset(TempLights, 0, sizeof TempLights);
}

void Lights::BuildStatic() {
    LightLevel* level = CurrentLevel();
    if (!level || !Ready()) return;
    StaticGrid.Fill(Clamp255(level->AmbientRed()), Clamp255(level->AmbientGreen()),
                    Clamp255(level->AmbientBlue()));
    Accumulate(level->LevelLights(), StaticGrid, kLevelLights, true);
    Smooth(StaticGrid);
}

namespace {

// The level's solid tiles as the shadow walk reads them, with a table of
// solid counts so that a walk whose bounding box holds no solid tile is
// known to be clear at once.
struct SolidMap {
    uint8_t solid[22][32];
    uint16_t sum[23][33];  // solid tiles in rows < r and columns < c
    uint8_t column[kTileColumns * kTileSize];
    uint8_t row[kTileRows * kTileSize];
    SolidMap() {
        for (int x = 0; x < kTileColumns * kTileSize; ++x) column[x] = uint8_t(x / kTileSize);
        for (int y = 0; y < kTileRows * kTileSize; ++y) row[y] = uint8_t(y / kTileSize);
    }
    void Fill(const LightLevel* level) {
        for (int r = 0; r < kTileRows; ++r)
            for (int c = 0; c < kTileColumns; ++c) solid[r][c] = level && level->TileSolid(r, c) ? 1 : 0;
        for (int c = 0; c <= kTileColumns; ++c) sum[0][c] = 0;
        for (int r = 1; r <= kTileRows; ++r) {
            sum[r][0] = 0;
            for (int c = 1; c <= kTileColumns; ++c)
                sum[r][c] = uint16_t(sum[r - 1][c] + sum[r][c - 1] - sum[r - 1][c - 1] + solid[r - 1][c - 1]);
        }
    }
    // Any solid tile under the pixel box [x0, x1] x [y0, y1]?
    bool AnyIn(int64_t x0, int64_t y0, int64_t x1, int64_t y1) const {
        const int64_t W = kTileColumns * kTileSize, H = kTileRows * kTileSize;
        if (x1 < 0 || y1 < 0 || x0 >= W || y0 >= H) return false;
        const int c0 = column[std::max<int64_t>(x0, 0)], c1 = column[std::min<int64_t>(x1, W - 1)] + 1;
        const int r0 = row[std::max<int64_t>(y0, 0)], r1 = row[std::min<int64_t>(y1, H - 1)] + 1;
        return sum[r1][c1] - sum[r0][c1] - sum[r1][c0] + sum[r0][c0] != 0;
    }
};
SolidMap g_solid;

// The shadow walk: every 6 pixels from the light, the point
// x1 + t (x2 - x1) / len (integer division) is tested. The quotients are
// stepped without dividing: t |dx| = q len + r.
bool Walk(const SolidMap& map, int x1, int y1, int x2, int y2, int64_t len) {
    if (len <= 0) return false;
    if (!map.AnyIn(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2))) return false;
    const int64_t dx = int64_t(x2) - x1, dy = int64_t(y2) - y1;
    const int64_t ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
    const int64_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    // Only the part of the walk over the grid can meet a solid tile: a light
    // far away (a bad level file) must not walk millions of empty steps.
    // The span is found in floating point and widened by two steps. The
    // quotient is truncated towards the light, so a walk heading below 0
    // stays at 0 until the line itself reaches -1: the span runs from -1.
    int64_t t0 = 0, t1 = len;
    {
        double lo = 0.0, hi = double(len);
        const double W = kTileColumns * kTileSize, H = kTileRows * kTileSize;
        auto clip = [&](double p0, double d, double size) {
            const double v = d / double(len);  // per unit of t
            if (v == 0.0) {
                if (p0 < 0.0 || p0 >= size) hi = -1.0;
                return;
            }
            double a = (-1.0 - p0) / v, b = (size - p0) / v;
            if (a > b) std::swap(a, b);
            lo = std::max(lo, a);
            hi = std::min(hi, b);
        };
        clip(double(x1), double(dx), W);
        clip(double(y1), double(dy), H);
        if (hi < lo) return false;
        t0 = std::max<int64_t>(0, (int64_t(lo) / 6 - 2) * 6);
        t1 = std::min<int64_t>(len, int64_t(hi) + 12);
    }
    const int64_t qxStep = 6 * ax / len, rxStep = 6 * ax % len;
    const int64_t qyStep = 6 * ay / len, ryStep = 6 * ay % len;
    // t0 |dx| may pass 2^63 for far points: one wide product to start with.
    const __int128 nx = __int128(t0) * ax, ny = __int128(t0) * ay;
    int64_t qx = int64_t(nx / len), rx = int64_t(nx % len), qy = int64_t(ny / len), ry = int64_t(ny % len);
    for (int64_t t = t0; t < t1; t += 6) {
        const int64_t px = x1 + sx * qx, py = y1 + sy * qy;
        // Off the grid (negative positions too) is not solid.
        if (px >= 0 && py >= 0 && px < kTileColumns * kTileSize && py < kTileRows * kTileSize &&
            map.solid[map.row[py]][map.column[px]])
            return true;
        qx += qxStep;
        rx += rxStep;
        if (rx >= len) {
            ++qx;
            rx -= len;
        }
        qy += qyStep;
        ry += ryStep;
        if (ry >= len) {
            ++qy;
            ry -= len;
        }
    }
    return false;
}

int64_t WalkLength(int x1, int y1, int x2, int y2) {
    const double dx = double(x2) - double(x1);
    const double dy = double(y2) - double(y1);
    return int64_t(std::sqrt(dx * dx + dy * dy));
}

}  // namespace

bool Lights::LineBlocked(int x1, int y1, int x2, int y2) {
    g_solid.Fill(CurrentLevel());
    return Walk(g_solid, x1, y1, x2, y2, WalkLength(x1, y1, x2, y2));
}

void Lights::Accumulate(const Light* lights, Grid& grid, int count, bool shadows) {
    if (count < 2 || !lights || grid.Count() != nVerticesAcross * nVerticesDown || grid.Count() == 0) return;
    if (shadows) g_solid.Fill(CurrentLevel());
    const int64_t s = nCellSize;
    const int half = bD3D ? 0 : nCellSize / 2;
    for (int i = 1; i < count; ++i) {
        const Light& l = lights[i];
        // A radius of 0 would divide by zero; a negative one would brighten
        // everything. Neither lights anything.
        if (!l.used || l.radius <= 0) continue;
        const int64_t x = l.x, y = l.y, radius = l.radius;
        const int64_t c0 = std::max<int64_t>(0, (x - radius) / s - 1);
        const int64_t c1 = std::min<int64_t>(nVerticesAcross, (x + radius) / s + 1) - 1;
        const int64_t r0 = std::max<int64_t>(0, (y - radius) / s - 1);
        const int64_t r1 = std::min<int64_t>(nVerticesDown, (y + radius) / s + 1) - 1;
        for (int64_t r = r0; r <= r1; ++r) {
            const int sy = int(r * s) + half;
            for (int64_t c = c0; c <= c1; ++c) {
                const int sx = int(c * s) + half;
                const double ddx = double(sx) - double(l.x);
                const double ddy = double(sy) - double(l.y);
                const double dist = std::sqrt(ddx * ddx + ddy * ddy);
                const double f = 1.0 - dist / double(l.radius);
                // Beyond the radius nothing is added, shadow or not.
                if (!(f > 0.0)) continue;
                if (shadows && Walk(g_solid, l.x, l.y, sx, sy, int64_t(dist))) continue;
                const size_t v = size_t(r * nVerticesAcross + c);
                grid.red[v] = Clamp255(int64_t(grid.red[v]) + std::max<int64_t>(0, int64_t(l.red * f)));
                grid.green[v] = Clamp255(int64_t(grid.green[v]) + std::max<int64_t>(0, int64_t(l.green * f)));
                grid.blue[v] = Clamp255(int64_t(grid.blue[v]) + std::max<int64_t>(0, int64_t(l.blue * f)));
            }
        }
    }
}

void Lights::Smooth(Grid& grid) {
    const int w = nVerticesAcross, h = nVerticesDown;
    if (grid.Count() != w * h || w < 3 || h < 3) return;
    const Grid copy = grid;
    auto smooth = [&](const std::vector<uint32_t>& src, std::vector<uint32_t>& dst) {
        for (int r = 1; r < h - 1; ++r) {
            for (int c = 1; c < w - 1; ++c) {
                uint32_t sum = 0;
                for (int dr = -1; dr <= 1; ++dr)
                    for (int dc = -1; dc <= 1; ++dc) sum += src[size_t((r + dr) * w + c + dc)];
                dst[size_t(r * w + c)] = sum / 9;
            }
        }
    };
    smooth(copy.red, grid.red);
    smooth(copy.green, grid.green);
    smooth(copy.blue, grid.blue);
}

void Lights::UpdateD3D() {
    const int count = nVerticesAcross * nVerticesDown;
    if (count == 0 || StaticGrid.Count() != count) return;
    DynamicGrid.Fill(0, 0, 0);
    Accumulate(TempLights, DynamicGrid, kTempLights, false);
    aFrameRed.resize(size_t(count));
    aFrameGreen.resize(size_t(count));
    aFrameBlue.resize(size_t(count));
    for (int v = 0; v < count; ++v) {
        aFrameRed[size_t(v)] =
            uint8_t(Clamp255(int64_t(StaticGrid.red[size_t(v)]) + DynamicGrid.red[size_t(v)]));
        aFrameGreen[size_t(v)] =
            uint8_t(Clamp255(int64_t(StaticGrid.green[size_t(v)]) + DynamicGrid.green[size_t(v)]));
        aFrameBlue[size_t(v)] =
            uint8_t(Clamp255(int64_t(StaticGrid.blue[size_t(v)]) + DynamicGrid.blue[size_t(v)]));
    }
    for (int i = 1; i < kTempLights; ++i) {
        Light& l = TempLights[i];
        if (!l.used) continue;
        l.radius -= l.fadeStep;
        if (--l.duration <= 0) l = Light{};
    }
}
