// The effects' rasteriser: a screen-space quad covered with the same pixel
// rules as the old hardware path, its 16-bit texture sampled bilinearly,
// modulated by the quad's colour and added onto the target with per-channel
// saturation. The flames' and coronas' simulation is in D3DEffects.cpp.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Engine/Graphics/D3DEffects.h"
#include "Engine/Graphics/EffectPixels.h"
#include "Engine/Graphics/Graphics.h"

namespace {

constexpr uint64_t kLaneMask = 0x000000FF00FF00FFull;

inline uint64_t Lerp(uint64_t a, uint64_t b, uint32_t f) {
    // Lanes of 8 bits times weights of up to 256 stay inside 16 bits.
    return ((a * (256 - f) + b * f) >> 8) & kLaneMask;
}

// Texel coordinate (in 1/65536 texel) of the quad's first pixel and the step
// per pixel, for a span [p0, p1) mapped onto [t0, t1) of a texture side.
struct Axis {
    int64_t start, step;
};

Axis MapAxis(int p0, int p1, float t0, float t1, int size) {
    // Pixel centres sit on whole coordinates: pixel p0 samples t0 exactly.
    const double perPixel = (double(t1) - double(t0)) * size / double(p1 - p0);
    const double at = double(t0) * size - 0.5;
    return {int64_t(std::floor(at * 65536.0)), int64_t(std::floor(perPixel * 65536.0))};
}

inline void Tap(int64_t pos, int size, int& i0, int& i1, uint32_t& f) {
    // Mirror addressing seen from a bilinear filter: clamped at the edges.
    const int64_t i = pos >> 16;
    f = uint32_t((pos >> 8) & 255);
    if (i < 0) {
        i0 = i1 = 0;
        f = 0;
    } else if (i >= size - 1) {
        i0 = i1 = size - 1;
        f = 0;
    } else {
        i0 = int(i);
        i1 = int(i) + 1;
    }
}

// The bilinearly filtered texels of the quad's pixels in columns [c0, c1)
// of quad rows [r0, r1), handed to out(row, column, t) with t's channels in
// 16-bit lanes (red at bit 32, green at 16, blue at 0).
// The filter's taps of each column of a quad, kept to spare an allocation
// per quad.
struct Taps {
    std::vector<int> i0s, i1s;
    std::vector<uint32_t> fxs;
};

template <typename Out>
void FilterQuad(Taps& taps, const EffectTexture& tex, const EffectQuad& q, int c0, int c1, int r0, int r1,
                Out&& out) {
    const int cols = c1 - c0;
    std::vector<int>& i0s = taps.i0s;
    std::vector<int>& i1s = taps.i1s;
    std::vector<uint32_t>& fxs = taps.fxs;
    if (int(i0s.size()) < cols) {
        i0s.resize(size_t(cols));
        i1s.resize(size_t(cols));
        fxs.resize(size_t(cols));
    }
    const Axis ax = MapAxis(q.x0, q.x1, q.u0, q.u1, tex.width);
    for (int i = 0; i < cols; ++i)
        Tap(ax.start + ax.step * (c0 + i), tex.width, i0s[size_t(i)], i1s[size_t(i)], fxs[size_t(i)]);
    const Axis ay = MapAxis(q.y0, q.y1, q.v0, q.v1, tex.height);
    for (int r = r0; r < r1; ++r) {
        int j0, j1;
        uint32_t fy;
        Tap(ay.start + ay.step * r, tex.height, j0, j1, fy);
        const uint64_t* t0 = tex.texels.data() + size_t(j0) * size_t(tex.width);
        const uint64_t* t1 = tex.texels.data() + size_t(j1) * size_t(tex.width);
        for (int i = 0; i < cols; ++i) {
            const int a = i0s[size_t(i)], b = i1s[size_t(i)];
            const uint32_t fx = fxs[size_t(i)];
            const uint64_t top = Lerp(t0[a], t0[b], fx);
            out(r, c0 + i, fy ? Lerp(top, Lerp(t1[a], t1[b], fx), fy) : top);
        }
    }
}

// The quad's diffuse colour applied to a filtered texel channel t:
// t * d / 255, four times over (held at 255) for the flames.
struct Modulation {
    uint8_t mod[3][256];
    Modulation(uint32_t diffuse, bool times4) {
        const uint32_t d[3] = {(diffuse >> 16) & 0xFF, (diffuse >> 8) & 0xFF, diffuse & 0xFF};
        for (int c = 0; c < 3; ++c)
            for (uint32_t t = 0; t < 256; ++t) {
                uint32_t m = t * d[c] / 255;
                if (times4) m = std::min<uint32_t>(255, m * 4);
                mod[c][t] = uint8_t(m);
            }
    }
};

// The filtered, modulated colour of the quad's pixels in columns
// [c0, c1) of quad rows [r0, r1), handed to out(row, column, r, g, b).
template <typename Out>
void ShadeQuad(Taps& taps, const EffectTexture& tex, const EffectQuad& q, bool times4, int c0, int c1, int r0,
               int r1, Out&& out) {
    const Modulation m(q.diffuse, times4);
    FilterQuad(taps, tex, q, c0, c1, r0, r1, [&](int r, int c, uint64_t t) {
        out(r, c, m.mod[0][(t >> 32) & 0xFF], m.mod[1][(t >> 16) & 0xFF], m.mod[2][t & 0xFF]);
    });
}

// A quad's filtered texels, before its colour: kept across frames, since a
// new colour (or a pulsing corona passing through its sizes again) needs
// only the cheap modulation. Three planes of bytes, row by row.
struct FilterKey {
    uint64_t digest = 0;
    int w = 0, h = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    bool operator==(const FilterKey&) const = default;
};

struct FilteredQuad {
    FilterKey key;
    uint64_t lastUse = 0;  // 0: never used
    std::vector<uint8_t> plane[3];
};

// The filtered pictures of recent quads, by last use.
struct FilterCache {
    FilteredQuad entries[48];
    uint64_t clock = 0;
};

const FilteredQuad& CachedFilter(FilterCache& filters, Taps& taps, const EffectTexture& tex,
                                 const EffectQuad& q) {
    const FilterKey key{tex.digest, q.x1 - q.x0, q.y1 - q.y0, q.u0, q.v0, q.u1, q.v1};
    ++filters.clock;
    FilteredQuad* victim = &filters.entries[0];
    for (FilteredQuad& e : filters.entries) {
        if (e.lastUse != 0 && e.key == key) {
            e.lastUse = filters.clock;
            return e;
        }
        if (e.lastUse < victim->lastUse) victim = &e;
    }
    FilteredQuad& e = *victim;
    e.key = key;
    e.lastUse = filters.clock;
    const size_t n = size_t(key.w) * size_t(key.h);
    for (auto& p : e.plane) p.resize(n);
    uint8_t* pr = e.plane[0].data();
    uint8_t* pg = e.plane[1].data();
    uint8_t* pb = e.plane[2].data();
    const int w = key.w;
    FilterQuad(taps, tex, q, 0, w, 0, key.h, [&](int r, int c, uint64_t t) {
        const size_t i = size_t(r) * size_t(w) + size_t(c);
        pr[i] = uint8_t(t >> 32);
        pg[i] = uint8_t(t >> 16);
        pb[i] = uint8_t(t);
    });
    return e;
}

typedef uint8_t V16u8 __attribute__((vector_size(16)));

// bits := the modulated planes packed as pixel bits of the plain layout,
// 16 at a time: t * d / 255 with x / 255 = (x + 1 + (x >> 8)) >> 8 for
// x < 65535 (t * d is at most 65025).
WM_EFFECT_CLONES void ModulatePlanes(const uint8_t* const* planes, size_t n, uint32_t diffuse, bool times4,
                                     const EffectLayout& l, uint16_t* bits) {
    const uint16_t d[3] = {uint16_t((diffuse >> 16) & 0xFF), uint16_t((diffuse >> 8) & 0xFF),
                           uint16_t(diffuse & 0xFF)};
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        V16 o = V16{};
        for (int c = 0; c < 3; ++c) {
            V16u8 t8;
            std::memcpy(&t8, planes[c] + i, sizeof t8);
            V16 x = __builtin_convertvector(t8, V16) * d[c];
            x = (x + 1 + (x >> 8)) >> 8;
            if (times4) {
                x = x << 2;
                x = x > 255 ? 255 : x;
            }
            o |= (x >> (8 - l.bits[c])) << l.shift[c];
        }
        std::memcpy(bits + i, &o, sizeof o);
    }
    for (; i < n; ++i) {
        uint32_t o = 0;
        for (int c = 0; c < 3; ++c) {
            uint32_t m = uint32_t(planes[c][i]) * d[c] / 255;
            if (times4) m = std::min<uint32_t>(255, m * 4);
            o |= (m >> (8 - l.bits[c])) << l.shift[c];
        }
        bits[i] = uint16_t(o);
    }
}

