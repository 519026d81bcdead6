// wm_fxgen: draws the pictures of the light effects and particles.
//   "D3D\corona32.bmp"  256 x 256 glows on black (added onto the frame)
//   "D3D\Corona.ini"    their rectangles, [Sprite 1] to [Sprite 5]
//   "Particles.pcx"     specks, sparks, bubbles and drops, magenta keyed
//   "explode.pcx"       three sizes of explosion, magenta keyed
//   "Stars.bmp", "Starsa.bmp", "Starsm.bmp"  the sparkle, its alpha and
//                       the mask of its tinted part
// Usage: wm_fxgen --out DIR   (DIR mirrors the data tree without "Data\")

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "PicWriter.h"

using namespace pic;

namespace {

constexpr uint32_t kKey = 0xFF00FF;
constexpr float kPi = 3.14159265358979f;

std::string gOut;
bool gOk = true;

std::string Path(const std::string& rel) { return gOut + "/" + rel; }
void Check(bool ok, const std::string& what) {
    if (!ok) {
        std::fprintf(stderr, "fxgen: failed to write %s\n", what.c_str());
        gOk = false;
    }
}

float Clamp01(float v) { return v < 0.f ? 0.f : v > 1.f ? 1.f : v; }
float Smooth(float e0, float e1, float x) {
    const float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.f - 2.f * t);
}
uint8_t Byte(float v) { return uint8_t(std::lround(Clamp01(v) * 255.f)); }

// ---- the corona sheet ---------------------------------------------------------
// Glows are light added onto the frame: black is nothing, and every glow
// fades to black before its rectangle's edge so the filter never bleeds.

struct Rgbf {
    float r = 0, g = 0, b = 0;
};

// 4 x 4 ordered dither, so the 16-bit texture's steps do not band the glows.
float Bayer(int x, int y) {
    static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (m[y & 3][x & 3] - 7.5f) / 16.f;
}

using GlowFn = std::function<Rgbf(float dx, float dy)>;  // dx, dy in -1..1

void DrawGlow(Image& sheet, int x0, int y0, int size, const GlowFn& fn) {
    const float half = size * 0.5f;
    const float radius = half - 2.0f;  // two black texels all round
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // 3 x 3 samples per texel keep thin rays smooth.
            Rgbf sum;
            for (int sy = 0; sy < 3; ++sy)
                for (int sx = 0; sx < 3; ++sx) {
                    const float dx = (x + (sx + 0.5f) / 3.f - half) / radius;
                    const float dy = (y + (sy + 0.5f) / 3.f - half) / radius;
                    if (dx * dx + dy * dy >= 1.f) continue;
                    const Rgbf c = fn(dx, dy);
                    sum.r += c.r;
                    sum.g += c.g;
                    sum.b += c.b;
                }
            const float d = Bayer(x, y) * 8.f / 255.f;
            auto ch = [&](float v) { return v <= 0.f ? uint8_t(0) : Byte(v / 9.f + d); };
            sheet.Set(x0 + x, y0 + y, Rgba{ch(sum.r), ch(sum.g), ch(sum.b), 255});
        }
}

Rgbf Warm(float core, float halo) {
    // A white-hot centre in a faintly warm halo; the level's colour tints it.
    return Rgbf{core + halo, core + halo * 0.9f, core + halo * 0.74f};
}

// Kind 1: a small soft glow, drawn 32 pixels wide.
Rgbf GlowSmall(float dx, float dy) {
    const float d = std::sqrt(dx * dx + dy * dy);
    const float core = 0.9f * std::exp(-(d * d) / (0.17f * 0.17f));
    const float halo = 0.62f * std::pow(1.f - d, 2.4f);
    return Warm(core, halo);
}

// Kind 3: a wide halo with a faint ring and soft rays, drawn 96 wide.
Rgbf GlowLarge(float dx, float dy) {
    const float d = std::sqrt(dx * dx + dy * dy);
    const float a = std::atan2(dy, dx);
    const float core = 0.85f * std::exp(-(d * d) / (0.09f * 0.09f));
    float halo = 0.5f * std::pow(1.f - d, 3.f) + 0.14f * std::pow(1.f - d, 1.2f);
    halo += 0.07f * std::exp(-std::pow((d - 0.62f) / 0.05f, 2.f)) * (1.f - d);
    const float rays = std::pow(std::fabs(std::cos(3.f * a + 0.3f)), 30.f) +
                       0.6f * std::pow(std::fabs(std::cos(3.f * a + 1.35f)), 60.f);
    halo += 0.22f * rays * std::pow(1.f - d, 1.6f) * Smooth(0.02f, 0.2f, d);
    return Warm(core, halo);
}

