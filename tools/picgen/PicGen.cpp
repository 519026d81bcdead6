// wm_picgen: draws the loading screens, the blinking eyes, the progress
// bar and the menu controls, writes "Pics\Loading.ini" and the eyes'
// animation script, copies the three fonts and draws the demo episode's
// world pictures. Usage:
//   wm_picgen --out DIR --fonts DEJAVU_DIR [--corpus DIR] [--samples DIR]
// DIR mirrors the data tree (without "Data\"); --corpus also receives the
// animation script as a fuzz seed; --samples gets one small picture per
// writer (a known pattern the tests decode with the game's own decoders).

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "BulletPics.h"
#include "CreaturePics.h"
#include "ItemPics.h"
#include "StagePics.h"
#include "MenuArt.h"
#include "MenuScreens.h"
#include "PicWriter.h"
#include "HudPics.h"
#include "TitleText.h"
#include "WorldPics.h"

using namespace pic;
namespace fs = std::filesystem;

namespace {

// The house colours: a dusk-to-night sky, moss-green hills, gold for the
// title and cyan for bubbles. Menus are meant to reuse them.
constexpr uint32_t kSkyTop = 0x120A30;
constexpr uint32_t kSkyMid = 0x2E1E6E;
constexpr uint32_t kSkyLow = 0x7A3F98;
constexpr uint32_t kHorizon = 0xF0896E;
constexpr uint32_t kInk = 0x0B0820;    // outlines, hollows
constexpr uint32_t kPanel = 0x120C2E;  // panels behind bars and texts
constexpr uint32_t kPanelRim = 0x5A4AB0;
constexpr uint32_t kGoldHi = 0xFFE46A;
constexpr uint32_t kGoldLo = 0xFF8F2A;
constexpr uint32_t kBubble = 0x7FE8FF;
constexpr uint32_t kHillFar = 0x3B2F7C;
constexpr uint32_t kHillMid = 0x27576A;
constexpr uint32_t kHillNear = 0x2C7F58;
constexpr uint32_t kKey = 0xFF00FF;

// Eye cells: where the eyes sit on "Pics\Loading0.jpg" (top-left of a cell).
constexpr int kEyeW = 40, kEyeH = 24;
const int kEyePos[3][2] = {{188, 141}, {177, 179}, {696, 490}};

std::string gOut;
std::string gFonts;
bool gOk = true;

std::string Path(const std::string& rel) { return gOut + "/" + rel; }
void Check(bool ok, const std::string& what) {
    if (!ok) {
        std::fprintf(stderr, "picgen: failed to write %s\n", what.c_str());
        gOk = false;
    }
}

uint32_t Hash(uint32_t a, uint32_t b) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15, h *= 0x2C1B3C6Du, h ^= h >> 12;
    return h;
}
float Rand01(uint32_t a, uint32_t b) { return (Hash(a, b) & 0xFFFFFF) / float(0xFFFFFF); }

// ---- scene pieces ------------------------------------------------------------

void Sky(Image& img, float darken) {
    VerticalGradient(img, 0, 470,
                     {{0.f, Scale(Hex(kSkyTop), darken)},
                      {0.45f, Scale(Hex(kSkyMid), darken)},
                      {0.8f, Scale(Hex(kSkyLow), darken)},
                      {1.f, Scale(Hex(kHorizon), darken)}});
    // Stars thin out towards the horizon.
    for (uint32_t i = 0; i < 260; ++i) {
        float x = Rand01(i, 1) * 800, y = Rand01(i, 2) * 330;
        float b = Rand01(i, 3) * (1.f - y / 380.f);
        if (b < 0.15f) continue;
        FillCircle(img, x, y, 0.6f + b * 0.9f, Hex(0xFFF6E0, uint8_t(120 + 135 * b)));
        if (b > 0.75f) RadialGlow(img, x, y, 6 + 6 * b, Hex(0xBFD8FF, 90));
    }
}

