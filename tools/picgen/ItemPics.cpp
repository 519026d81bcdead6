/*
 * Draws a 32 by 32 icon in two slightly different cells for each bonus item number and writes both
 * as bitmaps, with a text script that plays them as a two-frame animation. The number alone
 * decides the look: one function maps it to a shape, another to a colour, and the drawing switch
 * combines them. Nothing is stored between items, so the same number gives the same picture on
 * each run. Numbers whose pictures come from elsewhere are skipped before anything is drawn.
 */
#include "ItemPics.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "PicWriter.h"

namespace pic {

namespace {

// A 24-bit bitmap has no alpha channel, so pixels that no shape covers keep this magenta to mark
// them as empty.
constexpr uint32_t kKey = 0xFF00FF;
constexpr int kSize = 32;
constexpr int kLastItem = 110;

// Drawn by the world's and the creatures' pictures already.
bool DrawnElsewhere(int n) {
    // Some of these, such as 49 and 53, lie inside the food range of ShapeOf. The skip must
    // therefore come first, or this tool would write its own picture for them too.
    switch (n) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 10:
        case 11:
        case 12:
        case 13:
        case 14:
        case 49:
        case 53:
        case 67:
        case 80:
            return true;
        default:
            return false;
    }
}

enum class Shape { Fruit, Melon, Cake, Candy, IceCream, Star, Crown, Gem, Potion, Ring, Arrow, Orb, Key };

// Maps a number to its shape. The ranges don't overlap, so the order of the tests doesn't matter.
// What no range claims, such as 64 to 66, 79 or 102 to 105, falls through to the star.
Shape ShapeOf(int n) {
    if (n >= 8 && n <= 63) {
        // The remainder makes neighbouring numbers differ: 8 gives 3, a candy, and 9 gives 4, an
        // ice cream. The divisor must match the table's length.
        static const Shape food[] = {Shape::Fruit, Shape::Melon, Shape::Cake, Shape::Candy, Shape::IceCream};
        return food[n % 5];
    }
    if (n == 110) return Shape::Key;
    if (n >= 68 && n <= 73) return Shape::Crown;
    if (n >= 83 && n <= 86) return Shape::Potion;
    if (n >= 87 && n <= 89) return Shape::Ring;
    if (n >= 90 && n <= 95) return Shape::Gem;
    if (n >= 96 && n <= 98) return Shape::Arrow;
    if (n >= 99 && n <= 101) return Shape::Orb;
    if (n >= 106 && n <= 107) return Shape::Ring;
    if (n == 108) return Shape::Potion;
    if (n == 109) return Shape::Ring;
    if (n >= 74 && n <= 78) return Shape::Gem;
    return Shape::Star;
}

// A colour of its own for every number: hues spread by a step prime to 360.
Rgba ColourOf(int n) {
    // The hue in sixths of the circle, from 0 to just under 6, so the default case below is the
    // last sixth. For 8, 376 wraps to 16 degrees and h is about 0.27.
    const float h = float((n * 47) % 360) / 60.0f;
    const float x = 1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f);
    float r = 0, g = 0, b = 0;
    switch (int(h)) {
        case 0:
            r = 1, g = x;
            break;
        case 1:
            r = x, g = 1;
            break;
        case 2:
            g = 1, b = x;
            break;
        case 3:
            g = x, b = 1;
            break;
        case 4:
            r = x, b = 1;
            break;
        default:
            r = 1, b = x;
            break;
    }
    // Lifts channels from 0..1 to 70..255, so no colour gets too dark. Item 8 becomes 255, 119,
    // 70.
    auto ch = [](float v) { return uint8_t(70 + v * 185); };
    return Rgba{ch(r), ch(g), ch(b), 255};
}

// Walks clockwise from the top, alternating outer and inner radius, which takes two corners per
// point: five points give ten corners, 36 degrees apart. The turn is in radians.
std::vector<Pt> StarPoints(float cx, float cy, float outer, float inner, int points, float turn) {
    std::vector<Pt> pts;
    for (int i = 0; i < points * 2; ++i) {
        const float a = turn + float(i) * 3.14159265f / float(points);
        const float r = i % 2 ? inner : outer;
        pts.push_back({cx + r * std::sin(a), cy - r * std::cos(a)});
    }
    return pts;
}

