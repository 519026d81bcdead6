/*
 * Draws the special and lettered bubble cells and the fire, ice and water sprites out of plain
 * shapes. A picture starts on a clear image, gets its shapes from back to front, and passes
 * through Keyed last, which turns soft alpha into a hard choice between the key and an opaque
 * pixel. Bubble cells go back to the caller keyed on magenta. Hazard frames are collected in
 * vectors, and WriteSheet then lays them side by side on black and writes the bitmap with the
 * frame list that cuts it up.
 */
#include "HazardPics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace pic {

namespace {

constexpr uint32_t kMagenta = 0xFF00FF;
constexpr int kCell = 48;
// A ball of radius 20 in the middle of a 48-pixel cell leaves 4 pixels of key on each side.
constexpr float kMid = 24, kRadius = 20;
constexpr int kTile = 25;

// Shapes are drawn on a clear image and then made hard-edged over the key:
// keyed sheets have no alpha, and a soft edge over the key would fringe.
Image Keyed(const Image& img, Rgba key, int threshold = 110) {
    Image out(img.Width(), img.Height(), key);
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) {
            Rgba c = img.Get(x, y);
            // At the default threshold an alpha of 109 leaves the key in place, while 110 gives a
            // full pixel in the drawn colour.
            if (c.a < threshold) continue;
            c.a = 255;
            // A nearly black pixel would turn into the black key at 16 bits.
            if (key.r == 0 && key.g == 0 && key.b == 0 && c.r < 12 && c.g < 12 && c.b < 12)
                c = Rgba{12, 12, 16, 255};
            // With five bits a channel the low three are dropped, so a 7 would turn into 0 while
            // the lifted 12 turns into 1. The magenta key takes no such lift.
            out.Set(x, y, c);
        }
    return out;
}

Image Clear(int w, int h) { return Image(w, h, Rgba{0, 0, 0, 0}); }

// The ball every special bubble shares, its rim and its shine on top.
void Body(Image& img, uint32_t tint) {
    // One tint is enough for a caller: the rim is derived from it by mixing in white, and sits at
    // radius 19 against the ball's 20.
    ShadedBall(img, kMid, kMid, kRadius, Hex(tint));
    Ring(img, kMid, kMid, kRadius - 1, 2, Mix(Hex(tint), Hex(0xFFFFFF), 0.55f));
}
// Called after the symbol is drawn, so the gloss lies over it and the symbol seems to be inside
// the bubble.
void Shine(Image& img) {
    FillEllipse(img, kMid - 10, kMid - 11, 3.5f, 2.2f, Hex(0xFFFFFF, 230));
    FillCircle(img, kMid + 9, kMid + 8, 1.6f, Hex(0xFFFFFF, 160));
}

// The drop is a circle set 0.4 r low, with a triangle as its tip. The triangle's base is 0.3 r
// above the circle's centre, where the circle is about 0.95 r wide to each side, so the 0.92 r
// corners stay inside it. With r = 6 and cy = 21 the tip is at 11.4 and the bottom at 29.4.
void Drop(Image& img, float cx, float cy, float r, Rgba c) {
    FillCircle(img, cx, cy + r * 0.4f, r, c);
    FillPolygon(img, {{cx - r * 0.92f, cy + r * 0.1f}, {cx, cy - r * 1.6f}, {cx + r * 0.92f, cy + r * 0.1f}},
                c);
}