void Moon(Image& img, float x, float y, float r) {
    RadialGlow(img, x, y, r * 3.2f, Hex(0xFFD9B0, 70), 2.2f);
    FillCircle(img, x, y, r, Hex(0xFFF1D6));
    // A few soft craters.
    FillCircle(img, x - r * 0.3f, y - r * 0.2f, r * 0.22f, Hex(0xEBD6B8, 140));
    FillCircle(img, x + r * 0.35f, y + r * 0.25f, r * 0.15f, Hex(0xEBD6B8, 120));
    FillCircle(img, x + r * 0.1f, y - r * 0.45f, r * 0.1f, Hex(0xEBD6B8, 110));
}

// A hill line: the sum of a few sines, filled downwards with a shaded body.
void Hills(Image& img, float base, float amp, float phase, Rgba top, Rgba bottom, uint32_t seed) {
    std::vector<float> h(size_t(img.Width()));
    for (int x = 0; x < img.Width(); ++x) {
        float t = x / 800.f * 6.2832f;
        h[x] = base - amp * (0.55f * std::sin(t * 1.3f + phase) + 0.3f * std::sin(t * 2.7f + phase * 1.7f) +
                             0.15f * std::sin(t * 5.1f + phase * 0.3f));
    }
    for (int x = 0; x < img.Width(); ++x)
        for (int y = int(h[x]) - 1; y < img.Height(); ++y) {
            float cover = std::clamp(y + 1.f - h[x], 0.f, 1.f);
            float t = (y - h[x]) / (img.Height() - h[x] + 1);
            float n = FractalNoise(x / 40.f, y / 40.f, seed, 3);
            Rgba c = Scale(Mix(top, bottom, t), 0.88f + 0.24f * n);
            img.Blend(x, y, c, cover);
        }
    // A lighter rim where the dusk light catches the ridge.
    for (int x = 0; x < img.Width(); ++x) img.Blend(x, int(h[x]), Mix(top, Hex(0xFFD0A0), 0.35f), 0.6f);
}

void Bubbles(Image& img, uint32_t seed, int count, float yMin, float yMax) {
    for (int i = 0; i < count; ++i) {
        float x = Rand01(seed, i * 3) * 800;
        float y = yMin + Rand01(seed, i * 3 + 1) * (yMax - yMin);
        float r = 6 + std::pow(Rand01(seed, i * 3 + 2), 2.f) * 34;
        // Keep the title's and the bar's areas calm.
        if (y > 190 && y < 275 && x > 140 && x < 660) continue;
        Bubble(img, x, y, r, Hex(kBubble, 230));
    }
}

// The game's name in gold with a dark outline and a soft shadow, centred
// on cx with its baseline at by.
void Title(Image& img, float cx, float by) {
    TextCoverage t = RenderText(gFonts + "/DejaVuSans-Bold.ttf", "Wobblemunk", 92, 14, 6.f, 0.95f);
    if (t.width == 0) {
        gOk = false;
        return;
    }
    TextCoverage outline = Dilate(t, 5.f);
    int ox = int(cx - t.width / 2.f), oy = int(by - t.baseline);
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x)
            img.Blend(ox + x + 5, oy + y + 7, Hex(0x000000, 110), outline.At(x, y));
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) img.Blend(ox + x, oy + y, Hex(kInk), outline.At(x, y));
    float top = float(t.baseline - 70), bot = float(t.baseline + 8);
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) {
            float c = t.At(x, y);
            if (c <= 0) continue;
            float g = std::clamp((y - top) / (bot - top), 0.f, 1.f);
            Rgba col = Mix(Hex(kGoldHi), Hex(kGoldLo), g);
            // A glossy band across the upper half of the letters.
            if (g < 0.42f) col = Mix(col, Hex(0xFFFFFF), 0.28f * (1.f - g / 0.42f));
            img.Blend(ox + x, oy + y, col, c);
        }
}

// Dark panel that frames the progress bar (16 cells of 32x64 at 144,530).
void BarPanel(Image& img) {
    FillRoundRect(img, 20, 518, 780, 600 + 20, 18, Hex(kPanelRim, 200));
    FillRoundRect(img, 22, 520, 778, 600 + 20, 16, Hex(kPanel, 232));
    FillRoundRect(img, 136, 526, 664, 598, 10, Hex(0x07051A, 200));
}