// Kind 5: a star flare with long cross rays; it pulses in size as it wanders.
Rgbf GlowStar(float dx, float dy) {
    const float d = std::sqrt(dx * dx + dy * dy);
    const float core = std::exp(-(d * d) / (0.11f * 0.11f));
    float rays = std::exp(-std::pow(dy / 0.035f, 2.f)) * std::pow(1.f - std::fabs(dx), 2.2f) +
                 std::exp(-std::pow(dx / 0.035f, 2.f)) * std::pow(1.f - std::fabs(dy), 2.2f);
    const float u = (dx + dy) * 0.7071f, v = (dx - dy) * 0.7071f;
    rays += 0.45f * (std::exp(-std::pow(v / 0.04f, 2.f)) * std::pow(Clamp01(1.f - std::fabs(u) * 1.6f), 2.f) +
                     std::exp(-std::pow(u / 0.04f, 2.f)) * std::pow(Clamp01(1.f - std::fabs(v) * 1.6f), 2.f));
    const float halo = 0.3f * std::pow(1.f - d, 3.f);
    const float w = core + 0.8f * rays * (1.f - d);
    return Rgbf{w + halo * 0.85f, w + halo * 0.93f, w + halo};
}

// Placeholders for kinds 2 and 4, which are flames: a ring and a streak.
Rgbf GlowRing(float dx, float dy) {
    const float d = std::sqrt(dx * dx + dy * dy);
    const float ring = 0.55f * std::exp(-std::pow((d - 0.6f) / 0.12f, 2.f)) * (1.f - d) * 2.f;
    const float core = 0.3f * std::exp(-(d * d) / 0.04f);
    return Warm(core, ring);
}
Rgbf GlowStreak(float dx, float dy) {
    const float streak = std::exp(-std::pow(dy / 0.09f, 2.f)) * std::pow(1.f - std::fabs(dx), 1.8f);
    const float core = 0.6f * std::exp(-(dx * dx + dy * dy) / 0.03f);
    return Warm(core, 0.7f * streak);
}

void Coronas() {
    Image sheet(256, 256, Rgba{0, 0, 0, 255});
    struct Frame {
        int x, y, size;
        Rgbf (*fn)(float, float);
        const char* name;
    } frames[5] = {
        {0, 0, 64, GlowSmall, "glow"},     {64, 0, 64, GlowRing, "ring"},  {128, 0, 128, GlowLarge, "halo"},
        {0, 64, 64, GlowStreak, "streak"}, {64, 64, 64, GlowStar, "star"},
    };
    std::string ini;
    for (int i = 0; i < 5; ++i) {
        const Frame& f = frames[i];
        DrawGlow(sheet, f.x, f.y, f.size, f.fn);
        char sec[160];
        std::snprintf(sec, sizeof sec, "[Sprite %d]\r\nname = %s\r\nrectsx = %d, %d, %d, %d\r\n\r\n", i + 1,
                      f.name, f.x, f.y, f.size, f.size);
        ini += sec;
    }
    Check(WriteBmp24(Path("D3D/corona32.bmp"), sheet), "D3D/corona32.bmp");
    Check(WriteText(Path("D3D/Corona.ini"), ini), "D3D/Corona.ini");
}

// ---- keyed sheets ---------------------------------------------------------------
// Drawn with 4 x 4 samples per pixel; a pixel at least half covered takes the
// average colour of its covered samples, the rest is the magenta key.

using PaintFn = std::function<Rgba(float x, float y)>;  // alpha = coverage

void PaintKeyed(Image& sheet, int x0, int y0, int w, int h, const PaintFn& fn, float threshold = 0.5f) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    const Rgba c = fn(x + (sx + 0.5f) / 4.f, y + (sy + 0.5f) / 4.f);
                    const float ca = c.a / 255.f;
                    r += c.r * ca;
                    g += c.g * ca;
                    b += c.b * ca;
                    a += ca;
                }
            if (a / 16.f < threshold || a <= 0.f) continue;
            Rgba out{uint8_t(std::lround(r / a)), uint8_t(std::lround(g / a)), uint8_t(std::lround(b / a)),
                     255};
            // Never the key itself by accident.
            if (out.r == 0xFF && out.g == 0x00 && out.b == 0xFF) out.g = 1;
            sheet.Set(x0 + x, y0 + y, out);
        }
}