void Water(Image& img, int phase) {
    Body(img, 0x1E5BD8);
    // Two waves across the lower half, shifted a little in the second phase.
    const float shift = phase ? 3.0f : 0.0f;
    for (int band = 0; band < 2; ++band) {
        const float y0 = kMid + 5 + float(band) * 6;
        std::vector<Pt> wave;
        // The upper edge runs left to right from x = 7 to 41, and the loop after it comes back
        // along the same curve 2.6 lower. The points must keep this order, or the polygon would
        // cross itself.
        for (int i = 0; i <= 16; ++i) {
            const float x = kMid - 17 + float(i) * 34 / 16;
            wave.push_back({x, y0 + 1.6f * std::sin((x + shift) * 0.45f)});
        }
        for (int i = 16; i >= 0; --i) {
            const float x = kMid - 17 + float(i) * 34 / 16;
            wave.push_back({x, y0 + 2.6f + 1.6f * std::sin((x + shift) * 0.45f)});
        }
        FillPolygon(img, wave, Hex(band ? 0x7FD0FF : 0xB8ECFF));
    }
    Drop(img, kMid, kMid - 3, 6, Hex(0xDDF6FF));
    // A smaller, darker drop on top of the pale one leaves the pale one showing as a thick
    // outline.
    Drop(img, kMid - 1, kMid - 3, 3, Hex(0x4AA8F0));
}

void Lightning(Image& img, int phase) {
    Body(img, 0x4A2F9A);
    // The glow goes on before the bolt, so that it lights the ball behind and does not wash out
    // the bolt's edges.
    if (phase) RadialGlow(img, kMid, kMid, 18, Hex(0xFFF6A0, 150));
    const std::vector<Pt> bolt = {{kMid + 3, kMid - 16}, {kMid - 8, kMid + 1}, {kMid - 1, kMid + 1},
                                  {kMid - 5, kMid + 16}, {kMid + 9, kMid - 3}, {kMid + 2, kMid - 3},
                                  {kMid + 7, kMid - 16}};
    FillPolygon(img, bolt, Hex(phase ? 0xFFFFC0 : 0xFFE040));
    // Seven corners give six strokes; the short top edge between the last corner and the first
    // gets none.
    for (size_t i = 0; i + 1 < bolt.size(); ++i)
        Line(img, bolt[i].x, bolt[i].y, bolt[i + 1].x, bolt[i + 1].y, 1.0f, Hex(0xC07A10));
}

void Fire(Image& img, int phase) {
    Body(img, 0xC8361A);
    // Both flames share these two values, so they sway together: the outer tip goes from (22, 9)
    // to (26, 7), the inner one from (23, 16) to (25, 14).
    const float lean = phase ? 2.0f : -2.0f, tall = phase ? 17.0f : 15.0f;
    FillPolygon(img,
                {{kMid - 10, kMid + 9},
                 {kMid - 11, kMid + 1},
                 {kMid - 6, kMid - 6},
                 {kMid - 5, kMid},
                 {kMid + lean, kMid - tall},
                 {kMid + 5, kMid - 3},
                 {kMid + 8, kMid - 8},
                 {kMid + 11, kMid + 1},
                 {kMid + 10, kMid + 9}},
                Hex(0xFF9A20));
    FillPolygon(img,
                {{kMid - 6, kMid + 9},
                 {kMid - 4, kMid},
                 {kMid + lean * 0.5f, kMid - tall + 7},
                 {kMid + 4, kMid + 1},
                 {kMid + 6, kMid + 9}},
                Hex(0xFFE27A));
    // The pale ellipse is drawn last to cover the flat bottom edges of both flames.
    FillEllipse(img, kMid, kMid + 9, 10, 3, Hex(0xFFF4C0));
}

void Ice(Image& img, int phase) {
    Body(img, 0x7CC8F0);
    // About 15 degrees, a quarter of the 60 between two arms, so the turned flake can be told from
    // the first one.
    const float turn = phase ? 0.26f : 0.0f;
    for (int arm = 0; arm < 6; ++arm) {
        const float a = turn + float(arm) * 1.0472f;
        const float ex = kMid + std::cos(a) * 13, ey = kMid + std::sin(a) * 13;
        Line(img, kMid, kMid, ex, ey, 2.2f, Hex(0xFFFFFF));
        // Two twigs leave the arm 8 pixels out, about 46 degrees to either side of its direction.
        for (float side : {-1.0f, 1.0f}) {
            const float bx = kMid + std::cos(a) * 8, by = kMid + std::sin(a) * 8;
            const float b = a + side * 0.8f;
            Line(img, bx, by, bx + std::cos(b) * 4.5f, by + std::sin(b) * 4.5f, 1.6f, Hex(0xFFFFFF));
        }
    }
    FillCircle(img, kMid, kMid, 2.5f, Hex(0xE8FAFF));
    if (phase) FillCircle(img, kMid + 10, kMid - 11, 1.8f, Hex(0xFFFFFF));
}

