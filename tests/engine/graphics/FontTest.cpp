// Text drawing: the coverage blitter on hand-made glyphs, then the real font
// (DejaVu, copied into the generated data by the picture tool).

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Engine/Core/DataFile.h"
#include "Engine/Graphics/Font.h"
#include "Engine/Graphics/Graphics.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

constexpr uint16_t kCanary = 0xDEAD;

// A target with a canary border of b pixels on every side.
struct Canvas {
    int w, h, b;
    std::vector<uint16_t> px;
    Canvas(int w_, int h_, int b_ = 8, uint16_t fill = 0)
        : w(w_), h(h_), b(b_), px(size_t(w_ + 2 * b_) * (h_ + 2 * b_), kCanary) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) At(x, y) = fill;
    }
    int Pitch() const { return w + 2 * b; }
    uint16_t& At(int x, int y) { return px[size_t(y + b) * Pitch() + x + b]; }
    TextTarget Target() { return TextTarget{&At(0, 0), Pitch(), w, h}; }
    bool BorderIntact() const {
        for (int y = 0; y < h + 2 * b; ++y)
            for (int x = 0; x < Pitch(); ++x) {
                bool inside = x >= b && x < b + w && y >= b && y < b + h;
                if (!inside && px[size_t(y) * Pitch() + x] != kCanary) return false;
            }
        return true;
    }
    int CountNot(uint16_t v) {
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) n += At(x, y) != v;
        return n;
    }
};

GlyphCoverage OneValue(std::vector<uint8_t>& store, int w, int h, uint8_t v, int left = 0, int top = 0) {
    store.assign(size_t(w) * h, v);
    return GlyphCoverage{store.data(), h, w, w, left, top};
}

uint16_t Px(uint32_t rgb) { return Graphics::RGBTo16(rgb); }

}  // namespace

TEST(GlyphBlit, EdgeModesThresholdsAndBlends) {
    const uint16_t white = Px(0xFFFFFF);
    const uint16_t dstGrey = Px(0x808080);
    // Expected pixel from the mode's rule for white text, which reads back
    // as 0xF8FCF8 on 5-6-5.
    auto mix = [](int base, int a, int t = 0xF8) { return (base * (31 - a) + a * t) >> 5; };
    struct Case {
        int mode;
        uint8_t cover;
        uint16_t expect;
    } cases[] = {
        {0, 64, dstGrey},  // hard edges: 64 stays
        {0, 65, white},
        {0, 255, white},
        {1, 0, dstGrey},  // blends leave empty coverage alone
        {1, 224, white},  // and write 224 and above plain
        {1, 223,
         uint16_t(Graphics::Display.RedTo16[mix(0x10, 27)] |
                  Graphics::Display.GreenTo16[mix(0x20, 27, 0xFC)] |
                  Graphics::Display.BlueTo16[mix(0x40, 27)])},
        {2, 224, white},
        {2, 128,
         uint16_t(Graphics::Display.RedTo16[mix(0x80, 16)] |
                  Graphics::Display.GreenTo16[mix(0x80, 16, 0xFC)] |
                  Graphics::Display.BlueTo16[mix(0x80, 16)])},
        {3, 255, dstGrey},  // unknown modes write nothing
    };
    for (const Case& c : cases) {
        Canvas cv(4, 4, 2, dstGrey);
        std::vector<uint8_t> store;
        GlyphCoverage g = OneValue(store, 1, 1, c.cover, 0, 1);
        BlitGlyphCoverage(cv.Target(), 1, 2, g, c.mode, white, 0x10, 0x20, 0x40);
        EXPECT_EQ(cv.At(1, 1), c.expect) << "mode " << c.mode << " cover " << int(c.cover);
        EXPECT_EQ(cv.CountNot(dstGrey), cv.At(1, 1) != dstGrey ? 1 : 0);
    }
}