void Hollow(Image& img, float x, float y) {
    FillEllipse(img, x, y + 1, 25, 16, Hex(0x4A3656, 200));
    FillEllipse(img, x, y, 23, 14.5f, Hex(kInk));
}

void Tree(Image& img) {
    // Trunk: slightly bent, widening to the roots.
    std::vector<Pt> trunk;
    for (int i = 0; i <= 20; ++i) {
        float t = i / 20.f, y = 90 + t * 440;
        trunk.push_back({150 + 14 * std::sin(t * 3.f) - t * t * 40, y});
    }
    for (int i = 20; i >= 0; --i) {
        float t = i / 20.f, y = 90 + t * 440;
        trunk.push_back({265 + 10 * std::sin(t * 2.f + 1) + t * t * 50, y});
    }
    Image bark(800, 600, Rgba{0, 0, 0, 0});
    FillPolygon(bark, trunk, Hex(0x3E2B52));
    for (int y = 0; y < 600; ++y)
        for (int x = 100; x < 330; ++x) {
            Rgba c = bark.Get(x, y);
            if (c.a == 0) continue;
            float n = FractalNoise(x / 6.f, y / 60.f, 77, 3);
            float side = std::clamp((x - 150.f) / 120.f, 0.f, 1.f);
            bark.Set(x, y,
                     Rgba{Scale(c, 0.7f + 0.5f * n + 0.25f * (0.6f - side)).r,
                          Scale(c, 0.7f + 0.5f * n + 0.25f * (0.6f - side)).g,
                          Scale(c, 0.7f + 0.5f * n + 0.25f * (0.6f - side)).b, c.a});
        }
    img.Composite(bark, 0, 0);
    // Canopy: overlapping dark-green clumps with lit upper edges.
    const float clumps[][3] = {{80, 60, 70},   {170, 30, 80},  {270, 55, 72}, {340, 20, 55}, {30, 120, 55},
                               {120, 110, 60}, {230, 105, 58}, {320, 95, 45}, {10, 20, 60}};
    for (auto& c : clumps) ShadedBall(img, c[0], c[1], c[2], Hex(0x1F5A45), -0.3f, -0.7f);
    for (int i = 0; i < 40; ++i)
        FillCircle(img, Rand01(9, i) * 380, Rand01(10, i) * 150, 3 + Rand01(11, i) * 4, Hex(0x3C8F5E, 120));
    Hollow(img, kEyePos[0][0] + kEyeW / 2.f, kEyePos[0][1] + kEyeH / 2.f);
    Hollow(img, kEyePos[1][0] + kEyeW / 2.f, kEyePos[1][1] + kEyeH / 2.f);
}

void Bush(Image& img) {
    const float clumps[][3] = {{690, 500, 52}, {760, 480, 60}, {640, 520, 40},
                               {730, 530, 55}, {800, 530, 50}, {700, 455, 40}};
    for (auto& c : clumps) ShadedBall(img, c[0], c[1], c[2], Hex(0x235F48), -0.4f, -0.7f);
    Hollow(img, kEyePos[2][0] + kEyeW / 2.f, kEyePos[2][1] + kEyeH / 2.f);
}

void Logo(const std::string& rel) {
    // The mascot in its bubble, keyed on magenta; its edges are blended over
    // the panel colour it is drawn on.
    Image img(72, 64, Hex(kPanel));
    Image cover(72, 64, Rgba{0, 0, 0, 0});
    FillCircle(cover, 36, 32, 30, Hex(0xFFFFFF));
    ShadedBall(img, 36, 36, 21, Hex(0x58C46A));
    FillEllipse(img, 29, 31, 4.5f, 6, Hex(0xFFFFFF));
    FillEllipse(img, 43, 31, 4.5f, 6, Hex(0xFFFFFF));
    FillCircle(img, 30.5f, 32, 2.4f, Hex(kInk));
    FillCircle(img, 44.5f, 32, 2.4f, Hex(kInk));
    Line(img, 30, 44, 36, 47, 2, Hex(kInk));
    Line(img, 36, 47, 42, 44, 2, Hex(kInk));
    Bubble(img, 36, 32, 29, Hex(kBubble, 255));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 72; ++x)
            if (cover.Get(x, y).a < 128) img.Set(x, y, Hex(kKey));
    Check(WriteBmp24(Path(rel), img), rel);
}

