// The menu controls in the loading screen's look: dark night-blue panels
// with a violet rim, gold where the player's attention is (a hovered button,
// the jog, a tick), bubble highlights. Every picture is keyed on magenta;
// the soft edges are blended over the panel colour, which is what lies
// around the controls on the menu screens.

#include "MenuArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "PicWriter.h"

namespace pic {

namespace {

// The loading screen's colours.
constexpr uint32_t kSkyMid = 0x2E1E6E;
constexpr uint32_t kInk = 0x0B0820;
constexpr uint32_t kPanel = 0x120C2E;
constexpr uint32_t kPanelRim = 0x5A4AB0;
constexpr uint32_t kGoldHi = 0xFFE46A;
constexpr uint32_t kGoldLo = 0xFF8F2A;
constexpr uint32_t kBubble = 0x7FE8FF;
constexpr uint32_t kKey = 0xFF00FF;

// The art (transparent where empty) over the panel colour; what is mostly
// transparent becomes the key.
Image Keyed(const Image& art) {
    Image out(art.Width(), art.Height(), Hex(kPanel));
    out.Composite(art, 0, 0);
    for (int y = 0; y < art.Height(); ++y)
        for (int x = 0; x < art.Width(); ++x)
            if (art.Get(x, y).a < 110) out.Set(x, y, Hex(kKey));
    return out;
}

Rgba Grey(Rgba c) {
    const uint8_t g = uint8_t((c.r * 30 + c.g * 59 + c.b * 11) / 100);
    return Rgba{g, g, g, c.a};
}

enum class Look { Normal, Select, Disable };

// A rounded panel: rim, body gradient, a glossy band over the upper half
// and a bubble glint at the left end.
Image Panel(int w, int h, Look look) {
    Image art(w, h, Rgba{0, 0, 0, 0});
    const float r = std::min(h / 2.f - 1, 16.f);
    Rgba rimOuter = Hex(kInk), rimInner = Hex(kPanelRim);
    Rgba bodyTop = Hex(kSkyMid), bodyLow = Hex(kPanel);
    if (look == Look::Select) {
        rimInner = Hex(kGoldLo);
        bodyTop = Hex(0x4A2F9A);
        bodyLow = Hex(0x1E1448);
    }
    FillRoundRect(art, 0, 0, float(w), float(h), r, rimOuter);
    FillRoundRect(art, 1.5f, 1.5f, w - 1.5f, h - 1.5f, r - 1.5f, rimInner);
    if (look == Look::Select) {
        // The gold rim runs from light at the top to deep at the bottom.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Rgba c = art.Get(x, y);
                if (c.a == 0 || (c.r == rimOuter.r && c.g == rimOuter.g && c.b == rimOuter.b)) continue;
                Rgba g = Mix(Hex(kGoldHi), Hex(kGoldLo), float(y) / float(h - 1));
                art.Set(x, y, Rgba{g.r, g.g, g.b, c.a});
            }
    }
    Image body(w, h, Rgba{0, 0, 0, 0});
    FillRoundRect(body, 4, 4, w - 4.f, h - 4.f, std::max(2.f, r - 4), Hex(0xFFFFFF));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba m = body.Get(x, y);
            if (m.a == 0) continue;
            const float t = float(y - 4) / float(std::max(1, h - 9));
            Rgba c = Mix(bodyTop, bodyLow, t);
            if (t < 0.45f) c = Mix(c, Hex(0xFFFFFF), 0.16f * (1 - t / 0.45f));
            // A faint sheen that moves across, like light on glass.
            const float sheen = std::exp(-std::pow((x - w * 0.3f - y * 0.8f) / (w * 0.12f), 2.f));
            c = Mix(c, Hex(kBubble), 0.10f * sheen);
            c.a = m.a;
            art.Blend(x, y, c);
        }
    // The glint: a small bubble highlight near the left end.
    FillEllipse(art, r * 0.9f + 3, h * 0.32f, std::max(2.f, r * 0.35f), std::max(1.2f, h * 0.07f),
                Hex(0xFFFFFF, look == Look::Select ? 200 : 120));
    if (look == Look::Disable)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Rgba c = art.Get(x, y);
                if (c.a) art.Set(x, y, Scale(Grey(c), 0.95f));
            }
    return Keyed(art);
}

