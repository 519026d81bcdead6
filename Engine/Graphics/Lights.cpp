#include "Engine/Graphics/Lights.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <span>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "Engine/Core/Log.h"
#include "Engine/Graphics/D3DEffects.h"
#include "Engine/Graphics/EffectPixels.h"

Light TempLights[kTempLights];

Lights::State Lights::Map;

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

void Lights::SetLevelHook(LevelHook hook) { Map.levelHook = hook; }

LightLevel* Lights::CurrentLevel() { return Map.levelHook ? Map.levelHook() : nullptr; }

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
    Map.nCellSize = cellSize;
    Map.bD3D = useD3D ? 1 : 0;
    Map.nCellsAcross = kPlayFieldWidth / cellSize;
    Map.nCellsDown = kPlayFieldHeight / cellSize;
    Map.nVerticesAcross = Map.nCellsAcross + 1;
    Map.nVerticesDown = Map.nCellsDown + 1;
    const int count = Map.nVerticesAcross * Map.nVerticesDown;
    Map.StaticGrid.Resize(count);
    Map.StaticGrid.Fill(255, 255, 255);
    if (Map.bD3D) {
        Map.aFrameRed.assign(size_t(count), 255);
        Map.aFrameGreen.assign(size_t(count), 255);
        Map.aFrameBlue.assign(size_t(count), 255);
    }
    return 1;
}

void Lights::Release() {
    Map.StaticGrid = Grid();
    Map.aFrameRed = {};
    Map.aFrameGreen = {};
    Map.aFrameBlue = {};
    Map.nCellsAcross = Map.nCellsDown = Map.nVerticesAcross = Map.nVerticesDown = 0;
}