Rgba Cover(Rgba c, float cover) {
    c.a = Byte(cover);
    return c;
}
float Disc(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) <= r ? 1.f : 0.f;
}

// Types 1 to 6, 16 frames of 5 x 5 each; t runs 0..1 over the frames.
Rgba Bubble(float x, float y, float t) {
    const float r = 0.9f + 1.0f * Smooth(0.f, 0.5f, t);
    const float d = std::hypot(x - 2.5f, y - 2.5f);
    if (t > 0.9f) {  // the pop: a few droplets flying apart
        const float s = 1.2f + (t - 0.9f) * 12.f;
        const float dots = Disc(x, y, 2.5f - s, 2.5f, 0.6f) + Disc(x, y, 2.5f + s, 2.5f, 0.6f) +
                           Disc(x, y, 2.5f, 2.5f - s, 0.6f) + Disc(x, y, 2.5f, 2.5f + s, 0.6f);
        return Cover(Hex(0xBFF4FF), dots);
    }
    if (d > r) return Rgba{0, 0, 0, 0};
    const bool rim = d > r - 0.7f;
    const bool shine = std::hypot(x - 2.5f + r * 0.4f, y - 2.5f + r * 0.4f) < 0.6f;
    return shine ? Hex(0xFFFFFF) : rim ? Hex(0x5FD8F0) : Hex(0x1E6E9A);
}

Rgba Steam(float x, float y, float t) {
    const float r = 0.9f + 1.6f * t;
    const float n = FractalNoise(x * 0.9f + t * 7.f, y * 0.9f - t * 5.f, 11, 3);
    const float d = std::hypot(x - 2.5f, y - 2.5f) / r;
    // Thins out as it rises: the edge eats further in.
    const float cover = d < 1.f && n > 0.25f + 0.45f * t * d ? 1.f : 0.f;
    return Cover(Mix(Hex(0xF4F7FF), Hex(0x8C98B0), t * 0.8f + d * 0.2f), cover);
}

Rgba Ember(float x, float y, float t) {
    const float flicker = 0.5f + 0.5f * std::sin(t * 40.f);
    const float r = 1.6f - 0.9f * t + 0.25f * flicker;
    const float d = std::hypot(x - 2.5f, y - 2.5f);
    if (d > r) return Rgba{0, 0, 0, 0};
    const Rgba hot = Mix(Hex(0xFFF6B0), Hex(0xFF9A1E), Clamp01(t * 1.5f));
    const Rgba cool = Mix(Hex(0xFF5A10), Hex(0x8A1A08), t);
    return Mix(hot, cool, d / std::max(r, 0.01f));
}

Rgba Spark(float x, float y, float t, Rgba base, Rgba hot) {
    // A twinkling four-point spark that shrinks to a dot.
    const float pulse = 0.5f + 0.5f * std::cos(t * 6.f * kPi);
    const float arm = (1.0f + 1.4f * pulse) * (1.f - 0.55f * t);
    const float dx = std::fabs(x - 2.5f), dy = std::fabs(y - 2.5f);
    const bool cross = (dx < 0.55f && dy < arm) || (dy < 0.55f && dx < arm);
    const bool core = dx < 0.9f && dy < 0.9f;
    if (!cross && !core) return Rgba{0, 0, 0, 0};
    return core && t < 0.8f ? hot : Mix(base, Scale(base, 0.55f), t);
}

// Types 7 to 9, 6 frames of 6 x 6 (t = 0..1).
Rgba Puff(float x, float y, float t, float h) {
    // A little burst ring opening up; h is the usable height.
    const float cy = h * 0.5f;
    const float r = 0.8f + 2.0f * t;
    const float d = std::hypot(x - 3.f, y - cy);
    const float w = 0.9f - 0.3f * t;
    if (std::fabs(d - r) > w) return Rgba{0, 0, 0, 0};
    return Mix(Hex(0xFFFFFF), Hex(0xA8D8FF), t);
}