// The slider's track: a sunken rail with tick marks, the jog's path being
// the track's width less 10 pixels on either side.
Image Track(int w, int h) {
    Image art(w, h, Rgba{0, 0, 0, 0});
    const float cy = h / 2.f;
    FillRoundRect(art, 0, cy - 7, float(w), cy + 7, 7, Hex(kInk));
    FillRoundRect(art, 1.5f, cy - 5.5f, w - 1.5f, cy + 5.5f, 5.5f, Hex(kPanelRim));
    FillRoundRect(art, 3, cy - 4, w - 3.f, cy + 4, 4, Hex(0x07051A));
    // The groove catches a little light along its lower edge.
    FillRect(art, 6, cy + 2, w - 6.f, cy + 3, Hex(0x3A3070, 200));
    for (int i = 0; i <= 10; ++i) {
        const float x = 10 + (w - 20) * i / 10.f;
        const float len = (i % 5 == 0) ? 4.f : 2.5f;
        Line(art, x, cy - 7 - len, x, cy - 8, 1.2f, Hex(kPanelRim, 230));
    }
    return Keyed(art);
}

// The jog: a gold bubble-ball the player drags.
Image Jog(int size) {
    Image art(size, size, Rgba{0, 0, 0, 0});
    const float c = size / 2.f;
    FillCircle(art, c, c, c - 0.5f, Hex(kInk));
    ShadedBall(art, c, c, c - 2, Hex(kGoldLo));
    // Gold towards the top, like the title's letters.
    Image hi(size, size, Rgba{0, 0, 0, 0});
    FillEllipse(hi, c - c * 0.25f, c - c * 0.35f, c * 0.45f, c * 0.28f, Hex(kGoldHi, 150));
    art.Composite(hi, 0, 0);
    Bubble(art, c, c, c - 2.5f, Hex(kBubble, 150));
    return Keyed(art);
}

// The check box: the panel look in a square; checked shows a gold tick.
Image Checkbox(int size, bool checked) {
    Image art(size, size, Rgba{0, 0, 0, 0});
    FillRoundRect(art, 0, 0, float(size), float(size), 7, Hex(kInk));
    FillRoundRect(art, 1.5f, 1.5f, size - 1.5f, size - 1.5f, 5.5f, Hex(checked ? kGoldLo : kPanelRim));
    FillRoundRect(art, 4, 4, size - 4.f, size - 4.f, 3.5f, Hex(0x07051A));
    FillEllipse(art, size * 0.32f, size * 0.28f, size * 0.12f, size * 0.06f, Hex(0xFFFFFF, 90));
    if (checked) {
        const float s = size / 32.f;
        RadialGlow(art, size / 2.f, size / 2.f, size * 0.45f, Hex(kGoldHi, 90));
        Line(art, 9 * s, 16 * s, 14 * s, 22 * s, 4.2f * s, Hex(kInk));
        Line(art, 14 * s, 22 * s, 24 * s, 9 * s, 4.2f * s, Hex(kInk));
        Line(art, 9 * s, 16 * s, 14 * s, 22 * s, 2.6f * s, Hex(kGoldHi));
        Line(art, 14 * s, 22 * s, 24 * s, 9 * s, 2.6f * s, Hex(kGoldHi));
    }
    return Keyed(art);
}

}  // namespace

bool WriteMenuArt(const std::string& outDir) {
    bool ok = true;
    auto put = [&](const std::string& name, const Image& img) {
        const std::string path = outDir + "/Menu/Controls/" + name;
        if (!WriteBmp24(path, img)) {
            std::fprintf(stderr, "picgen: failed to write %s\n", path.c_str());
            ok = false;
        }
    };
    // Buttons: wide for menu entries, narrower fields for keys, lists and
    // names.
    put("Button.bmp", Panel(240, 44, Look::Normal));
    put("ButtonSelect.bmp", Panel(240, 44, Look::Select));
    put("ButtonDisable.bmp", Panel(240, 44, Look::Disable));
    // The main menu's buttons: narrow enough for its in-game places near
    // the screen's sides.
    put("MainButton.bmp", Panel(200, 44, Look::Normal));
    put("MainButtonSelect.bmp", Panel(200, 44, Look::Select));
    put("MainButtonDisable.bmp", Panel(200, 44, Look::Disable));
    put("Field.bmp", Panel(160, 34, Look::Normal));
    put("FieldSelect.bmp", Panel(160, 34, Look::Select));
    put("FieldDisable.bmp", Panel(160, 34, Look::Disable));
    // The high-score name: as wide as the table's names' column.
    put("NameField.bmp", Panel(250, 34, Look::Normal));
    put("NameFieldSelect.bmp", Panel(250, 34, Look::Select));
    put("Slider.bmp", Track(220, 28));
    put("Jog.bmp", Jog(22));
    put("Checkbox.bmp", Checkbox(32, false));
    put("CheckboxSelect.bmp", Checkbox(32, true));
    return ok;
}

}  // namespace pic
