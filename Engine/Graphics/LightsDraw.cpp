// The light map's pixel work: the per-frame multiply pass over the play
// field and the once-per-prerender software lighting of the level picture.

#include <algorithm>
#include <bit>
#include <cstring>

#include "Engine/Graphics/EffectPixels.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Graphics/Lights.h"

namespace {

// One channel of the display layout: where its bits sit in a pixel.
struct Channel {
    int shift = 0;
    int bits = 0;
    uint32_t mask = 0;  // after the shift
};

Channel ChannelOf(int maskInPixel) {
    Channel c;
    const uint32_t m = uint32_t(maskInPixel) & 0xFFFF;
    if (m == 0) return c;
    c.shift = std::countr_zero(m);
    c.bits = std::popcount(m);
    c.mask = (1u << c.bits) - 1;
    return c;
}

// Multiply tables: for each light value L and each value k of a channel's
// bits, the channel (c * L + 127) / 255 of c = the 8-bit value of k, already
// packed back through the colour tables. L = 255 gives c exactly.
struct MultiplyTables {
    Channel red, green, blue;
    std::vector<uint16_t> r, g, b;  // [L << bits | k]
    uint32_t version = 0;           // of the layout they were built for

    void Refresh() {
        const uint32_t v = CurrentEffectLayout().version;
        if (v == version) return;
        version = v;
        red = ChannelOf(Graphics::Display.RedTo16[255]);
        green = ChannelOf(Graphics::Display.GreenTo16[255]);
        blue = ChannelOf(Graphics::Display.BlueTo16[255]);
        Build(red, 16, Graphics::Display.RedTo16, r);
        Build(green, 8, Graphics::Display.GreenTo16, g);
        Build(blue, 0, Graphics::Display.BlueTo16, b);
    }

