// Rich text: the layout of words in a rectangle against a font of fixed
// advances, and the bounds of a text's rendering.

#include <gtest/gtest.h>

#include "Engine/Interface/RichText.h"
#include "tests/engine/interface/RunnerFixture.h"

namespace {

// Ten pixels a character, colour tags taking none; lines 20 high.
int FixedWidth(const void*, std::u16string_view t) {
    int w = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        // Only "<0x" opens a tag; any other "<" is counted like a letter, which the "<a b" case
        // below depends on. "<0xFF0000>red" measures 30.
        if (t[i] == u'<' && i + 2 < t.size() && t[i + 1] == u'0' && t[i + 2] == u'x') {
            const size_t close = t.find(u'>', i);
            // A tag that is never closed ends the measuring, so whatever follows the "<" adds no
            // width.
            if (close == t.npos) break;
            // Leaves i on the ">", and the loop's own step then moves past it.
            i = close;
            continue;
        }
        w += 10;
    }
    return w;
}
constexpr TextMetrics kFixedFont{20, FixedWidth, nullptr};

// One laid out word in a form that compares and prints easily. Positions are whole pixels, so the
// expected values need no float tolerance.
struct Placed {
    std::string word;
    int x, y, line;
    bool operator==(const Placed&) const = default;
};
// Lets a failed comparison print words and positions. It has to sit in the namespace of Placed for
// gtest to find it.
std::ostream& operator<<(std::ostream& o, const Placed& p) {
    return o << p.word << "@" << p.x << "," << p.y << " line " << p.line;
}

// Lays the text out in a rectangle from 0,0 to w,h, so a position in the result is also the
// distance from the left or top edge. Fractions are cut off when X and Y become ints.
std::vector<Placed> Layout(const char16_t* text, float w, float h, int32_t flags, int32_t colour = 0) {
    const TextMetrics& font = kFixedFont;
    std::vector<WordItem> words;
    LayoutRichText(font, text, std::char_traits<char16_t>::length(text), 0, w, 0, h, colour, flags, words);
    std::vector<Placed> out;
    for (const WordItem& i : words) out.push_back({i.Word, int(i.X), int(i.Y), i.Line});
    return out;
}