void LoadingPictures() {
    // Picture 1: the first one a player sees, a calm dusk over the hills.
    {
        Image img(800, 600, Hex(kSkyTop));
        Sky(img, 1.0f);
        Moon(img, 655, 305, 34);
        Hills(img, 420, 40, 0.4f, Hex(kHillFar), Hex(0x241C52), 11);
        Hills(img, 470, 34, 2.1f, Hex(kHillMid), Hex(0x173646), 12);
        Hills(img, 530, 26, 4.0f, Hex(kHillNear), Hex(0x133E30), 13);
        Bubbles(img, 5, 34, 150, 500);
        Title(img, 400, 140);
        BarPanel(img);
        AddGrain(img, 0.025f, 21);
        Check(WriteJpeg(Path("Pics/Loading1.jpg"), img, 92), "Pics/Loading1.jpg");
    }
    // Picture 0: deeper night; things watch from the tree and the bush.
    {
        Image img(800, 600, Hex(kSkyTop));
        Sky(img, 0.78f);
        Moon(img, 560, 330, 26);
        Hills(img, 430, 36, 1.3f, Scale(Hex(kHillFar), 0.85f), Hex(0x1C1644), 14);
        Hills(img, 490, 28, 3.3f, Scale(Hex(kHillMid), 0.85f), Hex(0x122C3A), 15);
        Bubbles(img, 6, 22, 160, 470);
        Tree(img);
        Hills(img, 545, 20, 5.2f, Scale(Hex(kHillNear), 0.8f), Hex(0x0F3326), 16);
        Bush(img);
        Title(img, 430, 140);
        BarPanel(img);
        AddGrain(img, 0.025f, 22);
        Check(WriteJpeg(Path("Pics/Loading0.jpg"), img, 92), "Pics/Loading0.jpg");
    }
    Logo("Pics/LoadingLogo.bmp");
    Check(WriteText(Path("Pics/Loading.ini"),
                    "[Settings]\r\n"
                    "Text0 = Loading_hint, 144, 512, 15, 0xFFE9A8\r\n"
                    "Logo0 = Pics\\LoadingLogo.bmp, 46, 527, 0xFF00FF\r\n"),
          "Pics/Loading.ini");
}

// ---- the eyes ------------------------------------------------------------------

// open: 1 = wide open, 0.5 = half shut, 0 = shut. The cell is keyed on
// magenta; its drawn pixels are blended over the hollow's ink.
Image EyeCell(float open) {
    Image img(kEyeW, kEyeH, Hex(kInk));
    Image cover(kEyeW, kEyeH, Rgba{0, 0, 0, 0});
    const float cx[2] = {12.5f, 27.5f};
    for (float x : cx) {
        if (open > 0) {
            float ry = 7.f * open;
            FillEllipse(img, x, 12 + (1 - open) * 3, 6.f, ry, Hex(0xFFF2A8));
            FillEllipse(cover, x, 12 + (1 - open) * 3, 6.f, ry, Hex(0xFFFFFF));
            RadialGlow(img, x - 1, 10, 5, Hex(0xFFFFFF, 160));
            // Pupils look to the right; the mirrored cells look left.
            FillEllipse(img, x + 2.f, 12.5f + (1 - open) * 3, 2.6f, std::min(4.f, ry * 0.7f), Hex(0x1A0E08));
            // The upper lid.
            if (open < 1)
                Line(img, x - 6, 12 - ry + (1 - open) * 3, x + 6, 12 - ry + (1 - open) * 3, 1.6f,
                     Hex(0x6B4A7A));
        } else {
            Line(img, x - 6, 15, x + 6, 15, 1.8f, Hex(0x8C6A9A));
            Line(cover, x - 6, 15, x + 6, 15, 1.8f, Hex(0xFFFFFF));
        }
    }
    for (int y = 0; y < kEyeH; ++y)
        for (int x = 0; x < kEyeW; ++x)
            if (cover.Get(x, y).a < 100) img.Set(x, y, Hex(kKey));
    return img;
}