    static void Build(const Channel& ch, int rgbShift, const int* to16, std::vector<uint16_t>& out) {
        const uint32_t n = ch.mask + 1;
        out.assign(size_t(256) * n, 0);
        for (uint32_t k = 0; k < n; ++k) {
            const uint32_t c =
                (uint32_t(Graphics::Display.PixelToRGB[(k << ch.shift) & 0xFFFF]) >> rgbShift) & 0xFF;
            for (uint32_t L = 0; L < 256; ++L) out[size_t(L * n + k)] = uint16_t(to16[(c * L + 127) / 255]);
        }
    }
};

inline uint16_t MultiplyPixel(const MultiplyTables& t, uint16_t p, uint32_t lr, uint32_t lg, uint32_t lb) {
    return uint16_t(t.r[(lr << t.red.bits) | ((p >> t.red.shift) & t.red.mask)] |
                    t.g[(lg << t.green.bits) | ((p >> t.green.shift) & t.green.mask)] |
                    t.b[(lb << t.blue.bits) | ((p >> t.blue.shift) & t.blue.mask)]);
}

// A span of pixels under one light colour.
void MultiplyFlat(const MultiplyTables& t, uint16_t* row, int count, uint32_t lr, uint32_t lg, uint32_t lb) {
    const uint16_t* tr = t.r.data() + (lr << t.red.bits);
    const uint16_t* tg = t.g.data() + (lg << t.green.bits);
    const uint16_t* tb = t.b.data() + (lb << t.blue.bits);
    const int rs = t.red.shift, gs = t.green.shift, bs = t.blue.shift;
    const uint32_t rm = t.red.mask, gm = t.green.mask, bm = t.blue.mask;
    for (int i = 0; i < count; ++i) {
        const uint32_t p = row[i];
        row[i] = uint16_t(tr[(p >> rs) & rm] | tg[(p >> gs) & gm] | tb[(p >> bs) & bm]);
    }
}

// One channel of a cell as two triangles' planes, value(x', y') =
// (a + dx x' + dy y') / s in cell-local pixel offsets: pl[0..2] the first
// triangle's a, dx, dy, pl[3..5] the second's. The diagonal alternates like a
// checkerboard: odd cells split from top-right to bottom-left, even ones
// from top-left to bottom-right.
inline void CellPlanes(int TL, int TR, int BL, int BR, bool odd, int s, int32_t* pl) {
    if (odd) {
        pl[0] = TL * s, pl[1] = TR - TL, pl[2] = BL - TL;              // TL, TR, BL
        pl[3] = (BL + TR - BR) * s, pl[4] = BR - BL, pl[5] = BR - TR;  // TR, BR, BL
    } else {
        pl[0] = TL * s, pl[1] = BR - BL, pl[2] = BL - TL;  // TL, BR, BL
        pl[3] = TL * s, pl[4] = TR - TL, pl[5] = BR - TR;  // TL, TR, BR
    }
}

// Pixels [xa, xb) of local row y under one triangle (k = 0 the first, 3 the
// second) of the three channels' planes; values in 16.16 fixed point.
void MultiplyPlaneSpan(const MultiplyTables& t, uint16_t* row, int xa, int xb, int y, const int32_t (*pl)[6],
                       int k, int s) {
    if (xa >= xb) return;
    int64_t v[3], step[3];
    for (int c = 0; c < 3; ++c) {
        const int64_t a = pl[c][k], dx = pl[c][k + 1], dy = pl[c][k + 2];
        // Rounded to the nearest light value; exact for whole values.
        v[c] = ((a + dy * y + dx * xa) * 65536) / s + 32768;
        step[c] = (dx * 65536) / s;
    }
    if (step[0] == 0 && step[1] == 0 && step[2] == 0) {
        MultiplyFlat(t, row + xa, xb - xa, uint32_t(v[0] >> 16), uint32_t(v[1] >> 16), uint32_t(v[2] >> 16));
        return;
    }
    for (int x = xa; x < xb; ++x) {
        row[x] = MultiplyPixel(t, row[x], uint32_t(std::clamp<int64_t>(v[0] >> 16, 0, 255)),
                               uint32_t(std::clamp<int64_t>(v[1] >> 16, 0, 255)),
                               uint32_t(std::clamp<int64_t>(v[2] >> 16, 0, 255)));
        v[0] += step[0];
        v[1] += step[1];
        v[2] += step[2];
    }
}

// ---- the 16-lane multiply (plain layouts, cells of a power of two) ----------
//
// Down one pixel column of a cell the light is linear on each side of the
// diagonal, and the two triangles agree on it, so a lane's value on row y of
// its cell is A + y B + max(0, y - Q) C: Q the row where the column meets
// the diagonal, B the step above it, B + C below. Per cell row each lit cell
// lays out A, B and C lane by lane (8.8 fixed point, A already rounded);
// every pixel row is then one sweep over the lit runs, 16 pixels at a time.
// With cells of 2^k pixels every value is exact, so the result is the one of
// the tables, bit for bit.

constexpr int kMaxRow = 800 + 32;
constexpr int kMaxCellsAcross = 800;

typedef uint16_t V8 __attribute__((vector_size(16)));
constexpr V8 kIota8 = {0, 1, 2, 3, 4, 5, 6, 7};

struct CellRowLanes {
    alignas(32) uint16_t A[3][kMaxRow];
    alignas(32) uint16_t B[3][kMaxRow];
    alignas(32) uint16_t C[3][kMaxRow];
    // Q for cell rows starting with an even cell and with an odd one.
    alignas(32) uint16_t Q[2][kMaxRow];
};

inline __attribute__((always_inline)) void Store8(uint16_t* out, V8 v) { std::memcpy(out, &v, sizeof v); }

// The diagonal's rows: an even cell splits from top-left to bottom-right
// (column x' meets it on row x'), an odd one from top-right to bottom-left
// (on row s - x', so column 0 never does).
void LayOutDiagonals(CellRowLanes& L, int s) {
    for (int parity = 0; parity < 2; ++parity)
        for (int x = 0; x < kMaxRow; ++x) {
            const int j = x / s, local = x % s;
            const bool odd = ((j + parity) & 1) != 0;
            L.Q[parity][x] = uint16_t(odd ? s - local : local);
        }
}

// The per-cell values of one channel along cell row d: A at the cell's left
// edge and its step per pixel (the top vertex row interpolated), B and C.
struct CellRowValues {
    uint16_t a[kMaxCellsAcross], ax[kMaxCellsAcross], b[kMaxCellsAcross], c[kMaxCellsAcross];
};

// With the planes of the two triangles: above the diagonal lies the second
// triangle of an even cell (TL, TR, BR) and the first of an odd one
// (TL, TR, BL); both start at TL and step TR - TL across, and down they step
// by the right edge (even) or the left edge (odd) until the diagonal, by the
// other edge after it.
inline void CellRow(const uint8_t* top, const uint8_t* bottom, int n, int firstOdd, int unit,
                    CellRowValues& v) {
    for (int j = 0; j < n; ++j) {
        const int TL = top[j], TR = top[j + 1], BL = bottom[j], BR = bottom[j + 1];
        const int right = (BR - TR) * unit, left = (BL - TL) * unit;
        const bool odd = ((j + firstOdd) & 1) != 0;
        v.a[j] = uint16_t(TL * 256 + 128);  // + 128: rounded to the nearest value
        v.ax[j] = uint16_t((TR - TL) * unit);
        v.b[j] = uint16_t(odd ? left : right);
        v.c[j] = uint16_t(odd ? right - left : left - right);
    }
}

// Lays out cell j (pixels x .. x + s). Writes whole groups of 8 lanes: a
// small cell spills into the next one, which is written after it.
inline __attribute__((always_inline)) void LayOutCell(CellRowLanes& L, const CellRowValues* v, int j, int x,
                                                      int s) {
    for (int c = 0; c < 3; ++c) {
        const uint16_t a = v[c].a[j], ax = v[c].ax[j], b = v[c].b[j], cc = v[c].c[j];
        for (int k = 0; k < s; k += 8) {
            const V8 lane = kIota8 + uint16_t(k);
            Store8(L.A[c] + x + k, a + lane * ax);
            Store8(L.B[c] + x + k, V8{} + b);
            Store8(L.C[c] + x + k, V8{} + cc);
        }
    }
}

// 16 pixels at lane offset i on row y: (c * L + 127) / 255 per channel, with
// x / 255 = (x + 1 + (x >> 8)) >> 8 for x < 65535.
template <int RS, int RB, int GS, int GB, int BS, int BB>
inline __attribute__((always_inline)) void MultiplyBlock(uint16_t* p16, const CellRowLanes& L,
                                                         const uint16_t* q, int i, V16 Y) {
    V16 qv, p;
    std::memcpy(&qv, q + i, sizeof qv);
    std::memcpy(&p, p16, sizeof p);
    const V16 t = (Y - qv) & (V16)(Y > qv);
    V16 out = V16{};
    for (int c = 0; c < 3; ++c) {
        V16 a, b, cc;
        std::memcpy(&a, L.A[c] + i, sizeof a);
        std::memcpy(&b, L.B[c] + i, sizeof b);
        std::memcpy(&cc, L.C[c] + i, sizeof cc);
        const V16 light = (a + Y * b + t * cc) >> 8;
        const int s = c == 0 ? RS : c == 1 ? GS : BS;
        const int bits = c == 0 ? RB : c == 1 ? GB : BB;
        const int drop = 8 - bits;
        const uint16_t m = uint16_t((1u << bits) - 1);
        V16 x = (((p >> s) & m) << drop) * light + 127;
        x = (x + 1 + (x >> 8)) >> 8;
        out |= (x >> drop) << s;
    }
    std::memcpy(p16, &out, sizeof out);
}

template <int RS, int RB, int GS, int GB, int BS, int BB>
inline __attribute__((always_inline)) void MultiplyRows(uint16_t* pixels, int pitch, int cy, int rows,
                                                        const CellRowLanes& L, const uint16_t* q,
                                                        const int* runs, int nRuns) {
    for (int y = 0; y < rows; ++y) {
        uint16_t* row = pixels + size_t(cy + y) * size_t(pitch);
        const V16 Y = V16{} + uint16_t(y);
        for (int r = 0; r < nRuns; ++r) {
            const int x0 = runs[2 * r], x1 = runs[2 * r + 1];
            int i = x0;
            for (; i + 16 <= x1; i += 16) MultiplyBlock<RS, RB, GS, GB, BS, BB>(row + i, L, q, i, Y);
            if (i < x1) {
                // The lanes are padded past the run; the pixels are not.
                uint16_t tmp[16] = {};
                std::memcpy(tmp, row + i, size_t(x1 - i) * 2);
                MultiplyBlock<RS, RB, GS, GB, BS, BB>(tmp, L, q, i, Y);
                std::memcpy(row + i, tmp, size_t(x1 - i) * 2);
            }
        }
    }
}

}  // namespace

