#include "StagePics.h"

#include <cmath>
#include <cstdio>

#include "PicWriter.h"

namespace pic {

namespace {

// A block of ice: pale blue, lighter at the top, with a glint and a crack,
// so a glazed floor reads apart from the castle's stone.
Image Ice() {
    Image img(25, 25, Hex(0x9FD8F2));
    VerticalGradient(img, 0, 25, {{0.f, Hex(0xE6F8FF)}, {0.35f, Hex(0xA8E0F6)}, {1.f, Hex(0x5FA8D6)}});
    FillRect(img, 0, 0, 25, 2, Hex(0xFFFFFF));
    FillRect(img, 0, 23, 25, 25, Hex(0x3E7FB4));
    FillRect(img, 24, 0, 25, 25, Hex(0x4C8EC0));
    Line(img, 4, 6, 11, 4, 1.4f, Hex(0xFFFFFF, 220));
    Line(img, 15, 9, 19, 17, 0.8f, Hex(0x4C8EC0));
    Line(img, 19, 17, 16, 22, 0.8f, Hex(0x4C8EC0));
    AddGrain(img, 0.04f, 907);
    return img;
}

// A nest of twigs in a round hollow, an egg-shaped glow in it: 50 x 50,
// magenta where the wall shows through.
Image Nest() {
    Image img(50, 50, Hex(0xFF00FF));
    FillEllipse(img, 25, 30, 22, 15, Hex(0x2A1A12));
    RadialGlow(img, 25, 28, 14, Hex(0xFF9060, 200));
    FillEllipse(img, 25, 27, 8, 10, Hex(0xF4E6C8));
    FillEllipse(img, 22, 23, 2.5f, 3.5f, Hex(0xFFFFFF));
    for (int i = 0; i < 9; ++i) {
        const float a = 0.35f * float(i);
        const float x0 = 5 + 4.5f * float(i), y0 = 36 + 3 * std::sin(a * 3);
        Line(img, x0, y0, x0 + 9, y0 + 5 - 4 * std::cos(a), 2.2f, Hex(i % 2 ? 0x8A5A2E : 0x6B4322));
        Line(img, x0 + 2, y0 + 6, x0 + 12, y0 + 2, 1.8f, Hex(i % 2 ? 0x6B4322 : 0xA0703C));
    }
    return img;
}

bool Write(const std::string& outDir, const std::string& rel, const Image& img) {
    if (WriteBmp24(outDir + "/" + rel, img)) return true;
    std::fprintf(stderr, "picgen: failed to write %s\n", rel.c_str());
    return false;
}

// Element pictures are blended by their alpha: white opaque, black where
// the picture shows the colour key.
Image AlphaOf(const Image& img) {
    Image alpha(img.Width(), img.Height(), Hex(0xFFFFFF));
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) {
            const Rgba c = img.Get(x, y);
            if (c.r == 0xFF && c.g == 0 && c.b == 0xFF) alpha.Set(x, y, Hex(0));
        }
    return alpha;
}

}  // namespace

bool DrawStagePictures(const std::string& outDir) {
    bool ok = Write(outDir, "Elements/Walls/Ice.bmp", Ice());
    const Image nest = Nest();
    ok = Write(outDir, "Elements/Back/Nest.bmp", nest) && ok;
    ok = Write(outDir, "Elements/Back/Nesta.bmp", AlphaOf(nest)) && ok;
    return ok;
}

}  // namespace pic