void Eyes() {
    Check(WriteBmp24(Path("Animation/Misc/eye0.bmp"), EyeCell(1.f)), "eye0");
    Check(WriteBmp24(Path("Animation/Misc/eye1.bmp"), EyeCell(0.5f)), "eye1");
    Check(WriteBmp24(Path("Animation/Misc/eye2.bmp"), EyeCell(0.f)), "eye2");
    Check(WriteText(Path("Animation/Misc/Eyes.anm"),
                    std::string(R"(// The eyes that blink in the dark on the loading screen.
// Cells 0-2 look right (open, half, shut); 3-5 are the same mirrored.
*PARAMS
{
	*BITMAP_SIZE 40, 24
	*COLORKEY 0xFF00FF
}
*SURFACE Eyes
{
	*SIZE 6, 1
	*FILES eye0, eye1, eye2
	*FLIP_X
	*FILES eye0, eye1, eye2
	*DIRECTION_OFFSET 3
}
*ANIMATION Blink0
{
	*DELAY 70
	*FRAME Eyes, 0, 2600
	*FRAME Eyes, 1
	*FRAME Eyes, 2, 110
	*FRAME Eyes, 1
}
*ANIMATION Blink1
{
	*DELAY 60
	*FRAME Eyes, 0, 1900
	*FRAME Eyes, 1
	*FRAME Eyes, 2, 90
	*FRAME Eyes, 1
	*FRAME Eyes, 0, 240
	*FRAME Eyes, 1
	*FRAME Eyes, 2, 90
	*FRAME Eyes, 1
}
*ANIMATION Blink2
{
	*DELAY 80
	*FRAME Eyes, 0, 3300
	*FRAME Eyes, 1
	*FRAME Eyes, 2, 140
	*FRAME Eyes, 1
}
)")),
          "Eyes.anm");
}

// ---- the progress bar -----------------------------------------------------------
// Every cell picture is 32x64. The full cell is drawn in greys around 128
// where the mask is white, so the game's tint (which doubles a channel at
// full strength) brings it to the cell colour; outlines and highlights lie
// outside the mask and keep their own colours.

constexpr int kCellW = 32, kCellH = 64;

struct Cell {
    Image picture, alpha, mask, empty, emptyAlpha;
};

// The shape of a design as coverage (white inside).
Image Shape(int design) {
    Image s(kCellW, kCellH, Hex(0x000000));
    Rgba w = Hex(0xFFFFFF);
    switch (design) {
        case 0:  // a glass capsule
            FillRoundRect(s, 4, 3, 28, 61, 11, w);
            break;
        case 1:  // three bubbles stacked
            FillCircle(s, 16, 13, 11.5f, w);
            FillCircle(s, 16, 32, 12.5f, w);
            FillCircle(s, 16, 51, 11.5f, w);
            break;
        default:  // a long gem
            FillPolygon(s, {{16, 2}, {29, 14}, {29, 50}, {16, 62}, {3, 50}, {3, 14}}, w);
            break;
    }
    return s;
}

// Greyscale coverage at a pixel of a shape image.
float At(const Image& s, int x, int y) { return s.Get(x, y).r / 255.f; }

Cell MakeCell(int design) {
    Cell c;
    Image shape = Shape(design);
    c.alpha = shape;
    c.emptyAlpha = shape;
    c.picture = Image(kCellW, kCellH, Hex(0x000000));
    c.mask = Image(kCellW, kCellH, Hex(0x000000));
    c.empty = Image(kCellW, kCellH, Hex(0x000000));
    for (int y = 0; y < kCellH; ++y)
        for (int x = 0; x < kCellW; ++x) {
            float in = At(shape, x, y);
            if (in <= 0) continue;
            // Distance to the edge, roughly: how many neighbours are inside.
            int inner = 0;
            for (int j = -2; j <= 2; ++j)
                for (int i = -2; i <= 2; ++i) inner += At(shape, x + i, y + j) > 0.5f;
            bool rim = inner < 25;
            float u = (x + 0.5f) / kCellW;  // across the cell
            float v = (y + 0.5f) / kCellH;
            float grey;
            switch (design) {
                case 0:
                    grey = 70 + 62 * std::sin(u * 3.1416f) - 12 * v;
                    break;
                case 1: {
                    float cy = y < 22 ? 13.f : (y < 42 ? 32.f : 51.f);
                    float d = std::hypot(x + 0.5f - 16, y + 0.5f - cy) / 12.f;
                    grey = 132 - 60 * d * d - 10 * ((x - 16) / 12.f);
                    break;
                }
                default:
                    grey = (x < 16 ? 128 : 92) - 14 * std::fabs(v - 0.5f) - (y < 14 || y > 50 ? 18 : 0);
                    break;
            }
            grey = std::clamp(grey, 40.f, 134.f);
            if (rim) {
                c.picture.Set(x, y, Hex(0x1A1430));
                c.empty.Set(x, y, Hex(0x3A3070));
            } else {
                uint8_t g = uint8_t(grey);
                c.picture.Set(x, y, Rgba{g, g, g, 255});
                c.mask.Set(x, y, Hex(0xFFFFFF));
                float e = 0.6f + 0.4f * std::sin(u * 3.1416f);
                c.empty.Set(x, y, Scale(Hex(0x221A4E), e));
            }
        }
    // Highlights: left of centre, near the top; white, outside the mask.
    Image hi(kCellW, kCellH, Rgba{0, 0, 0, 0});
    switch (design) {
        case 0:
            FillRoundRect(hi, 8, 8, 12, 40, 2, Hex(0xFFFFFF, 200));
            break;
        case 1:
            for (float cy : {13.f, 32.f, 51.f}) FillEllipse(hi, 12, cy - 5, 3.5f, 2.2f, Hex(0xFFFFFF, 220));
            break;
        default:
            FillPolygon(hi, {{16, 6}, {24, 14}, {16, 14}}, Hex(0xFFFFFF, 200));
            break;
    }
    for (int y = 0; y < kCellH; ++y)
        for (int x = 0; x < kCellW; ++x) {
            Rgba h = hi.Get(x, y);
            if (h.a < 60 || At(shape, x, y) < 0.5f) continue;
            float t = h.a / 255.f;
            c.picture.Set(x, y, Mix(c.picture.Get(x, y), Hex(0xFFFFFF), t));
            c.mask.Set(x, y, Hex(0x000000));
            c.empty.Set(x, y, Mix(c.empty.Get(x, y), Hex(0x9A90E0), t * 0.5f));
        }
    return c;
}

void Progress() {
    // The rail drawn under each empty cell; black is transparent.
    Image line(kCellW, kCellH, Hex(0x000000));
    FillRect(line, 0, 29, 32, 35, Hex(0x2A2260));
    FillRect(line, 0, 30, 32, 31, Hex(0x6A5CC0));
    FillRect(line, 0, 34, 32, 35, Hex(0x150F36));
    Check(WriteBmp24(Path("Progress/Line.bmp"), line), "Line.bmp");
    for (int d = 0; d < 3; ++d) {
        Cell c = MakeCell(d);
        char name[64];
        auto w = [&](const char* fmt, const Image& img) {
            std::snprintf(name, sizeof name, fmt, d);
            Check(WriteBmp24(Path(name), img), name);
        };
        w("Progress/%03d.bmp", c.picture);
        w("Progress/%03da.bmp", c.alpha);
        w("Progress/%03dm.bmp", c.mask);
        w("Progress/%03d-empty.bmp", c.empty);
        w("Progress/%03d-emptya.bmp", c.emptyAlpha);
    }
}

// ---- fonts -----------------------------------------------------------------------

void Fonts() {
    // font0: bold, for titles, the HUD and the menus; font1: regular, for
    // running text; font2: condensed bold, for narrow labels.
    const char* faces[3] = {"DejaVuSans-Bold.ttf", "DejaVuSans.ttf", "DejaVuSansCondensed-Bold.ttf"};
    for (int i = 0; i < 3; ++i) {
        std::string dst = Path("fonts/font" + std::to_string(i) + ".ttf");
        std::error_code ec;
        EnsureParentDir(dst);
        fs::copy_file(gFonts + "/" + faces[i], dst, fs::copy_options::overwrite_existing, ec);
        Check(!ec, dst);
    }
}

// The pattern of the samples: 13 x 7 (odd, so rows need padding), with runs
// for the run-length writers. The tests compute the same colours.
Rgba SamplePixel(int x, int y) {
    if (y == 3) return Hex(0x336699, 200);  // one long run
    return Rgba{uint8_t(x * 19), uint8_t(y * 36), uint8_t(255 - x * 11), uint8_t(x * 20)};
}

void Samples(const std::string& dir) {
    Image img(13, 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 13; ++x) img.Set(x, y, SamplePixel(x, y));
    Image many(20, 20);  // more than 256 colours: the 8-bit writers fall back to 3-3-2
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            many.Set(x, y, Rgba{uint8_t(x * 13), uint8_t(y * 13), uint8_t(x * y), 255});
    Check(WriteBmp24(dir + "/sample24.bmp", img), "sample24.bmp");
    Check(WriteBmp8(dir + "/sample8.bmp", img), "sample8.bmp");
    Check(WriteBmp8(dir + "/many8.bmp", many), "many8.bmp");
    Check(WriteTga(dir + "/sample24.tga", img, false), "sample24.tga");
    Check(WriteTga(dir + "/sample32.tga", img, true), "sample32.tga");
    Check(WriteTgaRle(dir + "/sample24rle.tga", img, false), "sample24rle.tga");
    Check(WriteTgaRle(dir + "/sample32rle.tga", img, true), "sample32rle.tga");
    Check(WritePcx8(dir + "/sample8.pcx", img), "sample8.pcx");
    Check(WritePcx8(dir + "/many8.pcx", many), "many8.pcx");
    Check(WritePcx24(dir + "/sample24.pcx", img), "sample24.pcx");
    Check(WriteJpeg(dir + "/sample.jpg", img, 95), "sample.jpg");
}

}  // namespace