void Lights::Activate(int active) {
    if (active) {
        Init(Map.nCellSize, Map.bD3D);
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
    std::memset(D3DEffects.Coronas, 0, sizeof D3DEffects.Coronas);
    std::memset(D3DEffects.Flames, 0, sizeof D3DEffects.Flames);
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
    Map.StaticGrid.Fill(Clamp255(level->AmbientRed()), Clamp255(level->AmbientGreen()),
                        Clamp255(level->AmbientBlue()));
    Accumulate(level->LevelLights(), Map.StaticGrid, kLevelLights, true);
    Smooth(Map.StaticGrid);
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

// The share of one light at one sample point, added to the vertex.
inline void AddShare(Lights::Grid& grid, size_t v, const Light& l, double f) {
    grid.red[v] = Clamp255(int64_t(grid.red[v]) + std::max<int64_t>(0, int64_t(l.red * f)));
    grid.green[v] = Clamp255(int64_t(grid.green[v]) + std::max<int64_t>(0, int64_t(l.green * f)));
    grid.blue[v] = Clamp255(int64_t(grid.blue[v]) + std::max<int64_t>(0, int64_t(l.blue * f)));
}

// A light whose numbers keep every square below in exact doubles and every
// share in 0..255: the fast row pass may take it.
bool Ordinary(const Light& l) {
    constexpr int kFar = 1 << 20;
    return l.x > -kFar && l.x < kFar && l.y > -kFar && l.y < kFar && l.radius < kFar && l.red >= 0 &&
           l.red <= 255 && l.green >= 0 && l.green <= 255 && l.blue >= 0 && l.blue <= 255;
}

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// One light's visit without shadows, row by row: in each row only the
// columns strictly inside the radius (at the radius or beyond, f is 0 or
// less in doubles too). Their squared distances are exact integers, in
// doubles as in the plain formula. Every share is 0 .. 255 and each vertex
// is held at 255 after each add, so the order in which shares arrive does
// not matter, and a byte holds them.
struct OpenVisit {
    struct Span {
        size_t base;      // first vertex
        int32_t count;    // vertices
        double dx0, dy2;  // first column's distance across, the row's squared distance down
    };
    std::vector<Span> spans;  // the first `used` are this light's
    size_t used = 0;
    std::span<const Span> Used() const { return {spans.data(), used}; }
};

// Three channels of vertices: the grids' words or the frame colours' bytes.
template <typename T>
struct Channels {
    T* c[3];
    size_t size;
};

template <typename T>
void VisitScalar(OpenVisit& p, const Light& l, const Channels<T>& g, double step) {
    const int32_t channel[3] = {l.red, l.green, l.blue};
    for (const OpenVisit::Span& sp : p.Used())
        for (int32_t i = 0; i < sp.count; ++i) {
            const double ddx = sp.dx0 + step * i;
            const double f = 1.0 - std::sqrt(ddx * ddx + sp.dy2) / double(l.radius);
            if (!(f > 0.0)) continue;
            for (int k = 0; k < 3; ++k) {
                T& v = g.c[k][sp.base + size_t(i)];
                v = T(std::min<uint32_t>(255, v + uint32_t(std::max<int64_t>(0, int64_t(channel[k] * f)))));
            }
        }
}

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
// Four at a time, straight onto the vertices: square root and division are
// exact in every lane and the products are not fused, so each share is the
// scalar one. The spans do not overlap, so the slow square roots and
// divisions of one group run while the next is set up.
template <typename T>
__attribute__((target("avx2"))) void VisitAvx2(OpenVisit& p, const Light& l, const Channels<T>& g,
                                               double step) {
    const __m256d iota = _mm256_mul_pd(_mm256_setr_pd(0, 1, 2, 3), _mm256_set1_pd(step));
    const __m256d four = _mm256_set1_pd(4.0 * step);
    const __m256d radius = _mm256_set1_pd(double(l.radius)), one = _mm256_set1_pd(1.0);
    const __m256d zero = _mm256_setzero_pd();
    const __m256d channel[3] = {_mm256_set1_pd(double(l.red)), _mm256_set1_pd(double(l.green)),
                                _mm256_set1_pd(double(l.blue))};
    const __m128i none = _mm_setzero_si128(), lanes = _mm_setr_epi32(0, 1, 2, 3), limit = _mm_set1_epi32(255);
    T* const dst0[3] = {g.c[0], g.c[1], g.c[2]};
    for (const OpenVisit::Span& sp : p.Used()) {
        __m256d ddx = _mm256_add_pd(_mm256_set1_pd(sp.dx0), iota);
        const __m256d dy2 = _mm256_set1_pd(sp.dy2);
        const int32_t count = sp.count;
        for (int32_t i = 0; i < count; i += 4, ddx = _mm256_add_pd(ddx, four)) {
            const __m256d dist = _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(ddx, ddx), dy2));
            __m256d f = _mm256_sub_pd(one, _mm256_div_pd(dist, radius));
            f = _mm256_and_pd(f, _mm256_cmp_pd(f, zero, _CMP_GT_OQ));
            // The lanes past the span keep their vertices as they are.
            const __m128i mask = _mm_cmpgt_epi32(_mm_set1_epi32(count - i), lanes);
            const size_t at = sp.base + size_t(i);
            const bool whole = at + 4 <= g.size;
            for (int k = 0; k < 3; ++k) {
                const __m128i share = _mm_max_epi32(_mm256_cvttpd_epi32(_mm256_mul_pd(channel[k], f)), none);
                T* dst = dst0[k] + at;
                if (!whole) {
                    alignas(16) int32_t s4[4];
                    _mm_store_si128(reinterpret_cast<__m128i*>(s4), share);
                    for (int j = 0; j < 4 && j < count - i; ++j)
                        dst[j] = T(std::min<uint32_t>(255, dst[j] + uint32_t(s4[j])));
                    continue;
                }
                if constexpr (sizeof(T) == 1) {
                    int32_t word;
                    std::memcpy(&word, dst, sizeof word);
                    const __m128i old = _mm_cvtepu8_epi32(_mm_cvtsi32_si128(word));
                    const __m128i sum =
                        _mm_blendv_epi8(old, _mm_min_epi32(_mm_add_epi32(old, share), limit), mask);
                    word = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packus_epi32(sum, sum), none));
                    std::memcpy(dst, &word, sizeof word);
                } else {
                    const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
                    const __m128i sum = _mm_min_epu32(_mm_add_epi32(old, share), limit);
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_blendv_epi8(old, sum, mask));
                }
            }
        }
    }
}
bool HasAvx2() { return __builtin_cpu_supports("avx2"); }
#else
template <typename T>
void VisitAvx2(OpenVisit& p, const Light& l, const Channels<T>& g, double step) {
    VisitScalar(p, l, g, step);
}
constexpr bool HasAvx2() { return false; }
#endif

// The vertices a light may reach: its radius plus one cell each way.
struct VertexRange {
    int64_t c0, c1, r0, r1;
};