struct Lights::MultiplyWork {
    MultiplyTables tables;
    // Vertices under full light in all three channels.
    std::vector<uint8_t> white;
    CellRowLanes lanes;
    int diagonalsFor = 0;  // the cell size lanes' diagonals are laid out for
};

void Lights::WorkDeleter::operator()(MultiplyWork* w) const { delete w; }

// Built twice, for plain x86-64 and for AVX2, picked when the program loads.
// Other layouts than 565 and 555 take the tables.
WM_EFFECT_CLONES bool Lights::MultiplyFast(uint16_t* pixels, int pitchInPixels, int width, int height) {
    const EffectLayout& l = CurrentEffectLayout();
    const int s = Map.nCellSize;
    if (!EffectFastPaths || !l.plain || s > 256 || (s & (s - 1)) != 0) return false;
    if (width > kMaxCellsAcross) return false;
    const int unit = 256 / s;
    const int across = Map.nVerticesAcross;
    const uint8_t* ch[3] = {Map.aFrameRed.data(), Map.aFrameGreen.data(), Map.aFrameBlue.data()};
    // The game's two layouts, with their shifts as constants.
    auto is = [&l](int rs, int gs, int gb) {
        return l.shift[0] == rs && l.bits[0] == 5 && l.shift[1] == gs && l.bits[1] == gb && l.shift[2] == 0 &&
               l.bits[2] == 5;
    };
    const bool is565 = is(11, 5, 6);
    if (!is565 && !is(10, 5, 5)) return false;
    // Vertices under full light in all three channels: cells with four of
    // them are left alone.
    MultiplyWork& work = MadeWork(Map.multiply);
    std::vector<uint8_t>& white = work.white;
    white.resize(Map.aFrameRed.size());
    for (size_t v = 0; v < white.size(); ++v) white[v] = (ch[0][v] & ch[1][v] & ch[2][v]) == 255;
    CellRowLanes& lanes = work.lanes;
    if (work.diagonalsFor != s) {
        LayOutDiagonals(lanes, s);
        work.diagonalsFor = s;
    }
    int runs[2 * kMaxCellsAcross];
    CellRowValues values[3];
    const int cellsUsed = std::min(Map.nCellsAcross, (width + s - 1) / s);
    for (int d = 0; d < Map.nCellsDown; ++d) {
        const int cy = d * s;
        if (cy >= height) break;
        const int rows = std::min(s, height - cy);
        const size_t top = size_t(d) * size_t(across);
        const uint8_t* w0 = white.data() + top;
        const uint8_t* w1 = w0 + across;
        bool anyLit = false;
        for (int j = 0; j < cellsUsed; ++j) anyLit |= !(w0[j] & w0[j + 1] & w1[j] & w1[j + 1]);
        if (!anyLit) continue;
        for (int c = 0; c < 3; ++c)
            CellRow(ch[c] + top, ch[c] + top + across, cellsUsed, d & 1, unit, values[c]);
        int nRuns = 0;
        bool inRun = false;
        for (int j = 0; j < cellsUsed; ++j) {
            const int x = j * s;
            if (w0[j] & w0[j + 1] & w1[j] & w1[j + 1]) {
                inRun = false;
                continue;
            }
            LayOutCell(lanes, values, j, x, s);
            if (!inRun) runs[2 * nRuns++] = x;
            runs[2 * nRuns - 1] = std::min(x + s, width);
            inRun = true;
        }
        if (nRuns == 0) continue;
        const uint16_t* q = lanes.Q[d & 1];
        if (is565)
            MultiplyRows<11, 5, 5, 6, 0, 5>(pixels, pitchInPixels, cy, rows, lanes, q, runs, nRuns);
        else
            MultiplyRows<10, 5, 5, 5, 0, 5>(pixels, pitchInPixels, cy, rows, lanes, q, runs, nRuns);
    }
    return true;
}

