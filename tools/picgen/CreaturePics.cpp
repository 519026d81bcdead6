#include "CreaturePics.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "PicWriter.h"
#include "HazardPics.h"

namespace pic {

namespace {

constexpr uint32_t kKey = 0xFF00FF;
constexpr int kCell = 48;  // creature cells: 48 x 48, feet on the bottom row

struct Out {
    std::string dir;
    bool ok = true;
    void Bmp(const std::string& rel, const Image& img) {
        if (!WriteBmp24(dir + "/" + rel, img)) {
            std::fprintf(stderr, "picgen: failed to write %s\n", rel.c_str());
            ok = false;
        }
    }
    void Text(const std::string& rel, const std::string& text) {
        const std::filesystem::path p = dir + "/" + rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream f(p, std::ios::binary);
        f << text;
        if (!f) {
            std::fprintf(stderr, "picgen: failed to write %s\n", rel.c_str());
            ok = false;
        }
    }
};

// The poses every creature sheet holds, one cell each, in this order.
enum Pose { Walk0, Walk1, AttackPose, JumpPose, PainPose, FrozenPose, BurnPose, BonusPose, kPoses };

// A creature is drawn on a clear canvas and keyed afterwards, so that its
// smoothed edges do not blend into the magenta key as a pink rim.
Image Blank(int size) { return Image(size, size, Rgba{0, 0, 0, 0}); }

Image Keyed(const Image& src) {
    Image img(src.Width(), src.Height(), Hex(kKey));
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) {
            Rgba c = src.Get(x, y);
            if (c.a < 128) continue;
            c.a = 255;
            img.Set(x, y, c);
        }
    return img;
}

bool IsKey(Rgba c) { return c.r == 0xFF && c.g == 0 && c.b == 0xFF; }

// Eyes looking the way the creature faces (left in the drawn cell).
void Eyes(Image& img, float cx, float cy, float spread, bool shut = false) {
    for (float s : {-spread, spread}) {
        if (shut) {
            Line(img, cx + s - 3.5f, cy, cx + s + 3.5f, cy, 1.6f, Hex(0x101018));
            continue;
        }
        FillCircle(img, cx + s, cy, 4.5f, Hex(0xFFFFFF));
        FillCircle(img, cx + s - 1.5f, cy, 2.2f, Hex(0x101018));
    }
}

// A round hero in its colour.
Image Hero(uint32_t body, uint32_t belly, int pose) {
    Image img = Blank(kCell);
    const int step = pose == Walk1 ? 1 : 0;
    const float bob = step ? 1.0f : pose == JumpPose ? 3.0f : 0.0f;
    if (pose != JumpPose) {
        FillEllipse(img, 16 + (step ? 3 : 0), 45, 6, 3, Hex(0x402818));
        FillEllipse(img, 32 - (step ? 3 : 0), 45, 6, 3, Hex(0x402818));
    } else {
        FillEllipse(img, 14, 42, 6, 3, Hex(0x402818));
        FillEllipse(img, 34, 42, 6, 3, Hex(0x402818));
    }
    ShadedBall(img, 24, 27 - bob, 16, Hex(body));
    FillEllipse(img, 24, 33 - bob, 9, 7, Hex(belly));
    Eyes(img, 21, 21 - bob, 5, pose == PainPose);
    FillEllipse(img, 15, 28 - bob, 2.5f, 1.5f, Hex(0xFF9090));
    if (pose == AttackPose) FillEllipse(img, 10, 30, 4, 5, Hex(0x501010));  // blowing
    if (pose == BonusPose) Line(img, 14, 31, 22, 33, 2, Hex(0x501010));     // a grin
    if (pose == PainPose)
        for (int i = 0; i < 3; ++i)
            FillCircle(img, 12 + i * 12, 6 + (i % 2) * 3, 2.5f, Hex(0xFFF060));  // seeing stars
    return img;
}

// "tapki": a slipper that hops along.
Image Tapki(int pose) {
    Image img = Blank(kCell);
    const float lift = pose == Walk1 || pose == JumpPose ? 3.0f : 0.0f;
    FillRoundRect(img, 6, 30 - lift, 42, 46 - lift, 7, Hex(0xC04A6A));
    FillRoundRect(img, 8, 22 - lift, 26, 40 - lift, 6, Hex(0xE0708E));
    FillRect(img, 6, 44 - lift, 42, 47 - lift, Hex(0x5A2030));
    Eyes(img, 16, 29 - lift, 4, pose == PainPose);
    if (pose == AttackPose) FillEllipse(img, 7, 38, 4, 3, Hex(0x401020));
    return img;
}

// "vedro": a bucket on legs; its block pose hides under the bucket.
Image Vedro(int pose) {
    Image img = Blank(kCell);
    const int step = pose == Walk1 ? 1 : 0;
    if (pose == BonusPose) {
        FillPolygon(img, {{9, 16}, {39, 16}, {35, 47}, {13, 47}}, Hex(0x7C8CA8));
        FillRect(img, 8, 14, 40, 19, Hex(0xB8C4DA));
        return img;
    }
    FillRect(img, 15 + step * 2, 40, 19 + step * 2, 47, Hex(0x303848));
    FillRect(img, 29 - step * 2, 40, 33 - step * 2, 47, Hex(0x303848));
    FillPolygon(img, {{9, 10}, {39, 10}, {35, 42}, {13, 42}}, Hex(0x7C8CA8));
    FillRect(img, 8, 8, 40, 13, Hex(0xB8C4DA));
    Ring(img, 24, 9, 12, 1.5f, Hex(0x505A70));
    Eyes(img, 22, 24, 5, pose == PainPose);
    return img;
}

// "metla": a broom that sweeps at heroes.
Image Metla(int pose) {
    Image img = Blank(kCell);
    const float tilt = pose == Walk1 ? 2.0f : pose == AttackPose ? -6.0f : 0.0f;
    Line(img, 28 - tilt, 4, 24, 30, 3.5f, Hex(0x8A5A2A));
    FillPolygon(img, {{14 + tilt, 30}, {34 + tilt, 30}, {40 + tilt, 47}, {8 + tilt, 47}}, Hex(0xD8B048));
    for (int i = 0; i < 5; ++i) Line(img, 12 + i * 6 + tilt, 34, 10 + i * 7 + tilt, 46, 1, Hex(0xA07820));
    FillRect(img, 14 + tilt, 29, 34 + tilt, 33, Hex(0xB03030));
    Eyes(img, 22, 20, 4, pose == PainPose);
    return img;
}

// "kran": a flying tap with a red handle; it drips from its spout.
Image Kran(int pose) {
    Image img = Blank(kCell);
    const float bob = pose == Walk1 ? 2.0f : pose == JumpPose ? -2.0f : 0.0f;
    // Little wings keep it up.
    const float flap = pose == Walk1 ? 6.0f : 0.0f;
    FillPolygon(img, {{30, 20 + bob}, {46, 10 + bob + flap}, {42, 24 + bob}}, Hex(0xE8F4FF));
    FillPolygon(img, {{30, 22 + bob}, {44, 30 + bob - flap * 0.5f}, {34, 30 + bob}}, Hex(0xC8DCF0));
    // Body and spout (the spout points the way it faces).
    FillRoundRect(img, 16, 16 + bob, 36, 36 + bob, 6, Hex(0xA8B4C4));
    FillRoundRect(img, 18, 18 + bob, 34, 24 + bob, 3, Hex(0xD8E2EE));
    FillRoundRect(img, 4, 26 + bob, 20, 33 + bob, 3, Hex(0x8C98AA));
    FillRoundRect(img, 3, 30 + bob, 10, 40 + bob, 2, Hex(0x8C98AA));
    // The handle on top.
    FillRect(img, 24, 9 + bob, 28, 17 + bob, Hex(0x707C8E));
    FillRoundRect(img, 16, 5 + bob, 36, 11 + bob, 3, Hex(0xD83030));
    FillCircle(img, 26, 8 + bob, 2.0f, Hex(0xFFFFFF));
    Eyes(img, 25, 27 + bob, 4, pose == PainPose);
    if (pose == AttackPose || pose == Walk1) {
        const float drop = pose == AttackPose ? 46 : 43;
        FillEllipse(img, 6.5f, drop - 2 + bob, 3, 4, Hex(0x3A8CFF));
        FillCircle(img, 5.5f, drop - 3 + bob, 1.0f, Hex(0xE0F0FF));
    }
    if (pose == BonusPose) FillRoundRect(img, 16, 5 + bob, 36, 11 + bob, 3, Hex(0x4070E0));
    return img;
}

// "ventilator": a desk fan that hops on its foot and blows.
Image Ventilator(int pose) {
    Image img = Blank(kCell);
    const bool hop = pose == JumpPose;
    const float up = hop ? 4.0f : 0.0f;
    // Foot and neck.
    FillRoundRect(img, 12, 41 - up, 36, 47 - up, 3, Hex(0x2E7F78));
    FillRect(img, 22, 30 - up, 26, 42 - up, Hex(0x3E9F96));
    // The cage and its blades, turned a little between the steps.
    const float cx = 24, cy = 19 - up;
    FillCircle(img, cx, cy, 17, Hex(0xD8F6F0));
    const float turn = pose == Walk1 ? 0.6f : pose == AttackPose ? 0.3f : 0.0f;
    const bool blur = pose == AttackPose;
    for (int i = 0; i < 3; ++i) {
        const float a = turn + float(i) * 2.0944f;
        const float bx = cx + std::cos(a) * 9, by = cy + std::sin(a) * 9;
        FillEllipse(img, bx, by, 7, 4.5f, blur ? Hex(0xB0DCE8) : Hex(0x50B8E0));
    }
    if (blur) Ring(img, cx, cy, 10, 6, Hex(0x88C8E0, 200));
    Ring(img, cx, cy, 16.5f, 2, Hex(0x2E7F78));
    for (int i = 0; i < 8; ++i) {
        const float a = float(i) * 0.785398f;
        Line(img, cx + std::cos(a) * 4, cy + std::sin(a) * 4, cx + std::cos(a) * 16, cy + std::sin(a) * 16, 1,
             Hex(0x2E7F78, 160));
    }
    // The face on the hub.
    FillCircle(img, cx, cy, 8, Hex(0xF0C040));
    for (float s : {-3.2f, 3.2f}) {
        if (pose == PainPose) {
            Line(img, cx + s - 2.5f, cy - 1, cx + s + 2.5f, cy - 1, 1.4f, Hex(0x101018));
            continue;
        }
        FillCircle(img, cx + s - 0.5f, cy - 1, 2.8f, Hex(0xFFFFFF));
        FillCircle(img, cx + s - 1.5f, cy - 1, 1.4f, Hex(0x101018));
    }
    if (blur)
        for (int i = 0; i < 3; ++i) Line(img, 1, 12 + i * 7, 6, 12 + i * 7, 1.5f, Hex(0xFFFFFF));
    if (pose == BonusPose) FillCircle(img, cx, cy, 17, Hex(0x9AD0C8));
    return img;
}

// "utug": a steam iron sliding on its sole, its point ahead.
Image Utug(int pose) {
    Image img = Blank(kCell);
    const float lift = pose == JumpPose ? 3.0f : 0.0f;
    const float tip = pose == Walk1 ? 1.0f : 0.0f;
    // The hot sole plate.
    const uint32_t sole = pose == AttackPose ? 0xFF8030 : 0xC8CCD4;
    FillPolygon(img, {{2 + tip, 44 - lift}, {44, 40 - lift}, {46, 46 - lift}, {4 + tip, 47 - lift}},
                Hex(sole));
    // The body.
    FillPolygon(img, {{4 + tip, 43 - lift}, {22, 22 - lift}, {42, 22 - lift}, {44, 41 - lift}},
                Hex(0xE04828));
    FillPolygon(img, {{12 + tip, 40 - lift}, {24, 27 - lift}, {38, 27 - lift}, {40, 38 - lift}},
                Hex(0xF07050));
    // The handle.
    Line(img, 22, 14 - lift, 42, 14 - lift, 4, Hex(0x303030));
    Line(img, 40, 14 - lift, 40, 23 - lift, 4, Hex(0x303030));
    Line(img, 24, 14 - lift, 24, 23 - lift, 3, Hex(0x303030));
    Eyes(img, 26, 32 - lift, 4, pose == PainPose);
    if (pose == AttackPose)
        for (int i = 0; i < 3; ++i)
            FillCircle(img, 8 + i * 5, 36 - i * 6 - lift, 3.0f - float(i) * 0.5f, Hex(0xF0F0F0));
    if (pose == BonusPose) FillRect(img, 4, 40, 44, 47, Hex(0xFFA040));
    return img;
}

// "psos": a canister vacuum cleaner on wheels, its nozzle ahead.
Image Psos(int pose) {
    Image img = Blank(kCell);
    const float lift = pose == JumpPose ? 3.0f : 0.0f;
    const float roll = pose == Walk1 ? 1.5f : 0.0f;
    // The hose and the nozzle on the floor ahead.
    Line(img, 18, 26 - lift, 8, 34 - lift, 4, Hex(0x505058));
    const bool sucking = pose == AttackPose;
    FillPolygon(img, {{1, sucking ? 36.0f : 40.0f - lift}, {12, 36 - lift}, {12, 44 - lift}, {1, 46 - lift}},
                Hex(0x404048));
    // The canister.
    FillEllipse(img, 29, 31 - lift, 17, 13, Hex(0x7A3CB8));
    FillEllipse(img, 29, 26 - lift, 13, 6, Hex(0x9C64D8));
    FillRect(img, 24, 16 - lift, 34, 20 - lift, Hex(0x303038));
    // Wheels.
    for (float wx : {20.0f, 38.0f}) {
        FillCircle(img, wx + roll, 43 - lift, 4.5f, Hex(0x202024));
        FillCircle(img, wx + roll, 43 - lift, 1.5f, Hex(0xA0A0A8));
    }
    Eyes(img, 28, 31 - lift, 5, pose == PainPose);
    if (sucking)
        for (int i = 0; i < 3; ++i) Ring(img, 2, 40, 4 + float(i) * 3, 1, Hex(0xE0D0FF, 200));
    if (pose == BonusPose) FillEllipse(img, 29, 33, 17, 13, Hex(0x5A2C88));
    return img;
}

// "ufo": a saucer with a pilot under its glass dome.
Image Ufo(int pose) {
    Image img = Blank(kCell);
    const float bob = pose == Walk1 ? 1.5f : 0.0f;
    // The dome and the pilot.
    FillEllipse(img, 24, 24 + bob, 11, 11, Hex(0xA8F0FF));
    FillCircle(img, 24, 26 + bob, 6, Hex(0x60D060));
    Eyes(img, 23, 25 + bob, 3, pose == PainPose);
    FillEllipse(img, 19, 18 + bob, 3, 2, Hex(0xFFFFFF));
    // The saucer.
    FillEllipse(img, 24, 36 + bob, 22, 7, Hex(0x8A94A4));
    FillEllipse(img, 24, 34 + bob, 20, 4, Hex(0xC0C8D4));
    for (int i = 0; i < 5; ++i) {
        const bool lit = (i + (pose == Walk1 ? 1 : 0)) % 2 == 0;
        FillCircle(img, 8 + float(i) * 8, 37 + bob, 2, lit ? Hex(0xFFE040) : Hex(0xFF5040));
    }
    if (pose == AttackPose) FillPolygon(img, {{16, 42}, {32, 42}, {38, 48}, {10, 48}}, Hex(0xC8FF80, 200));
    if (pose == BonusPose) FillEllipse(img, 24, 24 + bob, 11, 11, Hex(0x607080));
    return img;
}

// "boss": a big crowned kettle that lays eggs; twice the others' size.
constexpr int kBossCell = 96;
Image Boss(int pose) {
    Image img = Blank(kBossCell);
    const float bob = pose == Walk1 ? 3.0f : pose == JumpPose ? -3.0f : 0.0f;
    const bool angry = pose == AttackPose || pose == PainPose;
    // Spout and handle.
    FillPolygon(img, {{20, 56 + bob}, {2, 36 + bob}, {8, 32 + bob}, {28, 48 + bob}}, Hex(0x9C1C2C));
    Ring(img, 80, 54 + bob, 14, 6, Hex(0x6A1020));
    // The pot.
    ShadedBall(img, 48, 58 + bob, 32, Hex(0xC02838));
    FillEllipse(img, 48, 84 + bob, 28, 8, Hex(0x7A1424));
    // The lid and the crown.
    FillEllipse(img, 48, 29 + bob, 22, 6, Hex(0x8A1828));
    FillPolygon(img,
                {{30, 26 + bob},
                 {30, 8 + bob},
                 {39, 17 + bob},
                 {48, 4 + bob},
                 {57, 17 + bob},
                 {66, 8 + bob},
                 {66, 26 + bob}},
                Hex(0xF0C030));
    for (float gx : {30.0f, 48.0f, 66.0f})
        FillCircle(img, gx, gx == 48 ? 5 + bob : 9 + bob, 3, Hex(0x40E0FF));
    FillRect(img, 30, 22 + bob, 66, 26 + bob, Hex(0xC89010));
    // Eyes under heavy brows; crossed out when it hurts.
    for (int i = 0; i < 2; ++i) {
        const float ex = 34 + float(i) * 20, ey = 54 + bob;
        FillCircle(img, ex, ey, 8, Hex(0xFFFFFF));
        if (pose == PainPose) {
            Line(img, ex - 4, ey - 4, ex + 4, ey + 4, 2.5f, Hex(0x101018));
            Line(img, ex - 4, ey + 4, ex + 4, ey - 4, 2.5f, Hex(0x101018));
        } else {
            FillCircle(img, ex - 3, ey + 1, 4, Hex(0x101018));
        }
    }
    const float brow = angry ? 6 : 2;
    Line(img, 24, 42 + bob, 42, 42 + brow + bob, 4, Hex(0x301010));
    Line(img, 46, 42 + brow + bob, 64, 42 + bob, 4, Hex(0x301010));
    // The mouth; open when it lays.
    if (pose == AttackPose)
        FillEllipse(img, 40, 72 + bob, 10, 7, Hex(0x300810));
    else
        Line(img, 30, 72 + bob, 50, 70 + bob, 3, Hex(0x300810));
    if (pose == AttackPose) FillEllipse(img, 40, 92, 6, 4, Hex(0xFFF4DC));  // an egg on its way
    if (pose == BonusPose) FillEllipse(img, 48, 60, 34, 30, Hex(0x801828));
    return img;
}

// The derived poses: ice over the creature, or burnt.
Image Tinted(const Image& src, uint32_t tint, float amount, bool rim) {
    Image img = src;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) {
            const Rgba c = img.Get(x, y);
            if (c.a == 0) continue;
            Rgba t = Mix(c, Hex(tint), amount);
            t.a = c.a;
            img.Set(x, y, t);
        }
    if (rim) {
        const float u = float(img.Width()) / float(kCell);
        Rgba frost = Hex(0xE0FAFF, 150);
        FillRoundRect(img, 4 * u, 6 * u, 44 * u, 48 * u, 6 * u, frost);
        Rgba edge = Hex(0xFFFFFF, 220);
        Line(img, 6 * u, 10 * u, 14 * u, 8 * u, 2 * u, edge);
    }
    return img;
}