Rgba SmallBubble(float x, float y, float t, float h) {
    const float r = 1.1f + 1.0f * std::min(t * 2.f, 1.f);
    const float cy = h * 0.5f;
    const float d = std::hypot(x - 3.f, y - cy);
    if (d > r) return Rgba{0, 0, 0, 0};
    if (std::hypot(x - 3.f + r * 0.4f, y - cy + r * 0.4f) < 0.55f) return Hex(0xFFFFFF);
    return d > r - 0.8f ? Hex(0x7FE8FF) : Hex(0x2A7FB0);
}

Rgba Drop(float x, float y, float t) {
    // A drop of water, stretching as it falls.
    const float stretch = 1.f + 0.5f * t;
    const float dx = (x - 3.f) / 1.4f, dy = (y - 3.4f) / (1.4f * stretch);
    const float tail = y < 3.4f ? (3.4f - y) / (2.6f * stretch) : 0.f;
    const float d = std::sqrt(dx * dx + dy * dy);
    if (d > 1.f - tail * 0.8f && !(tail > 0 && std::fabs(x - 3.f) < 1.4f * (1.f - tail)))
        return Rgba{0, 0, 0, 0};
    if (d > 1.05f) return Rgba{0, 0, 0, 0};
    const bool shine = std::hypot(x - 2.4f, y - 3.0f) < 0.5f;
    return shine ? Hex(0xE8FAFF) : Mix(Hex(0x58B8F0), Hex(0x1F5FA8), Clamp01(d));
}

void ParticleSheet() {
    Image sheet(80, 100, Hex(kKey));
    for (int type = 1; type <= 6; ++type)
        for (int f = 1; f <= 16; ++f) {
            const float t = (f - 1) / 15.f;
            PaintFn fn;
            switch (type) {
                case 1:
                    fn = [t](float x, float y) { return Bubble(x, y, t); };
                    break;
                case 2:
                    fn = [t](float x, float y) { return Steam(x, y, t); };
                    break;
                case 3:
                    fn = [t](float x, float y) { return Ember(x, y, t); };
                    break;
                case 4:
                    fn = [t](float x, float y) { return Spark(x, y, t, Hex(0xFFC22E), Hex(0xFFFBD8)); };
                    break;
                case 5:
                    fn = [t](float x, float y) { return Spark(x, y, t, Hex(0x8FE8FF), Hex(0xFFFFFF)); };
                    break;
                default:
                    fn = [t](float x, float y) { return Spark(x, y, t, Hex(0xFF78C8), Hex(0xFFE6F4)); };
                    break;
            }
            PaintKeyed(sheet, 5 * f - 5, 5 * type - 5, 5, 5, fn);
        }
    // Row 94 is the last row of type 8 and the first of type 7: left as key.
    for (int f = 1; f <= 6; ++f) {
        const float t = (f - 1) / 5.f;
        PaintKeyed(sheet, 6 * f - 6, 83, 6, 6, [t](float x, float y) { return Drop(x, y, t); });
        PaintKeyed(sheet, 6 * f - 6, 89, 6, 5, [t](float x, float y) { return SmallBubble(x, y, t, 5.f); });
        PaintKeyed(sheet, 6 * f - 6, 95, 6, 5, [t](float x, float y) { return Puff(x, y, t, 5.f); });
    }
    Check(WritePcx24(Path("Particles.pcx"), sheet), "Particles.pcx");
}

// An explosion frame of side s: a ragged fireball that grows, cools and
// breaks up into smoke. age runs 0..1 over the six frames.
Rgba Blast(float x, float y, float s, float age, uint32_t seed) {
    const float c = s * 0.5f;
    const float dx = x - c, dy = y - c;
    const float d = std::hypot(dx, dy) / c;
    const float n = FractalNoise(x * 6.f / s + age * 3.f, y * 6.f / s - age * 2.f, seed, 4);
    const float r = 0.25f + 0.65f * std::sqrt(age);
    const float edge = r * (0.78f + 0.45f * n);
    if (d > edge) return Rgba{0, 0, 0, 0};
    // The centre burns out first in the last frames: a hollow of smoke.
    const float hollow = Smooth(0.55f, 1.f, age) * (0.75f - 0.5f * n);
    if (d < hollow * r) return Rgba{0, 0, 0, 0};
    const float heat = Clamp01((1.f - d / edge) * 1.3f * (1.f - age * 0.8f) + 0.2f * n);
    Rgba fire = heat > 0.66f   ? Mix(Hex(0xFFD24A), Hex(0xFFFDE8), (heat - 0.66f) * 3.f)
                : heat > 0.33f ? Mix(Hex(0xF0581A), Hex(0xFFD24A), (heat - 0.33f) * 3.f)
                               : Mix(Hex(0x6A1A10), Hex(0xF0581A), heat * 3.f);
    const float smoke = Clamp01(age * 1.2f - heat * 0.6f);
    return Mix(fire, Mix(Hex(0x4A4048), Hex(0x2A2430), n), smoke);
}

