/*
 * Shapes, gradients and noise are drawn into an in-memory RGBA image, which is then encoded as
 * BMP, TGA, PCX or JPEG. Most shapes work out a signed distance from each pixel centre to their
 * edge, turn it into a coverage through Cover and hand that to Image::Blend, which clips and
 * composites. Since each call blends over what is already there, the order of drawing calls
 * decides what ends up on top. The writers build the whole file in a byte vector, reading pixels
 * through Image::Get or the palette step of MakeIndexed, and pass it to WriteBytes, so a failed
 * JPEG encode leaves the target path untouched.
 */
#include "PicWriter.h"

#include "platform/Jpeg.h"
#include "tools/common/WriteThrough.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

namespace pic {

namespace {

float Clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }
// Clamping comes before the cast because uint8_t would wrap: 300 would turn into 44 instead of
// 255. Rounding is to nearest, so 127.5 gives 128.
uint8_t ToByte(float v) { return uint8_t(std::lround(std::clamp(v, 0.f, 255.f))); }

// Coverage of a pixel whose centre lies at signed distance d from an edge
// (negative inside): a one-pixel ramp.
float Cover(float d) { return Clamp01(0.5f - d); }

// Low byte first, as BMP stores its numbers; bits above the low 16 are dropped. 0x1234 is appended
// as 34 12.
void Put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

// The directory has to exist before the file is opened, and && skips the write when creating it
// fails. The string is built from an iterator range, so zero bytes in the data don't cut it short.
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    return EnsureParentDir(path) &&
           toolfile::WriteThrough("picwriter", path, std::string(bytes.begin(), bytes.end()));
}

// Palette for the 8-bit writers: the picture's own colours when they fit,
// else 3-3-2. index[i] is the palette entry of pixel i.
struct Indexed {
    std::vector<Rgba> palette;  // 256 entries
    // Row by row from the top, in the same order as Image::Pixels().
    std::vector<uint8_t> index;
};

// Alpha plays no part in the key, so pixels that differ only in alpha share an entry. The first
// pass numbers colours in order of appearance, the second checks that every pixel found a place,
// and only then is a palette chosen.
Indexed MakeIndexed(const Image& img) {
    Indexed out;
    std::map<uint32_t, int> seen;
    for (const Rgba& p : img.Pixels()) {
        uint32_t k = (uint32_t(p.r) << 16) | (uint32_t(p.g) << 8) | p.b;
        if (seen.count(k)) continue;
        // Reached only by a 257th distinct colour, since known colours have already continued. A
        // picture with exactly 256 colours runs through and keeps its own palette.
        if (seen.size() == 256) break;
        int i = int(seen.size());
        seen[k] = i;
    }
    bool own = true;
    for (const Rgba& p : img.Pixels()) {
        uint32_t k = (uint32_t(p.r) << 16) | (uint32_t(p.g) << 8) | p.b;
        if (!seen.count(k)) {
            own = false;
            break;
        }
    }
    // Entries the picture doesn't use stay black, because the 8-bit writers store all 256 whatever
    // the colour count.
    out.palette.assign(256, Rgba{0, 0, 0, 255});
    out.index.reserve(img.Pixels().size());
    if (own) {
        for (auto& [k, i] : seen) out.palette[i] = Hex(k);
        for (const Rgba& p : img.Pixels())
            out.index.push_back(uint8_t(seen[(uint32_t(p.r) << 16) | (uint32_t(p.g) << 8) | p.b]));
    } else {
        // The index holds red in its top three bits, green in the next three and blue in the low
        // two. Index 73 (binary 010 010 01) gives red 2*255/7 = 72, green 72 and blue 1*255/3 =
        // 85.
        for (int i = 0; i < 256; ++i)
            out.palette[i] = Rgba{uint8_t(((i >> 5) & 7) * 255 / 7), uint8_t(((i >> 2) & 7) * 255 / 7),
                                  uint8_t((i & 3) * 255 / 3), 255};
        // Adding 127, about half of 255, rounds to the nearest level. Red 100 gives (700 + 127) /
        // 255 = 3, which the palette shows as 109; plain division would give 2, shown as 72. The
        // bit layout must match the palette loop above.
        for (const Rgba& p : img.Pixels())
            out.index.push_back(uint8_t(((p.r * 7 + 127) / 255) << 5 | ((p.g * 7 + 127) / 255) << 2 |
                                        ((p.b * 3 + 127) / 255)));
    }
    return out;
}