// A quad's modulated colour as pixel bits of the plain layout, ready to be
// added channel by channel. Kept across frames: coronas look the same from
// frame to frame, and all flames of one size share one picture.
struct QuadKey {
    uint64_t digest = 0;
    uint32_t layout = 0;
    int w = 0, h = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    uint32_t diffuse = 0;
    bool times4 = false;
    bool operator==(const QuadKey&) const = default;
};

struct QuadImage {
    QuadKey key;
    std::vector<uint16_t> bits;
};

constexpr int kCachedSide = 256;
constexpr int kCachedQuads = 96;
// The drawn pictures of recent quads, by last use.
struct QuadCache {
    QuadImage entries[kCachedQuads];
    // Beside the entries, so that a look-up reads one small array.
    uint32_t hash[kCachedQuads] = {};
    uint64_t use[kCachedQuads] = {};
    uint64_t clock = 0;
};

uint32_t HashOf(const QuadKey& k) {
    uint32_t words[10];
    std::memcpy(&words[0], &k.digest, 8);
    std::memcpy(&words[2], &k.layout, 4);
    std::memcpy(&words[3], &k.w, 4);
    std::memcpy(&words[4], &k.h, 4);
    std::memcpy(&words[5], &k.u0, 4);
    std::memcpy(&words[6], &k.v0, 4);
    std::memcpy(&words[7], &k.u1, 4);
    std::memcpy(&words[8], &k.v1, 4);
    words[9] = k.diffuse ^ (k.times4 ? 0x9E3779B9u : 0u);
    uint32_t h = 2166136261u;
    for (uint32_t w : words) h = (h ^ w) * 16777619u;
    return h;
}

