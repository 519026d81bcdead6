/*
 * Feeds small BMP, TGA, PCX and JPEG files, built in memory, to DecodeImage and compares the
 * resulting pixels, palettes and depths with values worked out from the file bytes. Most tests go
 * through Decode; those about names, missing files and log lines write a file and use
 * Bitmap::Load. Failing input must return 0, and where the tests look, the picture is then empty
 * and the log says why. The log file and Graphics::Display.b555 are shared state: tests restart
 * the log or count its lines before trusting a message, and set b555 back to 0 after use.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Engine/Core/DataFile.h"
#include "Engine/Core/Log.h"
#include "Engine/Graphics/Bitmap.h"
#include "Engine/Graphics/Graphics.h"
#include "platform/Jpeg.h"
#include "tests/engine/graphics/CmykJpegs.h"
#include "tests/engine/graphics/PictureFixtures.h"
#include "tests/support/TestSupport.h"

using fixtures::Bytes;

namespace {

// Packs the bytes as 0xAARRGGBB, since blue is stored first: bytes 1, 2, 3, 0 read as 0x00030201.
// The step of four bytes fits 32-bit pictures only, so tests check bpp first where the depth
// matters.
uint32_t Px32(const Bitmap& b, int x, int y) {
    const uint8_t* p = b.pixels + (size_t(y) * b.width + size_t(x)) * 4;
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint16_t Px16(const Bitmap& b, int x, int y) {
    const uint8_t* p = b.pixels + (size_t(y) * b.width + size_t(x)) * 2;
    return uint16_t(p[0] | (p[1] << 8));
}
// Palette entries use the same blue-first layout as 32-bit pixels, four bytes each, so the
// expected values read as 0xAARRGGBB too.
uint32_t Pal(const Bitmap& b, int i) {
    const uint8_t* p = b.palette + size_t(i) * 4;
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// The same Bitmap may be passed again while it still holds a picture; several tests do so and
// expect the new one to replace the old.
int Decode(const Bytes& file, Bitmap& out) { return DecodeImage(file.data(), unsigned(file.size()), &out); }

class Decoders : public wmtest::DataDirTest {
protected:
    // Searches the whole log, so a message from an earlier step matches as well. Call LogStart
    // first when only new lines should count.
    bool LogHas(const std::string& part) {
        for (const auto& l : wmtest::ReadLines("Log.txt"))
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

// 3 x 2, 24-bit: file rows are 9 bytes of pixels and 3 of padding.
const Bytes k3x2Bgr = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};

// A failed ASSERT here leaves only this helper, not the calling test. The expected alpha is 0,
// because these files carry none.
void Expect3x2(const Bitmap& b) {
    ASSERT_EQ(b.bpp, 32u);
    ASSERT_EQ(b.width, 3u);
    ASSERT_EQ(b.height, 2u);
    EXPECT_EQ(b.size, 24u);
    EXPECT_EQ(b.palette, nullptr);
    EXPECT_EQ(Px32(b, 0, 0), 0x00030201u);
    EXPECT_EQ(Px32(b, 2, 0), 0x00090807u);
    EXPECT_EQ(Px32(b, 0, 1), 0x000C0B0Au);
    EXPECT_EQ(Px32(b, 2, 1), 0x00121110u);
}

// Encodes a picture whose left and right halves have one colour each, given as 0xRRGGBB. Coding is
// lossy, so tests on colour sample away from the middle or allow a tolerance.
Bytes Jpeg(int w, int h, uint32_t leftRgb, uint32_t rightRgb) {
    Bytes rgb(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t c = x < w / 2 ? leftRgb : rightRgb;
            uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
            // The encoder takes red first, the reverse of the byte order in a Bitmap.
            p[0] = uint8_t(c >> 16);
            p[1] = uint8_t(c >> 8);
            p[2] = uint8_t(c);
        }
    Bytes out;
    // EXPECT, not ASSERT: gtest's ASSERT macros return without a value and do not compile in a
    // function that returns one.
    EXPECT_TRUE(platjpeg::EncodeRGB(rgb.data(), w, h, w * 3, 90, out, nullptr));
    return out;
}

}  // namespace

TEST_F(Decoders, Bmp24RowsArePaddedAndStoredBottomUp) {
    Bitmap b;
    // The pixel list starts with the top row. To match it, the decoder must undo the bottom-up
    // order and also skip three bytes after each row, or the second row it reads would be shifted
    // by a pixel.
    ASSERT_EQ(Decode(fixtures::Bmp(3, 2, k3x2Bgr), b), 1);
    Expect3x2(b);
}

TEST_F(Decoders, BmpVariantsGiveTheSamePicture) {
    struct Case {
        const char* what;
        fixtures::BmpOptions o;
        Bytes pixels;
    } cases[] = {
        {"top-down (negative height)", fixtures::BmpOpts(40, true), k3x2Bgr},
        {"larger info header", fixtures::BmpOpts(124), k3x2Bgr},
    };
    // The 124-byte header moves the pixels further into the file, so a decoder that assumes 40
    // bytes would read header bytes as colour.
    for (const Case& c : cases) {
        Bitmap b;
        ASSERT_EQ(Decode(fixtures::Bmp(3, 2, c.pixels, c.o), b), 1) << c.what;
        Expect3x2(b);
    }
    // 32 bits: the fourth byte is not alpha; bit fields may put red low.
    Bytes px32 = {1, 2, 3, 99, 4, 5, 6, 99};
    fixtures::BmpOptions plain;
    plain.bits = 32;
    Bitmap b;
    ASSERT_EQ(Decode(fixtures::Bmp(2, 1, px32, plain), b), 1);
    EXPECT_EQ(Px32(b, 0, 0), 0x00030201u);
    fixtures::BmpOptions fields = plain;
    fields.compression = 3;
    // These masks put red in the lowest byte, so file bytes 1, 2, 3 become red 1, green 2, blue 3,
    // the reverse of the plain case above.
    fields.masks = {0x000000FF, 0x0000FF00, 0x00FF0000};
    ASSERT_EQ(Decode(fixtures::Bmp(2, 1, px32, fields), b), 1);
    EXPECT_EQ(Px32(b, 0, 0), 0x00010203u) << "red from the low byte";
    // In the 108-byte header the masks are part of the header itself, and the pixels start after
    // its full length.
    fields.header = 108;
    ASSERT_EQ(Decode(fixtures::Bmp(2, 1, px32, fields), b), 1);
    EXPECT_EQ(Px32(b, 1, 0), 0x00040506u);
}

TEST_F(Decoders, Bmp8ReadsThePaletteAfterTheHeaderItHas) {
    // The palette follows a 14-byte file header and the info header, so it starts at byte 54 or
    // 138.
    for (uint32_t header : {40u, 124u}) {
        fixtures::BmpOptions o;
        o.header = header;
        o.bits = 8;
        o.colorsUsed = 2;
        // Two entries only, matching colorsUsed. The fourth byte is kept as it is, which is why
        // entry 1 reads 0x07 at the top.
        Bytes palette = {10, 20, 30, 0, 40, 50, 60, 7};
        Bitmap b;
        ASSERT_EQ(Decode(fixtures::Bmp(3, 1, {1, 0, 1}, o, palette), b), 1) << header;
        ASSERT_EQ(b.bpp, 8u);
        ASSERT_NE(b.palette, nullptr);
        EXPECT_EQ(Pal(b, 0), 0x001E140Au) << header;
        EXPECT_EQ(Pal(b, 1), 0x073C3228u) << header;
        EXPECT_EQ(Pal(b, 2), 0u) << "entries past colours-used stay 0";
        EXPECT_EQ(b.pixels[0], 1);
        EXPECT_EQ(b.pixels[1], 0);
    }
}

TEST_F(Decoders, BmpOutsideTheSupportedFormsFailsWithALogLine) {
    struct Case {
        const char* what;
        int w, h;
        fixtures::BmpOptions o;
    } cases[] = {
        {"16 bits", 2, 2, fixtures::BmpOpts(40, false, 16)},
        {"4 bits", 8, 2, fixtures::BmpOpts(40, false, 4)},
        {"1 bit", 8, 2, fixtures::BmpOpts(40, false, 1)},
        {"run-length coded", 2, 2, fixtures::BmpOpts(40, false, 8, 1)},
        {"bit fields at 24 bits", 2, 2, fixtures::BmpOpts(40, false, 24, 3)},
        {"zero width", 0, 2, fixtures::BmpOpts(40)},
        {"core header", 2, 2, fixtures::BmpOpts(12)},
    };
    for (const Case& c : cases) {
        // A fresh log for each case, so that LogHas cannot be satisfied by the message of the case
        // before.
        LogStart();
        // Four bytes a pixel is at least what each of these depths needs, so a refusal is not due
        // to missing data. The lower bound of 1 keeps the buffer from being empty at width 0.
        Bytes px(size_t(std::max(c.w, 1)) * std::max(c.h, 1) * 4, 0x11);
        Bitmap b;
        EXPECT_EQ(Decode(fixtures::Bmp(c.w, c.h, px, c.o), b), 0) << c.what;
        EXPECT_TRUE(b.Empty()) << c.what;
        EXPECT_TRUE(LogHas("DecodeBMP: ")) << c.what;
    }
    // A height claiming far more rows than the file holds.
    Bytes f = fixtures::Bmp(3, 2, k3x2Bgr);
    // Byte 22 holds the height. At 12 bytes a row this claim comes to about 24 GiB, more than
    // 32-bit arithmetic can hold.
    fixtures::Put32(f, 22, 0x7FFFFFFF);
    Bitmap b;
    EXPECT_EQ(Decode(f, b), 0);
    // Read as signed, this is the lowest 32-bit value. A negative height means top-down rows, but
    // this one has no positive counterpart in 32 bits.
    fixtures::Put32(f, 22, 0x80000000u);
    EXPECT_EQ(Decode(f, b), 0);
}

// A decoder says what is wrong, not with which file: the load names the
// picture, so that a damaged one among hundreds can be found.
TEST_F(Decoders, APictureThatCannotBeDecodedIsNamedInTheLog) {
    const Bytes good = fixtures::Bmp(3, 2, k3x2Bgr);
    struct Case {
        const char* what;
        Bytes bytes;
        bool named;
    };
    // The first 40 bytes end inside the 54 bytes of headers. The whole file is the counter-check:
    // it must load without adding the line.
    const Case cases[] = {
        {"cut short", Bytes(good.begin(), good.begin() + 40), true},
        {"no picture at all", Bytes(30, 0x5A), true},
        {"empty", Bytes(), true},
        {"whole", good, false},
    };
    for (const Case& c : cases) {
        wmtest::WriteFile("Pics/p.bmp", std::string(c.bytes.begin(), c.bytes.end()));
        // The log is not restarted between cases, so its length before the load marks where the
        // new lines begin.
        const int before = int(wmtest::ReadLines("Log.txt").size());
        Bitmap b;
        EXPECT_EQ(b.Load("Pics\\p.bmp", 1), c.named ? 0 : 1) << c.what;
        const auto lines = wmtest::ReadLines("Log.txt");
        int named = 0;
        // Compares whole lines and counts them, so the path must appear as it was passed to Load,
        // and exactly once.
        for (size_t i = size_t(before); i < lines.size(); ++i)
            named += lines[i] == "Bitmap::Load( Pics\\p.bmp ): the picture cannot be decoded";
        EXPECT_EQ(named, c.named ? 1 : 0) << c.what;
    }
}

TEST_F(Decoders, TgaRunPacketsRepeatAndMayCrossRows) {
    fixtures::TgaOptions o;
    o.type = 10;
    o.depth = 24;
    // 3 x 2: a run of four (0x83), then two literal pixels.
    Bytes body = {0x83, 1, 2, 3, 0x01, 4, 5, 6, 7, 8, 9};
    Bitmap b;
    ASSERT_EQ(Decode(fixtures::Tga(3, 2, body, o), b), 1);
    ASSERT_EQ(b.bpp, 32u);
    // Bottom-left origin: the file's first row is the picture's last.
    EXPECT_EQ(Px32(b, 0, 1), 0x00030201u);
    EXPECT_EQ(Px32(b, 2, 1), 0x00030201u);
    EXPECT_EQ(Px32(b, 0, 0), 0x00030201u);
    EXPECT_EQ(Px32(b, 1, 0), 0x00060504u);
    EXPECT_EQ(Px32(b, 2, 0), 0x00090807u);

    // Packets that run past the picture end it there.
    Bytes over = {0xFF, 1, 2, 3};
    ASSERT_EQ(Decode(fixtures::Tga(3, 2, over, o), b), 1);
    EXPECT_EQ(Px32(b, 2, 0), 0x00030201u);
}

TEST_F(Decoders, TgaSixteenBitPixelsBecomeDisplayPixels) {
    fixtures::TgaOptions o;
    o.depth = 16;
    // Low byte first, five bits a channel with red on top: 0x03E0, 0x7C00 and 0x801F.
    Bytes body = {0xE0, 0x03, 0x00, 0x7C, 0x1F, 0x80};  // green, red, blue with bit 15 set
    Bitmap b;
    ASSERT_EQ(Decode(fixtures::Tga(3, 1, body, o), b), 1);
    ASSERT_EQ(b.bpp, 16u);
    EXPECT_EQ(Px16(b, 0, 0), 0x07E0) << "full green stays full in six bits";
    EXPECT_EQ(Px16(b, 1, 0), 0xF800);
    EXPECT_EQ(Px16(b, 2, 0), 0x001F);
    // The decoder picks the 16-bit layout from this global while decoding. It is reset straight
    // after, and the checks below only read the stored pixels.
    Graphics::Display.b555 = 1;
    ASSERT_EQ(Decode(fixtures::Tga(3, 1, body, o), b), 1);
    Graphics::Display.b555 = 0;
    EXPECT_EQ(Px16(b, 0, 0), 0x03E0);
    EXPECT_EQ(Px16(b, 2, 0), 0x001F) << "bit 15 cleared";
}

// Five-bit channels are widened by repeating their top bits: 31 is 255 and
// white stays white (a shift alone gives 248 and 0xFFDF).
TEST_F(Decoders, TgaFiveBitChannelsWidenToFullScale) {
    // Green gains a sixth bit by repeating its top one: 16 becomes 33, giving 0x0420, while 15
    // becomes 30, giving 0x03C0. In the 5-5-5 layout the channels stay as they are and only bit 15
    // is cleared, as 0xFC00 -> 0x7C00 shows.
    struct Case {
        uint16_t file;
        uint16_t px565, px555;
    } cases[] = {{0x7FFF, 0xFFFF, 0x7FFF},
                 {0x0000, 0x0000, 0x0000},
                 {0x0200, 0x0420, 0x0200},
                 {0x01E0, 0x03C0, 0x01E0},
                 {0xFC00, 0xF800, 0x7C00}};
    for (int b555 : {0, 1}) {
        Graphics::Display.b555 = b555;
        for (const Case& c : cases) {
            fixtures::TgaOptions o;
            o.depth = 16;
            Bitmap b;
            ASSERT_EQ(Decode(fixtures::Tga(1, 1, {uint8_t(c.file), uint8_t(c.file >> 8)}, o), b), 1);
            EXPECT_EQ(Px16(b, 0, 0), b555 ? c.px555 : c.px565) << std::hex << c.file << " 555=" << b555;
        }
    }
    Graphics::Display.b555 = 0;
    // A 15-bit colour map: each 5-bit channel to 8 bits.
    fixtures::TgaOptions o;
    o.type = 1;
    o.depth = 8;
    o.mapLength = 3;
    o.mapBits = 15;
    // Two bytes an entry, low byte first: 0x7FFF, 0x001F and 0x4210. In the last each channel is
    // 16, widened to 16 x 8 + 16 / 4 = 132 = 0x84.
    o.map = {0xFF, 0x7F, 0x1F, 0x00, 0x10, 0x42};  // white, blue 31, 16 in every channel
    Bitmap b;
    ASSERT_EQ(Decode(fixtures::Tga(3, 1, {0, 1, 2}, o), b), 1);
    EXPECT_EQ(Pal(b, 0), 0x00FFFFFFu);
    EXPECT_EQ(Pal(b, 1), 0x000000FFu);
    EXPECT_EQ(Pal(b, 2), 0x00848484u);
}

TEST_F(Decoders, TgaColourMapStartsAtItsFirstEntryIndex) {
    fixtures::TgaOptions o;
    o.type = 1;
    o.depth = 8;
    // The two stored entries belong to colours 5 and 6. Pixel values are kept as they stand in the
    // file, not counted from the first entry, so the entries must move to their own places.
    o.mapFirst = 5;
    o.mapLength = 2;
    o.mapBits = 24;
    o.map = {10, 20, 30, 40, 50, 60};
    Bitmap b;
    ASSERT_EQ(Decode(fixtures::Tga(2, 1, {5, 6}, o), b), 1);
    EXPECT_EQ(Pal(b, 0), 0u);
    EXPECT_EQ(Pal(b, 5), 0x001E140Au);
    EXPECT_EQ(Pal(b, 6), 0x003C3228u);
    EXPECT_EQ(b.pixels[0], 5);
    // Entries past colour 255 are dropped, not written beyond the palette.
    o.mapFirst = 255;
    // The second entry would be colour 256, starting at byte 1024, just past the palette's 1024
    // bytes.
    ASSERT_EQ(Decode(fixtures::Tga(2, 1, {255, 255}, o), b), 1);
    EXPECT_EQ(Pal(b, 255), 0x001E140Au);
}

// A TGA's first byte is its ID length: a 10-character comment makes it 0x0A,
// the PCX maker byte. The whole header decides.
TEST_F(Decoders, TgaWithATenByteIdIsNoPcx) {
    fixtures::TgaOptions o;
    o.id = Bytes(10, 'c');
    Bitmap b;
    ASSERT_EQ(Decode(fixtures::Tga(2, 1, {1, 2, 3, 4, 5, 6}, o), b), 1);
    EXPECT_EQ(b.bpp, 32u);
    EXPECT_EQ(Px32(b, 1, 0), 0x00060504u);
    // Now the first bytes resemble a PCX even more: image type 1 stands where a PCX has 1 for
    // run-length coding. Later header fields have to tell the two apart.
    o.type = 1;
    o.depth = 8;
    o.mapLength = 1;
    o.mapBits = 24;
    o.map = {7, 8, 9};
    ASSERT_EQ(Decode(fixtures::Tga(2, 1, {0, 0}, o), b), 1);
    EXPECT_EQ(Pal(b, 0), 0x00090807u);
    // A PCX whose header is damaged is no PCX either (and no TGA).
    Bytes pcx = fixtures::Pcx(2, 1, 3, {1, 2, 3, 4, 5, 6});
    // Decoding the intact file first shows that the single byte changed next is what causes the
    // refusal.
    ASSERT_EQ(Decode(pcx, b), 1);
    pcx[2] = 0;  // not run-length encoded
    EXPECT_EQ(Decode(pcx, b), 0);
}

// JPEGs as cameras and editors write them: Exif instead of JFIF, no APP
// segment at all, or Adobe's. The start-of-image marker is what counts.
TEST_F(Decoders, JpegWithoutAJfifMarkerIsStillAJpeg) {
    const Bytes jfif = Jpeg(16, 8, 0xC02010, 0x10A0F0);
    ASSERT_EQ(jfif[3], 0xE0);  // the encoder writes APP0 "JFIF" first
    // Two bytes of start-of-image, two of the APP0 marker, then the segment length, stored high
    // byte first and counting its own two bytes. The sum is the offset just past APP0.
    const size_t app0 = 2 + 2 + (size_t(jfif[4]) << 8 | jfif[5]);
    // Replaces the whole APP0 segment with the given one, right after the start-of-image marker.
    // An empty segment leaves no APP segment in its place.
    auto with = [&](const Bytes& segment) {
        Bytes b = jfif;
        b.erase(b.begin() + 2, b.begin() + long(app0));
        for (size_t i = 0; i < segment.size(); ++i) b.insert(b.begin() + 2 + long(i), segment[i]);
        return b;
    };
    Bitmap want;
    ASSERT_EQ(Decode(jfif, want), 1);
    const Bytes exif = {0xFF, 0xE1, 0x00, 0x10, 'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8};
    // The length 0x0E covers itself and the 12 bytes after it. The final 1 declares YCbCr, which
    // is how the JFIF file is coded too, so the colours must not change.
    const Bytes adobe = {0xFF, 0xEE, 0x00, 0x0E, 'A', 'd', 'o', 'b', 'e', 0, 100, 0, 0, 0, 0, 1};
    for (const Bytes& file : {with({}), with(exif), with(adobe)}) {
        Bitmap b;
        ASSERT_EQ(Decode(file, b), 1);
        ASSERT_EQ(b.size, want.size);
        // Only the segment before the image data differs, so the pixels must match byte for byte,
        // with no tolerance for lossy coding.
        EXPECT_EQ(0, std::memcmp(b.pixels, want.pixels, b.size));
    }
}

TEST_F(Decoders, CmykJpegsBecomeColour) {
    struct Case {
        const char* what;
        const uint8_t* data;
        size_t size;
    } cases[] = {{"plain inks", fixtures::kCmykPlain, sizeof fixtures::kCmykPlain},
                 {"inverted inks with Adobe's marker", fixtures::kCmykAdobe, sizeof fixtures::kCmykAdobe},
                 {"YCCK", fixtures::kCmykYcck, sizeof fixtures::kCmykYcck}};
    // Allows a difference of up to 6 in each of blue, green and red, as JPEG is lossy. The top
    // byte is left out and checked separately below.
    auto near = [](uint32_t px, uint32_t rgb) {
        for (int s = 0; s < 24; s += 8)
            if (std::abs(int((px >> s) & 0xFF) - int((rgb >> s) & 0xFF)) > 6) return false;
        return true;
    };
    for (const Case& c : cases) {
        Bitmap b;
        ASSERT_EQ(DecodeImage(c.data, unsigned(c.size), &b), 1) << c.what;
        ASSERT_EQ(b.width, 16u);
        ASSERT_EQ(b.bpp, 32u);
        // Looks at rows 0 and 7, near the outer sides, where the left half is red and the right
        // half blue.
        for (int y = 0; y < 8; y += 7) {
            EXPECT_TRUE(near(Px32(b, 1, y), 0xFF0000)) << c.what << std::hex << " " << Px32(b, 1, y);
            EXPECT_TRUE(near(Px32(b, 14, y), 0x0000FF)) << c.what << std::hex << " " << Px32(b, 14, y);
        }
        EXPECT_NEAR(int(Px32(b, 1, 0) >> 24), 255 / 3, 3) << "brightness as alpha";
    }
}

TEST_F(Decoders, TgaHonoursTheTopLeftOriginBit) {
    Bytes rows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};  // 2 x 2 x 24 bits, file order
    fixtures::TgaOptions o;
    Bitmap up, down;
    // The same file bytes are decoded twice with only the origin bit changed: by default the first
    // pixel lands in the bottom row, with the bit set in the top row.
    ASSERT_EQ(Decode(fixtures::Tga(2, 2, rows, o), up), 1);
    o.topLeft = true;
    ASSERT_EQ(Decode(fixtures::Tga(2, 2, rows, o), down), 1);
    EXPECT_EQ(Px32(up, 0, 1), 0x00030201u);
    EXPECT_EQ(Px32(down, 0, 0), 0x00030201u);
    EXPECT_EQ(Px32(down, 1, 1), 0x000C0B0Au);
}

TEST_F(Decoders, TgaColourMapReadsOnlyTheEntriesItHas) {
    fixtures::TgaOptions o;
    o.type = 1;
    o.depth = 8;
    o.mapLength = 2;
    o.mapBits = 24;
    o.map = {10, 20, 30, 40, 50, 60};
    // A two-byte ID shifts everything behind it: the map starts at byte 18 + 2 = 20 and the pixels
    // at 20 + 2 x 3 = 26. Reading a full 256-entry map would swallow the pixels and run past the
    // file.
    o.id = {'h', 'i'};
    Bitmap b;
    ASSERT_EQ(Decode(fixtures::Tga(2, 1, {1, 0}, o), b), 1);
    ASSERT_EQ(b.bpp, 8u);
    EXPECT_EQ(Pal(b, 0), 0x001E140Au);
    EXPECT_EQ(Pal(b, 1), 0x003C3228u);
    EXPECT_EQ(Pal(b, 2), 0u);
    EXPECT_EQ(b.pixels[0], 1) << "pixels start right after the two entries";
    EXPECT_EQ(b.pixels[1], 0);
}

TEST_F(Decoders, TgaOfOtherTypesFails) {
    for (uint8_t type : {0, 3, 11, 32}) {
        fixtures::TgaOptions o;
        o.type = type;
        // At 8 bits the two bytes in the file are a complete 2 x 1 picture, so the type alone has
        // to cause the refusal.
        o.depth = 8;
        Bitmap b;
        EXPECT_EQ(Decode(fixtures::Tga(2, 1, {1, 2}, o), b), 0) << int(type);
    }
}

TEST_F(Decoders, PcxOneLayerUsesThePaletteAtTheEnd) {
    // The palette is 256 entries of three bytes, red first. Decoding reverses the order and sets
    // the fourth byte to 255, so entry 1 reads 0xFFC86432.
    Bytes pal(768, 0);
    pal[3] = 200;  // entry 1: red 200, green 100, blue 50
    pal[4] = 100;
    pal[5] = 50;
    // Width 3 has 4 bytes per line: the padding byte must not show.
    Bytes px = {1, 1, 1, 0, 1, 0};
    Bitmap b;
    ASSERT_EQ(Decode(fixtures::Pcx(3, 2, 1, px, pal), b), 1);
    ASSERT_EQ(b.bpp, 8u);
    ASSERT_EQ(b.width, 3u);
    EXPECT_EQ(Pal(b, 1), 0xFFC86432u);
    EXPECT_EQ(Pal(b, 0), 0xFF000000u);
    EXPECT_EQ(Bytes(b.pixels, b.pixels + 6), px);
}

TEST_F(Decoders, PcxThreeLayersGiveOpaqueColour) {
    // Listed pixel by pixel, though a PCX stores each row as a red, a green and a blue layer that
    // the decoder has to interleave. The result has alpha 255, where 24-bit BMP and TGA files give
    // 0.
    Bytes px = {255, 0, 0, 0, 255, 0, 1, 2, 3, 9, 9, 9, 9, 9, 9, 200, 100, 50};  // 3 x 2, RGB
    Bitmap b;
    ASSERT_EQ(Decode(fixtures::Pcx(3, 2, 3, px), b), 1);
    ASSERT_EQ(b.bpp, 32u);
    EXPECT_EQ(Px32(b, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(Px32(b, 1, 0), 0xFF00FF00u);
    EXPECT_EQ(Px32(b, 2, 0), 0xFF010203u);
    EXPECT_EQ(Px32(b, 2, 1), 0xFFC86432u);
}

TEST_F(Decoders, PcxRunOfZeroWritesNothing) {
    Bytes f = fixtures::Pcx(2, 1, 3, {1, 2, 3, 4, 5, 6});
    // The header takes 128 bytes, so the extra packet becomes the first thing the decoder meets.
    Bytes withEmpty(f.begin(), f.begin() + 128);
    // The top two bits mark a run and the low six hold its length, here 0. The value byte 0x55
    // must still be consumed; writing it, or reading it as the next packet, would disturb all that
    // follows.
    withEmpty.push_back(0xC0);  // a run of 0
    withEmpty.push_back(0x55);
    withEmpty.insert(withEmpty.end(), f.begin() + 128, f.end());
    Bitmap a, b;
    ASSERT_EQ(Decode(f, a), 1);
    ASSERT_EQ(Decode(withEmpty, b), 1);
    EXPECT_EQ(Bytes(a.pixels, a.pixels + a.size), Bytes(b.pixels, b.pixels + b.size));
}

TEST_F(Decoders, JpegCarriesItsBrightnessAsAlpha) {
    Bitmap b;
    ASSERT_EQ(Decode(Jpeg(32, 16, 0x000000, 0xFFFFFF), b), 1);
    ASSERT_EQ(b.bpp, 32u);
    ASSERT_EQ(b.width, 32u);
    for (uint32_t i = 0; i < b.width * b.height; ++i) {
        const uint8_t* p = b.pixels + i * 4;
        // Compares alpha with the decoded channels rather than the encoded colour, so the equality
        // is exact although JPEG is lossy.
        ASSERT_EQ(p[3], (p[0] + p[1] + p[2]) / 3) << i;
    }
    EXPECT_LE(Px32(b, 2, 8) >> 24, 2u) << "black";
    EXPECT_GE(Px32(b, 29, 8) >> 24, 253u) << "white";
    // The brightness in the alpha is what the threshold works on: near-black pixels fall below 160
    // and take the key colour, near-white ones stay.
    ASSERT_EQ(b.To16WithKey(0xFF00FF, 160), 1);
    EXPECT_EQ(Px16(b, 2, 8), 0xF81F) << "dark becomes the key";
    EXPECT_EQ(Px16(b, 29, 8), 0xFFFF);
}

TEST_F(Decoders, CorruptJpegFailsAndTheProcessGoesOn) {
    Bytes good = Jpeg(16, 16, 0x808080, 0x204060);
    // Keeping the start-of-image marker means the file is still taken for a JPEG, so it fails in
    // that decoder, as the log line checked below confirms, and not as an unknown format.
    Bytes broken(good.begin(), good.begin() + 20);  // the JFIF marker, then nothing
    broken.resize(400, 0x5A);
    Bitmap b;
    EXPECT_EQ(Decode(broken, b), 0);
    EXPECT_TRUE(b.Empty());
    EXPECT_TRUE(LogHas("DecodeJPEG: "));
    // Without JFIF at 6..9 it is still a JPEG: the start-of-image marker decides.
    Bytes exif = good;
    // Overwrites only the four letters "JFIF"; the marker and the length of the segment stay
    // valid, so a decoder can still step over it.
    std::copy_n("Exif", 4, exif.begin() + 6);
    EXPECT_EQ(Decode(exif, b), 1);
}

TEST(ImageExtension, OnlyTheFourPictureEndings) {
    struct Case {
        const char* path;
        int want;
    } cases[] = {{"a.bmp", 1}, {"A.PCX", 1}, {"dir\\x.Tga", 1}, {"x.jpg", 1}, {"x.JPG", 1},  {"x.jpeg", 0},
                 {"x.png", 0}, {"bmp", 0},   {".bmp", 1},       {"", 0},      {"x.bmp ", 0}, {"x.jpgx", 0}};
    // Case does not matter, but the dot does: "bmp" fails while a bare ".bmp" passes. The ending
    // must be the very last characters, so a trailing space or an extra letter fails.
    for (const Case& c : cases) EXPECT_EQ(HasImageExtension(c.path), c.want) << c.path;
    EXPECT_EQ(HasImageExtension(nullptr), 0);
}

TEST_F(Decoders, LoadDecidesByContentNotByName) {
    Bytes pcx = fixtures::Pcx(2, 1, 3, {1, 2, 3, 4, 5, 6});
    wmtest::WriteFile("Pics/Logo.JPG", std::string(pcx.begin(), pcx.end()));
    Bitmap b;
    // The path differs from the written one in case and separator, and must still find the file.
    ASSERT_EQ(b.Load("pics\\logo.jpg", 1), 1);
    EXPECT_EQ(b.bpp, 32u);
    // The top byte 0xFF shows that the PCX decoder ran; a JPEG would carry the brightness there.
    EXPECT_EQ(Px32(b, 0, 0), 0xFF010203u);
}

TEST_F(Decoders, LoadOfMissingOrUnnamedFiles) {
    Bitmap b(2, 2, 32);
    // The name is checked before the picture is touched, so the old one survives. With a valid
    // ending and no file, as below, the old picture is dropped.
    EXPECT_EQ(b.Load("Pics\\picture.png", 1), 0);
    EXPECT_FALSE(b.Empty()) << "a name without a picture ending changes nothing";
    EXPECT_EQ(b.Load("Pics\\none.bmp", 1), 0);
    EXPECT_TRUE(b.Empty());
    EXPECT_TRUE(LogHas("Bitmap::Load( Pics\\none.bmp ) is absent"));
    // Restarted because the line about the same file from the previous call would still be found.
    // With 0 as second argument, a missing file is not logged.
    LogStart();
    EXPECT_EQ(b.Load("Pics\\none.bmp", 0), 0);
    EXPECT_FALSE(LogHas("absent"));
}

// Every fixture cut at every length: no read outside the file (ASan), and
// either a failure with an empty picture or a whole, consistent picture.
TEST_F(Decoders, TruncatedFilesNeverReadPastTheirEnd) {
    fixtures::TgaOptions rle;
    rle.type = 10;
    fixtures::TgaOptions mapped;
    mapped.type = 9;
    mapped.depth = 8;
    mapped.mapLength = 2;
    mapped.mapBits = 32;
    mapped.map = Bytes(8, 0x40);
    fixtures::BmpOptions eight;
    eight.bits = 8;
    // The TGA bodies mix runs and literals so that cuts fall inside both kinds of packet. The
    // value 0xC5 has its top two bits set, so a PCX cannot store it as a literal and must use
    // runs.
    std::vector<Bytes> files = {
        fixtures::Bmp(3, 2, k3x2Bgr),
        fixtures::Bmp(3, 1, {1, 0, 1}, eight, Bytes(1024, 3)),
        fixtures::Tga(3, 2, {0x83, 1, 2, 3, 0x01, 4, 5, 6, 7, 8, 9}, rle),
        fixtures::Tga(2, 2, {0x81, 1, 0x01, 0, 1}, mapped),
        fixtures::Pcx(3, 2, 1, {1, 1, 1, 0, 1, 0}),
        fixtures::Pcx(3, 2, 3, Bytes(18, 0xC5)),
        Jpeg(16, 8, 0x102030, 0xF0E0D0),
    };
    for (size_t f = 0; f < files.size(); ++f)
        for (size_t len = 0; len <= files[f].size(); ++len) {
            Bytes cut(files[f].begin(), files[f].begin() + long(len));
            // Drops spare capacity, so that the first byte past the cut lies outside the heap
            // block and ASan reports any read of it.
            cut.shrink_to_fit();
            Bitmap b;
            // Length 0 is passed with a null pointer, so the decoder must look at the size before
            // the data.
            int ok = DecodeImage(cut.empty() ? nullptr : cut.data(), unsigned(len), &b);
            // Which cuts still decode is left open. The test only demands that the outcome is
            // consistent: size matches the dimensions on success, nothing is held on failure.
            if (ok) {
                ASSERT_FALSE(b.Empty()) << f << " at " << len;
                ASSERT_EQ(b.size, b.width * b.height * b.bpp / 8) << f << " at " << len;
            } else {
                ASSERT_TRUE(b.Empty()) << f << " at " << len;
            }
        }
}

TEST_F(Decoders, HugeClaimsAreRefusedBeforeAllocating) {
    fixtures::TgaOptions rle;
    rle.type = 10;
    // At four bytes a pixel this claims about 17 GB, while the body is a single run packet.
    Bytes tga = fixtures::Tga(65535, 65535, {0xFF, 1, 2, 3}, rle);
    Bytes pcx = fixtures::Pcx(2, 1, 3, {1, 2, 3, 4, 5, 6});
    // Bytes 4 to 11 hold the left, top, right and bottom edges. Right 0x7FFF less left 0x8000 plus
    // one is 65536 if read as signed and 0 if unsigned; neither is an acceptable width.
    fixtures::Put16(pcx, 8, 0x7FFF);
    fixtures::Put16(pcx, 10, 0x7FFF);
    fixtures::Put16(pcx, 4, 0x8000);
    fixtures::Put16(pcx, 6, 0x8000);
    for (const Bytes* f : {&tga, &pcx}) {
        Bitmap b;
        EXPECT_EQ(Decode(*f, b), 0);
        EXPECT_TRUE(b.Empty());
    }
}