// Letters as strokes, in a box of 18 x 20 centred on the bubble.
void Letter(Image& img, char c, float width, Rgba ink) {
    const float l = kMid - 8, r = kMid + 8, t = kMid - 10, b = kMid + 10, m = kMid;
    auto line = [&](float x0, float y0, float x1, float y1) { Line(img, x0, y0, x1, y1, width, ink); };
    // Joins 12 straight strokes into part of an ellipse. Angles are in radians and y grows
    // downwards, so going from -1.5708 to 1.5708 runs from the top through the right side to the
    // bottom.
    auto arc = [&](float cx, float cy, float rx, float ry, float a0, float a1) {
        const int n = 12;
        for (int i = 0; i < n; ++i) {
            const float p = a0 + (a1 - a0) * float(i) / n, q = a0 + (a1 - a0) * float(i + 1) / n;
            line(cx + std::cos(p) * rx, cy + std::sin(p) * ry, cx + std::cos(q) * rx, cy + std::sin(q) * ry);
        }
    };
    switch (c) {
        case 'W':
            line(l - 1, t, l + 3, b);
            line(l + 3, b, m, t + 7);
            line(m, t + 7, r - 3, b);
            line(r - 3, b, r + 1, t);
            break;
        case 'O':
            arc(m, kMid, 8, 10, 0, 6.2832f);
            break;
        case 'B':
            line(l + 1, t, l + 1, b);
            line(l + 1, t, m + 1, t);
            line(l + 1, kMid - 1, m + 1, kMid - 1);
            line(l + 1, b, m + 2, b);
            // The two bowls meet at the middle bar: the upper one spans y 14 to 23, the lower one
            // 23 to 34. Moving the bar means changing both centres and both heights.
            arc(m + 1, (t + kMid - 1) / 2, 5, 4.5f, -1.5708f, 1.5708f);
            arc(m + 2, (kMid - 1 + b) / 2, 6, 5.5f, -1.5708f, 1.5708f);
            break;
        case 'L':
            line(l + 2, t, l + 2, b);
            line(l + 2, b, r, b);
            break;
        case 'E':
            line(l + 2, t, l + 2, b);
            line(l + 2, t, r, t);
            line(l + 2, kMid, r - 3, kMid);
            line(l + 2, b, r, b);
            break;
        // A letter without strokes here draws nothing and leaves the bubble blank.
        default:
            break;
    }
}

// ---- the hazards' sprites: 25 pixels wide, keyed on black ---------------

// Flames rising from the floor; frame f of four grows and leans.
Image FireFrame(int f, int h) {
    Image img = Clear(kTile, h);
    const float heights[4] = {0.55f, 0.7f, 0.85f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        const float cx = 3.5f + float(i) * 6;
        // Adding f to the index sends each flame through all four heights and back to its first,
        // so the loop closes, with neighbours at different heights. At h = 32 flame 0 is 15.4 tall
        // in frame 0 and 28 in frame 3; odd flames are a fifth shorter.
        const float tall = float(h - 4) * heights[(i + f) % 4] * (i % 2 ? 0.8f : 1.0f);
        // The remainder gives -1, 0 or 1, so a tip leans 1.5 pixels left, stands upright or leans
        // 1.5 right.
        const float lean = float((f + i) % 3 - 1) * 1.5f;
        const float base = float(h);
        FillPolygon(img,
                    {{cx - 4, base},
                     {cx - 3.5f, base - tall * 0.45f},
                     {cx + lean, base - tall},
                     {cx + 3.5f, base - tall * 0.45f},
                     {cx + 4, base}},
                    Hex(0xE8420E));
        FillPolygon(img,
                    {{cx - 2.5f, base},
                     {cx - 2, base - tall * 0.35f},
                     {cx + lean * 0.6f, base - tall * 0.7f},
                     {cx + 2, base - tall * 0.35f},
                     {cx + 2.5f, base}},
                    Hex(0xFFA526));
        FillEllipse(img, cx, base - 2.5f, 2, tall * 0.18f + 1, Hex(0xFFF0A0));
    }
    // A glowing strip over the lowest two rows joins the four flames into one fire.
    FillRect(img, 0, float(h - 2), float(kTile), float(h), Hex(0xFF7A1A));
    return img;
}