// Unsigned arithmetic wraps by definition, so the same inputs give the same value on every
// platform. The last shift folds high bits into the low 16, which are the ones the noise functions
// keep.
uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

}  // namespace

// The channel differences are computed as int, so going downwards works too: 200 to 100 at t =
// 0.25 gives 175.
Rgba Mix(Rgba a, Rgba b, float t) {
    t = Clamp01(t);
    return Rgba{ToByte(a.r + (b.r - a.r) * t), ToByte(a.g + (b.g - a.g) * t), ToByte(a.b + (b.b - a.b) * t),
                ToByte(a.a + (b.a - a.a) * t)};
}

Rgba Scale(Rgba c, float f) { return Rgba{ToByte(c.r * f), ToByte(c.g * f), ToByte(c.b * f), c.a}; }

// A negative size becomes 0 and yields an empty image. px_ is sized from the clamped members,
// which relies on w_ and h_ being declared before it in the class.
Image::Image(int w, int h, Rgba fill) : w_(w > 0 ? w : 0), h_(h > 0 ? h : 0), px_(size_t(w_) * h_, fill) {}

Rgba Image::Get(int x, int y) const { return Inside(x, y) ? px_[size_t(y) * w_ + x] : Rgba{0, 0, 0, 0}; }

void Image::Set(int x, int y, Rgba c) {
    if (Inside(x, y)) px_[size_t(y) * w_ + x] = c;
}

// Colours are stored without being multiplied by alpha, so the weighted sum is divided by the
// resulting alpha oa. White at cover 0.5 over opaque black gives oa = 1 and channels of 128. Over
// a fully transparent pixel the old colour has no weight, so c keeps its colour and only its alpha
// is reduced.
void Image::Blend(int x, int y, Rgba c, float cover) {
    if (!Inside(x, y)) return;
    float a = Clamp01(cover) * c.a / 255.f;
    if (a <= 0.f) return;
    Rgba& d = px_[size_t(y) * w_ + x];
    float da = d.a / 255.f;
    float oa = a + da * (1.f - a);
    if (oa <= 0.f) return;
    auto ch = [&](uint8_t s, uint8_t dd) { return ToByte((s * a + dd * da * (1.f - a)) / oa); };
    d = Rgba{ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), ToByte(oa * 255.f)};
}

// Set drops whatever falls outside, so x and y may be negative or the source larger than the
// target. The source should be a different image: pasting one onto itself shifted right or down
// would read pixels this loop has already overwritten.
void Image::Paste(const Image& src, int x, int y) {
    for (int j = 0; j < src.h_; ++j)
        for (int i = 0; i < src.w_; ++i) Set(x + i, y + j, src.Get(i, j));
}

void Image::Composite(const Image& src, int x, int y) {
    for (int j = 0; j < src.h_; ++j)
        for (int i = 0; i < src.w_; ++i) Blend(x + i, y + j, src.Get(i, j));
}

Image Image::FlippedX() const {
    Image out(w_, h_);
    for (int j = 0; j < h_; ++j)
        for (int i = 0; i < w_; ++i) out.Set(w_ - 1 - i, j, Get(i, j));
    return out;
}

// ---- drawing ----------------------------------------------------------------

