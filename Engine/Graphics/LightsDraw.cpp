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
        red = ChannelOf(Graphics::RedTo16[255]);
        green = ChannelOf(Graphics::GreenTo16[255]);
        blue = ChannelOf(Graphics::BlueTo16[255]);
        Build(red, 16, Graphics::RedTo16, r);
        Build(green, 8, Graphics::GreenTo16, g);
        Build(blue, 0, Graphics::BlueTo16, b);
    }

    static void Build(const Channel& ch, int rgbShift, const int* to16, std::vector<uint16_t>& out) {
        const uint32_t n = ch.mask + 1;
        out.assign(size_t(256) * n, 0);
        for (uint32_t k = 0; k < n; ++k) {
            const uint32_t c = (uint32_t(Graphics::PixelToRGB[(k << ch.shift) & 0xFFFF]) >> rgbShift) & 0xFF;
            for (uint32_t L = 0; L < 256; ++L) out[size_t(L * n + k)] = uint16_t(to16[(c * L + 127) / 255]);
        }
    }
};

MultiplyTables g_mul;

inline uint16_t MultiplyPixel(uint16_t p, uint32_t lr, uint32_t lg, uint32_t lb) {
    const MultiplyTables& t = g_mul;
    return uint16_t(t.r[(lr << t.red.bits) | ((p >> t.red.shift) & t.red.mask)] |
                    t.g[(lg << t.green.bits) | ((p >> t.green.shift) & t.green.mask)] |
                    t.b[(lb << t.blue.bits) | ((p >> t.blue.shift) & t.blue.mask)]);
}

// A span of pixels under one light colour.
void MultiplyFlat(uint16_t* row, int count, uint32_t lr, uint32_t lg, uint32_t lb) {
    const MultiplyTables& t = g_mul;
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
void MultiplyPlaneSpan(uint16_t* row, int xa, int xb, int y, const int32_t (*pl)[6], int k, int s) {
    if (xa >= xb) return;
    int64_t v[3], step[3];
    for (int c = 0; c < 3; ++c) {
        const int64_t a = pl[c][k], dx = pl[c][k + 1], dy = pl[c][k + 2];
        // Rounded to the nearest light value; exact for whole values.
        v[c] = ((a + dy * y + dx * xa) * 65536) / s + 32768;
        step[c] = (dx * 65536) / s;
    }
    if (step[0] == 0 && step[1] == 0 && step[2] == 0) {
        MultiplyFlat(row + xa, xb - xa, uint32_t(v[0] >> 16), uint32_t(v[1] >> 16), uint32_t(v[2] >> 16));
        return;
    }
    for (int x = xa; x < xb; ++x) {
        row[x] = MultiplyPixel(row[x], uint32_t(std::clamp<int64_t>(v[0] >> 16, 0, 255)),
                               uint32_t(std::clamp<int64_t>(v[1] >> 16, 0, 255)),
                               uint32_t(std::clamp<int64_t>(v[2] >> 16, 0, 255)));
        v[0] += step[0];
        v[1] += step[1];
        v[2] += step[2];
    }
}

// ---- the 16-lane multiply (plain layouts, cells of a power of two) ----------
//
// Row by row: the light values of a run of cells are laid out as 8.8 fixed
// point per pixel (each triangle's plane written 16 lanes at a time, the
// next span overwriting what a span wrote past its end), then the run is
// multiplied 16 pixels at a time. With cells of 2^k pixels every value is
// exact, so the result is the one of the tables, bit for bit.

constexpr int kMaxRow = 800 + 32;

inline __attribute__((always_inline)) void MultiplyRun(uint16_t* row, const uint16_t* lr, const uint16_t* lg,
                                                       const uint16_t* lb, int n, const EffectLayout& l) {
    const int rs = l.shift[0], gs = l.shift[1], bs = l.shift[2];
    const int rd = 8 - l.bits[0], gd = 8 - l.bits[1], bd = 8 - l.bits[2];
    const uint16_t rm = uint16_t((1u << l.bits[0]) - 1), gm = uint16_t((1u << l.bits[1]) - 1),
                   bm = uint16_t((1u << l.bits[2]) - 1);
    auto block = [&](uint16_t* p16, const uint16_t* a, const uint16_t* b, const uint16_t* c) {
        V16 p, Lr, Lg, Lb;
        std::memcpy(&p, p16, sizeof p);
        std::memcpy(&Lr, a, sizeof Lr);
        std::memcpy(&Lg, b, sizeof Lg);
        std::memcpy(&Lb, c, sizeof Lb);
        Lr = (Lr + 128) >> 8;
        Lg = (Lg + 128) >> 8;
        Lb = (Lb + 128) >> 8;
        // (c * L + 127) / 255, with x / 255 = (x + 1 + (x >> 8)) >> 8 for x < 65535.
        V16 xr = (((p >> rs) & rm) << rd) * Lr + 127;
        V16 xg = (((p >> gs) & gm) << gd) * Lg + 127;
        V16 xb = (((p >> bs) & bm) << bd) * Lb + 127;
        xr = (xr + 1 + (xr >> 8)) >> 8;
        xg = (xg + 1 + (xg >> 8)) >> 8;
        xb = (xb + 1 + (xb >> 8)) >> 8;
        const V16 o = ((xr >> rd) << rs) | ((xg >> gd) << gs) | ((xb >> bd) << bs);
        std::memcpy(p16, &o, sizeof o);
    };
    int i = 0;
    for (; i + 16 <= n; i += 16) block(row + i, lr + i, lg + i, lb + i);
    if (i < n) {
        uint16_t tmp[16] = {};
        std::memcpy(tmp, row + i, size_t(n - i) * 2);
        block(tmp, lr + i, lg + i, lb + i);  // the arrays are padded past the run
        std::memcpy(row + i, tmp, size_t(n - i) * 2);
    }
}

// Writes 8 lanes at a time from out[0]: v0, v0 + step, ... for n values
// (spans are short: a cell of 8 has spans of 0 to 8).
typedef uint16_t V8 __attribute__((vector_size(16)));
constexpr V8 kIota8 = {0, 1, 2, 3, 4, 5, 6, 7};
inline __attribute__((always_inline)) void Ramp(uint16_t* out, int n, int32_t v0, int32_t step) {
    const V8 iota = kIota8;
    const uint16_t s16 = uint16_t(step);
    for (int k = 0; k < n; k += 8) {
        const V8 v = uint16_t(v0 + step * k) + iota * s16;
        std::memcpy(out + k, &v, sizeof v);
    }
}

}  // namespace

