#include "Engine/Graphics/Lights.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Engine/Core/Log.h"
#include "Engine/Graphics/D3DEffects.h"

Light TempLights[kTempLights];

Lights::LevelHook Lights::levelHook_ = nullptr;
uint8_t Lights::solid_[22][32];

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
        Light& l = lights[i];
        if (l.used) continue;
        l = Light{};
        l.used = 1;
        l.red = int32_t((rgb >> 16) & 0xFF);
        l.green = int32_t((rgb >> 8) & 0xFF);
        l.blue = int32_t(rgb & 0xFF);
        l.radius = radius;
        l.x = x;
        l.y = y;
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
        l = Light{};
        l.used = 1;
        l.red = int32_t((rgb >> 16) & 0xFF);
        l.green = int32_t((rgb >> 8) & 0xFF);
        l.blue = int32_t(rgb & 0xFF);
        l.radius = radius;
        l.x = x;
        l.y = y;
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

// The shadow walk on a snapshot of the level's solid tiles.
bool Walk(const uint8_t (&solid)[22][32], int x1, int y1, int x2, int y2) {
    const double dx = double(x2) - double(x1);
    const double dy = double(y2) - double(y1);
    const int64_t len = int64_t(std::sqrt(dx * dx + dy * dy));
    const int64_t ddx = int64_t(x2) - x1, ddy = int64_t(y2) - y1;
    for (int64_t t = 0; t < len; t += 6) {
        const int64_t px = x1 + t * ddx / len;
        const int64_t py = y1 + t * ddy / len;
        // Off the grid (negative positions too) is not solid.
        if (px < 0 || py < 0) continue;
        const int64_t column = px / kTileSize, row = py / kTileSize;
        if (column >= kTileColumns || row >= kTileRows) continue;
        if (solid[row][column]) return true;
    }
    return false;
}

void Snapshot(uint8_t (&solid)[22][32], const LightLevel* level) {
    for (int r = 0; r < kTileRows; ++r)
        for (int c = 0; c < kTileColumns; ++c) solid[r][c] = level && level->TileSolid(r, c) ? 1 : 0;
}

}  // namespace

bool Lights::LineBlocked(int x1, int y1, int x2, int y2) {
    Snapshot(solid_, CurrentLevel());
    return Walk(solid_, x1, y1, x2, y2);
}

void Lights::Accumulate(const Light* lights, Grid& grid, int count, bool shadows) {
    if (count < 2 || !lights || grid.Count() != nVerticesAcross * nVerticesDown || grid.Count() == 0) return;
    if (shadows) Snapshot(solid_, CurrentLevel());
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
                if (shadows && Walk(solid_, l.x, l.y, sx, sy)) continue;
                const double ddx = double(sx) - double(l.x);
                const double ddy = double(sy) - double(l.y);
                const double f = 1.0 - std::sqrt(ddx * ddx + ddy * ddy) / double(l.radius);
                if (!(f > 0.0)) continue;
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