// Frost on the floor: a row of ice spikes with a glint walking along.
Image IceFrame(int f, int h) {
    Image img = Clear(kTile, h);
    // The heights do not depend on f: the spikes stand still through the frames while the glint
    // moves.
    const float tops[5] = {0.55f, 0.9f, 0.65f, 1.0f, 0.6f};
    for (int i = 0; i < 5; ++i) {
        const float cx = 2.5f + float(i) * 5;
        const float tall = float(h - 3) * tops[i];
        const float base = float(h);
        FillPolygon(img,
                    {{cx - 4.5f, base},
                     {cx - 1.5f, base - tall * 0.8f},
                     {cx, base - tall},
                     {cx + 1.5f, base - tall * 0.8f},
                     {cx + 4.5f, base}},
                    Hex(0x5AAEE0));
        FillPolygon(img, {{cx - 2.2f, base}, {cx - 0.4f, base - tall * 0.85f}, {cx + 1.2f, base}},
                    Hex(0xD8F4FF));
    }
    FillRect(img, 0, float(h - 4), float(kTile), float(h), Hex(0xA8E0FF));
    FillRect(img, 0, float(h - 4), float(kTile), float(h - 3), Hex(0xF0FCFF));
    // The glint steps 6 pixels to the right and alternates between two heights. At h = 22 it
    // visits (3, 15), (9, 11), (15, 15) and (21, 11).
    const float gx = 3.0f + float(f) * 6, gy = float(h) - 7 - float(f % 2) * 4;
    Line(img, gx - 2.5f, gy, gx + 2.5f, gy, 1.0f, Hex(0xFFFFFF));
    Line(img, gx, gy - 2.5f, gx, gy + 2.5f, 1.0f, Hex(0xFFFFFF));
    return img;
}

// Water in a cell: 0 running along the floor, 1 pouring down through the
// cell, 2 the falling head.
Image WaterFrame(int f) {
    Image img = Clear(kTile, kTile);
    const Rgba deep = Hex(0x1E64D8), light = Hex(0x5FB4FF), foam = Hex(0xDDF4FF);
    if (f == 0) {
        std::vector<Pt> top;
        for (int x = 0; x <= kTile; x += 1) top.push_back({float(x), 9 + 1.5f * std::sin(float(x) * 0.5f)});
        // The surface points are closed through the two lower corners of the cell. The surface
        // itself is kept in top for the foam line that follows it one pixel lower.
        std::vector<Pt> body = top;
        body.push_back({float(kTile), float(kTile)});
        body.push_back({0, float(kTile)});
        FillPolygon(img, body, deep);
        for (size_t i = 0; i + 1 < top.size(); ++i)
            Line(img, top[i].x, top[i].y + 1, top[i + 1].x, top[i + 1].y + 1, 1.6f, foam);
        Line(img, 2, 18, 9, 18, 1.2f, light);
        Line(img, 13, 21, 22, 21, 1.2f, light);
    } else if (f == 1) {
        // The column fills the cell from top to bottom, so cells stacked above each other join
        // without a gap.
        FillRect(img, 4, 0, 21, float(kTile), deep);
        for (int i = 0; i < 3; ++i) {
            const float x = 7.0f + float(i) * 5.5f;
            Line(img, x, 1, x, float(kTile) - 2, 1.3f, light);
        }
        Line(img, 5, 0, 5, float(kTile), 1.0f, foam);
        Line(img, 20, 0, 20, float(kTile), 1.0f, foam);
    } else {
        // The stem ends at y = 12, inside the round head, which reaches from 5.5 to 22.5, so no
        // seam shows.
        FillRect(img, 5, 0, 20, 12, deep);
        FillCircle(img, 12.5f, 14, 8.5f, deep);
        Line(img, 9, 1, 9, 15, 1.3f, light);
        Line(img, 15, 1, 15, 13, 1.3f, light);
        FillEllipse(img, 9, 16, 2.5f, 2, foam);
        FillCircle(img, 5, 22, 1.6f, light);
        FillCircle(img, 20, 23, 1.4f, light);
    }
    return img;
}