VertexRange RangeOf(const Light& l, int64_t s, int across, int down) {
    const int64_t x = l.x, y = l.y, radius = l.radius;
    // Division truncating toward zero; a shift for cells of 2^k pixels.
    const int shift = (s & (s - 1)) == 0 ? std::countr_zero(uint64_t(s)) : -1;
    auto div = [s, shift](int64_t a) {
        if (shift < 0) return a / s;
        return a < 0 ? -((-a) >> shift) : a >> shift;
    };
    return {std::max<int64_t>(0, div(x - radius) - 1), std::min<int64_t>(across, div(x + radius) + 1) - 1,
            std::max<int64_t>(0, div(y - radius) - 1), std::min<int64_t>(down, div(y + radius) + 1) - 1};
}

// One ordinary light without shadows.
template <typename T>
void AccumulateOpen(OpenVisit& p, const Light& l, const Channels<T>& g, const VertexRange& range, int64_t s,
                    int half, int across) {
    if (range.r1 < range.r0 || range.c1 < range.c0) return;
    // At most one span per row.
    if (p.spans.size() < size_t(range.r1 - range.r0 + 1)) p.spans.resize(size_t(range.r1 - range.r0 + 1));
    OpenVisit::Span* out = p.spans.data();
    size_t spans = 0;
    // Cells of 2^k pixels divide by a shift (rounding down, as wanted).
    const int shift = (s & (s - 1)) == 0 ? std::countr_zero(uint64_t(s)) : -1;
    auto floorDiv = [s, shift](int64_t a) { return shift >= 0 ? a >> shift : FloorDiv(a, s); };
    const int64_t r2 = int64_t(l.radius) * l.radius, x = l.x, y = l.y;
    for (int64_t r = range.r0; r <= range.r1; ++r) {
        const int64_t dy = r * s + half - y;
        const int64_t room = r2 - dy * dy;  // dx * dx must stay below it
        if (room <= 0) continue;
        // Exact below 2^52 (room is below 2^40); the checks cost little.
        int64_t w = int64_t(std::sqrt(double(room - 1)));
        while (w > 0 && w * w > room - 1) --w;
        while ((w + 1) * (w + 1) <= room - 1) ++w;
        // |c s + half - x| <= w
        const int64_t lo = std::max(range.c0, -floorDiv(half + w - x));
        const int64_t hi = std::min(range.c1, floorDiv(x - half + w));
        if (lo > hi) continue;
        out[spans++] = {size_t(r) * size_t(across) + size_t(lo), int32_t(hi - lo + 1),
                        double(lo * s + half - x), double(dy * dy)};
    }
    p.used = spans;
    if (HasAvx2())
        VisitAvx2(p, l, g, double(s));
    else
        VisitScalar(p, l, g, double(s));
}

}  // namespace

struct Lights::ShadowWork {
    SolidMap solid;
    OpenVisit visit;
};

void Lights::WorkDeleter::operator()(ShadowWork* w) const { delete w; }

bool Lights::LineBlocked(int x1, int y1, int x2, int y2) {
    SolidMap& solid = MadeWork(Map.shadows).solid;
    solid.Fill(CurrentLevel());
    return Walk(solid, x1, y1, x2, y2, WalkLength(x1, y1, x2, y2));
}

void Lights::Accumulate(const Light* lights, Grid& grid, int count, bool shadows) {
    if (count < 2 || !lights || grid.Count() != Map.nVerticesAcross * Map.nVerticesDown || grid.Count() == 0)
        return;
    ShadowWork& work = MadeWork(Map.shadows);
    if (shadows) work.solid.Fill(CurrentLevel());
    const int64_t s = Map.nCellSize;
    const int half = Map.bD3D ? 0 : Map.nCellSize / 2;
    const Channels<uint32_t> words{{grid.red.data(), grid.green.data(), grid.blue.data()}, grid.red.size()};
    for (int i = 1; i < count; ++i) {
        const Light& l = lights[i];
        // A radius of 0 would divide by zero; a negative one would brighten
        // everything. Neither lights anything.
        if (!l.used || l.radius <= 0) continue;
        const VertexRange range = RangeOf(l, s, Map.nVerticesAcross, Map.nVerticesDown);
        if (!shadows && Ordinary(l)) {
            AccumulateOpen(work.visit, l, words, range, s, half, Map.nVerticesAcross);
            continue;
        }
        for (int64_t r = range.r0; r <= range.r1; ++r) {
            const int sy = int(r * s) + half;
            for (int64_t c = range.c0; c <= range.c1; ++c) {
                const int sx = int(c * s) + half;
                const double ddx = double(sx) - double(l.x);
                const double ddy = double(sy) - double(l.y);
                const double dist = std::sqrt(ddx * ddx + ddy * ddy);
                const double f = 1.0 - dist / double(l.radius);
                // Beyond the radius nothing is added, shadow or not.
                if (!(f > 0.0)) continue;
                if (shadows && Walk(work.solid, l.x, l.y, sx, sy, int64_t(dist))) continue;
                AddShare(grid, size_t(r * Map.nVerticesAcross + c), l, f);
            }
        }
    }
}