void VerticalGradient(Image& img, float y0, float y1, const std::vector<Stop>& stops) {
    // Stops must be in ascending order of position, because the search below takes the first one
    // at or beyond t.
    if (stops.empty()) return;
    for (int y = 0; y < img.Height(); ++y) {
        // Measured at the row's centre: with y0 = 0 and y1 = 4, row 0 has t = 0.125. An empty or
        // reversed range would divide by zero or flip the gradient, so it uses t = 0 for every
        // row.
        float t = (y1 > y0) ? Clamp01((y + 0.5f - y0) / (y1 - y0)) : 0.f;
        Rgba c = stops.front().c;
        // c follows the last stop passed, so rows beyond the final stop keep its colour. With
        // stops at 0, 0.5 and 1, t = 0.75 passes the second and mixes it half and half with the
        // third. Before the first stop the weight is negative, and Mix clamps it to the first
        // colour.
        for (size_t i = 1; i < stops.size(); ++i) {
            if (t <= stops[i].at) {
                float span = stops[i].at - stops[i - 1].at;
                // The span can be zero here only for the first two stops, as later pairs are
                // reached only when t is already past the earlier stop. Two later stops at one
                // position therefore make a hard colour step.
                c = Mix(stops[i - 1].c, stops[i].c, span > 0 ? (t - stops[i - 1].at) / span : 1.f);
                break;
            }
            c = stops[i].c;
        }
        for (int x = 0; x < img.Width(); ++x) img.Blend(x, y, c);
    }
}

void RadialGlow(Image& img, float cx, float cy, float r, Rgba c, float falloff) {
    if (r <= 0) return;
    int x0 = std::max(0, int(cx - r)), x1 = std::min(img.Width() - 1, int(cx + r) + 1);
    int y0 = std::max(0, int(cy - r)), y1 = std::min(img.Height() - 1, int(cy + r) + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / r;
            // The test keeps the base of pow positive, since a negative base with a fractional
            // exponent gives NaN. With falloff 2, a pixel halfway out gets strength 0.25.
            if (d < 1.f) img.Blend(x, y, c, std::pow(1.f - d, falloff));
        }
}

void FillRect(Image& img, float x0, float y0, float x1, float y1, Rgba c) {
    for (int y = std::max(0, int(std::floor(y0))); y < std::min(img.Height(), int(std::ceil(y1))); ++y)
        for (int x = std::max(0, int(std::floor(x0))); x < std::min(img.Width(), int(std::ceil(x1))); ++x) {
            // Coverage is the exact area of the pixel inside the rectangle, overlap in x times
            // overlap in y. With x0 = 2.25 and x1 = 5, column 2 gets 0.75 and columns 3 and 4 get
            // 1. A reversed rectangle gives a negative overlap, which clamps to 0.
            float cx = Clamp01(std::min(x + 1.f, x1) - std::max(float(x), x0));
            float cy = Clamp01(std::min(y + 1.f, y1) - std::max(float(y), y0));
            img.Blend(x, y, c, cx * cy);
        }
}

void FillEllipse(Image& img, float cx, float cy, float rx, float ry, Rgba c) {
    if (rx <= 0 || ry <= 0) return;
    int x0 = std::max(0, int(cx - rx - 1)), x1 = std::min(img.Width() - 1, int(cx + rx + 1));
    int y0 = std::max(0, int(cy - ry - 1)), y1 = std::min(img.Height() - 1, int(cy + ry + 1));
    float rm = std::min(rx, ry);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            // The distance is measured in units of the radii and scaled back by the smaller one.
            // That is exact for a circle and an approximation otherwise: with rx = 10 and ry = 5,
            // a point half a pixel beyond the tip on x gets d = 0.25 instead of 0.5, so the edge
            // is softer along the long axis.
            float d = (std::sqrt(dx * dx + dy * dy) - 1.f) * rm;
            img.Blend(x, y, c, Cover(d));
        }
}

void FillCircle(Image& img, float cx, float cy, float r, Rgba c) { FillEllipse(img, cx, cy, r, r, c); }