// Paints one cell from back to front, so later calls cover earlier ones. Crown, gem and key ignore
// wob; only the shine at the end tells their two cells apart.
Image Draw(int n, int cell) {
    Image img(kSize, kSize, Hex(kKey));
    const Rgba c = ColourOf(n);
    const Rgba light = Mix(c, Hex(0xFFFFFF), 0.5f), dark = Scale(c, 0.55f);
    const float wob = cell ? 1.0f : 0.0f;  // the second cell turns a little
    switch (ShapeOf(n)) {
        case Shape::Fruit:
            ShadedBall(img, 16, 18, 10, c);
            Line(img, 16, 8, 18 + wob, 3, 2, Hex(0x604020));
            FillEllipse(img, 21 + wob, 6, 4, 2, Hex(0x40B040));
            break;
        case Shape::Melon:
            FillEllipse(img, 16, 17, 13, 9 - wob, dark);
            FillEllipse(img, 16, 17, 11, 7 - wob, c);
            for (int i = -2; i <= 2; ++i)
                Line(img, 16 + 4.0f * float(i), 11, 16 + 4.0f * float(i), 23, 1, light);
            break;
        case Shape::Cake:
            FillRoundRect(img, 5, 13, 27, 28, 3, Hex(0xF0D8A0));
            FillRoundRect(img, 5, 11, 27, 17, 3, c);
            FillCircle(img, 16, 8 - wob, 3, Hex(0xE02030));
            break;
        case Shape::Candy:
            FillPolygon(img, {{3, 10 + wob}, {10, 16}, {3, 22 - wob}}, dark);
            FillPolygon(img, {{29, 10 + wob}, {22, 16}, {29, 22 - wob}}, dark);
            ShadedBall(img, 16, 16, 8, c);
            break;
        case Shape::IceCream:
            FillPolygon(img, {{9, 16}, {23, 16}, {16, 30}}, Hex(0xD09850));
            ShadedBall(img, 16, 12, 8, c);
            FillCircle(img, 16 + wob, 4, 2, Hex(0xE02030));
            break;
        case Shape::Star:
            FillPolygon(img, StarPoints(16, 17, 14, 6, 5, wob * 0.15f), dark);
            FillPolygon(img, StarPoints(16, 17, 11, 5, 5, wob * 0.15f), c);
            break;
        case Shape::Crown:
            FillPolygon(img, {{4, 26}, {4, 9}, {10, 17}, {16, 6}, {22, 17}, {28, 9}, {28, 26}},
                        Hex(0xF0C030));
            FillRect(img, 4, 22, 28, 26, Hex(0xC08010));
            FillCircle(img, 16, 19, 3.5f, c);
            break;
        case Shape::Gem:
            FillPolygon(img, {{16, 3}, {28, 13}, {16, 29}, {4, 13}}, dark);
            FillPolygon(img, {{16, 6}, {25, 13}, {16, 25}, {7, 13}}, c);
            FillPolygon(img, {{16, 6}, {21, 13}, {16, 13}, {11, 13}}, light);
            break;
        case Shape::Potion:
            FillRect(img, 13, 3, 19, 10, Hex(0xC0C0D0));
            FillCircle(img, 16, 20, 10, Hex(0xD0E0F0));
            FillCircle(img, 16, 21, 8, c);
            FillEllipse(img, 12, 17 - wob, 2, 3, light);
            break;
        case Shape::Ring:
            Ring(img, 16, 18, 9, 4, Hex(0xF0C030));
            FillPolygon(img, {{16, 3 + wob}, {21, 8}, {16, 13}, {11, 8}}, c);
            break;
        case Shape::Arrow:
            FillPolygon(img, {{16, 3 + wob}, {28, 16}, {21, 16}, {21, 29}, {11, 29}, {11, 16}, {4, 16}}, c);
            Ring(img, 16, 16, 14, 1.5f, dark);
            break;
        case Shape::Orb:
            RadialGlow(img, 16, 16, 15, light);
            ShadedBall(img, 16, 16, 9 + wob, c);
            break;
        case Shape::Key:
            Ring(img, 10, 10, 6, 3, Hex(0xF0D040));
            Line(img, 14, 14, 27, 27, 3.5f, Hex(0xF0D040));
            Line(img, 23, 23, 27, 19, 3, Hex(0xF0D040));
            Line(img, 19, 19, 22, 16, 3, Hex(0xF0D040));
            break;
    }
    if (cell) FillEllipse(img, 11, 10, 2.5f, 1.5f, Hex(0xFFFFFF));  // the shine
    return img;
}

}  // namespace

bool DrawItemPictures(const std::string& outDir) {
    bool ok = true;
    for (int n = 1; n <= kLastItem; ++n) {
        if (DrawnElsewhere(n)) continue;
        char name[32];
        std::snprintf(name, sizeof name, "Item_%03d", n);
        for (int cell = 0; cell < 2; ++cell) {
            const std::string rel =
                std::string("Animation/Items/") + name + "_" + std::to_string(cell) + ".bmp";
            // A failed write is reported and remembered, but the remaining pictures are still
            // made.
            if (!WriteBmp24(outDir + "/" + rel, Draw(n, cell))) {
                std::fprintf(stderr, "picgen: failed to write %s\n", rel.c_str());
                ok = false;
            }
        }
        // The script repeats facts set elsewhere: the bitmap size is kSize, and the 2, 1 grid and
        // both frames match the two cells written above. Change them together.
        const std::string script =
            std::string("*PARAMS\n{\n*BITMAP_SIZE 32, 32\n}\n*SURFACE Main\n{\n*SIZE 2, 1\n*FILES ") + name +
            "_0, " + name + "_1\n}\n*ANIMATION Rotation\n{\n*DELAY 250\n*FRAME Main, 0\n*FRAME Main, 1\n}\n";
        const std::string rel = std::string("Animation/Items/") + name + ".ANM";
        if (!WriteText(outDir + "/" + rel, script)) ok = false;
    }
    return ok;
}

}  // namespace pic
