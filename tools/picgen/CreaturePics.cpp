#include "CreaturePics.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "PicWriter.h"
#include "SpecialPics.h"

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
    Image img(kCell, kCell, Hex(kKey));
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
    Image img(kCell, kCell, Hex(kKey));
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
    Image img(kCell, kCell, Hex(kKey));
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
    Image img(kCell, kCell, Hex(kKey));
    const float tilt = pose == Walk1 ? 2.0f : pose == AttackPose ? -6.0f : 0.0f;
    Line(img, 28 - tilt, 4, 24, 30, 3.5f, Hex(0x8A5A2A));
    FillPolygon(img, {{14 + tilt, 30}, {34 + tilt, 30}, {40 + tilt, 47}, {8 + tilt, 47}}, Hex(0xD8B048));
    for (int i = 0; i < 5; ++i) Line(img, 12 + i * 6 + tilt, 34, 10 + i * 7 + tilt, 46, 1, Hex(0xA07820));
    FillRect(img, 14 + tilt, 29, 34 + tilt, 33, Hex(0xB03030));
    Eyes(img, 22, 20, 4, pose == PainPose);
    return img;
}

// The derived poses: ice over the creature, or burnt.
Image Tinted(const Image& src, uint32_t tint, float amount, bool rim) {
    Image img = src;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) {
            const Rgba c = img.Get(x, y);
            if (c.r == 0xFF && c.g == 0 && c.b == 0xFF) continue;
            img.Set(x, y, Mix(c, Hex(tint), amount));
        }
    if (rim) {
        Rgba frost = Hex(0xE0FAFF, 150);
        FillRoundRect(img, 4, 6, 44, 48, 6, frost);
        Rgba edge = Hex(0xFFFFFF, 220);
        Line(img, 6, 10, 14, 8, 2, edge);
    }
    return img;
}

Image PoseOf(Image (*draw)(int), int pose) {
    if (pose == FrozenPose) return Tinted(draw(Walk0), 0x80D0FF, 0.55f, true);
    if (pose == BurnPose) return Tinted(draw(PainPose), 0x301008, 0.6f, false);
    return draw(pose);
}

// Every sequence and event the creature rules wait on. Heroes: "Stay",
// "Move" (End1 ends a walk), "Bonus" (End1), "Jump", "Attack" (Fire, then
// EndAttack), "PainIn"/"PainOut" (End), "Pain", "Drop"/"DropOut" (End).
// Monsters add "BlockIn"/"BlockOut", "FreezeIn"/"FreezeOut", "Burn" (End)
// and end "Attack" on End.
std::string CreatureScript(const char* name, bool hero) {
    auto frame = [](int pose, int ms = 0) {
        std::string s = "*FRAME Main, " + std::to_string(pose);
        if (ms) s += ", " + std::to_string(ms);
        return s + "\n";
    };
    std::string s;
    s += "*PARAMS\n{\n*BITMAP_SIZE 48, 48\n*WIDTH 48\n*HEIGHT 48\n}\n";
    s += "*SURFACE Main\n{\n*SIZE " + std::to_string(kPoses) +
         ", 2\n*BITMAP_SIZE 48, 48\n*DIRECTION_OFFSET " + std::to_string(kPoses) + "\n*FILES ";
    for (int flip = 0; flip < 2; ++flip)
        for (int p = 0; p < kPoses; ++p) {
            if (flip || p) s += ", ";
            s += std::string(name) + (flip ? "_r" : "_") + std::to_string(p);
        }
    s += "\n}\n";
    s += "*ANIMATION Stay\n{\n*DELAY 400\n" + frame(Walk0) + "*EVENT End1\n}\n";
    s += "*ANIMATION Move\n{\n*DELAY 140\n" + frame(Walk0) + frame(Walk1) + "*EVENT End1\n}\n";
    s += "*ANIMATION Jump\n{\n*DELAY 200\n" + frame(JumpPose) + frame(JumpPose) + "*EVENT End\n}\n";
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
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const Rgba c = monster.Get(x * 3 / 2, y * 3 / 2);
            if (c.r == 0xFF && c.g == 0 && c.b == 0xFF) continue;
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
    };
    for (const Kind& k : kinds) {
        const std::string dir = std::string("Animation/Creatures/") + k.name + "/";
        for (int pose = 0; pose < kPoses; ++pose) {
            const Image cell = PoseOf(k.draw, pose);
            w.Bmp(dir + k.name + "_" + std::to_string(pose) + ".bmp", cell);
            w.Bmp(dir + k.name + "_r" + std::to_string(pose) + ".bmp", cell.FlippedX());
        }
        w.Text(dir + "Animation.anm", CreatureScript(k.name, k.hero));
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
        const Image body = monsters[m].draw(Walk0);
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
    s += "*SURFACE Main\n{\n*SIZE " + std::to_string(cells) + ", 1\n*FILES " + files + "\n}\n";
    // "ToRetort" also opens each stage: it grows a bubble and ends on "End".
    s += "*ANIMATION ToRetort\n{\n*DELAY 90\n" + frame(0) + frame(1) + frame(2) + frame(3, 300) +
         "*EVENT End\n*GOTO Retort\n}\n";
    s += "*ANIMATION Retort\n{\n*DELAY 500\n" + frame(3) + "*EVENT End\n}\n";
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
        s += std::string("*ANIMATION ") + monsters[m].name + "\n{\n*DELAY 300\n" + frame(cell) +
             frame(3, 120) + "}\n";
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