void FillRoundRect(Image& img, float x0, float y0, float x1, float y1, float rad, Rgba c) {
    // A radius over half the shorter side would make the inner box below negative. Limited this
    // way, an oversized radius gives fully rounded ends.
    rad = std::max(0.f, std::min(rad, std::min(x1 - x0, y1 - y0) / 2));
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    float bx = (x1 - x0) / 2 - rad, by = (y1 - y0) / 2 - rad;
    for (int y = std::max(0, int(y0) - 1); y <= std::min(img.Height() - 1, int(y1) + 1); ++y)
        for (int x = std::max(0, int(x0) - 1); x <= std::min(img.Width() - 1, int(x1) + 1); ++x) {
            // bx and by are the half sizes of the box left after taking the radius off each side.
            // qx and qy tell how far the pixel lies beyond that box: both positive means a corner,
            // where the distance is diagonal. For a 10x10 square with radius 2, the pixel centred
            // at (9.5, 9.5) has q = (1.5, 1.5), d = 2.12 - 2 = 0.12 and coverage 0.38.
            float qx = std::fabs(x + 0.5f - cx) - bx, qy = std::fabs(y + 0.5f - cy) - by;
            float d =
                std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - rad;
            img.Blend(x, y, c, Cover(d));
        }
}

void Line(Image& img, float x0, float y0, float x1, float y1, float width, Rgba c) {
    float hw = width / 2;
    int bx0 = std::max(0, int(std::min(x0, x1) - hw - 1)),
        bx1 = std::min(img.Width() - 1, int(std::max(x0, x1) + hw + 1));
    int by0 = std::max(0, int(std::min(y0, y1) - hw - 1)),
        by1 = std::min(img.Height() - 1, int(std::max(y0, y1) + hw + 1));
    float vx = x1 - x0, vy = y1 - y0, len2 = vx * vx + vy * vy;
    for (int y = by0; y <= by1; ++y)
        for (int x = bx0; x <= bx1; ++x) {
            float px = x + 0.5f - x0, py = y + 0.5f - y0;
            // t is the nearest point along the segment, and clamping it to the ends is what rounds
            // the caps. A line of zero length uses t = 0 and becomes a dot of diameter width. From
            // (0, 0) to (10, 0) at width 4, the pixel centred at (11.5, 0.5) measures from the end
            // point: 1.58 - 2 = -0.42, coverage 0.92.
            float t = len2 > 0 ? Clamp01((px * vx + py * vy) / len2) : 0.f;
            float d = std::hypot(px - t * vx, py - t * vy) - hw;
            img.Blend(x, y, c, Cover(d));
        }
}

void Ring(Image& img, float cx, float cy, float r, float thickness, Rgba c) {
    float ro = r + thickness / 2;
    int x0 = std::max(0, int(cx - ro - 1)), x1 = std::min(img.Width() - 1, int(cx + ro + 1));
    int y0 = std::max(0, int(cy - ro - 1)), y1 = std::min(img.Height() - 1, int(cy + ro + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // The distance to the circle line itself, inside or out, less half the thickness. If
            // half the thickness exceeds r, the hole closes and a disc is left.
            float d = std::fabs(std::hypot(x + 0.5f - cx, y + 0.5f - cy) - r) - thickness / 2;
            img.Blend(x, y, c, Cover(d));
        }
}

void FillPolygon(Image& img, const std::vector<Pt>& pts, Rgba c) {
    if (pts.size() < 3) return;
    float minx = pts[0].x, maxx = pts[0].x, miny = pts[0].y, maxy = pts[0].y;
    for (const Pt& p : pts) {
        minx = std::min(minx, p.x), maxx = std::max(maxx, p.x);
        miny = std::min(miny, p.y), maxy = std::max(maxy, p.y);
    }
    // Counts the edges crossed by a ray going right from the point, an odd count meaning inside. j
    // starts at the last point, so the outline closes by itself and callers needn't repeat the
    // first one.
    auto inside = [&](float x, float y) {
        bool in = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Pt &a = pts[i], &b = pts[j];
            // The first test passes only when the ends lie on different sides of y, so b.y - a.y
            // can't be zero in the division. Treating a point at exactly y as not above it also
            // keeps a vertex shared by two edges from being counted twice.
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
        }
        return in;
    };
    for (int y = std::max(0, int(miny)); y <= std::min(img.Height() - 1, int(maxy)); ++y)
        for (int x = std::max(0, int(minx)); x <= std::min(img.Width() - 1, int(maxx)); ++x) {
            int n = 0;
            // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel in both directions; 8 hits
            // out of 16 give coverage 0.5.
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) n += inside(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4);
            if (n) img.Blend(x, y, c, n / 16.f);
        }
}