// The game draws frame f of a list of n entries from entry (f + 1) mod n,
// so the list starts with the last frame.
bool WriteSheet(const std::string& outDir, const char* name, const std::vector<Image>& frames) {
    // The size of the first frame is used for the whole sheet, so the list must not be empty and
    // its frames must be equally large.
    const int fw = frames[0].Width(), fh = frames[0].Height(), n = int(frames.size());
    Image sheet(fw * n, fh, Hex(0));
    std::string frm;
    for (int i = 0; i < n; ++i) {
        sheet.Paste(Keyed(frames[size_t(i)], Hex(0)), i * fw, 0);
        // With four frames the entries name frames 3, 0, 1, 2. Frame 0 is then looked up in entry
        // 1, which names it. The pictures themselves stay in plain order, so the rectangle is
        // taken from f and not from i.
        const int f = (i + n - 1) % n;
        frm += "[Sprite " + std::to_string(i + 1) + "]\nname=" + name + std::to_string(f) +
               "\nrectsx=" + std::to_string(f * fw) + ", 0, " + std::to_string(fw) + ", " +
               std::to_string(fh) + "\n";
    }
    const std::string base = outDir + "/Sprites/" + name;
    // The steps stop at the first failure, so the frame list is not written when the bitmap could
    // not be.
    bool ok =
        EnsureParentDir(base + ".bmp") && WriteBmp24(base + ".bmp", sheet) && WriteText(base + ".frm", frm);
    if (!ok) std::fprintf(stderr, "picgen: failed to write Sprites/%s\n", name);
    return ok;
}

}  // namespace

Image SpecialBubbleCell(int special, int phase) {
    Image img = Clear(kCell, kCell);
    switch (special) {
        case 1:
            Water(img, phase);
            break;
        case 2:
            Lightning(img, phase);
            break;
        case 3:
            Fire(img, phase);
            break;
        // Any number other than 1, 2 or 3 is drawn as ice, not only 5.
        default:
            Ice(img, phase);
            break;
    }
    Shine(img);
    return Keyed(img, Hex(kMagenta));
}

Image LetterBubbleCell(int letter) {
    static const char kLetters[] = "WOBBLE";
    Image img = Clear(kCell, kCell);
    Body(img, 0xE09A28);
    // Numbers out of range take the nearest letter. Letters 2 and 3 are both B and give the same
    // picture.
    const char c = kLetters[std::clamp(letter, 0, 5)];
    // The wide dark strokes must come first: the white ones over them leave a dark edge of 1.1
    // pixels on each side.
    Letter(img, c, 5.0f, Hex(0x7A3A08));
    Letter(img, c, 2.8f, Hex(0xFFFFFF));
    Shine(img);
    return Keyed(img, Hex(kMagenta));
}

bool DrawHazardSprites(const std::string& outDir) {
    std::vector<Image> fire, ice, water;
    for (int f = 0; f < 4; ++f) fire.push_back(FireFrame(f, 32));
    for (int f = 0; f < 4; ++f) ice.push_back(IceFrame(f, 22));
    for (int f = 0; f < 3; ++f) water.push_back(WaterFrame(f));
    bool ok = WriteSheet(outDir, "Fire", fire);
    // The write stands before "&& ok" so that it still runs after an earlier sheet has failed.
    ok = WriteSheet(outDir, "Ice", ice) && ok;
    return WriteSheet(outDir, "WaterStream", water) && ok;
}

}  // namespace pic