// The blend of modes 1 and 2 takes 32 steps and never quite reaches the
// base: black text over a white blend colour, a := coverage >> 3, each
// channel (255 x (31 - a)) >> 5, read back through 5-6-5.
TEST(GlyphBlit, BlendWeightsTakeThirtyTwoSteps) {
    struct Case {
        uint8_t cover;
        uint32_t red, green;  // 8-bit readback
    } cases[] = {
        {1, 240, 244},    // a 0: 247
        {8, 232, 236},    // a 1: 239
        {100, 144, 148},  // a 12: 151
        {200, 40, 44},    // a 25: 47
        {223, 24, 28},    // a 27: 31
        {224, 0, 0},      // the text colour itself
    };
    for (const Case& c : cases) {
        Canvas cv(3, 3, 2, Px(0x123456));
        std::vector<uint8_t> store;
        GlyphCoverage g = OneValue(store, 1, 1, c.cover, 0, 1);
        BlitGlyphCoverage(cv.Target(), 1, 2, g, 1, Px(0x000000), 0xFF, 0xFF, 0xFF);
        const uint32_t rgb = uint32_t(Graphics::Display.PixelToRGB[cv.At(1, 1)]);
        EXPECT_EQ((rgb >> 16) & 0xFF, c.red) << "cover " << int(c.cover);
        EXPECT_EQ((rgb >> 8) & 0xFF, c.green) << "cover " << int(c.cover);
        EXPECT_EQ(rgb & 0xFF, c.red) << "cover " << int(c.cover);
    }
}

TEST(GlyphBlit, EveryPixelIsClippedToTheTarget) {
    // A solid 10x12 glyph pushed over each edge and corner of a 20x16 target.
    // Top-left corners; the last ones put the pen at the ends of int, where
    // the glyph's offsets must not overflow.
    const int64_t pos[][2] = {{-5, 4},        {15, 4},
                              {6, -6},        {6, 10},
                              {-7, -9},       {14, 12},
                              {-50, 0},       {100, 100},
                              {0, 40},        {INT32_MAX - 3, 4},
                              {INT32_MIN, 4}, {6, int64_t(INT32_MIN) - 12 + 5}};
    for (auto& p : pos) {
        Canvas cv(20, 16);
        std::vector<uint8_t> store;
        GlyphCoverage g = OneValue(store, 10, 12, 255, 0, 12);  // top-left at (penX, penY - 12)
        BlitGlyphCoverage(cv.Target(), int(p[0]), int(p[1] + 12), g, 0, 0x1234, 0, 0, 0);
        EXPECT_TRUE(cv.BorderIntact()) << p[0] << "," << p[1];
        const int64_t visW =
            std::max<int64_t>(0, std::min<int64_t>(20, p[0] + 10) - std::max<int64_t>(0, p[0]));
        const int64_t visH =
            std::max<int64_t>(0, std::min<int64_t>(16, p[1] + 12) - std::max<int64_t>(0, p[1]));
        EXPECT_EQ(cv.CountNot(0), visW * visH) << p[0] << "," << p[1];
    }
}

TEST(WideFormat, NumbersTextsAndCapacity) {
    char16_t out[16];
    auto fmt = [&](int cap, const char16_t* f, ...) {
        va_list ap;
        va_start(ap, f);
        FormatWide(out, cap, f, ap);
        va_end(ap);
        return std::u16string(out);
    };
    EXPECT_EQ(fmt(16, u"%s=%d%%", u"hp", -42), u"hp=-42%");
    EXPECT_EQ(fmt(16, u"%hs/%03d/%x", "ab", 7, 255), u"ab/007/ff");
    EXPECT_EQ(fmt(6, u"%s", u"overflowing"), u"overf");  // cut, terminated
}

// ---- the real font ----------------------------------------------------------

class FontTest : public wmtest::TempDirTest {
protected:
    void SetUp() override {
        wmtest::TempDirTest::SetUp();
        fs::path src = fs::path(WM_GEN_DATA_DIR) / "fonts" / "font0.ttf";
        fs::create_directories("fonts");
        fs::copy_file(src, "fonts/font0.ttf");
        ASSERT_EQ(font.Load("fonts\\font0.ttf"), 1);
    }
    // Draws text (narrow) into a fresh canvas with white, mode 0.
    void Draw(Canvas& cv, const char* text, int x, int y, int size) {
        font.SetTarget(&cv.At(0, 0), cv.Pitch(), cv.w, cv.h);
        font.SetClip(RECT{0, 0, cv.w, cv.h});
        if (size) font.SetSize(size);
        font.SetAntialias(0, 0);
        Font::Print(&font, x, y, 0xFFFFFF, "%s", text);
    }
    Font font;
};