void ShadedBall(Image& img, float cx, float cy, float r, Rgba base, float lx, float ly) {
    if (r <= 0) return;
    float ln = std::hypot(lx, ly);
    // Capping the sideways length at 0.95 leaves lz at 0.31 or more, so the light stays in front
    // of the ball. The defaults have length 0.71 and pass unchanged.
    if (ln > 0.95f) lx *= 0.95f / ln, ly *= 0.95f / ln;
    float lz = std::sqrt(std::max(0.f, 1.f - lx * lx - ly * ly));
    int x0 = std::max(0, int(cx - r - 1)), x1 = std::min(img.Width() - 1, int(cx + r + 1));
    int y0 = std::max(0, int(cy - r - 1)), y1 = std::min(img.Height() - 1, int(cy + r + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // On a unit sphere the position is also the surface normal. In the soft edge rr can
            // slightly exceed 1, so nz is held at 0 to keep the square root valid.
            float nx = (x + 0.5f - cx) / r, ny = (y + 0.5f - cy) / r;
            float rr = nx * nx + ny * ny;
            float cov = Cover((std::sqrt(rr) - 1.f) * r);
            if (cov <= 0) continue;
            float nz = std::sqrt(std::max(0.f, 1.f - rr));
            float diff = std::max(0.f, nx * lx + ny * ly + nz * lz);
            // Ranges from 0.35 on the unlit side to 1.10 facing the light, so bright bases
            // saturate in Scale: 240 * 1.1 = 264 becomes 255.
            float shade = 0.35f + 0.75f * diff;
            Rgba c = Scale(base, shade);
            // The shine: reflect the light about the normal, viewer on +z.
            float rz = 2 * diff * nz - lz;
            // The high power keeps the spot small: rz = 0.9 already drops to about 0.08. Negative
            // values, where the reflection points away from the viewer, are cut to 0 first, as an
            // even power would make them shine.
            float shine = std::pow(std::max(0.f, rz), 24.f);
            c = Mix(c, Rgba{255, 255, 255, base.a}, shine * 0.85f);
            c.a = base.a;
            img.Blend(x, y, c, cov);
        }
}

// Painted back to front: body, rim, then two highlights, which would be dulled if the rim came
// after them. Every alpha is a share of tint.a, so the tint's alpha fades the whole bubble.
void Bubble(Image& img, float cx, float cy, float r, Rgba tint) {
    if (r <= 0) return;
    Rgba body = tint;
    body.a = uint8_t(tint.a * 0.18f);
    FillCircle(img, cx, cy, r, body);
    Rgba rim = Mix(tint, Hex(0xFFFFFF), 0.5f);
    rim.a = uint8_t(tint.a * 0.7f);
    // The ring is moved inwards by half its thickness so that it ends at the body's edge: r = 50
    // gives radius 48 and thickness 4, reaching 50. The minimums keep the rim visible on small
    // bubbles.
    Ring(img, cx, cy, r - std::max(0.8f, r * 0.04f), std::max(1.2f, r * 0.08f), rim);
    Rgba hi = Hex(0xFFFFFF, uint8_t(tint.a * 0.85f));
    FillEllipse(img, cx - r * 0.38f, cy - r * 0.42f, r * 0.22f, r * 0.13f, hi);
    FillCircle(img, cx + r * 0.42f, cy + r * 0.40f, r * 0.07f, Hex(0xFFFFFF, uint8_t(tint.a * 0.5f)));
}

float ValueNoise(float x, float y, uint32_t seed) {
    // floor, not a plain cast, because a cast rounds towards zero and would fold the cells either
    // side of 0 together. x = -0.3 gives cell -1 and fx = 0.7.
    int xi = int(std::floor(x)), yi = int(std::floor(y));
    float fx = x - xi, fy = y - yi;
    auto v = [&](int i, int j) {
        return (Hash(uint32_t(xi + i), uint32_t(yi + j), seed) & 0xFFFF) / 65535.f;
    };
    // Eases the blend between the cell's four corner values so its slope is zero at cell borders;
    // linear weights would show the grid as creases. A fraction of 0.25 becomes about 0.16.
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float a = v(0, 0) + (v(1, 0) - v(0, 0)) * sx;
    float b = v(0, 1) + (v(1, 1) - v(0, 1)) * sx;
    return a + (b - a) * sy;
}

float FractalNoise(float x, float y, uint32_t seed, int octaves) {
    float sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        // Each octave has twice the frequency and half the weight of the one before, and its own
        // seed so the layers don't repeat the same corner values. Dividing by the weights (1.875
        // for four octaves) brings the sum back to 0..1; with no octaves the result is 0.
        sum += ValueNoise(x, y, seed + uint32_t(o) * 101u) * amp;
        norm += amp;
        amp *= 0.5f;
        x *= 2, y *= 2;
    }
    return norm > 0 ? sum / norm : 0;
}