void ExplodeSheet() {
    Image sheet(576, 64, Hex(kKey));
    for (int f = 0; f <= 5; ++f) {
        const float age = f / 5.f;
        PaintKeyed(sheet, 64 * f, 0, 64, 64, [=](float x, float y) { return Blast(x, y, 64.f, age, 21); });
        PaintKeyed(sheet, (f + 12) * 32, 0, 32, 32,
                   [=](float x, float y) { return Blast(x, y, 32.f, age, 22); });
        PaintKeyed(sheet, (f + 24) * 16, 32, 16, 16,
                   [=](float x, float y) { return Blast(x, y, 16.f, age, 23); });
    }
    Check(WritePcx24(Path("explode.pcx"), sheet), "explode.pcx");
}

// ---- the sparkle ------------------------------------------------------------------
// Six 12 x 12 frames of a four-point twinkle. The arms are mid grey, so that
// the game's tint (which doubles a channel times the tint) gives the tint's
// own colour; the mask marks the arms, and the core stays white.

void Stars() {
    Image colour(72, 12, Rgba{0, 0, 0, 255});
    Image alpha(72, 12, Rgba{0, 0, 0, 255});
    Image mask(72, 12, Rgba{0, 0, 0, 255});
    const float sizes[6] = {0.45f, 0.7f, 1.0f, 0.85f, 0.62f, 0.42f};
    for (int f = 0; f < 6; ++f) {
        const float k = sizes[f];
        const float arm = 1.2f + 4.6f * k;
        const float coreR = 0.45f + 1.1f * k;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                float shape = 0, core = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx) {
                        const float px = x + (sx + 0.5f) / 4.f - 6.f, py = y + (sy + 0.5f) / 4.f - 6.f;
                        const float ax = std::fabs(px), ay = std::fabs(py);
                        // Arms taper to a point; the diagonals are short stubs.
                        const bool straight = (ay < 0.9f * (1.f - ax / arm) && ax < arm) ||
                                              (ax < 0.9f * (1.f - ay / arm) && ay < arm);
                        const float u = std::fabs(px + py) * 0.7071f, v = std::fabs(px - py) * 0.7071f;
                        const float diag = arm * 0.45f;
                        const bool diagonal = (v < 0.5f * (1.f - u / diag) && u < diag) ||
                                              (u < 0.5f * (1.f - v / diag) && v < diag);
                        const bool c = std::hypot(px, py) < coreR;
                        shape += (straight || diagonal || c) ? 1.f : 0.f;
                        core += c ? 1.f : 0.f;
                    }
                shape /= 16.f;
                core /= 16.f;
                if (shape <= 0.f) continue;
                const int X = 12 * f + x;
                const float glow =
                    1.f - std::min(1.f, std::hypot(x + 0.5f - 6.f, y + 0.5f - 6.f) / (arm + 0.5f));
                const uint8_t grey = uint8_t(std::lround(112 + 40 * glow));
                const bool isCore = core >= 0.5f;
                colour.Set(X, y, isCore ? Hex(0xFFFFFF) : Rgba{grey, grey, grey, 255});
                const uint8_t a = Byte(shape * 1.6f);  // thin arm tips still pass the cut at half
                alpha.Set(X, y, Rgba{a, a, a, 255});
                mask.Set(X, y, isCore ? Hex(0x000000) : Hex(0xFFFFFF));
            }
    }
    Check(WriteBmp24(Path("Stars.bmp"), colour), "Stars.bmp");
    Check(WriteBmp24(Path("Starsa.bmp"), alpha), "Starsa.bmp");
    Check(WriteBmp24(Path("Starsm.bmp"), mask), "Starsm.bmp");
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--out") == 0) gOut = argv[++i];
    if (gOut.empty()) {
        std::fprintf(stderr, "usage: wm_fxgen --out DIR\n");
        return 2;
    }
    Coronas();
    ParticleSheet();
    ExplodeSheet();
    Stars();
    return gOk ? 0 : 1;
}
