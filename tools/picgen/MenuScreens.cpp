// The background is drawn as four tiles side by side and one above the
// other, so every feature wraps around both edges: the sky's colour follows
// a cosine of the height, the bubbles and stars are drawn again one picture
// width and height away.

#include "MenuScreens.h"

#include <cmath>
#include <cstdio>

#include "PicWriter.h"

namespace pic {

namespace {

constexpr int kW = 800, kH = 600;
constexpr uint32_t kSkyTop = 0x120A30;
constexpr uint32_t kSkyMid = 0x2E1E6E;
constexpr uint32_t kSkyLow = 0x5A2F88;
constexpr uint32_t kInk = 0x0B0820;
constexpr uint32_t kGoldHi = 0xFFE46A;
constexpr uint32_t kGoldLo = 0xFF8F2A;
constexpr uint32_t kBubble = 0x7FE8FF;
constexpr uint32_t kKey = 0xFF00FF;

uint32_t Hash(uint32_t a, uint32_t b) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15, h *= 0x2C1B3C6Du, h ^= h >> 12;
    return h;
}
float Rand01(uint32_t a, uint32_t b) { return float(Hash(a, b) & 0xFFFFFF) / float(0xFFFFFF); }

// Draws f at (x, y) and at its copies one picture away on every side.
template <class F>
void Wrapped(float x, float y, F f) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) f(x + float(dx * kW), y + float(dy * kH));
}

Image Background() {
    Image img(kW, kH);
    for (int y = 0; y < kH; ++y) {
        // 0 at the top and bottom edge, 1 in the middle: the tiles meet.
        const float t = 0.5f - 0.5f * std::cos(2.f * 3.14159265f * float(y) / float(kH));
        const Rgba row =
            t < 0.5f ? Mix(Hex(kSkyTop), Hex(kSkyMid), t * 2) : Mix(Hex(kSkyMid), Hex(kSkyLow), t * 2 - 1);
        for (int x = 0; x < kW; ++x) img.Set(x, y, row);
    }
    // Soft diagonal bands of light, periodic in both directions.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const float a = std::sin(2.f * 3.14159265f * (float(x) / kW * 2 + float(y) / kH * 1));
            if (a > 0.6f) img.Blend(x, y, Hex(kBubble, 255), (a - 0.6f) * 0.06f);
        }
    for (uint32_t i = 0; i < 220; ++i) {
        const float x = Rand01(i, 1) * kW, y = Rand01(i, 2) * kH;
        const float b = 0.35f + 0.65f * Rand01(i, 3);
        Wrapped(x, y, [&](float px, float py) {
            FillCircle(img, px, py, 0.6f + b, Hex(0xFFFFFF, uint8_t(120 * b + 60)));
        });
    }
    // Bubbles of every size drifting up, some with a gold glint.
    for (uint32_t i = 0; i < 46; ++i) {
        const float x = Rand01(i, 11) * kW, y = Rand01(i, 12) * kH;
        const float r = 8 + std::pow(Rand01(i, 13), 2.f) * 46;
        const bool gold = Hash(i, 14) % 5 == 0;
        Wrapped(x, y, [&](float px, float py) {
            if (px < -r - 2 || px > kW + r + 2 || py < -r - 2 || py > kH + r + 2) return;
            RadialGlow(img, px, py, r * 1.6f, Hex(gold ? kGoldLo : kBubble, 40));
            Bubble(img, px, py, r, Hex(gold ? kGoldHi : kBubble, 150));
        });
    }
    AddGrain(img, 0.015f, 7);
    return img;
}

// The pointer: a gold arrow with a dark rim and a bubble at its tail; the
// tip is the picture's top-left pixel, where the mouse points.
Image Pointer(bool pressed) {
    constexpr int kSize = 32;
    Image art(kSize, kSize, Rgba{0, 0, 0, 0});
    const std::vector<Pt> outline = {{1, 1},   {1, 24},        {7, 18.5f}, {11.5f, 28},
                                     {16, 26}, {11.8f, 16.8f}, {20, 16.5f}};
    const std::vector<Pt> body = {{3, 5},         {3, 19.5f}, {7.6f, 15.2f}, {12.3f, 25},
                                  {13.6f, 24.4f}, {9, 14.6f}, {15.5f, 14.5f}};
    FillPolygon(art, outline, Hex(kInk));
    FillPolygon(art, body, Hex(pressed ? kBubble : kGoldHi));
    if (!pressed) {
        // A deeper gold along the lower edge of the arrow.
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                Rgba c = art.Get(x, y);
                if (c.a == 0 || (c.r == 0x0B && c.g == 0x08)) continue;
                Rgba g = Mix(Hex(kGoldHi), Hex(kGoldLo), float(y) / kSize);
                art.Set(x, y, Rgba{g.r, g.g, g.b, c.a});
            }
    }
    if (pressed) Ring(art, 3, 3, 6, 2, Hex(kGoldHi));
    // Keyed: what is mostly transparent becomes magenta.
    Image out(kSize, kSize, Hex(kKey));
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const Rgba c = art.Get(x, y);
            if (c.a >= 128) out.Set(x, y, Rgba{c.r, c.g, c.b, 255});
        }
    return out;
}

// A dark panel with a violet rim behind long texts, so they read well over
// the drifting bubbles.
Image TextPanel(int w, int h) {
    Image art(w, h, Rgba{0, 0, 0, 0});
    FillRoundRect(art, 0, 0, float(w), float(h), 18, Hex(kInk));
    FillRoundRect(art, 2, 2, w - 2.f, h - 2.f, 16, Hex(0x5A4AB0));
    FillRoundRect(art, 5, 5, w - 5.f, h - 5.f, 13, Hex(0x120C2E));
    Image out(w, h, Hex(kKey));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba c = art.Get(x, y);
            if (c.a >= 128) out.Set(x, y, Rgba{c.r, c.g, c.b, 255});
        }
    return out;
}

}  // namespace

bool WriteMenuScreens(const std::string& outDir) {
    bool ok = true;
    auto check = [&](bool written, const std::string& path) {
        if (!written) {
            std::fprintf(stderr, "picgen: failed to write %s\n", path.c_str());
            ok = false;
        }
    };
    const std::string dir = outDir + "/Menu/";
    // At full quality: the sky's gradient crosses the display's 16-bit
    // steps, and any ringing round the stars and rims would show there as
    // dark blotches; the grain must survive to hide the steps.
    check(WriteJpeg(dir + "Back.jpg", Background(), 100), dir + "Back.jpg");
    check(WriteBmp24(dir + "Mouse.bmp", Pointer(false)), dir + "Mouse.bmp");
    check(WriteBmp24(dir + "MouseClick.bmp", Pointer(true)), dir + "MouseClick.bmp");
    check(WriteBmp24(dir + "Controls/Panel.bmp", TextPanel(700, 375)), dir + "Controls/Panel.bmp");
    return ok;
}

}  // namespace pic