void AddGrain(Image& img, float amount, uint32_t seed, float scale) {
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) {
            // At scale 1 every pixel falls on a noise corner, where ValueNoise would return this
            // same hash, so the interpolation is skipped. Larger scales give coarser grain; scale
            // must not be 0, as it divides.
            float n = scale == 1.0f ? (Hash(uint32_t(x), uint32_t(y), seed) & 0xFFFF) / 65535.f
                                    : ValueNoise(x / scale, y / scale, seed);
            Rgba c = img.Get(x, y);
            // n = 0.5 leaves the pixel alone, and amount 0.1 gives factors from 0.9 to 1.1. One
            // factor serves all three channels, so the grain alters brightness rather than hue,
            // and black stays black.
            img.Set(x, y, Scale(c, 1.f + (n - 0.5f) * 2.f * amount));
        }
}

// ---- writers ----------------------------------------------------------------

bool EnsureParentDir(const std::string& path) {
    std::filesystem::path p(path);
    // A bare file name goes in the current directory, so there is nothing to create.
    if (!p.has_parent_path()) return true;
    std::error_code ec;
    // The error_code form reports failure through ec instead of throwing. A directory that already
    // exists is not an error.
    std::filesystem::create_directories(p.parent_path(), ec);
    if (ec) {
        std::fprintf(stderr, "picwriter: cannot create directory for %s\n", path.c_str());
        return false;
    }
    return true;
}

bool WriteBmp24(const std::string& path, const Image& img) {
    int w = img.Width(), h = img.Height();
    // BMP rows take up a multiple of four bytes: w = 5 needs 15, rounded up to 16, and the loop
    // after each row adds the one zero byte.
    uint32_t row = uint32_t(w * 3 + 3) & ~3u;
    std::vector<uint8_t> b;
    b.push_back('B'), b.push_back('M');
    // 54 is the 14-byte file header plus the 40-byte info header, and so the offset of the first
    // pixel. The fields have no padding between them, so their order and widths must stay exactly
    // as they are.
    Put32(b, 54 + row * h), Put32(b, 0), Put32(b, 54);
    Put32(b, 40), Put32(b, uint32_t(w)), Put32(b, uint32_t(h)), Put16(b, 1), Put16(b, 24);
    Put32(b, 0), Put32(b, row * h), Put32(b, 2835), Put32(b, 2835), Put32(b, 0), Put32(b, 0);
    // A positive height in the header means the bottom row comes first.
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            Rgba c = img.Get(x, y);
            b.push_back(c.b), b.push_back(c.g), b.push_back(c.r);
        }
        for (uint32_t p = uint32_t(w) * 3; p < row; ++p) b.push_back(0);
    }
    return WriteBytes(path, b);
}

