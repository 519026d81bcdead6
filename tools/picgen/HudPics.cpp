/*
 * Draws the panel, the tips' panel, the digit sheet, the hero faces and the icons, and writes them
 * with the frame and animation texts that refer to them by name, position or index.
 * DrawHudPictures drives it all. Small pictures are painted over the panel colour, and the pixels
 * that still have exactly that colour then turn into the magenta key. One anchor table feeds both
 * the faint icon places in the panel picture and the frame list, so the two stay aligned. A shared
 * Out object gathers failures: a failed write does not stop the later ones, but makes the final
 * result false.
 */
#include "HudPics.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "PicWriter.h"
#include "TitleText.h"

namespace pic {

namespace {

// The loading screen's colours: night panel, violet rim, gold, cyan.
constexpr uint32_t kKey = 0xFF00FF;
// Doubles as the "nothing drawn here" marker for faces and icons: KeyPanel turns exact matches
// into the key, so a drawing that uses this very colour on purpose gets holes.
constexpr uint32_t kPanel = 0x120C2E;
constexpr uint32_t kPanelRim = 0x5A4AB0;
constexpr uint32_t kInk = 0x0B0820;
constexpr uint32_t kGoldHi = 0xFFE46A;
constexpr uint32_t kGoldLo = 0xFF8F2A;
constexpr uint32_t kBubble = 0x7FE8FF;
constexpr int kPanelH = 93;  // rows 507..599
// The play field ends at screen row 543: the panel's first 37 rows are the
// key, so the floor and the heroes' feet show through, and everything of
// the panel lies in the strip below.
constexpr int kStripTop = 37;
constexpr int kFaceArt = 64;  // faces are drawn at this size, then shrunk
// The icon surface in Panel.anm repeats the icon size as a literal "24, 24", so a change to kIcon
// must be made there too.
constexpr int kFace = 48, kIcon = 24;
constexpr int kDigitW = 12, kDigitH = 16;

struct Anchor {
    const char* name;
    int x, y;  // y from the panel's top
};
// Hero 1's half; the game mirrors it for hero 2 (x -> 800 - x).
// Two rows of icons in the strip: centres 14 and 42 rows below its top.
constexpr int kRowA = kStripTop + 14, kRowB = kStripTop + 42, kMiddle = kStripTop + 28;
// The order counts: FramesText numbers the sprites from 1 in this sequence. With the strip at row
// 37, kRowA is 51, kRowB is 79 and kMiddle is 65.
const Anchor kAnchors[] = {
    {"level", 400, kMiddle},  {"face", 36, kMiddle},    {"heart0", 90, kRowA},    {"heart1", 114, kRowA},
    {"heart2", 138, kRowA},   {"lives", 170, kRowA},    {"scores", 125, kRowB},   {"boots", 200, kRowA},
    {"flower", 200, kRowB},   {"book_0", 228, kRowA},   {"book_1", 252, kRowA},   {"book_2", 276, kRowA},
    {"ring_0", 228, kRowB},   {"ring_1", 252, kRowB},   {"ring_2", 276, kRowB},   {"letter_0", 306, kRowA},
    {"letter_1", 330, kRowA}, {"letter_2", 354, kRowA}, {"letter_3", 306, kRowB}, {"letter_4", 330, kRowB},
    {"letter_5", 354, kRowB},
};
const char kLetters[] = "WOBBLE";

// Collects the outcome of the whole run; ok starts true and, once cleared, is not set again.
struct Out {
    std::string dir;
    bool ok = true;
    // The write has already happened when this is called; good is its result, and rel is only used
    // for the message.
    void Check(bool good, const std::string& rel) {
        if (!good) {
            std::fprintf(stderr, "picgen: failed to write %s\n", rel.c_str());
            ok = false;
        }
    }
    // Creates the parent folders first, so the text can be the first file in its folder. Binary
    // mode keeps the line ends exactly as the caller composed them.
    void Text(const std::string& rel, const std::string& text) {
        const std::filesystem::path p = dir + "/" + rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream f(p, std::ios::binary);
        f << text;
        Check(bool(f), rel);
    }
};

// Alpha is left out of the comparison.
bool Same(Rgba a, Rgba b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Pixels left at the panel colour become the key: an icon's soft edges were
// blended over the panel it is drawn on.
Image KeyPanel(Image img) {
    // The match is exact, so an edge pixel that took on even a little of the icon's colour stays
    // as drawn.
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
            if (Same(img.Get(x, y), Hex(kPanel))) img.Set(x, y, Hex(kKey));
    return img;
}

// Runs draw on a fresh panel-coloured image, then keys what it left untouched. Drawing directly on
// the key would mix magenta into the soft edges.
Image Keyed(int w, int h, const std::function<void(Image&)>& draw) {
    Image img(w, h, Hex(kPanel));
    draw(img);
    return KeyPanel(img);
}

// Area-averaged copy at w x h: every source pixel weighs by how much of it
// falls inside the target pixel.
Image Shrunk(const Image& src, int w, int h) {
    Image out(w, h, Hex(kPanel));
    // Source pixels per target pixel; 64 to 48 gives 1.333 on each axis.
    const float sx = float(src.Width()) / float(w), sy = float(src.Height()) / float(h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The target pixel's footprint in source coordinates. For x = 0 at a scale of 1.333 it
            // spans 0 to 1.333: source column 0 weighs 1 and column 1 weighs 0.333.
            const float x0 = x * sx, x1 = (x + 1) * sx, y0 = y * sy, y1 = (y + 1) * sy;
            float r = 0, g = 0, b = 0, total = 0;
            for (int v = int(y0); v < int(std::ceil(y1)); ++v)
                for (int u = int(x0); u < int(std::ceil(x1)); ++u) {
                    const float wx = std::fmin(x1, float(u + 1)) - std::fmax(x0, float(u));
                    const float wy = std::fmin(y1, float(v + 1)) - std::fmax(y0, float(v));
                    const float k = wx * wy;
                    // Rounding at the footprint's edge can bring in a pixel with no overlap; it
                    // must not add a zero or negative weight.
                    if (k <= 0) continue;
                    const Rgba c = src.Get(u, v);
                    r += k * c.r, g += k * c.g, b += k * c.b, total += k;
                }
            // Dividing by the summed weight and rounding brings a flat area back to its exact
            // colour, which KeyPanel relies on after a face has been shrunk.
            if (total > 0)
                out.Set(x, y,
                        Rgba{uint8_t(std::lround(r / total)), uint8_t(std::lround(g / total)),
                             uint8_t(std::lround(b / total)), 255});
        }
    return out;
}

// Outline and text are read at the same coordinates, over the text's width and height only. The
// rim is blended first so that the body covers it and just the border remains visible.
void Glyph(Image& img, const TextCoverage& t, const TextCoverage& outline, int ox, int oy, Rgba body,
           Rgba rim) {
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) {
            img.Blend(ox + x, oy + y, rim, outline.At(x, y));
            img.Blend(ox + x, oy + y, body, t.At(x, y));
        }
}

Image Panel() {
    Image img(800, kPanelH, Hex(kPanel));
    // A rim along the strip's top edge with soft light under it, as the loading bar's panel.
    VerticalGradient(img, kStripTop, kPanelH,
                     {{0.f, Hex(0x2A2070)}, {0.35f, Hex(kPanel)}, {1.f, Hex(0x0A0620)}});
    FillRect(img, 0, kStripTop, 800, kStripTop + 3, Hex(kPanelRim));
    FillRect(img, 0, kStripTop + 3, 800, kStripTop + 4, Hex(0x8878E0));
    // Wells behind the numbers and the stage number.
    FillRoundRect(img, 82, kRowB - 9, 168, kRowB + 9, 8, Hex(kInk, 200));
    FillRoundRect(img, 632, kRowB - 9, 718, kRowB + 9, 8, Hex(kInk, 200));
    FillRoundRect(img, 158, kRowA - 11, 182, kRowA + 11, 8, Hex(kInk, 200));
    FillRoundRect(img, 618, kRowA - 11, 642, kRowA + 11, 8, Hex(kInk, 200));
    FillCircle(img, 400, kMiddle, 25, Hex(kPanelRim));
    FillCircle(img, 400, kMiddle, 22, Hex(kInk));
    // The icons' places, faint, so an empty slot still reads as one.
    for (const Anchor& a : kAnchors) {
        // rfind with position 0 gives 0 only when the name starts with the prefix, so the test is
        // true when none of the three matches. "boots" is skipped, for instance, while "book_0"
        // gets its place.
        if (std::string(a.name).rfind("letter", 0) && std::string(a.name).rfind("book", 0) &&
            std::string(a.name).rfind("ring", 0))
            continue;
        for (int x : {a.x, 800 - a.x}) FillCircle(img, float(x), float(a.y), 10, Hex(0x1E1748));
    }
    // Above the strip the play field shows through; the strip's two top
    // corners are rounded off into the key.
    FillRect(img, 0, 0, 800, kStripTop, Hex(kKey));
    // Distance from the pixel's centre to the centre of a 16-pixel corner arc. Pixel (0, 0) is
    // about 21.9 away and becomes key; (15, 0) is about 15.5 away and stays. Set replaces the
    // colour outright, so no half-magenta pixels arise here.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const float d = std::hypot(16.f - x - 0.5f, 16.f - y - 0.5f);
            if (d > 16.f) {
                img.Set(x, kStripTop + y, Hex(kKey));
                img.Set(799 - x, kStripTop + y, Hex(kKey));
            }
        }
    return img;
}

// Modes other than 1 and 2 draw an open eye, its pupil shifted slightly right and down.
void Eye(Image& img, float x, float y, int mode) {
    if (mode == 1) {  // shut
        Line(img, x - 5, y, x + 5, y, 2, Hex(kInk));
        return;
    }
    if (mode == 2) {  // hurt
        Line(img, x - 4, y - 4, x + 4, y + 4, 2.2f, Hex(kInk));
        Line(img, x - 4, y + 4, x + 4, y - 4, 2.2f, Hex(kInk));
        return;
    }
    FillCircle(img, x, y, 6, Hex(0xFFFFFF));
    FillCircle(img, x + 1.5f, y + 0.5f, 3, Hex(0x101018));
}

// A hero's face: expression 0 stay, 1 blink, 2 pain, 3 pain squeezed, 4 talk
// open, 5 talk closed, 6 wink, 7 grin, 8 bubble.
void DrawFace(Image& img, uint32_t body, uint32_t belly, int e) {
    // The squeezed face keeps its base: the centre drops from 34 to 36 while the radius shrinks
    // from 26 to 24, so the bottom stays at 60 and only the top sinks, from 8 to 12.
    const float bob = (e == 3) ? 2.f : 0.f;
    ShadedBall(img, 32, 34 + bob, 26 - bob, Hex(body));
    FillEllipse(img, 32, 46 + bob, 14, 8, Hex(belly));
    // The wink, expression 6, shuts only the left eye; blink and both pain faces treat the two
    // eyes alike.
    const int left = (e == 1) ? 1 : (e == 2 || e == 3) ? 2 : (e == 6) ? 1 : 0;
    const int right = (e == 1) ? 1 : (e == 2 || e == 3) ? 2 : 0;
    Eye(img, 23, 26 + bob, left);
    Eye(img, 41, 26 + bob, right);
    FillEllipse(img, 14, 36, 3.5f, 2, Hex(0xFF9090));
    FillEllipse(img, 50, 36, 3.5f, 2, Hex(0xFF9090));
    if (e == 2 || e == 3 || e == 4) {
        FillEllipse(img, 32, 43 + bob, 6, e == 4 ? 5 : 4, Hex(0x5A1020));
    } else if (e == 7) {
        FillEllipse(img, 32, 42, 9, 5, Hex(0x5A1020));
        // Covers the upper part of the mouth ellipse, which spans 37 to 47, with the belly colour,
        // so that only its lower half is left as a grin.
        FillRect(img, 23, 37, 41, 41, Hex(belly));
    } else if (e == 8) {
        FillEllipse(img, 32, 43, 3, 3, Hex(0x5A1020));
        Bubble(img, 47, 48, 10, Hex(kBubble, 230));
    } else {
        Line(img, 27, 42, 37, 42, 2, Hex(0x5A1020));
    }
}

// Drawn at the art size over the panel colour, shrunk to fit the strip,
// and keyed where only the panel colour is left.
Image Face(uint32_t body, uint32_t belly, int e) {
    Image art(kFaceArt, kFaceArt, Hex(kPanel));
    DrawFace(art, body, belly, e);
    return KeyPanel(Shrunk(art, kFace, kFace));
}

Image Heart() {
    return Keyed(kIcon, kIcon, [](Image& img) {
        FillCircle(img, 8, 9, 5.5f, Hex(0xE8304A));
        FillCircle(img, 16, 9, 5.5f, Hex(0xE8304A));
        FillPolygon(img, {{2.8f, 11}, {21.2f, 11}, {12, 21}}, Hex(0xE8304A));
        FillEllipse(img, 7, 7, 2, 1.3f, Hex(0xFFC0C8));
    });
}

Image Boots() {
    return Keyed(kIcon, kIcon, [](Image& img) {
        FillRoundRect(img, 6, 3, 13, 18, 2, Hex(0x9A5A2A));
        FillRoundRect(img, 6, 14, 21, 20, 3, Hex(0x9A5A2A));
        FillRect(img, 6, 19, 21, 21, Hex(0x402010));
        Line(img, 2, 8, 5, 8, 1.5f, Hex(0xFFFFFF));
        Line(img, 1, 12, 5, 12, 1.5f, Hex(0xFFFFFF));
    });
}

Image Ring(uint32_t stone) {
    return Keyed(kIcon, kIcon, [&](Image& img) {
        // The qualification is needed: inside this function a plain Ring would find the
        // one-argument icon function that hides the drawing primitive.
        pic::Ring(img, 12, 14, 7, 2.5f, Hex(kGoldHi));
        ShadedBall(img, 12, 6, 4, Hex(stone));
    });
}

Image Book(uint32_t cover) {
    return Keyed(kIcon, kIcon, [&](Image& img) {
        FillRoundRect(img, 4, 3, 20, 21, 2, Hex(cover));
        FillRect(img, 6, 5, 8, 19, Hex(0xFFFFFF, 120));
        FillRect(img, 18, 4, 20, 20, Hex(0xF4EAD0));
        FillCircle(img, 13, 12, 3, Hex(kGoldHi));
    });
}

Image Flower(uint32_t petals) {
    return Keyed(kIcon, kIcon, [&](Image& img) {
        for (int i = 0; i < 5; ++i) {
            // 1.2566 radians is a fifth of a full turn, 72 degrees. Petals reach 6 + 4.2 = 10.2
            // from the centre at 12, so they fit the 24-pixel icon.
            const float a = i * 1.2566f;
            FillCircle(img, 12 + 6 * std::cos(a), 12 + 6 * std::sin(a), 4.2f, Hex(petals));
        }
        FillCircle(img, 12, 12, 3.5f, Hex(kGoldHi));
    });
}

// A letter that renders with no width leaves a plain bubble. shine scales the white highlight, and
// 0 omits it.
Image Letter(const std::string& font, char c, float shine) {
    const TextCoverage t = RenderText(font, std::string(1, c), 14, 1, 0, 0);
    return Keyed(kIcon, kIcon, [&](Image& img) {
        pic::Bubble(img, 12, 12, 11, Hex(kBubble, 230));
        if (t.width)
            Glyph(img, t, Dilate(t, 1.2f), 12 - t.width / 2, 12 - t.height / 2, Hex(kGoldHi), Hex(kInk));
        if (shine > 0) FillCircle(img, 7, 7, 2.5f * shine, Hex(0xFFFFFF, 220));
    });
}

// The digit fonts: a row of "0" to "9" in white and one in red, hard-edged
// on the key (a palette picture).
Image Digits(const std::string& font, bool* ok) {
    // Ten cells across and two down, 120 x 32 in all; white digits fill the upper row and red ones
    // the lower.
    Image img(10 * kDigitW, 2 * kDigitH, Hex(kKey));
    const Rgba body[2] = {Hex(0xFFFFFF), Hex(0xFF3030)};
    for (int row = 0; row < 2; ++row)
        for (int d = 0; d < 10; ++d) {
            const TextCoverage t = RenderText(font, std::string(1, char('0' + d)), 15, 1, 0, 0);
            // A digit without a picture leaves its cell as key and clears *ok. This function never
            // sets *ok to true, so the caller must do so beforehand.
            if (!t.width) {
                *ok = false;
                continue;
            }
            const TextCoverage o = Dilate(t, 1.3f);
            // Centres the glyph in its cell. A red "7" that is 10 wide starts at 7 * 12 + 1 = 85.
            const int ox = d * kDigitW + (kDigitW - t.width) / 2,
                      oy = row * kDigitH + (kDigitH - t.height) / 2;
            for (int y = 0; y < t.height; ++y)
                for (int x = 0; x < t.width; ++x) {
                    const int px = ox + x, py = oy + y;
                    // Clips to the digit's own cell, so an oversized glyph cannot spill into its
                    // neighbours.
                    if (px < d * kDigitW || px >= (d + 1) * kDigitW || py < row * kDigitH ||
                        py >= (row + 1) * kDigitH)
                        continue;
                    // A threshold instead of blending keeps the sheet to four colours: key, ink
                    // and the two body colours. The body is tested first, so the outline shows
                    // only around it.
                    if (t.At(x, y) > 0.45f)
                        img.Set(px, py, body[row]);
                    else if (o.At(x, y) > 0.45f)
                        img.Set(px, py, Hex(kInk));
                }
        }
    return img;
}

// The tips' panel: a low rounded night panel with the violet rim, on the
// key, for a title line and a body line across the top of the screen.
Image TipPanel() {
    constexpr int kW = 600, kH = 40;
    Image img(kW, kH, Hex(kKey));
    // A white-on-black copy of the outer shape. Its grey level tells how far a pixel is covered,
    // and a cut at 128 decides between key and panel, whatever the blended colour in img is.
    Image mask(kW, kH, Hex(0x000000));
    FillRoundRect(mask, 0, 0, kW, kH, 10, Hex(0xFFFFFF));
    FillRoundRect(img, 0, 0, kW, kH, 10, Hex(kPanelRim));
    FillRoundRect(img, 3, 3, kW - 3, kH - 3, 8, Hex(kPanel));
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (mask.Get(x, y).r < 128)
                img.Set(x, y, Hex(kKey));
            else if (Same(img.Get(x, y), Hex(kKey)))
                img.Set(x, y, Hex(kPanelRim));
    return img;
}

// Each anchor becomes a 1 x 1 rectangle at its point. The first entry, for example, is Sprite 1,
// "level", at 400, 65.
std::string FramesText() {
    std::string s;
    int n = 1;
    for (const Anchor& a : kAnchors) {
        char line[128];
        std::snprintf(line, sizeof line, "[Sprite %d]\r\nname=%s\r\nrectsx=%d, %d, 1, 1\r\n", n++, a.name,
                      a.x, a.y);
        s += line;
    }
    return s;
}

}  // namespace