Image PoseOf(Image (*draw)(int), int pose) {
    if (pose == FrozenPose) return Keyed(Tinted(draw(Walk0), 0x80D0FF, 0.55f, true));
    if (pose == BurnPose) return Keyed(Tinted(draw(PainPose), 0x301008, 0.6f, false));
    return Keyed(draw(pose));
}

// Every sequence and event the creature rules wait on. Heroes: "Stay",
// "Move" (End1 ends a walk), "Bonus" (End1), "Jump", "Attack" (Fire, then
// EndAttack), "PainIn"/"PainOut" (End), "Pain", "Drop"/"DropOut" (End).
// Monsters add "BlockIn"/"BlockOut", "FreezeIn"/"FreezeOut", "Burn" (End)
// and end "Attack" on End.
std::string CreatureScript(const char* name, bool hero, int cell) {
    auto frame = [](int pose, int ms = 0) {
        std::string s = "*FRAME Main, " + std::to_string(pose);
        if (ms) s += ", " + std::to_string(ms);
        return s + "\n";
    };
    std::string s;
    const std::string c = std::to_string(cell);
    s += "*PARAMS\n{\n*BITMAP_SIZE " + c + ", " + c + "\n*WIDTH " + c + "\n*HEIGHT " + c + "\n}\n";
    s += "*SURFACE Main\n{\n*SIZE " + std::to_string(kPoses) + ", 2\n*BITMAP_SIZE " + c + ", " + c +
         "\n*DIRECTION_OFFSET " + std::to_string(kPoses) + "\n*FILES ";
    for (int flip = 0; flip < 2; ++flip)
        for (int p = 0; p < kPoses; ++p) {
            if (flip || p) s += ", ";
            s += std::string(name) + (flip ? "_r" : "_") + std::to_string(p);
        }
    s += "\n}\n";
    s += "*ANIMATION Stay\n{\n*DELAY 400\n" + frame(Walk0) + "*EVENT End1\n}\n";
    if (hero) {
        s += "*ANIMATION Move\n{\n*DELAY 140\n" + frame(Walk0) + frame(Walk1) + "*EVENT End1\n}\n";
        s += "*ANIMATION Jump\n{\n*DELAY 200\n" + frame(JumpPose) + frame(JumpPose) + "*EVENT End\n}\n";
    } else {
        // A monster's step sounds once a cycle; the boss lays at a cycle's "End".
        s += "*ANIMATION Move\n{\n*DELAY 140\n" + frame(Walk0) + "*EVENT Sound\n" + frame(Walk1) +
             frame(Walk0) + frame(Walk1) + "*EVENT End\n}\n";
        s += "*ANIMATION Jump\n{\n*DELAY 200\n" + frame(JumpPose) + "*EVENT Sound\n" + frame(JumpPose) +
             "*EVENT End\n}\n";
    }
    s += "*ANIMATION Drop\n{\n*DELAY 150\n" + frame(PainPose) + frame(Walk0) + frame(PainPose) +
         "*EVENT End\n}\n";
    s += "*ANIMATION DropOut\n{\n*DELAY 150\n" + frame(Walk1) + frame(Walk0) + "*EVENT End\n}\n";
    if (hero) {
        s += "*ANIMATION Bonus\n{\n*DELAY 250\n" + frame(BonusPose) + frame(Walk0) + frame(BonusPose) +
             "*EVENT End1\n}\n";
        s += "*ANIMATION Attack\n{\n*DELAY 90\n" + frame(AttackPose) + "*EVENT Fire\n" + frame(AttackPose) +
             frame(Walk0) + "*EVENT EndAttack\n}\n";
        s += "*ANIMATION PainIn\n{\n*DELAY 120\n" + frame(Walk0) + frame(PainPose) + "*EVENT End\n}\n";
        s += "*ANIMATION Pain\n{\n*DELAY 160\n" + frame(PainPose) + frame(Walk0) + "\n}\n";
        s += "*ANIMATION PainOut\n{\n*DELAY 160\n" + frame(PainPose) + frame(Walk0) + "*EVENT End\n}\n";
    } else {
        s += "*ANIMATION Attack\n{\n*DELAY 140\n" + frame(AttackPose) + "*EVENT Fire\n" + frame(AttackPose) +
             frame(Walk0) + "*EVENT End\n}\n";
        s += "*ANIMATION BlockIn\n{\n*DELAY 120\n" + frame(Walk0) + frame(BonusPose) + "*EVENT End\n}\n";
        s += "*ANIMATION BlockOut\n{\n*DELAY 120\n" + frame(BonusPose) + frame(Walk0) + "*EVENT End\n}\n";
        s += "*ANIMATION FreezeIn\n{\n*DELAY 120\n" + frame(Walk0) + frame(FrozenPose) + "*EVENT End\n}\n";
        s += "*ANIMATION FreezeOut\n{\n*DELAY 160\n" + frame(FrozenPose) + frame(Walk0) + "*EVENT End\n}\n";
        s += "*ANIMATION Burn\n{\n*DELAY 120\n" + frame(PainPose) + frame(BurnPose) + frame(BurnPose) +
             "*EVENT End\n}\n";
    }
    return s;
}