TEST_F(FontTest, MissingFileOrFaceFails) {
    Font f;
    EXPECT_EQ(f.Load("fonts\\none.ttf"), 0);
    wmtest::WriteFile("fonts/bad.ttf", "not a font at all");
    EXPECT_EQ(f.Load("fonts\\bad.ttf"), 0);
    Canvas cv(40, 40);
    f.SetTarget(&cv.At(0, 0), cv.Pitch(), cv.w, cv.h);
    Font::Print(&f, 5, 30, 0xFFFFFF, "%s", "abc");  // no face: draws nothing
    EXPECT_EQ(cv.CountNot(0), 0);
}

TEST_F(FontTest, ColourCodesChangeColourAndAreNeverDrawn) {
    Canvas plain(120, 40), coded(120, 40), off(120, 40);
    Draw(plain, "ab", 4, 30, 24);
    Draw(coded, "a<0xFF0000>b", 4, 30, 24);
    font.colourCodes = 0;
    Draw(off, "a<0xFF0000>b", 4, 30, 24);
    font.colourCodes = 1;
    // Codes off: exactly the plain text.
    EXPECT_EQ(off.px, plain.px);
    // Codes on: same shape, the "b" (right part) red, the "a" white.
    int red = 0, white = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) {
            ASSERT_EQ(coded.At(x, y) != 0, plain.At(x, y) != 0);
            red += coded.At(x, y) == Px(0xFF0000);
            white += coded.At(x, y) == Px(0xFFFFFF);
        }
    EXPECT_GT(red, 10);
    EXPECT_GT(white, 10);
    EXPECT_EQ(Font::TextWidthW(&font, u"a<0xFF0000>b"), Font::TextWidthW(&font, u"ab"));
    EXPECT_GT(Font::TextWidthW(&font, u"ab"), 0);
    // A code that runs to the end of the text ends the drawing cleanly.
    Canvas cut(120, 40);
    Draw(cut, "a<0xFF00", 4, 30, 24);
    EXPECT_GT(cut.CountNot(0), 0);
}

TEST_F(FontTest, LineFeedReturnsAndMovesDownBySizePlusTwo) {
    Canvas cv(200, 200);
    Draw(cv, "ab\ncd", 10, 40, 20);
    EXPECT_EQ(font.penY, 40 + 22);
    EXPECT_EQ(font.penX, 10 + font.CharWidth('c') + font.CharWidth('d'));
    // A font whose size was never set moves down by 2.
    Font fresh;
    ASSERT_EQ(fresh.Load("fonts\\font0.ttf"), 1);
    fresh.SetTarget(&cv.At(0, 0), cv.Pitch(), cv.w, cv.h);
    fresh.SetClip(RECT{0, 0, 200, 200});
    Font::Print(&fresh, 10, 40, 0xFFFFFF, "x\ny");
    EXPECT_EQ(fresh.penY, 42);
}

// A font just loaded draws at 32 pixels, the size Load sets the face to,
// before any SetSize (which alone sets pixelSize).
TEST_F(FontTest, AFontJustLoadedDrawsAtThirtyTwoPixels) {
    Font fresh;
    ASSERT_EQ(fresh.Load("fonts\\font0.ttf"), 1);
    EXPECT_EQ(fresh.GetSize(), 0);
    Canvas first(200, 80);
    fresh.SetTarget(&first.At(0, 0), first.Pitch(), first.w, first.h);
    fresh.SetClip(RECT{0, 0, first.w, first.h});
    Font::Print(&fresh, 4, 60, 0xFFFFFF, "%s", "Hg");
    ASSERT_GT(first.CountNot(0), 0);
    for (int size : {31, 32, 33}) {
        Canvas sized(200, 80);
        Draw(sized, "Hg", 4, 60, size);
        EXPECT_EQ(sized.px == first.px, size == 32) << size;
    }
}