// Built twice, for plain x86-64 and for AVX2, picked when the program loads.
WM_EFFECT_CLONES bool Lights::MultiplyFast(uint16_t* pixels, int pitchInPixels, int width, int height) {
    const EffectLayout& l = CurrentEffectLayout();
    const int s = nCellSize;
    if (!EffectFastPaths || !l.plain || s > 256 || (s & (s - 1)) != 0) return false;
    const int unit = 256 / s;
    const int across = nVerticesAcross;
    const uint8_t* R = aFrameRed.data();
    const uint8_t* G = aFrameGreen.data();
    const uint8_t* B = aFrameBlue.data();
    alignas(32) uint16_t Lv[3][kMaxRow] = {};
    // Per cell of the current cell row: whether it is skipped, and the two
    // planes (first triangle, second) of each channel as base, dx, dy.
    static thread_local std::vector<int32_t> planes;
    static thread_local std::vector<uint8_t> skip;
    planes.resize(size_t(nCellsAcross) * 18);
    skip.resize(size_t(nCellsAcross));
    for (int d = 0; d < nCellsDown; ++d) {
        const int cy = d * s;
        if (cy >= height) break;
        const int rows = std::min(s, height - cy);
        bool anyLit = false;
        for (int j = 0; j < nCellsAcross; ++j) {
            const size_t tl = size_t(d) * size_t(across) + size_t(j), tr = tl + 1, bl = tl + size_t(across),
                         br = bl + 1;
            const uint8_t* ch[3] = {R, G, B};
            bool white = true;
            for (int c = 0; c < 3; ++c) {
                const int TL = ch[c][tl], TR = ch[c][tr], BL = ch[c][bl], BR = ch[c][br];
                white = white && TL == 255 && TR == 255 && BL == 255 && BR == 255;
                CellPlanes(TL, TR, BL, BR, ((j + d) & 1) != 0, s, &planes[size_t(j) * 18 + size_t(c) * 6]);
            }
            skip[size_t(j)] = white;
            anyLit = anyLit || !white;
        }
        if (!anyLit) continue;
        for (int y = 0; y < rows; ++y) {
            uint16_t* row = pixels + size_t(cy + y) * size_t(pitchInPixels);
            int j = 0;
            while (j < nCellsAcross && j * s < width) {
                if (skip[size_t(j)]) {
                    ++j;
                    continue;
                }
                const int x0 = j * s;
                int x = x0;
                for (; j < nCellsAcross && x < width && !skip[size_t(j)]; ++j, x += s) {
                    const int cols = std::min(s, width - x);
                    const int split = std::clamp(((j + d) & 1) ? s - y : y, 0, cols);
                    const int32_t* pl = &planes[size_t(j) * 18];
                    if (cols == s && s >= 8) {
                        // Both planes over the whole cell, 8 lanes at a time,
                        // each lane taking the one its side of the diagonal.
                        const V8 split8 = V8{} + uint16_t(split);
                        for (int c = 0; c < 3; ++c, pl += 6) {
                            uint16_t* out = Lv[c] + (x - x0);
                            const uint16_t b1 = uint16_t((pl[0] + pl[2] * y) * unit),
                                           s1 = uint16_t(pl[1] * unit);
                            const uint16_t b2 = uint16_t((pl[3] + pl[5] * y) * unit),
                                           s2 = uint16_t(pl[4] * unit);
                            for (int k = 0; k < s; k += 8) {
                                const V8 lane = kIota8 + uint16_t(k);
                                const V8 first = b1 + lane * s1, second = b2 + lane * s2;
                                const V8 m = (V8)(lane < split8);
                                const V8 v = (first & m) | (second & ~m);
                                std::memcpy(out + k, &v, sizeof v);
                            }
                        }
                        continue;
                    }
                    for (int c = 0; c < 3; ++c, pl += 6) {
                        uint16_t* out = Lv[c] + (x - x0);
                        if (split > 0) Ramp(out, split, (pl[0] + pl[2] * y) * unit, pl[1] * unit);
                        if (cols > split)
                            Ramp(out + split, cols - split, (pl[3] + pl[5] * y + pl[4] * split) * unit,
                                 pl[4] * unit);
                    }
                }
                MultiplyRun(row + x0, Lv[0], Lv[1], Lv[2], std::min(x, width) - x0, l);
            }
        }
    }
    return true;
}