// The bubble: its body, a monster held inside, the pop.
Image BubbleCell(float r, uint32_t tint) {
    Image img(kCell, kCell, Hex(kKey));
    // Opaque: a keyed sheet has no alpha to show a see-through bubble with.
    ShadedBall(img, 24, 24, r, Hex(tint));
    Ring(img, 24, 24, r - 1, 2, Mix(Hex(tint), Hex(0xFFFFFF), 0.6f));
    FillEllipse(img, 24 - r * 0.4f, 24 - r * 0.45f, r * 0.25f, r * 0.15f, Hex(0xFFFFFF));
    return img;
}

// A monster seen through its bubble, shrunk to fit.
Image HeldCell(const Image& monster, uint32_t tint) {
    Image img = BubbleCell(20, tint);
    const int scale2 = monster.Width() / 16;  // twice the shrink to 32 pixels
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const Rgba c = monster.Get(x * scale2 / 2, y * scale2 / 2);
            if (IsKey(c)) continue;
            img.Set(x + 8, y + 8, Mix(c, Hex(tint), 0.25f));
        }
    Ring(img, 24, 24, 19, 2, Mix(Hex(tint), Hex(0xFFFFFF), 0.6f));
    FillEllipse(img, 16, 15, 5, 3, Hex(0xFFFFFF));
    return img;
}