void Lights::Multiply(uint16_t* pixels, int pitchInPixels, int width, int height) {
    const int s = Map.nCellSize;
    const int across = Map.nVerticesAcross;
    const size_t count = size_t(across) * size_t(Map.nVerticesDown);
    if (!pixels || s <= 0 || Map.aFrameRed.size() != count || Map.aFrameGreen.size() != count ||
        Map.aFrameBlue.size() != count)
        return;
    width = std::min(width, Map.nCellsAcross * s);
    height = std::min(height, Map.nCellsDown * s);
    if (MultiplyFast(pixels, pitchInPixels, width, height)) return;
    MultiplyTables& tables = MadeWork(Map.multiply).tables;
    tables.Refresh();
    const uint8_t* R = Map.aFrameRed.data();
    const uint8_t* G = Map.aFrameGreen.data();
    const uint8_t* B = Map.aFrameBlue.data();
    for (int d = 0; d < Map.nCellsDown; ++d) {
        const int cy = d * s;
        if (cy >= height) break;
        const int rows = std::min(s, height - cy);
        for (int j = 0; j < Map.nCellsAcross; ++j) {
            const int cx = j * s;
            if (cx >= width) break;
            const int cols = std::min(s, width - cx);
            const size_t tl = size_t(d) * size_t(across) + size_t(j), tr = tl + 1, bl = tl + size_t(across),
                         br = bl + 1;
            const int cr[4] = {R[tl], R[tr], R[bl], R[br]};
            const int cg[4] = {G[tl], G[tr], G[bl], G[br]};
            const int cb[4] = {B[tl], B[tr], B[bl], B[br]};
            const bool flat = cr[0] == cr[1] && cr[0] == cr[2] && cr[0] == cr[3] && cg[0] == cg[1] &&
                              cg[0] == cg[2] && cg[0] == cg[3] && cb[0] == cb[1] && cb[0] == cb[2] &&
                              cb[0] == cb[3];
            // Under full light a cell stays exactly as it is.
            if (flat && cr[0] == 255 && cg[0] == 255 && cb[0] == 255) continue;
            uint16_t* base = pixels + size_t(cy) * size_t(pitchInPixels) + size_t(cx);
            if (flat) {
                for (int y = 0; y < rows; ++y)
                    MultiplyFlat(tables, base + size_t(y) * size_t(pitchInPixels), cols, uint32_t(cr[0]),
                                 uint32_t(cg[0]), uint32_t(cb[0]));
                continue;
            }
            // Two triangles; the diagonal alternates like a checkerboard. On
            // the diagonal itself the pixel belongs to the triangle whose
            // left edge it is, as the hardware's fill rule had it.
            const int* ch[3] = {cr, cg, cb};
            const bool odd = ((j + d) & 1) != 0;
            int32_t planes[3][6];
            for (int c = 0; c < 3; ++c) CellPlanes(ch[c][0], ch[c][1], ch[c][2], ch[c][3], odd, s, planes[c]);
            for (int y = 0; y < rows; ++y) {
                uint16_t* row = base + size_t(y) * size_t(pitchInPixels);
                // odd: x + y < s is the upper-left triangle; even: x < y the lower-left one.
                const int split = std::clamp(odd ? s - y : y, 0, cols);
                MultiplyPlaneSpan(tables, row, 0, split, y, planes, 0, s);
                MultiplyPlaneSpan(tables, row, split, cols, y, planes, 3, s);
            }
        }
    }
}