bool WriteBmp8(const std::string& path, const Image& img) {
    int w = img.Width(), h = img.Height();
    Indexed ix = MakeIndexed(img);
    uint32_t row = uint32_t(w + 3) & ~3u;
    // The palette of 256 entries at four bytes each sits between the headers and the pixels, which
    // puts the first pixel at 1078.
    uint32_t off = 54 + 1024;
    std::vector<uint8_t> b;
    b.push_back('B'), b.push_back('M');
    Put32(b, off + row * h), Put32(b, 0), Put32(b, off);
    Put32(b, 40), Put32(b, uint32_t(w)), Put32(b, uint32_t(h)), Put16(b, 1), Put16(b, 8);
    Put32(b, 0), Put32(b, row * h), Put32(b, 2835), Put32(b, 2835), Put32(b, 256), Put32(b, 0);
    for (const Rgba& c : ix.palette) b.push_back(c.b), b.push_back(c.g), b.push_back(c.r), b.push_back(0);
    for (int y = h - 1; y >= 0; --y) {
        // The indices are stored from the top row down, so the reversed y loop does the flip.
        for (int x = 0; x < w; ++x) b.push_back(ix.index[size_t(y) * w + x]);
        for (uint32_t p = uint32_t(w); p < row; ++p) b.push_back(0);
    }
    return WriteBytes(path, b);
}