Image PopCell(float r) {
    Image img(kCell, kCell, Hex(kKey));
    for (int i = 0; i < 8; ++i) {
        const float a = float(i) * 0.785398f;
        FillCircle(img, 24 + std::cos(a) * r, 24 + std::sin(a) * r, 3.0f - r * 0.08f, Hex(0xC8FAFF));
    }
    return img;
}

}  // namespace

bool DrawCreaturePictures(const std::string& outDir) {
    Out w{outDir};
    struct Kind {
        const char* name;
        Image (*draw)(int);
        bool hero;
    };
    static const Kind kinds[] = {
        {"hero1", [](int s) { return Hero(0x46C850, 0xC8F0A0, s); }, true},
        {"hero2", [](int s) { return Hero(0x4A8CF0, 0xB0D4FF, s); }, true},
        {"tapki", Tapki, false},
        {"vedro", Vedro, false},
        {"metla", Metla, false},
        {"kran", Kran, false},
        {"ventilator", Ventilator, false},
        {"utug", Utug, false},
        {"psos", Psos, false},
        {"ufo", Ufo, false},
        {"boss", Boss, false},
    };
    for (const Kind& k : kinds) {
        const std::string dir = std::string("Animation/Creatures/") + k.name + "/";
        for (int pose = 0; pose < kPoses; ++pose) {
            const Image cell = PoseOf(k.draw, pose);
            w.Bmp(dir + k.name + "_" + std::to_string(pose) + ".bmp", cell);
            w.Bmp(dir + k.name + "_r" + std::to_string(pose) + ".bmp", cell.FlippedX());
        }
        w.Text(dir + "Animation.anm", CreatureScript(k.name, k.hero, k.draw(Walk0).Width()));
    }

    // The bubbles. Cells: 0-3 growing, 4-6 popping, 7-8 specials (water,
    // lightning), 9-10 (fire, ice), 11-16 letters, then per monster kind a
    // calm and a hurrying (reddening) cell, then the specials' second frames.
    std::string files;
    auto add = [&](const std::string& name, const Image& img) {
        w.Bmp("Animation/Retorts/" + name + ".bmp", img);
        files += (files.empty() ? "" : ", ") + name;
    };
    const float radii[] = {6, 11, 16, 20};
    for (int i = 0; i < 4; ++i) add("Bubble_" + std::to_string(i), BubbleCell(radii[i], 0x3FA8C8));
    for (int i = 0; i < 3; ++i) add("Pop_" + std::to_string(i), PopCell(12.0f + float(i) * 6));
    const char* specials[] = {"Water", "Lightning", "Fire", "Ice"};
    const int specialKinds[] = {1, 2, 3, 5};
    for (int i = 0; i < 4; ++i) add(specials[i], SpecialBubbleCell(specialKinds[i], 0));
    for (int i = 0; i < 6; ++i) add("Letter" + std::to_string(i), LetterBubbleCell(i));
    const int firstHeld = 4 + 3 + 4 + 6;
    const Kind* monsters = kinds + 2;
    const int monsterCount = int(sizeof kinds / sizeof kinds[0]) - 2;
    for (int m = 0; m < monsterCount; ++m) {
        const Image body = PoseOf(monsters[m].draw, Walk0);
        add(std::string("Held_") + monsters[m].name, HeldCell(body, 0x3FA8C8));
        add(std::string("Held_") + monsters[m].name + "2", HeldCell(body, 0xE04860));
    }
    // The specials' second shimmer frames.
    const int secondPhase = firstHeld + 2 * monsterCount;
    for (int i = 0; i < 4; ++i) add(std::string(specials[i]) + "_1", SpecialBubbleCell(specialKinds[i], 1));
    const int cells = secondPhase + 4;
    auto frame = [](int cell, int ms = 0) {
        std::string s = "*FRAME Main, " + std::to_string(cell);
        if (ms) s += ", " + std::to_string(ms);
        return s + "\n";
    };
    std::string s = "*PARAMS\n{\n*BITMAP_SIZE 48, 48\n}\n";
    // Rows of at most a screen's width: no surface is wider than the screen.
    const int columns = 800 / 48, rows = (cells + columns - 1) / columns;
    s += "*SURFACE Main\n{\n*SIZE " + std::to_string(columns) + ", " + std::to_string(rows) + "\n*FILES " +
         files + "\n}\n";
    // "ToRetort" also opens each stage: it grows a bubble and ends on "End".
    // An animation holds 31 sequences, and the held monsters take most of
    // them: nothing waits past this "End", so no resting sequence follows.
    s += "*ANIMATION ToRetort\n{\n*DELAY 90\n" + frame(0) + frame(1) + frame(2) + frame(3, 300) +
         "*EVENT End\n}\n";
    s += "*ANIMATION Strike\n{\n*DELAY 60\n" + frame(1) + frame(2) + frame(3) + "*EVENT End\n}\n";
    s += "*ANIMATION Empty\n{\n*DELAY 300\n" + frame(3) + "\n}\n";
    s += "*ANIMATION Pop\n{\n*DELAY 60\n" + frame(4) + frame(5) + frame(6) + "*EVENT End\n}\n";
    for (int i = 0; i < 4; ++i)
        s += std::string("*ANIMATION ") + specials[i] + "\n{\n*DELAY 220\n" + frame(7 + i) +
             frame(secondPhase + i) + "}\n";
    for (int i = 0; i < 6; ++i)
        s += "*ANIMATION Letter" + std::to_string(i) + "\n{\n*DELAY 300\n" + frame(11 + i) + "}\n";
    for (int m = 0; m < monsterCount; ++m) {
        const int cell = firstHeld + 2 * m;
        // The monster stays in sight while it is held; only the hurry blinks.
        s += std::string("*ANIMATION ") + monsters[m].name + "\n{\n*DELAY 300\n" + frame(cell) + "}\n";
        // The last place goes to the boss's plain bubble: held only at its
        // last hit point, it does without the hurry's blink.
        if (std::string(monsters[m].name) == "boss") continue;
        s += std::string("*ANIMATION ") + monsters[m].name + "2\n{\n*DELAY 120\n" + frame(cell + 1) +
             frame(cell) + "}\n";
    }
    w.Text("Animation/Retorts/Animation.anm", s);

    // The items monsters leave: the combo prizes (1 to 3 are the world's
    // fruit), the smashed and the burnt monster's, and the lost heart.
    struct Prize {
        int number;
        uint32_t colour;
        bool heart;
    };
    const Prize prizes[] = {{4, 0xFFB040, false},  {5, 0x60E0FF, false},  {6, 0xFF60C0, false},
                            {7, 0xFFFFFF, false},  {67, 0xC0FF60, false}, {49, 0xA0E8FF, false},
                            {53, 0xFF7030, false}, {80, 0xFF3050, true}};
    for (const Prize& pz : prizes) {
        char name[32];
        std::snprintf(name, sizeof name, "Item_%03d", pz.number);
        for (int c = 0; c < 2; ++c) {
            Image img(32, 32, Hex(kKey));
            if (pz.heart) {
                FillCircle(img, 11, 12, 7, Hex(pz.colour));
                FillCircle(img, 21, 12, 7, Hex(pz.colour));
                FillPolygon(img, {{4.5f, 14}, {27.5f, 14}, {16, 28}}, Hex(pz.colour));
            } else {
                FillPolygon(img, {{16, 3}, {29, 16}, {16, 29}, {3, 16}}, Hex(pz.colour));
                FillPolygon(img, {{16, 8}, {24, 16}, {16, 24}, {8, 16}},
                            Mix(Hex(pz.colour), Hex(0xFFFFFF), 0.45f));
            }
            if (c) FillEllipse(img, 11, 10, 3, 2, Hex(0xFFFFFF));  // the shine
            w.Bmp(std::string("Animation/Items/") + name + "_" + std::to_string(c) + ".bmp", img);
        }
        w.Text(std::string("Animation/Items/") + name + ".ANM",
               std::string("*PARAMS\n{\n*BITMAP_SIZE 32, 32\n}\n*SURFACE Main\n{\n*SIZE 2, 1\n*FILES ") +
                   name + "_0, " + name +
                   "_1\n}\n*ANIMATION Rotation\n{\n*DELAY 250\n*FRAME Main, 0\n*FRAME Main, 1\n}\n");
    }

    if (!DrawHazardSprites(outDir)) w.ok = false;
    return w.ok;
}

}  // namespace pic