TEST_F(FontTest, VerticalClipDecidesWhichLinesAreDrawn) {
    // Size 10: baselines 80, 92, 104. With the clip bottom at 100 the third
    // line is not drawn, so the result equals the two-line text.
    Canvas three(100, 140), two(100, 140);
    font.SetSize(10);
    for (Canvas* c : {&three, &two}) {
        font.SetTarget(&c->At(0, 0), c->Pitch(), c->w, c->h);
        font.SetClip(RECT{0, 0, 100, 100});
        Font::Print(&font, 5, 80, 0xFFFFFF, "%s", c == &three ? "WW\nWW\nWW" : "WW\nWW");
    }
    EXPECT_EQ(three.px, two.px);
    // A line whose baseline lies more than 16 above the clip top is skipped.
    Canvas skipped(100, 140), none(100, 140);
    font.SetTarget(&skipped.At(0, 0), skipped.Pitch(), skipped.w, skipped.h);
    font.SetClip(RECT{0, 50, 100, 140});
    Font::Print(&font, 5, 30, 0xFFFFFF, "%s", "WW");
    EXPECT_EQ(skipped.px, none.px);
    EXPECT_EQ(font.penX, 5);  // the pen did not move
}

TEST_F(FontTest, NothingIsWrittenOutsideTheTarget) {
    std::string longText(4095, 'W');
    for (size_t i = 60; i < longText.size(); i += 61) longText[i] = '\n';
    struct Case {
        const char* what;
        int x, y, size;
        std::string text;
        bool drawn = true;
    } cases[] = {
        {"right edge", 790, 300, 24, "Wobblemunk"},
        {"top edge", 100, 3, 40, "Wobblemunk"},
        {"left edge", -15, 300, 40, "Wobblemunk"},
        {"bottom edge", 100, 598, 40, "gjpqy"},
        {"long text", -3, 10, 18, longText},
        // Positions and sizes from a damaged data file: the pen arithmetic
        // must not overflow.
        {"pen at the end of int", INT32_MAX - 30, 300, 24, "Wobblemunk", false},
        {"pen at the start of int", 100, INT32_MIN + 5, 24, "Wobble\nmunk", false},
        // A size from data is clamped: it draws at the largest size.
        {"largest size", 100, 300, INT32_MAX, "W\nW"},
    };
    for (const Case& c : cases) {
        for (int mode = 0; mode < 3; ++mode) {
            Canvas cv(800, 600, 16);
            font.SetTarget(&cv.At(0, 0), cv.Pitch(), cv.w, cv.h);
            font.SetClip(RECT{0, 0, 800, 600});
            font.SetSize(c.size);
            font.SetAntialias(mode, 0x000000);
            Font::Print(&font, c.x, c.y, 0xFFFFFF, "%s", c.text.c_str());
            EXPECT_TRUE(cv.BorderIntact()) << c.what << " mode " << mode;
            EXPECT_EQ(cv.CountNot(0) > 0, c.drawn) << c.what;
        }
    }
}

TEST_F(FontTest, TheGlyphCacheChangesNothingOnScreen) {
    // Sizes change between the prints, so a glyph kept for one size must
    // never be drawn at another.
    auto run = [&](bool cache) {
        font.glyphCache = cache;
        font.ClearGlyphCache();
        Canvas cv(300, 200);
        std::vector<int> widths;
        for (int size : {20, 31, 20, 12}) {
            font.SetTarget(&cv.At(0, 0), cv.Pitch(), cv.w, cv.h);
            font.SetClip(RECT{0, 0, 300, 200});
            font.SetSize(size);
            font.SetAntialias(2, 0);
            Font::Print(&font, 3, 10 + 3 * size, 0xFFC040, "%s", "Wobble\nmunk <0x40FF40>!");
            widths.push_back(Font::TextWidthW(&font, u"Wobblemunk"));
        }
        return std::make_pair(cv.px, widths);
    };
    auto cached = run(true);
    auto plain = run(false);
    EXPECT_EQ(cached.first, plain.first);
    EXPECT_EQ(cached.second, plain.second);
    EXPECT_NE(cached.second[0], cached.second[1]);
}