const QuadImage& CachedQuad(QuadCache& quads, FilterCache& filters, Taps& taps, const EffectTexture& tex,
                            const EffectQuad& q, bool times4, const EffectLayout& l) {
    QuadKey key{tex.digest, 0, q.x1 - q.x0, q.y1 - q.y0, q.u0, q.v0, q.u1, q.v1, q.diffuse, times4};
    for (int c = 0; c < 3; ++c) key.layout = key.layout << 8 | uint32_t(l.shift[c] << 4 | l.bits[c]);
    const uint32_t hash = HashOf(key);
    ++quads.clock;
    int victim = 0;
    for (int i = 0; i < kCachedQuads; ++i) {
        if (quads.hash[i] == hash && quads.use[i] != 0 && quads.entries[i].key == key) {
            quads.use[i] = quads.clock;
            return quads.entries[i];
        }
        if (quads.use[i] < quads.use[victim]) victim = i;
    }
    QuadImage& e = quads.entries[victim];
    e.key = key;
    quads.hash[victim] = hash;
    quads.use[victim] = quads.clock;
    const size_t n = size_t(key.w) * size_t(key.h);
    // Padded: the adder reads whole groups of 16.
    e.bits.resize(n + 16);
    const FilteredQuad& f = CachedFilter(filters, taps, tex, q);
    const uint8_t* planes[3] = {f.plane[0].data(), f.plane[1].data(), f.plane[2].data()};
    ModulatePlanes(planes, n, q.diffuse, times4, l, e.bits.data());
    return e;
}

// dst := dst + src per channel, held at each channel's maximum, over rows
// of n pixels; room is how many pixels each dst row may be read and written
// from its start. A row's last few pixels are added 16 at a time too: in
// place when the row has room (the lanes past n written back as they were),
// else through a padded copy. src rows are readable 16 past n.
WM_EFFECT_CLONES void AddSaturated(uint16_t* dst, size_t dstPitch, size_t room, const uint16_t* src,
                                   size_t srcPitch, int n, int rows, const EffectLayout& l) {
    const int rs = l.shift[0], gs = l.shift[1], bs = l.shift[2];
    const uint16_t rm = uint16_t((1u << l.bits[0]) - 1), gm = uint16_t((1u << l.bits[1]) - 1),
                   bm = uint16_t((1u << l.bits[2]) - 1);
    constexpr V16 kLanes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    auto block = [&](uint16_t * d16, const uint16_t* s16, V16 keep) __attribute__((always_inline)) {
        V16 d, s;
        std::memcpy(&d, d16, sizeof d);
        std::memcpy(&s, s16, sizeof s);
        V16 r = ((d >> rs) & rm) + ((s >> rs) & rm);
        V16 g = ((d >> gs) & gm) + ((s >> gs) & gm);
        V16 b = ((d >> bs) & bm) + ((s >> bs) & bm);
        r = r > rm ? rm : r;
        g = g > gm ? gm : g;
        b = b > bm ? bm : b;
        // The lanes kept keep every bit, the spare one of 555 too.
        const V16 o = (((r << rs) | (g << gs) | (b << bs)) & ~keep) | (d & keep);
        std::memcpy(d16, &o, sizeof o);
    };
    const int tail = n & ~15;
    const V16 keep = (V16)(kLanes >= uint16_t(n - tail));
    const bool inPlace = size_t(tail) + 16 <= room;
    for (int y = 0; y < rows; ++y, dst += dstPitch, src += srcPitch) {
        for (int i = 0; i < tail; i += 16) block(dst + i, src + i, V16{});
        if (tail == n) continue;
        if (inPlace) {
            block(dst + tail, src + tail, keep);
        } else {
            uint16_t d[16] = {};
            std::memcpy(d, dst + tail, size_t(n - tail) * 2);
            block(d, src + tail, keep);
            std::memcpy(dst + tail, d, size_t(n - tail) * 2);
        }
    }
}

}  // namespace