void Lights::Smooth(Grid& grid) {
    const int w = Map.nVerticesAcross, h = Map.nVerticesDown;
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

namespace {

WM_EFFECT_CLONES void HeldBytes(const uint32_t* __restrict in, uint8_t* __restrict out, int n) {
    for (int v = 0; v < n; ++v) out[v] = uint8_t(in[v] > 255 ? 255 : in[v]);
}

}  // namespace

void Lights::FrameColours(const Light* lights, int count) {
    const int n = Map.nVerticesAcross * Map.nVerticesDown;
    if (n == 0 || Map.StaticGrid.Count() != n) return;
    Map.aFrameRed.resize(size_t(n));
    Map.aFrameGreen.resize(size_t(n));
    Map.aFrameBlue.resize(size_t(n));
    HeldBytes(Map.StaticGrid.red.data(), Map.aFrameRed.data(), n);
    HeldBytes(Map.StaticGrid.green.data(), Map.aFrameGreen.data(), n);
    HeldBytes(Map.StaticGrid.blue.data(), Map.aFrameBlue.data(), n);
    if (count < 2 || !lights) return;
    // The lights go straight onto the frame colours: with every share 0 or
    // more, holding each add at 255 gives min(255, static + all shares),
    // the same as summing the lights apart first.
    const int64_t s = Map.nCellSize;
    const int half = Map.bD3D ? 0 : Map.nCellSize / 2;
    const Channels<uint8_t> bytes{{Map.aFrameRed.data(), Map.aFrameGreen.data(), Map.aFrameBlue.data()},
                                  size_t(n)};
    for (int i = 1; i < count; ++i) {
        const Light& l = lights[i];
        if (!l.used || l.radius <= 0) continue;
        const VertexRange range = RangeOf(l, s, Map.nVerticesAcross, Map.nVerticesDown);
        if (Ordinary(l)) {
            AccumulateOpen(MadeWork(Map.shadows).visit, l, bytes, range, s, half, Map.nVerticesAcross);
            continue;
        }
        for (int64_t r = range.r0; r <= range.r1; ++r) {
            const int sy = int(r * s) + half;
            for (int64_t c = range.c0; c <= range.c1; ++c) {
                const double ddx = double(int(c * s) + half) - double(l.x);
                const double ddy = double(sy) - double(l.y);
                const double f = 1.0 - std::sqrt(ddx * ddx + ddy * ddy) / double(l.radius);
                if (!(f > 0.0)) continue;
                const size_t v = size_t(r * Map.nVerticesAcross + c);
                uint8_t* ch[3] = {&Map.aFrameRed[v], &Map.aFrameGreen[v], &Map.aFrameBlue[v]};
                const int32_t rgb[3] = {l.red, l.green, l.blue};
                for (int k = 0; k < 3; ++k)
                    *ch[k] = uint8_t(Clamp255(int64_t(*ch[k]) + std::max<int64_t>(0, int64_t(rgb[k] * f))));
            }
        }
    }
}

void Lights::UpdateD3D() {
    const int count = Map.nVerticesAcross * Map.nVerticesDown;
    if (count == 0 || Map.StaticGrid.Count() != count) return;
    FrameColours(TempLights, kTempLights);
    for (int i = 1; i < kTempLights; ++i) {
        Light& l = TempLights[i];
        if (!l.used) continue;
        l.radius -= l.fadeStep;
        if (--l.duration <= 0) l = Light{};
    }
}
