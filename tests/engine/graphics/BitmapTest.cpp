/*
 * Checks the picture type and the B-spline resampler on small pictures whose exact bytes can be
 * worked out by hand. The helpers build sources with known pixel patterns. Each test then runs one
 * operation, such as conversion, depth change, keying, alpha transfer or tinting, and compares raw
 * bytes in BGRA order. Conversions to 16 bits also depend on the global Graphics::Display.b555, so
 * a test that sets it puts it back to 0 for the conversions that follow.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Engine/Graphics/Bitmap.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Graphics/Image.h"

namespace {

// Rows are packed with no padding, so the row step is width times bytes per pixel: in a 7-wide
// 24-bit picture, pixel (1, 1) starts at byte (7 + 1) x 3 = 24.
uint8_t* P(Bitmap& b, uint32_t x, uint32_t y) { return b.pixels + (size_t(y) * b.width + x) * (b.bpp / 8); }
uint16_t Px16(const Bitmap& b, uint32_t x, uint32_t y) {
    const uint8_t* p = b.pixels + (size_t(y) * b.width + x) * 2;
    return uint16_t(p[0] | (p[1] << 8));
}

// A 32-bit picture whose pixel (x, y) has blue x, green y, red x + y and alpha 10 x + y.
Bitmap Gradient(uint32_t w, uint32_t h) {
    Bitmap b(w, h, 32);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t* p = P(b, x, y);
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = uint8_t(x + y);
            // The tests that compare against 10 x + y do not wrap at 256, so the picture must stay
            // small: 8 x 6 tops out at 75.
            p[3] = uint8_t(10 * x + y);
        }
    return b;
}

Bitmap Uniform(uint32_t w, uint32_t h, uint32_t bpp, uint8_t v) {
    Bitmap b(w, h, bpp);
    for (uint32_t i = 0; i < b.size; ++i) b.pixels[i] = v;
    return b;
}

}  // namespace

TEST(Bitmap, SizedPicturesAndRefusedShapes) {
    // 5 x 3 x 3 bytes = 45. Rows padded to four bytes would give 48.
    Bitmap b(5, 3, 24);
    EXPECT_EQ(b.size, 45u);
    EXPECT_EQ(b.palette, nullptr);
    Bitmap e(4, 4, 8);
    ASSERT_NE(e.palette, nullptr);
    for (int i = 0; i < 1024; ++i) ASSERT_EQ(e.palette[i], 0);
    // Each row breaks a single limit. The oversized side is paired with a side of 1 to keep the
    // byte count tiny, while 8192 x 8192 has acceptable sides but needs 256 MiB at 32 bits.
    struct Case {
        uint32_t w, h, bpp;
    } bad[] = {{0, 4, 32}, {4, 0, 32}, {4, 4, 12}, {Bitmap::kMaxSide + 1, 1, 8}, {8192, 8192, 32}};
    for (const Case& c : bad) {
        Bitmap x;
        EXPECT_EQ(x.Create(c.w, c.h, c.bpp), 0) << c.w << "x" << c.h << "x" << c.bpp;
        EXPECT_TRUE(x.Empty());
    }
}

TEST(Bitmap, AssignReplacesWhatThePictureHeld) {
    Bitmap src(2, 2, 8);
    src.pixels[3] = 9;
    src.palette[4] = 7;
    // The target starts larger, at another depth and without a palette, so Assign has to change
    // all three.
    Bitmap dst = Gradient(6, 6);
    dst.Assign(src);  // the leak check of the sanitizer build catches a lost old block
    EXPECT_EQ(dst.width, 2u);
    EXPECT_EQ(dst.bpp, 8u);
    EXPECT_EQ(dst.size, 4u);
    EXPECT_EQ(dst.pixels[3], 9);
    ASSERT_NE(dst.palette, nullptr);
    EXPECT_EQ(dst.palette[4], 7);
    // Equal contents in a separate block: with a shared one, a write to either picture would show
    // in the other.
    EXPECT_NE(dst.pixels, src.pixels);

    Bitmap plain = Gradient(3, 1);
    dst.Assign(plain);
    EXPECT_EQ(dst.palette, nullptr) << "no palette carried over from before";
    // The bytes went from plain to dst by Assign and to copy by the constructor, so one comparison
    // with plain covers both steps.
    Bitmap copy(dst);
    EXPECT_EQ(std::vector<uint8_t>(copy.pixels, copy.pixels + copy.size),
              std::vector<uint8_t>(plain.pixels, plain.pixels + plain.size));
}

TEST(Bitmap, SameSizeConversionCutsChannelsWithoutResampling) {
    Bitmap src(2, 1, 32);
    // Low bits are dropped, not rounded: in the second pixel blue 0F becomes 1, though 15 / 8 is
    // nearer 2, and red 04 becomes 0.
    const uint8_t px[] = {0xFF, 0x07, 0xF8, 0x00, 0x0F, 0xFF, 0x04, 0xFF};  // two BGRA pixels
    std::copy(px, px + 8, src.pixels);
    Bitmap dst(2, 1, 16);
    ASSERT_EQ(dst.ConvertFrom(src), 1);
    EXPECT_EQ(Px16(dst, 0, 0), 0xF83F);  // red F8, green 07 -> 1, blue FF
    EXPECT_EQ(Px16(dst, 1, 0), 0x07E1);
    // With five bits for green, 07 falls to 0 and red moves down to bit 10: 0x7C00 + 0x1F =
    // 0x7C1F.
    Graphics::Display.b555 = 1;
    ASSERT_EQ(dst.ConvertFrom(src), 1);
    Graphics::Display.b555 = 0;
    EXPECT_EQ(Px16(dst, 0, 0), 0x7C1F);

    Bitmap back(2, 1, 32);
    ASSERT_EQ(back.ConvertFrom(dst), 1);
    EXPECT_EQ(back.pixels[3], 0) << "a 16-bit source has no alpha";
}

TEST(Bitmap, EightBitSourcesGoThroughThePalette) {
    Bitmap src(2, 1, 8);
    src.pixels[0] = 0;
    src.pixels[1] = 5;
    const uint8_t entry[] = {10, 20, 30, 255};
    // Entry 5 starts at byte 5 x 4 = 20. Pixel 1 uses it, and at 24 bits lands in bytes 3 to 5 as
    // blue 10, green 20, red 30, without the entry's fourth byte.
    std::copy(entry, entry + 4, src.palette + 20);
    ASSERT_EQ(src.ChangeDepth(24), 1);
    ASSERT_EQ(src.bpp, 24u);
    EXPECT_EQ(src.palette, nullptr);
    EXPECT_EQ(src.pixels[3], 10);
    EXPECT_EQ(src.pixels[5], 30);
    EXPECT_EQ(src.pixels[0], 0);
    EXPECT_EQ(src.ChangeDepth(8), 0) << "8 bits is not a destination";
}

TEST(Bitmap, HalfSizeTakesAlphaFromEvenPixels) {
    Bitmap src = Gradient(8, 6);
    Bitmap half(4, 3, 32);
    ASSERT_EQ(half.ConvertFrom(src), 1);
    // Pixel (3, 2) must carry the alpha of source pixel (6, 4), which is 64. Averaging the 2 x 2
    // block would give about 69.
    for (uint32_t y = 0; y < 3; ++y)
        for (uint32_t x = 0; x < 4; ++x) EXPECT_EQ(P(half, x, y)[3], 10 * (2 * x) + 2 * y) << x << "," << y;
}

TEST(Bitmap, UniformPicturesStayUniformAtAnySize) {
    struct Case {
        uint32_t w, h;
    } sizes[] = {{13, 9}, {3, 2}, {1, 1}, {40, 1}, {7, 5}};
    // Filter weights that do not add up to one, or edges mixed with black, would move some byte
    // away from 200. The sizes cover growing, shrinking, a single pixel, one axis each way and no
    // change.
    Bitmap src = Uniform(7, 5, 24, 200);
    for (const Case& c : sizes) {
        Bitmap dst(c.w, c.h, 24);
        ASSERT_EQ(dst.ConvertFrom(src), 1);
        for (uint32_t i = 0; i < dst.size; ++i)
            ASSERT_EQ(dst.pixels[i], 200) << c.w << "x" << c.h << " byte " << i;
    }
}

// Samples of the cubic B-spline: a step of four pixels halved is smoothed,
// not copied (nearest) nor linearly split.
TEST(Resample, IsACubicBSpline) {
    RgbImage step;
    step.Create(4, 1, false);
    for (int x = 2; x < 4; ++x)
        for (int c = 0; c < 3; ++c) step.bgr[size_t(x) * 3 + c] = 255;
    // Output pixel 0 lies at source position 0.5, so the first white column is 1.5 away: 255 x
    // 0.0208 = 5.3, stored as 5. Pixel 1 gets 255 x 0.979 = 249.7, stored as 250. Nearest sampling
    // or plain averaging would give 0 and 255.
    RgbImage half = ResampleBSpline(step, 2, 1);
    ASSERT_EQ(half.width, 2);
    EXPECT_EQ(half.bgr[0], 5);    // 255 x B(1.5)
    EXPECT_EQ(half.bgr[3], 250);  // 255 x (2 B(0.5) + B(1.5))

    // Enlarging never overshoots the source range.
    RgbImage big = ResampleBSpline(step, 11, 3);
    for (uint8_t v : big.bgr) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 255);
    }
    // Walks the blue bytes of the first row; a drop from one column to the next would mean ripples
    // around the step.
    for (int x = 1; x < 11; ++x) EXPECT_GE(big.bgr[size_t(x) * 3], big.bgr[size_t(x - 1) * 3]) << "monotone";
}

// A picture stretched from tall and thin to wide and flat would need a
// working pass of gigabytes: it fails instead, and so does the conversion.
TEST(Resample, RefusesWorkingPassesOfGigabytes) {
    // Each picture takes only 64 KiB, but stretching the width while all rows are still present
    // means 16384 x 16384 pixels in between.
    Bitmap tall(1, 16384, 32), wide(16384, 1, 32);
    ASSERT_FALSE(tall.Empty());
    ASSERT_FALSE(wide.Empty());
    EXPECT_EQ(wide.ConvertFrom(tall), 0);
    RgbImage img;
    ASSERT_TRUE(img.Create(2, 8192, false));
    EXPECT_EQ(ResampleBSpline(img, 8192, 2).width, 0);
    // The same source passes here because 4 x 8192 pixels in between is small.
    EXPECT_EQ(ResampleBSpline(img, 4, 4096).width, 4);  // ordinary sizes still resample
}

TEST(Bitmap, To16WithKeyThresholdsAlpha) {
    Bitmap b(3, 1, 32);
    // Red with alpha 159, red with alpha 160, and white with alpha 0: the colour does not protect
    // a pixel from becoming the key.
    const uint8_t px[] = {0, 0, 255, 159, 0, 0, 255, 160, 255, 255, 255, 0};
    std::copy(px, px + 12, b.pixels);
    ASSERT_EQ(b.To16WithKey(0xFF00FF, 160), 1);
    EXPECT_EQ(b.bpp, 16u);
    EXPECT_EQ(b.size, 6u);
    EXPECT_EQ(Px16(b, 0, 0), 0xF81F) << "159 is below the threshold";
    EXPECT_EQ(Px16(b, 1, 0), 0xF800) << "160 keeps its colour";
    EXPECT_EQ(Px16(b, 2, 0), 0xF81F);
    EXPECT_EQ(b.To16WithKey(0xFF00FF, 160), 0) << "only 32-bit pictures";
    EXPECT_EQ(b.bpp, 16u);
}

TEST(Bitmap, SetAlphaFromUsesOnlyTheOverlap) {
    Bitmap dst = Uniform(4, 3, 32, 90);
    Bitmap small = Uniform(2, 2, 24, 0);
    P(small, 0, 0)[0] = 30;   // brightness (30 + 0 + 0) / 3 = 10
    P(small, 1, 1)[2] = 255;  // 85
    dst.SetAlphaFrom(small);
    for (uint32_t y = 0; y < 3; ++y)
        for (uint32_t x = 0; x < 4; ++x) {
            int want = 90;
            // Inside the 2 x 2 overlap black counts as brightness 0 and replaces the alpha;
            // outside it the old 90 stays.
            if (x < 2 && y < 2) want = (x == 0 && y == 0) ? 10 : (x == 1 && y == 1 ? 85 : 0);
            EXPECT_EQ(P(dst, x, y)[3], want) << x << "," << y;
            EXPECT_EQ(P(dst, x, y)[0], 90) << "colour unchanged";
        }
    // A larger source and 8-bit palettes.
    Bitmap big(6, 5, 8);
    const uint8_t grey[] = {60, 60, 60, 0};
    std::copy(grey, grey + 4, big.palette + 4);
    // Index 1 everywhere, so the brightness has to come from the palette: (60 + 60 + 60) / 3.
    // Pixel (3, 2) is the last of dst, reached although the source goes on beyond it.
    for (uint32_t i = 0; i < big.size; ++i) big.pixels[i] = 1;
    dst.SetAlphaFrom(big);
    EXPECT_EQ(P(dst, 3, 2)[3], 60);
    // A 16-bit source changes nothing.
    Bitmap s16(4, 3, 16);
    dst.SetAlphaFrom(s16);
    EXPECT_EQ(P(dst, 3, 2)[3], 60);
}

// The tint halves first and doubles after: 2 x floor(c x k / 255), so an
// odd result never appears and a fraction is lost before the doubling.
TEST(Bitmap, ColorizeRoundsDownBeforeDoubling) {
    // 200 x 130 / 255 = 101.96 is cut to 101 and doubled to 202, where doubling first would give
    // 203. 255 x 255 / 255 doubles to 510 and is held at 255.
    struct Case {
        uint8_t c, k, expect;
    } cases[] = {{3, 128, 2}, {128, 129, 128}, {1, 254, 0}, {255, 255, 255}, {200, 130, 202}};
    for (const Case& t : cases) {
        Bitmap pic(1, 1, 32);
        const uint8_t px[] = {t.c, t.c, t.c, 9};
        std::copy(px, px + 4, pic.pixels);
        Bitmap mask(1, 1, 32);
        const uint8_t m[] = {255, 255, 255, 0};
        std::copy(m, m + 4, mask.pixels);
        // The multiplication copies k into all three channels, 128 becoming 0x808080, so the order
        // of the tint's channels cannot matter here.
        ASSERT_EQ(pic.Colorize(mask, uint32_t(t.k) * 0x010101u), 1);
        for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(pic.pixels[ch], t.expect) << int(t.c) << " " << int(t.k);
        EXPECT_EQ(pic.pixels[3], 9);
    }
}

TEST(Bitmap, ColorizeTintsUnderABrightMask) {
    Bitmap pic(2, 1, 32);
    const uint8_t px[] = {200, 100, 0, 77, 200, 100, 0, 77};
    std::copy(px, px + 8, pic.pixels);
    Bitmap mask(2, 1, 32);
    // The two mask pixels sit on either side of the limit: 129 is tinted, 128 is not.
    const uint8_t m[] = {129, 129, 129, 0, 128, 128, 128, 0};
    std::copy(m, m + 8, mask.pixels);
    ASSERT_EQ(pic.Colorize(mask, 0xFFFFFF), 1);
    EXPECT_EQ(pic.pixels[0], 255);
    EXPECT_EQ(pic.pixels[1], 200);
    EXPECT_EQ(pic.pixels[2], 0);
    EXPECT_EQ(pic.pixels[3], 77) << "alpha unchanged";
    EXPECT_EQ(pic.pixels[4], 200) << "a mask of 128 is not bright";

    Bitmap half(2, 1, 32);
    std::copy(px, px + 8, half.pixels);
    ASSERT_EQ(half.Colorize(mask, 0x808080), 1);
    EXPECT_EQ(half.pixels[0], 200) << "mid-grey nearly keeps the channel: 2 * (200 * 128 / 255)";
    Bitmap other(3, 1, 32);
    EXPECT_EQ(pic.Colorize(other, 0xFFFFFF), 0);
    // The size matches this time, so the refusal comes from the mask's depth alone.
    Bitmap m24(2, 1, 24);
    EXPECT_EQ(pic.Colorize(m24, 0xFFFFFF), 0);
}

// Resized, alpha comes from the nearest source pixel, the source coordinate
// being the destination's times source size over destination size, cut
// down: 5 -> 3 takes columns 0, 1, 3; 3 -> 5 takes 0, 0, 1, 1, 2.
TEST(Bitmap, ResizedAlphaTakesTheSourcePixelCutDown) {
    struct Case {
        uint32_t from, to;
        int taken[5];
    } cases[] = {{5, 3, {0, 1, 3}}, {3, 5, {0, 0, 1, 1, 2}}, {4, 2, {0, 2}}};
    for (const Case& c : cases) {
        Bitmap src(c.from, c.from, 32);
        // Tens hold the source column and units the row, so one alpha byte names the pixel it came
        // from. No index exceeds 4, hence the digits never mix.
        for (uint32_t y = 0; y < c.from; ++y)
            for (uint32_t x = 0; x < c.from; ++x) src.pixels[(y * c.from + x) * 4 + 3] = uint8_t(10 * x + y);
        Bitmap dst(c.to, c.to, 32);
        ASSERT_EQ(dst.ConvertFrom(src), 1);
        // For 5 -> 3, column 2 reads 2 x 5 / 3 = 3.33, cut to 3. Sampling at pixel centres would
        // take 0, 2, 4 instead.
        for (uint32_t y = 0; y < c.to; ++y)
            for (uint32_t x = 0; x < c.to; ++x)
                EXPECT_EQ(dst.pixels[(y * c.to + x) * 4 + 3], 10 * c.taken[x] + c.taken[y])
                    << c.from << " -> " << c.to << " at " << x << "," << y;
    }
}