TEST_F(FontTest, SizesFromDataAreClampedAndTheCacheIsBoundedInBytes) {
    for (auto [asked, got] : {std::pair{32000, Font::kMaxPixelSize}, {-7, 1}, {0, 1}, {40, 40}}) {
        font.SetSize(asked);
        EXPECT_EQ(font.GetSize(), got) << asked;
    }
    // A line feed at a huge size moves by the clamped size.
    Canvas cv(40, 40);
    font.SetTarget(&cv.At(0, 0), cv.Pitch(), cv.w, cv.h);
    font.SetClip(RECT{0, 0, 40, 40});
    font.SetSize(1 << 30);
    Font::Print(&font, 0, -10000, 0xFFFFFF, "%s", "\n");
    EXPECT_EQ(font.penY, -10000 + Font::kMaxPixelSize + 2);

    // Every Latin-1 letter at the largest size: more than the cache may
    // hold, so it is emptied and refilled, never past its bound.
    font.glyphCache = true;
    font.ClearGlyphCache();
    size_t most = 0;
    int drawn = 0;
    for (unsigned c = 33; c < 256; ++c) {
        drawn += font.CharWidth(c) > 0;
        most = std::max(most, font.GlyphCacheBytes());
        EXPECT_LE(font.GlyphCacheBytes(), Font::kMaxCacheBytes);
    }
    EXPECT_GT(drawn, 150);
    EXPECT_GT(most, Font::kMaxCacheBytes / 2);  // the bound, not the glyph count, limited it
}

// Carriage returns are skipped, and so is a byte-order mark in wide text;
// narrow text draws its bytes of 0x80 and above as Latin-1 letters.
TEST_F(FontTest, CarriageReturnsAndByteOrderMarksAreSkippedAndHighBytesAreLatinOne) {
    auto narrow = [&](const char* text) {
        Canvas cv(200, 60);
        Draw(cv, text, 4, 40, 24);
        return cv.px;
    };
    auto wide = [&](const char16_t* text) {
        Canvas cv(200, 60);
        font.SetTarget(&cv.At(0, 0), cv.Pitch(), cv.w, cv.h);
        font.SetClip(RECT{0, 0, cv.w, cv.h});
        font.SetSize(24);
        font.SetAntialias(0, 0);
        Font::PrintW(&font, 4, 40, 0xFFFFFF, u"%s", text);
        return cv.px;
    };
    const auto ab = narrow("ab");
    EXPECT_EQ(narrow("a\rb"), ab);
    EXPECT_EQ(narrow("\ra\r\rb\r"), ab);
    EXPECT_EQ(wide(u"a\rb"), ab);
    EXPECT_EQ(wide(u"\uFEFFab"), ab);
    EXPECT_EQ(wide(u"a\uFEFF\uFEFFb"), ab);
    // e acute, u diaeresis, the pound sign: the same glyphs as in wide text.
    const auto latin = narrow("\xE9\xFC\xA3");
    EXPECT_EQ(latin, wide(u"\u00E9\u00FC\u00A3"));
    EXPECT_NE(latin, narrow(""));
    EXPECT_NE(latin, narrow("\xE8\xFC\xA3"));
}

// Lines are drawn while their baseline is at most the clip bottom and at
// most 16 pixels above the clip top.
TEST_F(FontTest, ClipBoundariesAreInclusive) {
    struct Case {
        int top, bottom;  // the clip
        int baseline;     // of the one line printed
        bool drawn;
    } cases[] = {
        {0, 100, 100, true},
        {0, 99, 100, false},
        {50, 200, 34, true},
        {50, 200, 33, false},
    };
    for (const Case& c : cases) {
        Canvas cv(100, 140);
        font.SetSize(10);
        font.SetTarget(&cv.At(0, 0), cv.Pitch(), cv.w, cv.h);
        font.SetClip(RECT{0, c.top, 100, c.bottom});
        Font::Print(&font, 5, c.baseline, 0xFFFFFF, "%s", "WW");
        EXPECT_EQ(cv.CountNot(0) > 0, c.drawn)
            << "clip " << c.top << ".." << c.bottom << " baseline " << c.baseline;
    }
    // The same boundary for a later line: baselines 80, 90, 100.
    Canvas three(100, 140), two(100, 140);
    font.SetSize(8);
    for (int bottom : {100, 99}) {
        for (Canvas* cv : {&three, &two}) {
            *cv = Canvas(100, 140);
            font.SetTarget(&cv->At(0, 0), cv->Pitch(), cv->w, cv->h);
            font.SetClip(RECT{0, 0, 100, bottom});
            Font::Print(&font, 5, 80, 0xFFFFFF, "%s", cv == &three ? "WW\nWW\nWW" : "WW\nWW");
        }
        EXPECT_EQ(three.px == two.px, bottom == 99) << "clip bottom " << bottom;
    }
}