namespace {
// Width and height have 16 bits each, low byte first, so sizes must not exceed 65535. Bytes left
// at zero declare no image ID, no colour map and an origin of (0, 0).
std::vector<uint8_t> TgaHeader(const Image& img, uint8_t type, bool withAlpha) {
    std::vector<uint8_t> b(18, 0);
    b[2] = type;
    b[12] = uint8_t(img.Width()), b[13] = uint8_t(img.Width() >> 8);
    b[14] = uint8_t(img.Height()), b[15] = uint8_t(img.Height() >> 8);
    b[16] = withAlpha ? 32 : 24;
    b[17] = withAlpha ? 8 : 0;  // alpha bits; origin bottom-left
    return b;
}
void TgaPixel(std::vector<uint8_t>& b, Rgba c, bool withAlpha) {
    b.push_back(c.b), b.push_back(c.g), b.push_back(c.r);
    if (withAlpha) b.push_back(c.a);
}
// Alpha counts too, so a run never swallows a change in transparency. In 24-bit output, where
// alpha isn't stored, such a change only ends a run earlier.
bool SameRgba(Rgba a, Rgba b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
}  // namespace

bool WriteTga(const std::string& path, const Image& img, bool withAlpha) {
    std::vector<uint8_t> b = TgaHeader(img, 2, withAlpha);
    for (int y = img.Height() - 1; y >= 0; --y)
        for (int x = 0; x < img.Width(); ++x) TgaPixel(b, img.Get(x, y), withAlpha);
    return WriteBytes(path, b);
}

bool WriteTgaRle(const std::string& path, const Image& img, bool withAlpha) {
    std::vector<uint8_t> b = TgaHeader(img, 10, withAlpha);
    int w = img.Width();
    for (int y = img.Height() - 1; y >= 0; --y) {
        int x = 0;
        while (x < w) {  // packets never cross a row
            int run = 1;
            while (x + run < w && run < 128 && SameRgba(img.Get(x + run, y), img.Get(x, y))) ++run;
            if (run > 1) {
                // The high bit marks a run and the low seven bits hold the count minus one, hence
                // the limit of 128. Five equal pixels give 0x84 and one pixel.
                b.push_back(uint8_t(0x80 | (run - 1)));
                TgaPixel(b, img.Get(x, y), withAlpha);
                x += run;
                continue;
            }
            // Collects pixels until the next two are equal, leaving those to start a run. The row
            // A B C C C becomes a literal packet 0x01 A B followed by the run 0x82 C.
            int lit = 1;
            while (x + lit < w && lit < 128 &&
                   !(x + lit + 1 < w && SameRgba(img.Get(x + lit, y), img.Get(x + lit + 1, y))))
                ++lit;
            b.push_back(uint8_t(lit - 1));
            for (int i = 0; i < lit; ++i) TgaPixel(b, img.Get(x + i, y), withAlpha);
            x += lit;
        }
    }
    return WriteBytes(path, b);
}

namespace {
std::vector<uint8_t> PcxHeader(const Image& img, int layers, int bytesPerLine) {
    std::vector<uint8_t> b(128, 0);
    b[0] = 0x0A, b[1] = 5, b[2] = 1, b[3] = 8;
    // PCX stores the last column and row rather than the size, so a width of 320 is written as
    // 319.
    uint16_t xmax = uint16_t(img.Width() - 1), ymax = uint16_t(img.Height() - 1);
    b[8] = uint8_t(xmax), b[9] = uint8_t(xmax >> 8), b[10] = uint8_t(ymax), b[11] = uint8_t(ymax >> 8);
    b[12] = 72, b[14] = 72;
    b[65] = uint8_t(layers);
    b[66] = uint8_t(bytesPerLine), b[67] = uint8_t(bytesPerLine >> 8);
    b[68] = 1;
    return b;
}
void PcxRle(std::vector<uint8_t>& b, const std::vector<uint8_t>& row) {
    size_t i = 0;
    while (i < row.size()) {
        size_t run = 1;
        while (i + run < row.size() && run < 63 && row[i + run] == row[i]) ++run;
        // A byte with both top bits set is read as a count, so a value of 0xC0 or more needs a
        // prefix even when single: 0xC5 becomes C1 C5, while a lone 0x10 stays as it is. The count
        // has six bits, hence the limit of 63.
        if (run > 1 || row[i] >= 0xC0) b.push_back(uint8_t(0xC0 | run));
        b.push_back(row[i]);
        i += run;
    }
}
}  // namespace

// Rows are written with exactly width bytes per layer (the game's reader does
// not use the header's padded line length), so odd widths stay unpadded.
bool WritePcx8(const std::string& path, const Image& img) {
    Indexed ix = MakeIndexed(img);
    std::vector<uint8_t> b = PcxHeader(img, 1, img.Width());
    std::vector<uint8_t> row(size_t(img.Width()));
    for (int y = 0; y < img.Height(); ++y) {
        std::memcpy(row.data(), &ix.index[size_t(y) * img.Width()], row.size());
        PcxRle(b, row);
    }
    // This marker comes right before the 768 palette bytes that end the file, where readers look
    // for it by counting back from the end. Entries are in red, green, blue order, the reverse of
    // BMP.
    b.push_back(0x0C);
    for (const Rgba& c : ix.palette) b.push_back(c.r), b.push_back(c.g), b.push_back(c.b);
    return WriteBytes(path, b);
}

bool WritePcx24(const std::string& path, const Image& img) {
    int w = img.Width();
    std::vector<uint8_t> b = PcxHeader(img, 3, w);
    std::vector<uint8_t> row(size_t(w) * 3);
    for (int y = 0; y < img.Height(); ++y) {
        for (int x = 0; x < w; ++x) {
            Rgba c = img.Get(x, y);
            // Each row holds all its reds, then greens, then blues: with w = 4, pixel 1 goes to
            // positions 1, 5 and 9. The three layers are compressed as one row, so a run may cross
            // from one to the next; four pixels of grey 50 shrink to CC 32.
            row[x] = c.r, row[w + x] = c.g, row[2 * w + x] = c.b;
        }
        PcxRle(b, row);
    }
    return WriteBytes(path, b);
}

bool WriteJpeg(const std::string& path, const Image& img, int quality) {
    int w = img.Width(), h = img.Height();
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgba c = img.Get(x, y);
            uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
            p[0] = c.r, p[1] = c.g, p[2] = c.b;
        }
    std::vector<uint8_t> out;
    std::string error;
    // The rows are packed without padding, so the stride is w * 3. Output of ten bytes or less
    // counts as failure too, since the check below reads bytes 6 to 9.
    if (!platjpeg::EncodeRGB(rgb.data(), w, h, w * 3, std::clamp(quality, 1, 100), out, &error) ||
        out.size() <= 10) {
        std::fprintf(stderr, "picwriter: JPEG compression failed: %s\n", error.c_str());
        return false;
    }
    // The encoder writes a JFIF APP0 segment for YCbCr output; the game
    // recognises JPEG files by it, so refuse anything else.
    if (std::memcmp(out.data() + 6, "JFIF", 4) != 0) {
        std::fprintf(stderr, "picwriter: JPEG for %s lacks a JFIF header\n", path.c_str());
        return false;
    }
    return WriteBytes(path, out);
}

bool WriteText(const std::string& path, const std::string& text) {
    // Goes through the same path as the pictures, so missing directories are created and line
    // endings are not converted here.
    return WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace pic