TEST(RichTextLayout, WordsArePlacedByTheirTagsAndTheRectangle) {
    struct Case {
        const char* what;
        const char16_t* text;
        float w, h;
        int32_t flags;
        std::vector<Placed> expect;
    };
    // Worked numbers: "one two" is 70 wide, so centring in 200 starts it at (200 - 70) / 2 = 65.
    // WX has 20 left over after "aa bb cc" in 100 and adds 10 to each of the two gaps, which puts
    // the words at 0, 40 and 80. S adds 40 to "b", so "c" moves from 80 to 120. WY shares the 40
    // spare rows between two gaps. Vertical tags act on the whole text even from its last line:
    // </T> there puts "a" at 0, where centring four lines would start at 10.
    const Case cases[] = {
        {"left and top without flags", u"one two", 200, 100, 0, {{"one", 0, 0, 0}, {"two", 40, 0, 0}}},
        {"centred both ways", u"one two", 200, 100, 0x18, {{"one", 65, 40, 0}, {"two", 105, 40, 0}}},
        {"R to the right, CX centred again, T alone keeps the centring",
         u"</R>a\nb\n</CX>c\n</T>d",
         200,
         100,
         0x18,
         {{"a", 190, 0, 0}, {"b", 190, 20, 1}, {"c", 95, 40, 2}, {"d", 95, 60, 3}}},
        {"empty lines take no room", u"a\n\n\nb", 100, 100, 0, {{"a", 0, 0, 0}, {"b", 0, 20, 1}}},
        {"WX spreads all but the last line of a source line",
         u"aa bb cc dd",
         100,
         100,
         kLayoutWX,
         {{"aa", 0, 0, 0}, {"bb", 40, 0, 0}, {"cc", 80, 0, 0}, {"dd", 0, 20, 1}}},
        {"WX never spreads a single word",
         u"aaaaaaaa bbbbbbbbb",
         100,
         100,
         kLayoutWX,
         {{"aaaaaaaa", 0, 0, 0}, {"bbbbbbbbb", 0, 20, 1}}},
        {"an over-wide word stands alone and runs past the edge",
         u"a verylongword b",
         50,
         100,
         0,
         {{"a", 0, 0, 0}, {"verylongword", 0, 20, 1}, {"b", 0, 40, 2}}},
        {"P indents the first output line, S widens its word",
         u"</P>a </S>b c",
         200,
         100,
         0,
         {{"a", 40, 0, 0}, {"b", 60, 0, 0}, {"c", 120, 0, 0}}},
        {"WY spreads the lines over the height",
         u"a\nb\n</WY>c",
         100,
         100,
         0,
         {{"a", 0, 0, 0}, {"b", 0, 40, 1}, {"c", 0, 80, 2}}},
        {"B puts the lines at the bottom", u"</B>a\nb", 100, 100, 0, {{"a", 0, 60, 0}, {"b", 0, 80, 1}}},
        {"a plain less-than sign is text", u"<a b", 100, 100, 0, {{"<a", 0, 0, 0}, {"b", 30, 0, 0}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Compares the whole list, so a missing, extra or reordered word fails as well as a wrong
        // position.
        EXPECT_EQ(Layout(k.text, k.w, k.h, k.flags), k.expect);
    }
}

TEST(RichTextLayout, AColourTagColoursItsWordAndTheOnesAfterAndTakesNoRoom) {
    const TextMetrics& font = kFixedFont;
    std::vector<WordItem> words;
    const std::u16string text = u"plain <0xFF0000>red more";
    // 0x00FF00 is the colour the text starts with; it holds until the first tag.
    LayoutRichText(font, text.c_str(), text.size(), 0, 300, 0, 100, 0x00FF00, 0, words);
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[0].Color, 0x00FF00);
    EXPECT_EQ(words[1].Color, 0xFF0000);
    // The tag is taken out of the word, not merely skipped when measuring.
    EXPECT_EQ(words[1].Word, "red");
    EXPECT_EQ(words[2].Color, 0xFF0000);
    EXPECT_EQ(int(words[2].X), 60 + 40);  // "red" is 30 wide
    // Nothing for an empty text.
    LayoutRichText(font, text.c_str(), 0, 0, 300, 0, 100, 0, 0, words);
    EXPECT_EQ(words.size(), 3u);
    // A null text must be turned away even with a length of 5. The list still holds the words of
    // the first call, so the unchanged count shows that such calls neither add nor clear anything.
    LayoutRichText(font, nullptr, 5, 0, 300, 0, 100, 0, 0, words);
    EXPECT_EQ(words.size(), 3u);
}

class RichTextTest : public runtest::RunnerFixture {};

TEST_F(RichTextTest, FilesCannotAskForAnOutlineOrASurfaceBeyondTheBounds) {
    LoadFont(0);
    LoadFont(1);
    TextControl big;
    big.SetText(u"W");
    big.TextSize = 16;
    big.Outline = 1000;
    big.OutlineColor = 0x0000FF;
    big.ColorNormal = 0xFFFFFF;
    big.BuildSurfaces();
    // The bound is written back into the field by BuildSurfaces, not just applied while drawing.
    EXPECT_EQ(big.Outline, kTextOutlineMost);
    ASSERT_NE(big.SurfaceNormal, nullptr);
    EXPECT_LE(big.GetWidth(), kTextSurfaceMost);

    TextControl tall;
    std::u16string lines;
    // 400 lines at size 200 ask for a surface tens of thousands of pixels high.
    for (int i = 0; i < 400; ++i) lines += u"line\n";
    tall.SetText(lines.c_str());
    tall.TextSize = 200;
    tall.BuildSurfaces();
    EXPECT_EQ(tall.GetHeight(), kTextSurfaceMost);
    ASSERT_NE(tall.SurfaceNormal, nullptr);
    EXPECT_EQ(tall.SurfaceNormal->Height(), kTextSurfaceMost);

    TextControl huge;  // no overflow on the way to the bound
    huge.SetText(u"a\nb");
    // The largest 32-bit int: adding a pad or multiplying by the two lines would overflow, so the
    // size has to be cut down before any arithmetic. The bounded value is then readable in
    // TextSize.
    huge.TextSize = 2147483647;
    huge.BuildSurfaces();
    EXPECT_EQ(huge.TextSize, kTextSurfaceMost);
    EXPECT_EQ(huge.GetHeight(), kTextSurfaceMost);

    TextControl rect;
    rect.SetText(u"wide");
    rect.TextSize = 16;
    // The width is far over the bound while the height is not, which shows that each side is
    // limited on its own.
    rect.TextRect = {0, 0, 2000000000, 100};
    rect.TextRectOn = 1;
    rect.BuildSurfaces();
    EXPECT_EQ(rect.GetWidth(), kTextSurfaceMost);
    // 100 for the rectangle plus a pad of 16 / 8 = 2.
    EXPECT_EQ(rect.GetHeight(), 102);
}

TEST_F(RichTextTest, ARectangleTextIsDrawnInItsColoursAndAnEmptiedTextDrawsNothing) {
    LoadFont(0);
    LoadFont(1);
    auto* ui = new Interface;
    auto* text = static_cast<TextControl*>(CreateControl(CONTROL_TEXT));
    text->TextRect = {0, 0, 300, 80};
    text->TextRectOn = 1;
    text->SetText(u"</L>Left <0xFF0000>red\n</R>right");
    text->ColorNormal = 0xFFFFFF;
    Add(*ui, text, "_T_Rich", 250, 250, 0);
    // Add has already set the size to 16 and built the surfaces, so the size wanted here must come
    // after it and be followed by another build.
    text->TextSize = 24;
    text->BuildSurfaces();
    // The rectangle's 300 plus a pad of 24 / 8 = 3.
    ASSERT_EQ(text->GetWidth(), 303);
    PushProcess(new ControlMenu(ui), 0);
    Steps(5);
    Dump("richtext_rect");
    // Counts over exactly the area of the control: 303 by 83 pixels from 250,250. The frame holds
    // 16-bit pixels, so the wanted colour is converted the same way before comparing.
    auto count = [&](uint32_t rgb) {
        int n = 0;
        for (int y = 250; y < 333; ++y)
            for (int x = 250; x < 553; ++x) n += Pixel(x, y) == Graphics::RGBTo16(rgb);
        return n;
    };
    EXPECT_GT(count(0xFF0000), 20);
    EXPECT_GT(count(0xFFFFFF), 20);
    // "right" (still red: a colour holds until the next tag) lies against
    // the right edge, "Left" against the left.
    int rightmost = 0, leftmost = 800;
    // The starting values 0 and 800 fail the checks below by themselves, so a colour that was
    // never drawn cannot pass.
    for (int y = 250; y < 333; ++y)
        for (int x = 250; x < 553; ++x) {
            if (Pixel(x, y) == Graphics::RGBTo16(0xFF0000)) rightmost = std::max(rightmost, x);
            if (Pixel(x, y) == Graphics::RGBTo16(0xFFFFFF)) leftmost = std::min(leftmost, x);
        }
    // The rectangle ends at x 550 and begins at 250; the limits leave some room for the blank
    // columns beside a glyph.
    EXPECT_GT(rightmost, 530);
    EXPECT_LT(leftmost, 265);

    char16_t empty[1] = {0};
    // No BuildSurfaces call follows here, so the exchange and the next two frames must be enough
    // to make the old picture disappear.
    text->ExchangeText(empty, 1, 0);
    Steps(2);
    EXPECT_EQ(count(0xFFFFFF) + count(0xFF0000), 0);
}

}  // namespace

