/*
 * Draws the castle world's walls, platforms, backgrounds, water, moving parts and items from
 * shapes and noise, and writes them under one output directory. The picture helpers return a
 * finished Image, while DrawWorldPictures picks the sizes, seeds and file names and hands the
 * results to a Writer. Writer remembers failures, so one bad file does not stop the rest and the
 * caller gets a single result. Pictures with clear areas start filled with the magenta key, and
 * Writer::Element turns what is left of it into an alpha picture. The seeds are constants, so
 * repeated runs draw the same pictures.
 */
#include "WorldPics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "PicWriter.h"

namespace pic {

namespace {

// Marks clear pixels. Writer::Element tests for the same value spelled out as bytes, so the two
// must change together.
constexpr uint32_t kKey = 0xFF00FF;
constexpr uint32_t kInk = 0x0B0820;
constexpr uint32_t kStoneHi = 0x8A76C4;
constexpr uint32_t kStone = 0x5C4B94;
constexpr uint32_t kStoneLo = 0x352A63;
constexpr uint32_t kMortar = 0x1E1740;
constexpr uint32_t kMoss = 0x2C7F58;
constexpr uint32_t kMossHi = 0x5FC47E;
constexpr uint32_t kWood = 0x7A4A2E;
constexpr uint32_t kWoodHi = 0xB07848;
constexpr uint32_t kGoldHi = 0xFFE46A;
constexpr uint32_t kGoldLo = 0xFF8F2A;
constexpr uint32_t kBubble = 0x7FE8FF;
constexpr uint32_t kBackStone = 0x2A2150;
constexpr uint32_t kBackMortar = 0x1A1436;

// ok starts true and is only ever cleared, so at the end it tells whether every write succeeded.
struct Writer {
    std::string out;
    bool ok = true;
    void Bmp(const std::string& rel, const Image& img) {
        if (!WriteBmp24(out + "/" + rel, img)) {
            std::fprintf(stderr, "picgen: failed to write %s\n", rel.c_str());
            ok = false;
        }
    }
    // An element picture: where it shows the colour key, an alpha picture
    // "<name>a.bmp" (white opaque, black clear) goes beside it, as element
    // pictures are blended by their alpha rather than keyed.
    void Element(const std::string& rel, const Image& img) {
        Bmp(rel, img);
        Image alpha(img.Width(), img.Height(), Hex(0xFFFFFF));
        bool keyed = false;
        for (int y = 0; y < img.Height(); ++y)
            for (int x = 0; x < img.Width(); ++x) {
                Rgba c = img.Get(x, y);
                // Only an exact match becomes clear; an edge pixel blended with the key stays
                // opaque.
                if (c.r == 0xFF && c.g == 0 && c.b == 0xFF) {
                    alpha.Set(x, y, Hex(0));
                    keyed = true;
                }
            }
        // Drops the four characters of ".bmp", so Lift.bmp gives Lifta.bmp; rel must end in an
        // extension of that length. A picture without key pixels gets no alpha file.
        if (keyed) Bmp(rel.substr(0, rel.size() - 4) + "a.bmp", alpha);
    }
    void Jpeg(const std::string& rel, const Image& img) {
        if (!WriteJpeg(out + "/" + rel, img, 88)) {
            std::fprintf(stderr, "picgen: failed to write %s\n", rel.c_str());
            ok = false;
        }
    }
};

// Grainy stone face with a light upper-left bevel and a dark lower-right one.
void StoneBlock(Image& img, float x0, float y0, float x1, float y1, Rgba base, uint32_t seed) {
    for (int y = int(y0); y < int(y1); ++y)
        for (int x = int(x0); x < int(x1); ++x) {
            // Noise in 0..1 gives a factor of 0.82 to 1.18, which keeps the grain centred on the
            // base colour.
            float n = FractalNoise(x / 5.f, y / 5.f, seed, 3);
            img.Set(x, y, Scale(base, 0.82f + 0.36f * n));
        }
    FillRect(img, x0, y0, x1, y0 + 2, Mix(base, Hex(kStoneHi), 0.7f));
    FillRect(img, x0, y0, x0 + 2, y1, Mix(base, Hex(kStoneHi), 0.5f));
    // The dark strips come after the light ones, so they win the bottom-left and top-right corners
    // where the two cross.
    FillRect(img, x0, y1 - 2, x1, y1, Mix(base, Hex(kStoneLo), 0.8f));
    FillRect(img, x1 - 2, y0, x1, y1, Mix(base, Hex(kStoneLo), 0.6f));
}

// Two courses of bricks, offset by half a brick, on a mortar ground.
Image Brick(uint32_t base, uint32_t seed) {
    // The ground shows through as one-pixel joints: the top course is 12 + 1 + 12 wide. The lower
    // one is 6 + 1 + 12 + 1 + 5, and its two side pieces meet as one brick of 11 when tiles stand
    // side by side.
    Image img(25, 25, Hex(kMortar));
    StoneBlock(img, 0, 0, 12, 12, Hex(base), seed);
    StoneBlock(img, 13, 0, 25, 12, Scale(Hex(base), 0.92f), seed + 1);
    StoneBlock(img, 0, 13, 6, 25, Scale(Hex(base), 0.96f), seed + 2);
    StoneBlock(img, 7, 13, 19, 25, Hex(base), seed + 3);
    StoneBlock(img, 20, 13, 25, 25, Scale(Hex(base), 0.9f), seed + 4);
    return img;
}

Image Stone() {
    Image img(50, 50, Hex(kMortar));
    StoneBlock(img, 1, 1, 49, 49, Hex(kStone), 31);
    // A few cracks.
    Line(img, 12, 10, 20, 22, 1.2f, Hex(kStoneLo));
    Line(img, 20, 22, 17, 34, 1.0f, Hex(kStoneLo));
    Line(img, 34, 30, 42, 38, 1.0f, Hex(kStoneLo));
    return img;
}

// Battlement: a brick course with a merlon cut out of the top half.
Image Battlement() {
    Image img = Brick(kStone, 40);
    FillRect(img, 9, 0, 16, 10, Hex(kKey));
    return img;
}

// A plank with mossy top edge, for platforms of w x 25.
Image Plank(int w, uint32_t seed) {
    Image img(w, 25, Hex(kKey));
    for (int y = 4; y < 21; ++y)
        for (int x = 0; x < w; ++x) {
            float n = FractalNoise(x / 18.f, y / 2.5f, seed, 3);
            // The comparison counts as 1 or 0, so rows 4 to 9 are scaled by 1.05 and the rows
            // below by 0.85.
            img.Set(x, y, Scale(Mix(Hex(kWood), Hex(kWoodHi), n), 0.85f + 0.2f * (y < 10)));
        }
    FillRect(img, 0, 19, float(w), 21, Hex(0x3E2418));
    for (int x = 0; x < w; x += 50) FillCircle(img, x + 6.f, 12, 1.6f, Hex(kGoldLo));
    // Moss hangs over the front edge.
    for (int x = 0; x < w; ++x) {
        // The moss is 4 to 7 rows deep from row 2. It thus covers the clear rows 2 and 3 fully,
        // and its uneven lower end blends into wood, not into the key colour.
        float h = 4 + 3 * FractalNoise(x / 6.f, 0, seed + 9, 2);
        FillRect(img, float(x), 2, float(x + 1), 2 + h, Mix(Hex(kMoss), Hex(kMossHi), (x % 7) / 7.f));
    }
    return img;
}

Image Ladder() {
    Image img(25, 100, Hex(kKey));
    for (int side : {3, 19}) FillRect(img, float(side), 0, float(side + 3), 100, Hex(kWood));
    for (int side : {3, 19}) FillRect(img, float(side), 0, float(side + 1), 100, Hex(kWoodHi));
    // Eight rungs, starting at rows 6 to 90, each three rows high with the last row dark.
    for (int y = 6; y < 100; y += 12) {
        FillRect(img, 4, float(y), 21, float(y + 3), Hex(kWoodHi));
        FillRect(img, 4, float(y + 2), 21, float(y + 3), Hex(0x3E2418));
    }
    return img;
}

// The background tile: large dim stones of the castle's inner wall.
Image BackWall(uint32_t seed, float light) {
    Image img(100, 100, Hex(kBackMortar));
    const int rows[] = {0, 25, 50, 75};
    for (int r = 0; r < 4; ++r) {
        int off = (r % 2) ? 25 : 0;
        // Odd rows have stones at -25, 25 and 75. Clipping leaves columns 0 to 24 of the first and
        // 76 to 100 of the last, two halves that join across the edge when the tile repeats.
        for (int x = -off; x < 100; x += 50) {
            float x0 = float(std::max(0, x + 1)), x1 = float(std::min(100, x + 49));
            // One noise sample per stone varies its brightness by up to a tenth either way; the
            // finer noise below adds the grain inside it.
            Rgba base = Scale(Hex(kBackStone), light * (0.9f + 0.2f * FractalNoise(x * 0.1f, r, seed, 1)));
            for (int y = rows[r] + 1; y < rows[r] + 24; ++y)
                for (int xx = int(x0); xx < int(x1); ++xx)
                    img.Set(xx, y, Scale(base, 0.85f + 0.3f * FractalNoise(xx / 7.f, y / 7.f, seed + r, 3)));
            FillRect(img, x0, float(rows[r] + 1), x1, float(rows[r] + 2), Scale(base, 1.25f));
        }
    }
    return img;
}

// A tint mask: white where the picture takes a level's tint, black where
// it keeps its colours. Here: what is not mortar of a brick course.
Image BrickMask(const Image& brick) {
    // Starts black and whitens each pixel that differs from kMortar in at least one channel. This
    // relies on the joints keeping that exact colour: grain laid over the whole brick picture
    // would turn them white too.
    Image mask(brick.Width(), brick.Height(), Hex(0));
    for (int y = 0; y < brick.Height(); ++y)
        for (int x = 0; x < brick.Width(); ++x) {
            Rgba c = brick.Get(x, y);
            Rgba m = Hex(kMortar);
            if (c.r != m.r || c.g != m.g || c.b != m.b) mask.Set(x, y, Hex(0xFFFFFF));
        }
    return mask;
}

// A lift: a riveted iron platform of 80 x 25 with a painted deck (the part
// a level's colour tints) and chains going up at both ends.
Image Lift() {
    Image img(80, 25, Hex(kKey));
    FillRoundRect(img, 0, 4, 80, 20, 3, Hex(0x3A3450));
    // LiftMask repeats this deck rectangle; keep the two equal, or the tint will not line up with
    // the deck.
    FillRect(img, 2, 6, 78, 12, Hex(0xC08040));
    FillRect(img, 2, 6, 78, 7.5f, Hex(0xE8B070));
    for (int x = 6; x < 80; x += 12) FillCircle(img, float(x), 16, 1.4f, Hex(0x8890B0));
    for (int side : {8, 70}) {
        // Links on rows 0 and 2 with clear rows between them, ending just above the body, which
        // starts at row 4.
        for (int y = 0; y < 4; y += 2)
            FillRect(img, float(side), float(y), float(side + 2), float(y + 1), Hex(0x8890B0));
    }
    FillRect(img, 20, 20, 60, 23, Hex(0x2A2440));
    return img;
}

Image LiftMask() {
    Image mask(80, 25, Hex(0));
    FillRect(mask, 2, 6, 78, 12, Hex(0xFFFFFF));
    return mask;
}

// The part of a spring that a level's colour tints: its cap.
Image SpringMask(int squash) {
    Image img(25, 25, Hex(0));
    // The same formula as in Spring, so the mask follows the cap down: squash 0, 5 and 10 put it
    // at rows 6, 11 and 16.
    const float top = 6.f + squash;
    FillRect(img, 0, top, 25, top + 4, Hex(0xFFFFFF));
    return img;
}

// An arched window onto the dusk sky with the moon.
Image Window() {
    Image img(50, 75, Hex(kKey));
    Image sky(50, 75, Hex(0x120A30));
    VerticalGradient(sky, 0, 75, {{0.f, Hex(0x120A30)}, {0.6f, Hex(0x2E1E6E)}, {1.f, Hex(0x7A3F98)}});
    FillCircle(sky, 33, 22, 6, Hex(0xFFF1D6));
    // Starts fully transparent because its alpha records the opening: a rectangle topped by a
    // circle that spans the same columns, 6 to 44.
    Image mask(50, 75, Rgba{0, 0, 0, 0});
    FillRect(mask, 6, 25, 44, 75, Hex(0xFFFFFF));
    FillCircle(mask, 25, 25, 19, Hex(0xFFFFFF));
    FillRect(img, 2, 23, 48, 75, Hex(kStoneLo));
    FillCircle(img, 25, 25, 23, Hex(kStoneLo));
    // Copies the sky where the opening covers more than about half a pixel. The yes-or-no test
    // keeps frame and sky from mixing along the arch. The frame shapes reach 4 pixels further out
    // and remain as a border.
    for (int y = 0; y < 75; ++y)
        for (int x = 0; x < 50; ++x)
            if (mask.Get(x, y).a > 128) img.Set(x, y, sky.Get(x, y));
    // The bars come after the sky so that they lie over it; row 6 is the top of the arch, 25 - 19.
    FillRect(img, 24, 6, 26, 75, Hex(kInk));
    FillRect(img, 6, 45, 44, 47, Hex(kInk));
    return img;
}

Image WaterTile(int phase) {
    Image img(25, 25, Hex(0x1B4F8A));
    VerticalGradient(img, 0, 25, {{0.f, Hex(0x3FA6D8)}, {1.f, Hex(0x123A70)}});
    for (int x = 0; x < 25; ++x) {
        // The crest's upper edge runs between rows 0.5 and 3.5. One phase step shifts the wave by
        // 6 columns, just short of half its period of about 12.6.
        float y = 2 + 1.5f * std::sin((x + phase * 6) * 0.5f);
        FillRect(img, float(x), y, float(x + 1), y + 1.5f, Hex(kBubble));
    }
    FillCircle(img, 7.f + phase * 3, 15, 1.5f, Hex(kBubble, 180));
    return img;
}

// See-through water: the alpha picture is grey (its brightness is the alpha).
Image WaterAlpha() {
    // Grey 0xA8 is about 66% opaque, and the surface band of 0xE0 about 88%.
    Image img(25, 25, Hex(0xA8A8A8));
    FillRect(img, 0, 0, 25, 4, Hex(0xE0E0E0));
    return img;
}

// A spring, squeezed by `squash` pixels (0 relaxed).
Image Spring(int squash) {
    Image img(25, 25, Hex(kKey));
    const float top = 6.f + squash;
    FillRect(img, 1, 21, 24, 25, Hex(kStoneLo));
    FillRect(img, 1, 21, 24, 22, Hex(kStoneHi));
    const int coils = 4;
    for (int i = 0; i < coils; ++i) {
        // The coils share the room between cap and base, which is 12 - squash rows, so squash must
        // stay below 12. top is a float, so the division is not rounded: a coil takes 3 rows at
        // squash 0 and 1.75 at squash 5.
        float y0 = top + 3 + (21 - top - 3) * i / coils, y1 = top + 3 + (21 - top - 3) * (i + 1) / coils;
        Line(img, 5, y0, 20, (y0 + y1) / 2, 1.6f, Hex(0xC0C8E0));
        Line(img, 20, (y0 + y1) / 2, 5, y1, 1.6f, Hex(0x8890B0));
    }
    FillRoundRect(img, 0, top, 25, top + 4, 2, Hex(kGoldLo));
    FillRect(img, 1, top, 24, top + 1.5f, Hex(kGoldHi));
    return img;
}

// A conveyor belt of 100 x 25; the chevrons move by `phase` quarters of their
// spacing, to the left or the right.
Image Conveyor(bool left, int phase) {
    Image img(100, 25, Hex(kKey));
    FillRoundRect(img, 0, 3, 100, 22, 9, Hex(0x2A2440));
    FillRoundRect(img, 2, 5, 98, 20, 7, Hex(0x4A4270));
    // Starts one chevron before the left end, so that none is missing there when the pattern moves
    // right.
    for (int i = -1; i < 9; ++i) {
        // Chevrons stand 12 pixels apart and a phase moves them by 3, so four phases make one full
        // spacing and the cycle repeats without a jump.
        float cx = i * 12.f + (left ? -phase : phase) * 3.f + 6;
        float d = left ? -3.f : 3.f;
        Line(img, cx - d, 8, cx + d, 12.5f, 1.8f, Hex(kGoldHi));
        Line(img, cx + d, 12.5f, cx - d, 17, 1.8f, Hex(kGoldHi));
    }
    // The wheels are drawn after the chevrons and cover those passing under the ends.
    FillCircle(img, 9, 12.5f, 5, Hex(0x8890B0));
    FillCircle(img, 91, 12.5f, 5, Hex(0x8890B0));
    FillCircle(img, 9, 12.5f, 1.5f, Hex(kInk));
    FillCircle(img, 91, 12.5f, 1.5f, Hex(kInk));
    return img;
}

// A breakable block, crumbling by stage 0..3.
Image Crumble(int stage) {
    Image img(25, 25, Hex(kKey));
    StoneBlock(img, 0, 0, 25, 25, Hex(0x8A5A3C), 70);
    // The segments form a tree: the second and third start where the first ends, at (10, 12), and
    // the fourth continues the third. Drawn in this order, each stage extends the cracks of the
    // one before.
    const float cracks[][4] = {{12, 0, 10, 12}, {10, 12, 3, 25}, {10, 12, 22, 18}, {22, 18, 25, 10}};
    // Stage 0 shows one crack and stage 3 all four; the second test keeps a larger stage inside
    // the table.
    for (int i = 0; i < stage + 1 && i < 4; ++i)
        Line(img, cracks[i][0], cracks[i][1], cracks[i][2], cracks[i][3], 1.3f, Hex(kInk));
    if (stage >= 3) {
        // Chunks fall away at the end.
        FillRect(img, 0, 18, 6, 25, Hex(kKey));
        FillRect(img, 19, 0, 25, 7, Hex(kKey));
    }
    return img;
}

// Item cells, 32 x 32 on the colour key; `turn` 0 or 1 tilts them.
Image Cherry(int turn) {
    Image img(32, 32, Hex(kKey));
    // Only the leaf and the upper end of the stalks swing, 3 pixels between the two cells; the
    // cherries stay in place.
    const float sway = turn ? 1.5f : -1.5f;
    Line(img, 16 + sway, 4, 10, 16, 1.6f, Hex(0x3C8F5E));
    Line(img, 16 + sway, 4, 22, 18, 1.6f, Hex(0x3C8F5E));
    FillEllipse(img, 19 + sway, 6, 5, 2.5f, Hex(kMossHi));
    ShadedBall(img, 10, 21, 6.5f, Hex(0xD0203A));
    ShadedBall(img, 22, 23, 6.5f, Hex(0xD0203A));
    return img;
}

Image Pear(int turn) {
    Image img(32, 32, Hex(kKey));
    // The two balls overlap between rows 12.5 and 17.5 to make one body, and the stem starts at
    // row 7, just inside the upper ball, so no gap shows.
    ShadedBall(img, 16, 21, 8.5f, Hex(0xB8D040));
    ShadedBall(img, 16, 12, 5.5f, Hex(0xB8D040));
    Line(img, 16, 7, 17.f + turn * 2, 2, 1.5f, Hex(kWood));
    return img;
}

Image Cake(int turn) {
    Image img(32, 32, Hex(kKey));
    FillRoundRect(img, 5, 14, 27, 28, 3, Hex(0xF0C890));
    FillRoundRect(img, 5, 12, 27, 18, 3, Hex(0xFF90C0));
    FillRect(img, 15, 5, 17, 12, Hex(0xF0F0FF));
    // The flame flickers by dropping one pixel and turning lighter in the second cell.
    FillEllipse(img, 16, 4.f + turn, 1.8f, 2.8f, Hex(turn ? kGoldHi : kGoldLo));
    return img;
}

// A cut gem; `turn` moves the glint.
Image Gem(uint32_t colour, int turn) {
    Image img(32, 32, Hex(kKey));
    std::vector<Pt> body = {{8, 12}, {13, 6}, {19, 6}, {24, 12}, {16, 27}};
    FillPolygon(img, body, Hex(colour));
    // Reuses the body's upper four points, so the lighter crown lies exactly on the body; the line
    // along row 12 marks where the crown ends.
    std::vector<Pt> top = {{8, 12}, {13, 6}, {19, 6}, {24, 12}};
    FillPolygon(img, top, Mix(Hex(colour), Hex(0xFFFFFF), 0.45f));
    Line(img, 8, 12, 24, 12, 1, Scale(Hex(colour), 0.6f));
    FillCircle(img, turn ? 19.f : 12.f, 9, 1.6f, Hex(0xFFFFFF));
    return img;
}

// The episode's preview: a miniature castle room at dusk.
Image Preview() {
    // Painted back to front, since later shapes cover earlier ones: sky, moon, castle, doorway,
    // platform, bubbles.
    Image img(200, 150, Hex(0));
    VerticalGradient(
        img, 0, 150,
        {{0.f, Hex(0x120A30)}, {0.45f, Hex(0x2E1E6E)}, {0.8f, Hex(0x7A3F98)}, {1.f, Hex(0xF0896E)}});
    RadialGlow(img, 150, 30, 40, Hex(0xFFD9B0, 70));
    FillCircle(img, 150, 30, 12, Hex(0xFFF1D6));
    // Castle silhouette: keep and towers with battlements.
    FillRect(img, 20, 60, 180, 150, Hex(kStoneLo));
    FillRect(img, 10, 40, 50, 150, Hex(kStone));
    FillRect(img, 150, 45, 190, 150, Hex(kStone));
    for (int x = 10; x < 50; x += 10) FillRect(img, float(x), 34, float(x + 5), 40, Hex(kStone));
    for (int x = 150; x < 190; x += 10) FillRect(img, float(x), 39, float(x + 5), 45, Hex(kStone));
    // The circle and the rectangle below share columns 82 to 118 and together form an arched
    // doorway.
    FillCircle(img, 100, 95, 18, Hex(0x120A30));
    FillRect(img, 82, 95, 118, 150, Hex(0x120A30));
    FillRect(img, 60, 120, 140, 126, Hex(kWood));
    FillRect(img, 60, 118, 140, 120, Hex(kMossHi));
    Bubble(img, 100, 100, 10, Hex(kBubble, 230));
    Bubble(img, 120, 80, 6, Hex(kBubble, 230));
    // Grain goes on last so that it covers all the layers alike.
    AddGrain(img, 0.04f, 5);
    return img;
}

}  // namespace

bool DrawWorldPictures(const std::string& outDir) {
    Writer w{outDir};
    w.Element("Elements/Walls/Brick.bmp", Brick(kStone, 11));
    // The mask comes from a second drawing with the same colour and seed, which gives the same
    // pixels; change both calls together.
    w.Bmp("Elements/Walls/Brickm.bmp", BrickMask(Brick(kStone, 11)));
    w.Element("Elements/Walls/BrickDark.bmp", Brick(kStoneLo, 21));
    w.Bmp("Elements/Walls/BrickDarkm.bmp", BrickMask(Brick(kStoneLo, 21)));
    w.Element("Elements/Lifts/Lift.bmp", Lift());
    w.Bmp("Elements/Lifts/Liftm.bmp", LiftMask());
    w.Element("Elements/Walls/Stone.bmp", Stone());
    w.Element("Elements/Walls/Battlement.bmp", Battlement());
    w.Element("Elements/Platforms/Plank.bmp", Plank(100, 51));
    w.Element("Elements/Platforms/Ledge.bmp", Plank(50, 52));
    w.Element("Elements/Ladders/Ladder.bmp", Ladder());
    w.Element("Elements/Back/Back000.bmp", BackWall(61, 0.8f));
    w.Element("Elements/Back/Back001.bmp", BackWall(62, 0.65f));
    w.Element("Elements/Back/Window.bmp", Window());
    // The water has no key pixels for Element to find, so its alpha picture is drawn separately
    // and written under the name Element would have used.
    w.Bmp("Elements/Water/Water.bmp", WaterTile(0));
    w.Bmp("Elements/Water/Watera.bmp", WaterAlpha());
    w.Element("Elements/Springs/Spring.bmp", Spring(0));
    // Frames 0 to 2 are squeezed by 0, 5 and 10 pixels, each with a tint mask of the same squash.
    // They go through Bmp, which makes no alpha picture.
    for (int i = 0; i < 3; ++i) {
        w.Bmp("Elements/Springs/Spring" + std::to_string(i) + ".bmp", Spring(i * 5));
        w.Bmp("Elements/Springs/Springm" + std::to_string(i) + ".bmp", SpringMask(i * 5));
    }
    for (int dir = 0; dir < 2; ++dir) {
        const std::string name = dir ? "ConveyorRight" : "ConveyorLeft";
        w.Element("Elements/Conveyors/" + name + ".bmp", Conveyor(dir == 0, 0));
        for (int i = 0; i < 4; ++i)
            w.Bmp("Elements/Conveyors/" + name + std::to_string(i) + ".bmp", Conveyor(dir == 0, i));
    }
    // Stage 0 fills its whole cell, so Element finds no key pixels and writes no alpha picture.
    w.Element("Elements/Breakable/Crumble.bmp", Crumble(0));
    for (int i = 0; i < 4; ++i) w.Bmp("Elements/Breakable/Crumble" + std::to_string(i) + ".bmp", Crumble(i));

    // Item cells: Item_NNN_c.bmp beside "Animation\Items\Item_NNN.ANM".
    struct ItemPic {
        int number;
        Image (*draw)(int);
    };
    // The fruit painters share one signature and can sit in a table; Gem also needs a colour and
    // has its own loop.
    const ItemPic fruit[] = {{1, Cherry}, {2, Pear}, {3, Cake}};
    for (const ItemPic& f : fruit)
        for (int c = 0; c < 2; ++c) {
            char rel[64];
            // Number 1 and cell 0 give Item_001_0.bmp, 30 characters with its folders, which fits
            // rel with room to spare.
            std::snprintf(rel, sizeof rel, "Animation/Items/Item_%03d_%d.bmp", f.number, c);
            w.Bmp(rel, f.draw(c));
        }
    const uint32_t gems[] = {0xE8ECFF, 0xE0304A, 0x40D070, 0x4070F0,
                             0xB050E0};  // white, red, green, blue, purple
    for (int g = 0; g < 5; ++g)
        for (int c = 0; c < 2; ++c) {
            char rel[64];
            // Gems take the numbers 10 to 14, in the order of the colour table.
            std::snprintf(rel, sizeof rel, "Animation/Items/Item_%03d_%d.bmp", 10 + g, c);
            w.Bmp(rel, Gem(gems[g], c));
        }

    w.Jpeg("Levels/Castle/image.jpg", Preview());
    return w.ok;
}

}  // namespace pic
