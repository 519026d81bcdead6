// Writes the fuzz seed corpora from the same fixture writers the decoder
// tests use, when asked: WM_WRITE_FUZZ_SEEDS=<dir> makes <dir>/<target>/.
// Otherwise the test is skipped.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Jpeg.h"
#include "tests/engine/graphics/PictureFixtures.h"
#include "tests/support/TestSupport.h"

using fixtures::Bytes;

namespace {

// Building the string from iterators keeps the zero bytes that binary pictures contain; a copy
// from a C string would stop at the first.
void Put(const std::filesystem::path& dir, const char* name, const Bytes& b) {
    wmtest::WriteFile(dir / name, std::string(b.begin(), b.end()));
}

}  // namespace

TEST(FuzzSeeds, WrittenWhenAsked) {
    const char* out = std::getenv("WM_WRITE_FUZZ_SEEDS");
    // An empty value skips as well, since an empty root would turn the targets into bare relative
    // paths such as bmp/24bit_3x2.
    if (!out || !*out) GTEST_SKIP() << "set WM_WRITE_FUZZ_SEEDS to write the corpora";
    const std::filesystem::path root = out;

    const Bytes bgr = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    Put(root / "bmp", "24bit_3x2", fixtures::Bmp(3, 2, bgr));
    Put(root / "bmp", "24bit_topdown_v5", fixtures::Bmp(3, 2, bgr, fixtures::BmpOpts(124, true)));
    fixtures::BmpOptions eight = fixtures::BmpOpts(40, false, 8);
    eight.colorsUsed = 2;
    // The palette has two entries of four bytes, matching colorsUsed, and the pixels 1, 0, 1 index
    // into it.
    Put(root / "bmp", "8bit_2colours", fixtures::Bmp(3, 1, {1, 0, 1}, eight, {10, 20, 30, 0, 40, 50, 60, 0}));
    fixtures::BmpOptions fields = fixtures::BmpOpts(40, false, 32, 3);
    fields.masks = {0xFF, 0xFF00, 0xFF0000};
    Put(root / "bmp", "32bit_fields", fixtures::Bmp(2, 1, {1, 2, 3, 4, 5, 6, 7, 8}, fields));

    fixtures::TgaOptions rle;
    rle.type = 10;
    // 0x83 is a run packet of 4 equal pixels and 0x01 a raw packet of 2, which makes the 6 pixels
    // of 3 x 2. The run crosses the end of the first row.
    Put(root / "tga", "rle24", fixtures::Tga(3, 2, {0x83, 1, 2, 3, 0x01, 4, 5, 6, 7, 8, 9}, rle));
    fixtures::TgaOptions t16;
    t16.depth = 16;
    t16.topLeft = true;
    // Pixels are stored low byte first: 0x03E0, 0x7C00 and 0x801F, the last with its top bit set.
    Put(root / "tga", "raw16_topleft", fixtures::Tga(3, 1, {0xE0, 0x03, 0x00, 0x7C, 0x1F, 0x80}, t16));
    fixtures::TgaOptions mapped;
    mapped.type = 9;
    mapped.depth = 8;
    mapped.mapLength = 2;
    mapped.mapBits = 24;
    mapped.map = {10, 20, 30, 40, 50, 60};
    // Here the packets carry one-byte map indices: a run of two 1s, then 0 and 1 raw.
    Put(root / "tga", "mapped_rle", fixtures::Tga(2, 2, {0x81, 1, 0x01, 0, 1}, mapped));

    Put(root / "pcx", "one_layer", fixtures::Pcx(3, 2, 1, {1, 1, 1, 0, 1, 0}));
    Put(root / "pcx", "three_layers",
        fixtures::Pcx(3, 2, 3, {255, 0, 0, 0, 255, 0, 1, 2, 3, 9, 9, 9, 9, 9, 9, 200, 100, 50}));

    std::vector<uint8_t> rgb(16 * 8 * 3);
    // The cast wraps at 256, so i = 37 gives 259 - 256 = 3.
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = uint8_t(i * 7);
    Bytes jpeg;
    ASSERT_TRUE(platjpeg::EncodeRGB(rgb.data(), 16, 8, 16 * 3, 75, jpeg, nullptr));
    Put(root / "jpeg", "16x8_q75", jpeg);
    // PCX bytes go into the JPEG corpus on purpose, to give that target a file of another format.
    Put(root / "jpeg", "pcx_named_jpg", fixtures::Pcx(2, 1, 3, {1, 2, 3, 4, 5, 6}));

    auto text = [](const char* s) { return Bytes(s, s + std::char_traits<char>::length(s)); };
    Put(root / "frm", "rects",
        text("[Sprite 1]\r\nname=Walk\r\nrectsx=10, 20, 30, 40\r\n[Sprite 2]\nname=Jump\nrect=10 20 30 40\n"
             "[Sprite 4]\nname=never\n"));
    // The values stop short, and [Sprite 30] can stand in for the absent section 3.
    Put(root / "frm", "short_values",
        text("[Sprite 1]\nrectsx=3,4\n[Sprite 2]\nrect=7\n[Sprite 30]\nname=x\n"));
}
