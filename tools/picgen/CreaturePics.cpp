#include "CreaturePics.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "PicWriter.h"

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

// Eyes looking the way the creature faces (left in the drawn cell).
void Eyes(Image& img, float cx, float cy, float spread) {
    for (float s : {-spread, spread}) {
        FillCircle(img, cx + s, cy, 4.5f, Hex(0xFFFFFF));
        FillCircle(img, cx + s - 1.5f, cy, 2.2f, Hex(0x101018));
    }
}

// A round hero in its colour; step 0/1 moves the feet.
Image Hero(uint32_t body, uint32_t belly, int step) {
    Image img(kCell, kCell, Hex(kKey));
    const float bob = step ? 1.0f : 0.0f;
    FillEllipse(img, 16 + (step ? 3 : 0), 45, 6, 3, Hex(0x402818));
    FillEllipse(img, 32 - (step ? 3 : 0), 45, 6, 3, Hex(0x402818));
    ShadedBall(img, 24, 27 - bob, 16, Hex(body));
    FillEllipse(img, 24, 33 - bob, 9, 7, Hex(belly));
    Eyes(img, 21, 21 - bob, 5);
    FillEllipse(img, 15, 28 - bob, 2.5f, 1.5f, Hex(0xFF9090));
    return img;
}

// "tapki": a slipper that hops along.
Image Tapki(int step) {
    Image img(kCell, kCell, Hex(kKey));
    const float lift = step ? 3.0f : 0.0f;
    FillRoundRect(img, 6, 30 - lift, 42, 46 - lift, 7, Hex(0xC04A6A));
    FillRoundRect(img, 8, 22 - lift, 26, 40 - lift, 6, Hex(0xE0708E));
    FillRect(img, 6, 44 - lift, 42, 47 - lift, Hex(0x5A2030));
    Eyes(img, 16, 29 - lift, 4);
    return img;
}

// "vedro": a bucket on legs.
Image Vedro(int step) {
    Image img(kCell, kCell, Hex(kKey));
    FillRect(img, 15 + (step ? 2 : 0), 40, 19 + (step ? 2 : 0), 47, Hex(0x303848));
    FillRect(img, 29 - (step ? 2 : 0), 40, 33 - (step ? 2 : 0), 47, Hex(0x303848));
    FillPolygon(img, {{9, 10}, {39, 10}, {35, 42}, {13, 42}}, Hex(0x7C8CA8));
    FillRect(img, 8, 8, 40, 13, Hex(0xB8C4DA));
    Ring(img, 24, 9, 12, 1.5f, Hex(0x505A70));
    Eyes(img, 22, 24, 5);
    return img;
}

// The bubble: closed (r 18) and opening as the level starts.
Image BubbleCell(float r) {
    Image img(kCell, kCell, Hex(kKey));
    // Opaque: a keyed sheet has no alpha to show a see-through bubble with.
    ShadedBall(img, 24, 24, r, Hex(0x3FA8C8));
    Ring(img, 24, 24, r - 1, 2, Hex(0x9FF4FF));
    FillEllipse(img, 24 - r * 0.4f, 24 - r * 0.45f, r * 0.25f, r * 0.15f, Hex(0xFFFFFF));
    return img;
}

std::string CreatureScript(const char* name) {
    std::string s;
    s += "*PARAMS\n{\n*BITMAP_SIZE 48, 48\n*WIDTH 48\n*HEIGHT 48\n}\n";
    s += "*SURFACE Main\n{\n*SIZE 2, 2\n*BITMAP_SIZE 48, 48\n*DIRECTION_OFFSET 2\n";
    s += std::string("*FILES ") + name + "_0, " + name + "_1, " + name + "_r0, " + name + "_r1\n}\n";
    // Every kind has these: the rules name "Walk" and "Stay" for now.
    s += "*ANIMATION Walk\n{\n*DELAY 160\n*FRAME Main, 0\n*FRAME Main, 1\n}\n";
    s += "*ANIMATION Stay\n{\n*DELAY 400\n*FRAME Main, 0\n}\n";
    return s;
}

}  // namespace

bool DrawCreaturePictures(const std::string& outDir) {
    Out w{outDir};
    struct Kind {
        const char* name;
        Image (*draw)(int);
    };
    static const Kind kinds[] = {
        {"hero1", [](int s) { return Hero(0x46C850, 0xC8F0A0, s); }},
        {"hero2", [](int s) { return Hero(0x4A8CF0, 0xB0D4FF, s); }},
        {"tapki", Tapki},
        {"vedro", Vedro},
    };
    for (const Kind& k : kinds) {
        const std::string dir = std::string("Animation/Creatures/") + k.name + "/";
        for (int step = 0; step < 2; ++step) {
            const Image cell = k.draw(step);
            w.Bmp(dir + k.name + "_" + std::to_string(step) + ".bmp", cell);
            w.Bmp(dir + k.name + "_r" + std::to_string(step) + ".bmp", cell.FlippedX());
        }
        w.Text(dir + "Animation.anm", CreatureScript(k.name));
    }

    // The bubbles: the level-start animation grows a bubble and ends on
    // "End"; the bubbles the heroes shoot use the same sheet.
    const float radii[] = {6, 11, 16, 20};
    for (int i = 0; i < 4; ++i)
        w.Bmp("Animation/Retorts/Bubble_" + std::to_string(i) + ".bmp", BubbleCell(radii[i]));
    w.Text("Animation/Retorts/Animation.anm",
           "*PARAMS\n{\n*BITMAP_SIZE 48, 48\n}\n"
           "*SURFACE Main\n{\n*SIZE 4, 1\n*FILES Bubble_0, Bubble_1, Bubble_2, Bubble_3\n}\n"
           "*ANIMATION ToRetort\n{\n*DELAY 150\n*FRAME Main, 0\n*FRAME Main, 1\n*FRAME Main, 2\n"
           "*FRAME Main, 3, 400\n*EVENT End\n*GOTO Retort\n}\n"
           "*ANIMATION Retort\n{\n*DELAY 500\n*FRAME Main, 3\n*EVENT End\n}\n"
           "*ANIMATION Fly\n{\n*DELAY 200\n*FRAME Main, 3\n}\n"
           "*ANIMATION Empty\n{\n*DELAY 200\n*FRAME Main, 2\n}\n");
    return w.ok;
}

}  // namespace pic