bool DrawHudPictures(const std::string& outDir, const std::string& fontsDir) {
    Out w{outDir};
    const std::string bold = fontsDir + "/DejaVuSans-Bold.ttf";
    w.Check(WriteBmp24(outDir + "/panel/panel.bmp", Panel()), "panel/panel.bmp");
    w.Text("Panel/panel.frm", FramesText());
    w.Check(WriteBmp24(outDir + "/Pics/TipPanel.bmp", TipPanel()), "Pics/TipPanel.bmp");

    bool digitsOk = true;
    const Image digits = Digits(bold, &digitsOk);
    w.Check(digitsOk, "Sprites/digits.pcx (font)");
    w.Check(WritePcx8(outDir + "/Sprites/digits.pcx", digits), "Sprites/digits.pcx");
    char frm[256];
    // Each rectangle describes only the first cell of its row: 0, 0, 12, 16 for white and 0, 16,
    // 12, 16 for red.
    std::snprintf(frm, sizeof frm,
                  "[Sprite 1]\r\nname=digits1\r\nrectsx=0, 0, %d, %d\r\n"
                  "[Sprite 2]\r\nname=digitsRed\r\nrectsx=0, %d, %d, %d\r\n",
                  kDigitW, kDigitH, kDigitH, kDigitW, kDigitH);
    w.Text("Sprites/digits.frm", frm);

    // Faces: nine expressions per hero.
    const uint32_t bodies[2][2] = {{0x46C850, 0xC8F0A0}, {0x4A8CF0, 0xB0D4FF}};
    // The file names count heroes from 1 and expressions from 0, which the animation text below
    // relies on.
    for (int hero = 0; hero < 2; ++hero)
        for (int e = 0; e < 9; ++e) {
            const std::string rel =
                "Panel/face" + std::to_string(hero + 1) + "_" + std::to_string(e) + ".bmp";
            w.Check(WriteBmp24(outDir + "/" + rel, Face(bodies[hero][0], bodies[hero][1], e)), rel);
        }
    struct Pic {
        const char* name;
        Image img;
    };
    // The position in this list is the frame index in the Icons surface. The first eleven entries
    // have names that become animation names, so adding or removing one shifts the letters and the
    // literal 11 and 12 used further down.
    std::vector<Pic> icons = {{"heart", Heart()},
                              {"boots", Boots()},
                              {"ring_0", Ring(0xE83040)},
                              {"ring_1", Ring(0x40E070)},
                              {"ring_2", Ring(0x4080FF)},
                              {"book_0", Book(0x3050C0)},
                              {"book_1", Book(0xC03050)},
                              {"book_2", Book(0x30A050)},
                              {"flower1", Flower(0x9AE8FF)},
                              {"flower2", Flower(0xFFF060)},
                              {"flower3", Flower(0xFF6020)}};
    for (int i = 0; i < 6; ++i) {
        // Two pictures per letter, plain then shining. They carry no name, as their animations are
        // written by a separate loop.
        icons.push_back({nullptr, Letter(bold, kLetters[i], 0)});
        icons.push_back({nullptr, Letter(bold, kLetters[i], 1)});
    }
    std::string files;
    for (size_t i = 0; i < icons.size(); ++i) {
        const std::string name = "icon_" + std::to_string(i);
        w.Check(WriteBmp24(outDir + "/Panel/" + name + ".bmp", icons[i].img), "Panel/" + name + ".bmp");
        // Names are joined in the same order as the pictures are numbered, without an extension.
        files += (i ? ", " : "") + name;
    }

    const std::string faceSize = std::to_string(kFace) + ", " + std::to_string(kFace);
    std::string anm = "*PARAMS\n{\n*BITMAP_SIZE " + faceSize + "\n}\n";
    for (int hero = 1; hero <= 2; ++hero) {
        anm += "*SURFACE Face" + std::to_string(hero) + "\n{\n*SIZE 9, 1\n*BITMAP_SIZE " + faceSize +
               "\n*FILES ";
        for (int e = 0; e < 9; ++e)
            anm += (e ? ", face" : "face") + std::to_string(hero) + "_" + std::to_string(e);
        anm += "\n}\n";
    }
    anm += "*SURFACE Icons\n{\n*SIZE " + std::to_string(icons.size()) + ", 1\n*BITMAP_SIZE 24, 24\n*FILES " +
           files + "\n}\n";
    for (int hero = 1; hero <= 2; ++hero) {
        // The numbers appended to f are DrawFace's expressions, so renumbering those changes what
        // these animations show.
        const std::string f = "*FRAME Face" + std::to_string(hero) + ", ";
        const std::string h = "hero" + std::to_string(hero) + "_";
        anm += "*ANIMATION " + h + "Stay\n{\n*DELAY 200\n" + f + "0, 2600\n" + f + "1, 150\n" + f +
               "0, 1800\n" + f + "1, 150\n}\n";
        anm += "*ANIMATION " + h + "Pain\n{\n*DELAY 160\n" + f + "2\n" + f + "3\n" + f + "2\n" + f +
               "3\n*EVENT EndPain\n}\n";
        anm += "*ANIMATION " + h + "Speak\n{\n*DELAY 140\n" + f + "4\n" + f + "5\n" + f + "4\n" + f + "5\n" +
               f + "4\n" + f + "5\n*EVENT End\n}\n";
        anm +=
            "*ANIMATION " + h + "Bonus0\n{\n*DELAY 250\n" + f + "6\n" + f + "0\n" + f + "6\n*EVENT End\n}\n";
        anm += "*ANIMATION " + h + "Bonus1\n{\n*DELAY 700\n" + f + "7\n*EVENT End\n}\n";
        // Only hero 1 gets Bonus2, although the bubble face is drawn and listed for both heroes.
        if (hero == 1)
            anm += "*ANIMATION " + h + "Bonus2\n{\n*DELAY 600\n" + f + "8\n" + f + "8\n*EVENT End\n}\n";
    }
    // Must stop at the last named icon: the letters' names are null and cannot be appended to a
    // string.
    for (size_t i = 0; i < 11; ++i)
        anm += std::string("*ANIMATION ") + icons[i].name + "\n{\n*DELAY 1000\n*FRAME Icons, " +
               std::to_string(i) + "\n}\n";
    for (int i = 0; i < 6; ++i) {
        // Letter i uses frames 11 + 2i and 12 + 2i; letter 2 takes 15 plain and 16 shining, and
        // letter 5 ends at 22, the last of the 23 icons.
        const std::string a = std::to_string(11 + 2 * i), b = std::to_string(12 + 2 * i);
        anm += "*ANIMATION letter_" + std::to_string(i) + "\n{\n*DELAY 1400\n*FRAME Icons, " + a +
               "\n*FRAME Icons, " + b + ", 300\n}\n";
    }
    w.Text("Panel/Panel.anm", anm);
    return w.ok;
}

}  // namespace pic