struct EffectRaster::Work {
    Taps taps;
    FilterCache filters;
    QuadCache quads;
};

EffectRaster::EffectRaster() : work_(std::make_unique<Work>()) {}
EffectRaster::~EffectRaster() = default;

void EffectTexture::FromPixels(const uint16_t* pixels, int w, int h, int pitch) {
    width = w;
    height = h;
    texels.resize(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t rgb =
                uint32_t(Graphics::Display.PixelToRGB[pixels[size_t(y) * size_t(pitch) + size_t(x)]]);
            texels[size_t(y) * size_t(w) + size_t(x)] =
                (uint64_t((rgb >> 16) & 0xFF) << 32) | (uint64_t((rgb >> 8) & 0xFF) << 16) | (rgb & 0xFF);
        }
    // FNV-1a over the size and the texels, in four interleaved lanes so
    // that the multiplies do not wait on each other: two fills alike draw
    // alike.
    constexpr uint64_t kPrime = 1099511628211ull;
    uint64_t lane[4] = {14695981039346656037ull, 1, 2, 3};
    const size_t n = texels.size();
    size_t i = 0;
    for (; i + 4 <= n; i += 4)
        for (int k = 0; k < 4; ++k) lane[k] = (lane[k] ^ texels[i + size_t(k)]) * kPrime;
    for (; i < n; ++i) lane[0] = (lane[0] ^ texels[i]) * kPrime;
    uint64_t d = (lane[0] ^ (uint64_t(uint32_t(w)) << 32 | uint32_t(h))) * kPrime;
    for (int k = 1; k < 4; ++k) d = (d ^ lane[k]) * kPrime;
    digest = d;
}

void EffectTexture::FromSurface(const Surface& s) {
    FromPixels(s.Pixels(), s.Width(), s.Height(), s.Pitch());
}

void EffectRaster::Draw(uint16_t* pixels, int pitch, int width, int height, const EffectTexture& tex,
                        const EffectQuad& q, bool times4) {
    if (tex.Empty() || q.x1 <= q.x0 || q.y1 <= q.y0) return;
    if ((q.diffuse & 0xFFFFFF) == 0) return;  // adds nothing
    const int x0 = std::max(q.x0, 0), x1 = std::min(q.x1, width);
    const int y0 = std::max(q.y0, 0), y1 = std::min(q.y1, height);
    if (x0 >= x1 || y0 >= y1) return;

    const EffectLayout& layout = CurrentEffectLayout();
    if (EffectFastPaths && layout.plain && q.x1 - q.x0 <= kCachedSide && q.y1 - q.y0 <= kCachedSide) {
        const QuadImage& img = CachedQuad(work_->quads, work_->filters, work_->taps, tex, q, times4, layout);
        AddSaturated(pixels + size_t(y0) * size_t(pitch) + size_t(x0), size_t(pitch), size_t(pitch - x0),
                     img.bits.data() + size_t(y0 - q.y0) * size_t(img.key.w) + size_t(x0 - q.x0),
                     size_t(img.key.w), x1 - x0, y1 - y0, layout);
        return;
    }

    // Any layout, through the colour tables.
    const int* RedTo = Graphics::Display.RedTo16;
    const int* GreenTo = Graphics::Display.GreenTo16;
    const int* BlueTo = Graphics::Display.BlueTo16;
    const int* ToRGB = Graphics::Display.PixelToRGB;
    ShadeQuad(work_->taps, tex, q, times4, x0 - q.x0, x1 - q.x0, y0 - q.y0, y1 - q.y0,
              [&](int r, int c, uint32_t sr, uint32_t sg, uint32_t sb) {
                  if ((sr | sg | sb) == 0) return;  // black adds nothing
                  uint16_t& p = pixels[size_t(q.y0 + r) * size_t(pitch) + size_t(q.x0 + c)];
                  const uint32_t rgb = uint32_t(ToRGB[p]);
                  const uint32_t R = std::min<uint32_t>(255, ((rgb >> 16) & 0xFF) + sr);
                  const uint32_t G = std::min<uint32_t>(255, ((rgb >> 8) & 0xFF) + sg);
                  const uint32_t B = std::min<uint32_t>(255, (rgb & 0xFF) + sb);
                  p = uint16_t(RedTo[R] | GreenTo[G] | BlueTo[B]);
              });
}