void Lights::Multiply(uint16_t* pixels, int pitchInPixels, int width, int height) {
    const int s = nCellSize;
    const int across = nVerticesAcross;
    const size_t count = size_t(across) * size_t(nVerticesDown);
    if (!pixels || s <= 0 || aFrameRed.size() != count || aFrameGreen.size() != count ||
        aFrameBlue.size() != count)
        return;
    width = std::min(width, nCellsAcross * s);
    height = std::min(height, nCellsDown * s);
    if (MultiplyFast(pixels, pitchInPixels, width, height)) return;
    g_mul.Refresh();
    const uint8_t* R = aFrameRed.data();
    const uint8_t* G = aFrameGreen.data();
    const uint8_t* B = aFrameBlue.data();
    for (int d = 0; d < nCellsDown; ++d) {
        const int cy = d * s;
        if (cy >= height) break;
        const int rows = std::min(s, height - cy);
        for (int j = 0; j < nCellsAcross; ++j) {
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
                    MultiplyFlat(base + size_t(y) * size_t(pitchInPixels), cols, uint32_t(cr[0]),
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
                MultiplyPlaneSpan(row, 0, split, y, planes, 0, s);
                MultiplyPlaneSpan(row, split, cols, y, planes, 3, s);
            }
        }
    }
}

void Lights::DrawD3D() {
    if (!bD3D || !Ready()) return;
    UpdateD3D();
    if (D3DDevice* dev = Graphics::pD3DDevice) {
        dev->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_DESTCOLOR);
        dev->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ZERO);
        dev->SetTexture(0, nullptr);
        dev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        dev->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    }
    Surface* target = Graphics::DrawTarget();
    if (!target) return;
    Multiply(target->Pixels(), target->Pitch(), std::min(target->Width(), kPlayFieldWidth),
             std::min(target->Height(), kPlayFieldHeight));
}

void Lights::ApplySoftware(uint16_t* pixels, int pitchInPixels) {
    if (bD3D || !Ready() || !pixels) return;
    LightLevel* level = CurrentLevel();
    if (!level) return;
    const int mode = level->LightMode();
    if (mode < 1 || mode > 3) return;
    int left, top, right, bottom;
    level->RedrawRectangle(left, top, right, bottom);
    const int s = nCellSize;
    const int c0 = std::max(0, left / s), c1 = std::min(nCellsAcross, right / s);
    const int r0 = std::max(0, top / s), r1 = std::min(nCellsDown, bottom / s);
    const int* ToRGB = Graphics::PixelToRGB;
    const int* RedTo = Graphics::RedTo16;
    const int* GreenTo = Graphics::GreenTo16;
    const int* BlueTo = Graphics::BlueTo16;
    for (int r = r0; r < r1; ++r) {
        for (int c = c0; c < c1; ++c) {
            const size_t v = size_t(r) * size_t(nVerticesAcross) + size_t(c);
            const uint32_t L[3] = {StaticGrid.red[v], StaticGrid.green[v], StaticGrid.blue[v]};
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