int main(int argc, char** argv) {
    std::string corpus, samples;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--out"))
            gOut = argv[i + 1];
        else if (!std::strcmp(argv[i], "--fonts"))
            gFonts = argv[i + 1];
        else if (!std::strcmp(argv[i], "--corpus"))
            corpus = argv[i + 1];
        else if (!std::strcmp(argv[i], "--samples"))
            samples = argv[i + 1];
    }
    if (gOut.empty() || gFonts.empty()) {
        std::fprintf(stderr,
                     "usage: wm_picgen --out DIR --fonts DEJAVU_DIR [--corpus DIR] [--samples DIR]\n");
        return 2;
    }
    LoadingPictures();
    Eyes();
    Progress();
    if (!WriteMenuArt(gOut)) gOk = false;
    if (!WriteMenuScreens(gOut)) gOk = false;
    Fonts();
    if (!DrawWorldPictures(gOut)) gOk = false;
    if (!DrawCreaturePictures(gOut)) gOk = false;
    if (!DrawBulletPictures(gOut)) gOk = false;
    if (!DrawHudPictures(gOut, gFonts)) gOk = false;
    if (!DrawItemPictures(gOut)) gOk = false;
    if (!DrawStagePictures(gOut)) gOk = false;
    if (!samples.empty()) Samples(samples);
    if (!corpus.empty()) {
        std::error_code ec;
        fs::create_directories(corpus + "/anm", ec);
        fs::copy_file(Path("Animation/Misc/Eyes.anm"), corpus + "/anm/Eyes.anm",
                      fs::copy_options::overwrite_existing, ec);
    }
    return gOk ? 0 : 1;
}
