// The picture tool's writers read back through the game's own decoders:
// the tool leaves one sample per format in the build tree.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Engine/Graphics/Bitmap.h"
#include "tests/support/TestSupport.h"

namespace {

// Alpha is -1 where the picture stores none.
struct Px {
    int r, g, b, a;
};
// The same pattern as the tool's.
Px Sample(int x, int y) {
    // Row 3 is one colour, which gives the run-length writers a run of 13; elsewhere the colour
    // changes at each pixel. At 13x7 red ends at 228, green at 216 and alpha at 240, so all fit a
    // byte.
    if (y == 3) return {0x33, 0x66, 0x99, 200};
    return {x * 19, y * 36, 255 - x * 11, x * 20};
}

Px Read(const Bitmap& b, int x, int y) {
    // Rows follow each other without padding; in 24 bits, pixel (2, 1) of a picture 13 wide starts
    // at byte 45.
    const uint8_t* p = b.pixels + (size_t(y) * b.width + x) * (b.bpp / 8);
    if (b.bpp == 8) {
        // Palette entries take four bytes, blue first, as pixels do.
        const uint8_t* e = b.palette + 4 * p[0];
        return {e[2], e[1], e[0], -1};
    }
    return {p[2], p[1], p[0], b.bpp == 32 ? p[3] : -1};
}

Bitmap Decode(const char* name) {
    const std::string bytes =
        wmtest::ReadFile(std::filesystem::path(WM_BINARY_DIR) / "picgen-samples" / name);
    Bitmap b;
    // EXPECT, as ASSERT can't leave a function that returns a value; the callers assert the size
    // or depth before they read any pixel.
    EXPECT_FALSE(bytes.empty()) << name << ": build the tools first";
    EXPECT_EQ(DecodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), unsigned(bytes.size()), &b), 1)
        << name;
    return b;
}

TEST(PicWriterFormats, EveryWriterReadsBackExactly) {
    struct Case {
        const char* file;
        bool alpha;   // the file keeps alpha
        int maxDiff;  // per channel; for the lossy JPEG (4:2:0 on a busy 13x7) the mean
    } cases[] = {
        {"sample24.bmp", false, 0}, {"sample8.bmp", false, 0},     {"sample24.tga", false, 0},
        {"sample32.tga", true, 0},  {"sample24rle.tga", false, 0}, {"sample32rle.tga", true, 0},
        {"sample8.pcx", false, 0},  {"sample24.pcx", false, 0},    {"sample.jpg", false, 24},
    };
    for (const Case& c : cases) {
        Bitmap b = Decode(c.file);
        ASSERT_EQ(b.width, 13u) << c.file;
        ASSERT_EQ(b.height, 7u) << c.file;
        int worst = 0, sum = 0;
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x) {
                const Px want = Sample(x, y), got = Read(b, x, y);
                const int d =
                    std::max({std::abs(want.r - got.r), std::abs(want.g - got.g), std::abs(want.b - got.b)});
                worst = std::max(worst, d);
                sum += d;
                // Without stored alpha the read gives -1, so only alpha formats are compared.
                if (c.alpha) {
                    EXPECT_EQ(got.a, want.a) << c.file << " at " << x << "," << y;
                }
            }
        if (c.maxDiff == 0) {
            EXPECT_EQ(worst, 0) << c.file;
        } else {
            // The division drops the remainder: 91 pixels with a sum of 2274 still give 24.
            EXPECT_LE(sum / (13 * 7), c.maxDiff) << c.file;
        }
    }
}

TEST(PicWriterFormats, EightBitWritersFallBackToANearPalette) {
    for (const char* f : {"many8.bmp", "many8.pcx"}) {
        Bitmap b = Decode(f);
        ASSERT_EQ(b.bpp, 8u) << f;
        ASSERT_EQ(b.width, 20u) << f;
        for (int y = 0; y < 20; y += 7)
            for (int x = 0; x < 20; x += 7) {
                const Px got = Read(b, x, y);
                // At (7, 14) the pattern is 91, 182, 98, so red may read 72 to 110 and blue 55 to
                // 141.
                EXPECT_LE(std::abs(got.r - x * 13), 19) << f;
                EXPECT_LE(std::abs(got.g - y * 13), 19) << f;
                EXPECT_LE(std::abs(got.b - x * y), 43) << f;
            }
    }
}

}  // namespace