void Lights::StepD3D() {
    if (Map.bD3D && Ready()) UpdateD3D();
}

void Lights::DrawD3D(Surface* target) {
    if (!Map.bD3D || !Ready()) return;
    if (!target) return;
    Multiply(target->Pixels(), target->Pitch(), std::min(target->Width(), kPlayFieldWidth),
             std::min(target->Height(), kPlayFieldHeight));
}

void Lights::ApplySoftware(uint16_t* pixels, int pitchInPixels) {
    if (Map.bD3D || !Ready() || !pixels) return;
    LightLevel* level = CurrentLevel();
    if (!level) return;
    const int mode = level->LightMode();
    if (mode < 1 || mode > 3) return;
    int left, top, right, bottom;
    level->RedrawRectangle(left, top, right, bottom);
    const int s = Map.nCellSize;
    const int c0 = std::max(0, left / s), c1 = std::min(Map.nCellsAcross, right / s);
    const int r0 = std::max(0, top / s), r1 = std::min(Map.nCellsDown, bottom / s);
    const int* ToRGB = Graphics::Display.PixelToRGB;
    const int* RedTo = Graphics::Display.RedTo16;
    const int* GreenTo = Graphics::Display.GreenTo16;
    const int* BlueTo = Graphics::Display.BlueTo16;
    for (int r = r0; r < r1; ++r) {
        for (int c = c0; c < c1; ++c) {
            const size_t v = size_t(r) * size_t(Map.nVerticesAcross) + size_t(c);
            const uint32_t L[3] = {Map.StaticGrid.red[v], Map.StaticGrid.green[v], Map.StaticGrid.blue[v]};
            auto light = [mode](uint32_t x, uint32_t l) -> uint32_t {
                if (mode == 1) return (x * l) >> 8;
                if (mode == 2) return std::min<uint32_t>(255, ((x * l) >> 8) * 2);
                return std::min<uint32_t>(255, x + l);
            };
            for (int y = 0; y < s; ++y) {
                uint16_t* row = pixels + size_t(r * s + y) * size_t(pitchInPixels) + size_t(c * s);
                for (int x = 0; x < s; ++x) {
                    const uint32_t rgb = uint32_t(ToRGB[row[x]]);
                    row[x] =
                        uint16_t(RedTo[light((rgb >> 16) & 0xFF, L[0])] |
                                 GreenTo[light((rgb >> 8) & 0xFF, L[1])] | BlueTo[light(rgb & 0xFF, L[2])]);
                }
            }
        }
    }
}