namespace {

TEST_F(RichTextTest, AnOutlinedTextHidesItsShadowAndAPlainOneKeepsIt) {
    LoadFont(0);
    auto* ui = new Interface;
    auto* outlined = static_cast<TextControl*>(CreateControl(CONTROL_TEXT));
    auto* plain = static_cast<TextControl*>(CreateControl(CONTROL_TEXT));
    Add(*ui, outlined, "_T_Outlined", 100, 100, 0);
    Add(*ui, plain, "_T_Plain", 100, 300, 0);
    for (TextControl* t : {outlined, plain}) {
        // These values are set after Add, which builds the surfaces with size 16; the two
        // BuildSurfaces calls below make them take effect.
        t->SetText(u"Wobblemunk");
        t->TextSize = 48;
        t->Shadow = 3;
        t->ShadowColor = 0x00FF00;
        t->Effect = 0;
    }
    outlined->Outline = 3;
    outlined->OutlineColor = 0x2040FF;
    outlined->ColorNormal = 0xFFFF00;
    plain->OutlineColor = 0xFFFFFF;  // the same as its text: no outline
    plain->ColorNormal = 0xFFFFFF;
    outlined->BuildSurfaces();
    plain->BuildSurfaces();
    // Size 48, outline 3: the pad is 48 / 8 + 3.
    int w = 0, h = 0;
    outlined->MeasureText(&w, &h);
    // 48 / 8 + 3 = 9, added once to the measured width and once to the height of the single line,
    // 50.
    EXPECT_EQ(outlined->GetWidth(), w + 9);
    EXPECT_EQ(outlined->GetHeight(), 50 + 9);
    PushProcess(new ControlMenu(ui), 0);
    Steps(5);
    Dump("richtext_outline");
    // The two texts start 200 rows apart and each is 59 high, so a band of 80 rows covers one of
    // them and cannot pick up pixels of the other.
    auto count = [&](int top, uint32_t rgb) {
        int n = 0;
        for (int y = top; y < top + 80; ++y)
            for (int x = 100; x < 500; ++x) n += Pixel(x, y) == Graphics::RGBTo16(rgb);
        return n;
    };
    // Both controls ask for the same green shadow, so only the outline can explain that none of it
    // appears here.
    EXPECT_EQ(count(100, 0x00FF00), 0);
    EXPECT_GT(count(100, 0x2040FF), 100);
    EXPECT_GT(count(100, 0xFFFF00), 100);
    EXPECT_GT(count(300, 0x00FF00), 100);
}

}  // namespace

