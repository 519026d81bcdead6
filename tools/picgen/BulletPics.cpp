#include "BulletPics.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "PicWriter.h"

namespace pic {

namespace {

constexpr int kCell = 32;
constexpr float kC = 16;  // the cell's centre: bullets are drawn centred
constexpr uint32_t kKey = 0xFF00FF;

// Cells of every sheet: 0-1 appearing, 2-5 flying, 6-8 the burst of a hit
// or a landing. Drawn moving left; the right-moving half is mirrored.
enum Cells { Appear0, Appear1, Fly0, Fly1, Fly2, Fly3, Burst0, Burst1, Burst2, kCells };

bool IsFly(int cell) { return cell >= Fly0 && cell <= Fly3; }
int FlyPhase(int cell) { return cell - Fly0; }

// How big the bullet is in a cell: it grows in, then flies at full size.
float Growth(int cell) { return cell == Appear0 ? 0.4f : cell == Appear1 ? 0.7f : 1.0f; }

// A burst of sparks of colour c, spreading with the burst's phase.
void Burst(Image& img, int cell, Rgba hot, Rgba cold) {
    const float t = float(cell - Burst0 + 1) / 3.0f;
    RadialGlow(img, kC, kC, 6 + 8 * t, Mix(hot, Hex(0xFFFFFF), 0.3f), 1.5f);
    for (int i = 0; i < 8; ++i) {
        const float a = float(i) * 0.785398f + 0.3f * t;
        const float r = 4 + 10 * t;
        FillCircle(img, kC + std::cos(a) * r, kC + std::sin(a) * r, 3.2f - 2.0f * t, Mix(hot, cold, t));
    }
}

// The drip of the "kran": a falling drop of water.
void Drip(Image& img, int cell) {
    if (cell >= Burst0) {
        const float t = float(cell - Burst0 + 1) / 3.0f;
        FillEllipse(img, kC, 26, 5 + 7 * t, 2.5f, Hex(0x3070E0));
        for (int i = -1; i <= 1; i += 2)
            FillCircle(img, kC + float(i) * (4 + 8 * t), 24 - 6 * t, 2, Hex(0x80C0FF));
        return;
    }
    const float g = Growth(cell), wob = IsFly(cell) ? 0.6f * std::sin(float(FlyPhase(cell)) * 1.57f) : 0;
    FillPolygon(img, {{kC, kC - 10 * g}, {kC - 5 * g - wob, kC + 2 * g}, {kC + 5 * g + wob, kC + 2 * g}},
                Hex(0x3A7CF0));
    FillCircle(img, kC, kC + 3 * g, 5.5f * g + wob, Hex(0x3A7CF0));
    FillCircle(img, kC - 2 * g, kC + 1 * g, 1.8f * g, Hex(0xD0ECFF));
}

// The gust of the "ventilator": curling arcs of air.
void Gust(Image& img, int cell) {
    const Rgba air = Hex(0xE8F4FF), edge = Hex(0x90B8E0);
    if (cell >= Burst0) return Burst(img, cell, air, edge);
    const float g = Growth(cell), ph = IsFly(cell) ? float(FlyPhase(cell)) * 0.8f : 0;
    for (int i = 0; i < 3; ++i) {
        const float y = kC - 7 * g + float(i) * 7 * g;
        const float off = 3 * std::sin(ph + float(i) * 1.3f);
        Line(img, kC - 11 * g + off, y, kC + 9 * g + off, y + 1, 2.2f, i == 1 ? air : edge);
        Ring(img, kC - 11 * g + off, y + 2.5f, 2.5f * g, 1.4f, air);
    }
}

// The steam of the "utug": a hot white-orange puff.
void Steam(Image& img, int cell) {
    const Rgba hot = Hex(0xFFF0D0), warm = Hex(0xFF9040);
    if (cell >= Burst0) return Burst(img, cell, hot, warm);
    const float g = Growth(cell), ph = IsFly(cell) ? float(FlyPhase(cell)) : 0;
    RadialGlow(img, kC, kC, 13 * g, Hex(0xFF8030, 200), 1.6f);
    for (int i = 0; i < 4; ++i) {
        const float a = float(i) * 1.57f + ph * 0.4f;
        FillCircle(img, kC + std::cos(a) * 4 * g, kC + std::sin(a) * 4 * g, 4.5f * g, hot);
    }
    FillCircle(img, kC - 3 * g, kC - 2 * g, 2.5f * g, Hex(0xFFFFFF));
}

// The "psos" shot: a swirling purple ball of dust it blows back out.
void Suction(Image& img, int cell) {
    const Rgba a = Hex(0xB060F0), b = Hex(0x5A2890);
    if (cell >= Burst0) return Burst(img, cell, a, b);
    const float g = Growth(cell), ph = IsFly(cell) ? float(FlyPhase(cell)) * 0.9f : 0;
    ShadedBall(img, kC, kC, 8 * g, a);
    for (int i = 0; i < 3; ++i) {
        const float ang = ph + float(i) * 2.09f;
        Line(img, kC, kC, kC + std::cos(ang) * 7 * g, kC + std::sin(ang) * 7 * g, 1.5f, b);
    }
}

// The "metla" dust: a brownish cloud that spreads and thins as it flies.
void Dust(Image& img, int cell) {
    const float g = Growth(cell), spread = IsFly(cell) ? 1.0f + 0.18f * float(FlyPhase(cell)) : 1.0f;
    const uint8_t alpha = uint8_t(IsFly(cell) ? 255 - 30 * FlyPhase(cell) : 255);
    if (cell >= Burst0) return Burst(img, cell, Hex(0xC8B090), Hex(0x806848));
    const float pos[5][2] = {{0, 0}, {-5, -3}, {5, -2}, {-3, 4}, {4, 4}};
    for (int i = 0; i < 5; ++i)
        FillCircle(img, kC + pos[i][0] * spread * g, kC + pos[i][1] * spread * g,
                   (5.5f - float(i) * 0.5f) * g, Hex(i % 2 ? 0xB09878 : 0xC8B494, alpha));
}

// The boss's egg: a speckled egg with a glow.
void Egg(Image& img, int cell) {
    if (cell >= Burst0) {
        const float t = float(cell - Burst0 + 1) / 3.0f;
        for (int s = -1; s <= 1; s += 2)
            FillPolygon(img,
                        {{kC + float(s) * (2 + 6 * t), kC - 8 + 4 * t},
                         {kC + float(s) * (9 + 6 * t), kC + 2 + 4 * t},
                         {kC + float(s) * (2 + 6 * t), kC + 6 + 4 * t}},
                        Hex(0xF8ECD0));
        RadialGlow(img, kC, kC, 10 * t + 4, Hex(0xFFE080), 1.5f);
        return;
    }
    const float g = Growth(cell), tilt = IsFly(cell) ? 0.5f * float(FlyPhase(cell) % 2) : 0;
    RadialGlow(img, kC, kC, 15 * g, Hex(0xFFD060, 160), 2.0f);
    FillEllipse(img, kC, kC, 7 * g + tilt, 10 * g - tilt, Hex(0xF8ECD0));
    FillEllipse(img, kC - 2 * g, kC - 4 * g, 2 * g, 3 * g, Hex(0xFFFFFF));
    const float spots[3][2] = {{3, 1}, {-2, 4}, {1, -5}};
    for (const auto& s : spots) FillCircle(img, kC + s[0] * g, kC + s[1] * g, 1.3f * g, Hex(0xA86030));
}

// A bubble, as the heroes blow them.
void HeroBubble(Image& img, int cell) {
    if (cell >= Burst0) return Burst(img, cell, Hex(0xC8FAFF), Hex(0x3FA8C8));
    const float g = Growth(cell);
    ShadedBall(img, kC, kC, 11 * g, Hex(0x3FA8C8));
    Ring(img, kC, kC, 10 * g, 1.6f, Hex(0xC8FAFF));
    FillEllipse(img, kC - 4 * g, kC - 5 * g, 3 * g, 2 * g, Hex(0xFFFFFF));
}

// The heroes' fireball: a flame head and a flickering tail behind it.
void Fireball(Image& img, int cell) {
    if (cell >= Burst0) return Burst(img, cell, Hex(0xFFF080), Hex(0xE03010));
    const float g = Growth(cell), ph = IsFly(cell) ? float(FlyPhase(cell)) : 0;
    for (int i = 3; i >= 0; --i) {
        const float x = kC - 5 * g + float(i) * 5 * g;
        const float y = kC + (i ? 1.5f * std::sin(ph * 1.6f + float(i)) : 0);
        FillCircle(img, x, y, (7.0f - float(i) * 1.4f) * g,
                   Mix(Hex(0xFFE060), Hex(0xE03010), float(i) / 3.0f));
    }
    FillCircle(img, kC - 6 * g, kC, 3 * g, Hex(0xFFFFD0));
}

// The heroes' ice: a pale crystal shard with a frosty sparkle.
void Shard(Image& img, int cell) {
    if (cell >= Burst0) return Burst(img, cell, Hex(0xFFFFFF), Hex(0x80D8FF));
    const float g = Growth(cell), ph = IsFly(cell) ? float(FlyPhase(cell)) : 0;
    RadialGlow(img, kC, kC, 13 * g, Hex(0xA0E8FF, 170), 2.0f);
    FillPolygon(img, {{kC - 12 * g, kC}, {kC, kC - 6 * g}, {kC + 10 * g, kC}, {kC, kC + 6 * g}},
                Hex(0xA8E4FF));
    FillPolygon(img, {{kC - 10 * g, kC}, {kC, kC - 3 * g}, {kC + 4 * g, kC}}, Hex(0xF0FCFF));
    const float sx = kC + 6 * std::cos(ph * 1.57f) * g, sy = kC - 5 * std::sin(ph * 1.57f) * g;
    Line(img, sx - 2, sy, sx + 2, sy, 1, Hex(0xFFFFFF));
    Line(img, sx, sy - 2, sx, sy + 2, 1, Hex(0xFFFFFF));
}

// The heroes' lightning: a jagged yellow bolt that changes shape as it flies.
void Bolt(Image& img, int cell) {
    if (cell >= Burst0) return Burst(img, cell, Hex(0xFFFFC0), Hex(0xF0D020));
    const float g = Growth(cell);
    const int ph = IsFly(cell) ? FlyPhase(cell) : 0;
    RadialGlow(img, kC, kC, 15 * g, Hex(0xFFF080, 150), 1.8f);
    const float jag[4][5] = {{-5, 4, -3, 5, -4}, {4, -5, 3, -4, 5}, {-3, 5, -5, 3, -4}, {5, -3, 4, -5, 3}};
    float px = kC - 13 * g, py = kC;
    for (int i = 0; i < 5; ++i) {
        const float nx = kC - 13 * g + float(i + 1) * 5.2f * g, ny = kC + jag[ph][i] * g;
        Line(img, px, py, nx, ny, 2.6f, Hex(0xFFF060));
        Line(img, px, py, nx, ny, 1.0f, Hex(0xFFFFFF));
        px = nx, py = ny;
    }
}

// Keyed output: drawn over transparency, then every pixel is either its
// colour or the key, so no edge takes on the key's tint.
Image Flatten(const Image& src) {
    Image out(src.Width(), src.Height(), Hex(kKey));
    for (int y = 0; y < src.Height(); ++y)
        for (int x = 0; x < src.Width(); ++x) {
            Rgba c = src.Get(x, y);
            if (c.a < 100) continue;
            c.a = 255;
            if (c.r == 0xFF && c.g == 0 && c.b == 0xFF) c.g = 1;
            out.Set(x, y, c);
        }
    return out;
}

struct Kind {
    const char* file;  // the script's name, without ".anm"
    void (*draw)(Image&, int);
    bool puff;  // the flight ends by itself (the dust)
};

std::string Script(const Kind& k) {
    auto frame = [](int cell) { return "*FRAME Main, " + std::to_string(cell) + "\n"; };
    std::string s = "*PARAMS\n{\n*BITMAP_SIZE 32, 32\n}\n";
    s += "*SURFACE Main\n{\n*SIZE " + std::to_string(kCells) +
         ", 2\n*BITMAP_SIZE 32, 32\n*DIRECTION_OFFSET " + std::to_string(kCells) + "\n*FILES ";
    for (int flip = 0; flip < 2; ++flip)
        for (int c = 0; c < kCells; ++c) {
            if (flip || c) s += ", ";
            s += std::string(k.file) + (flip ? "_r" : "_") + std::to_string(c);
        }
    s += "\n}\n";
    // "Create" ends on "End"; "Fly" loops with its sound once a round (the
    // dust's flight ends instead); "Block" ends on "End"; "Creature" strikes
    // at "Hit" and ends on "End".
    s += "*ANIMATION Create\n{\n*DELAY 60\n" + frame(Appear0) + "*EVENT Sound\n" + frame(Appear1) +
         "*EVENT End\n}\n";
    s += "*ANIMATION Fly\n{\n";
    if (k.puff) {
        s += "*DELAY 110\n" + frame(Fly0) + "*EVENT Sound\n" + frame(Fly1) + frame(Fly2) + frame(Fly3) +
             frame(Fly3) + "*EVENT End\n";
    } else {
        s += "*DELAY 70\n" + frame(Fly0) + "*EVENT Sound\n";
        for (int round = 0; round < 2; ++round)
            for (int c = round ? Fly0 : Fly1; c <= Fly3; ++c) s += frame(c);
    }
    s += "}\n";
    s += "*ANIMATION Block\n{\n*DELAY 70\n" + frame(Burst0) + "*EVENT Sound\n" + frame(Burst1) +
         frame(Burst2) + "*EVENT End\n}\n";
    s += "*ANIMATION Creature\n{\n*DELAY 60\n" + frame(Burst0) + "*EVENT Sound\n" + frame(Burst1) +
         "*EVENT Hit\n" + frame(Burst2) + frame(Burst2) + "*EVENT End\n}\n";
    return s;
}

}  // namespace

bool DrawBulletPictures(const std::string& outDir) {
    static const Kind kinds[] = {
        {"bullet_kran", Drip, false},       {"bullet_ventilator", Gust, false}, {"bullet_utug", Steam, false},
        {"bullet_psos", Suction, false},    {"bullet_metla", Dust, true},       {"bullet_boss", Egg, false},
        {"bullet_hero", HeroBubble, false}, {"Bullet_Fire", Fireball, false},   {"Bullet_Ice", Shard, false},
        {"Bullet_Lightning", Bolt, false},
    };
    bool ok = true;
    const std::string dir = outDir + "/Animation/Bullets/";
    for (const Kind& k : kinds) {
        for (int c = 0; c < kCells; ++c) {
            Image img(kCell, kCell, Rgba{0, 0, 0, 0});
            k.draw(img, c);
            const Image cell = Flatten(img);
            ok &= WriteBmp24(dir + k.file + "_" + std::to_string(c) + ".bmp", cell);
            ok &= WriteBmp24(dir + k.file + "_r" + std::to_string(c) + ".bmp", cell.FlippedX());
        }
        ok &= WriteText(dir + k.file + ".anm", Script(k));
    }
    if (!ok) std::fprintf(stderr, "picgen: failed to write the bullets' pictures\n");
    return ok;
}

}  // namespace pic