namespace {

TEST_F(RichTextTest, TheOutlineOfOnePixelIsASmoothedSquare) {
    // The pixel format is settled and the tables are built before any colour is converted, as the
    // exact 16-bit values are compared below.
    Graphics::Display.b555 = 0;
    Graphics::BuildColorTables();
    Surface* s = nullptr;
    ASSERT_EQ(Graphics::CreateSurface(9, 9, &s, DDSCAPS_OFFSCREENPLAIN), 1);
    s->ColorFill(nullptr, 0);
    const uint16_t text = Graphics::RGBTo16(0xFFFFFF);
    // The centre of the 9 x 9 surface, with four empty pixels on every side to show anything drawn
    // too far out.
    s->Row(4)[4] = text;
    // Radius 2: every point with dx² + dy² < 4 around it, the 3 x 3 square.
    TextOutlinePass(s, text, 2, 0xF8FC00);
    // The colour as it reads back from a 16-bit pixel. Its blue is 0, so shade handles red and
    // green alone.
    const int rgb = Graphics::Display.PixelToRGB[Graphics::RGBTo16(0xF8FC00)];
    const int R = (rgb >> 16) & 0xFF, G = (rgb >> 8) & 0xFF;
    // n is the number of pixels of the square in the 3 x 3 block around a point: 9 at the centre,
    // 6 beside it, 4 at a corner. The shade is (n - 1) / 8 of the colour, so 8/8, 5/8 and 3/8.
    auto shade = [&](int n) {
        return Graphics::RGBTo16(uint32_t(R * (n - 1) / 8) << 16 | uint32_t(G * (n - 1) / 8) << 8);
    };
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            SCOPED_TRACE(::testing::Message() << x << "," << y);
            const int dx = std::abs(x - 4), dy = std::abs(y - 4);
            // Points outside the square stay black. The one at dx 2, dy 0 has three set neighbours
            // and would get 2/8 if the smoothing spread outwards.
            uint16_t expect = 0;
            if (dx == 0 && dy == 0)
                expect = shade(9);  // the full colour
            else if (dx + dy == 1)
                expect = shade(6);
            else if (dx == 1 && dy == 1)
                expect = shade(4);
            EXPECT_EQ(s->Row(y)[x], expect);
        }
    s->Release();
}

TEST_F(RichTextTest, TheShadingDarkensEachDiagonalRunTowardItsUpperRightEnd) {
    Graphics::Display.b555 = 0;
    Graphics::BuildColorTables();
    Surface* s = nullptr;
    ASSERT_EQ(Graphics::CreateSurface(10, 10, &s, DDSCAPS_OFFSCREENPLAIN), 1);
    s->ColorFill(nullptr, 0);
    // A grey, so the blue channel alone can stand for all three.
    const uint16_t text = Graphics::RGBTo16(0xF8F8F8);
    // Runs from column 8, row 1 down to column 2, row 7, so it touches no edge of the surface.
    for (int k = 0; k < 7; ++k) s->Row(1 + k)[8 - k] = text;  // a run of seven, down to the left
    TextShadingPass(s, text);
    auto darkened = [](int steps) {
        int c = Graphics::Display.PixelToRGB[Graphics::RGBTo16(0xF8F8F8)] & 0xFF;
        // Cut to a whole number at each step, so the factors cannot be multiplied together first.
        // From 248 the steps give 173, 121, 84, 58 and 40.
        for (int i = 0; i < steps; ++i) c = c * 7 / 10;
        return c;
    };
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(k);
        // A 16-bit pixel keeps only the upper five bits of blue, hence the mask 0xF8 on both sides
        // of the comparison.
        const int blue = Graphics::Display.PixelToRGB[s->Row(1 + k)[8 - k]] & 0xFF;
        // Five steps at the top end, one fewer each pixel down; the sixth on keep theirs.
        EXPECT_EQ(blue & 0xF8, darkened(k < 5 ? 5 - k : 0) & 0xF8);
    }
    s->Release();
}

}  // namespace
