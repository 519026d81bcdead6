#pragma once
// Rich text laid out in a rectangle: words placed line by line, with
// colour tags (<0xRRGGBB>) and layout tags (</R>, </CX>, ...) written in
// front of a word.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Font;
class Surface;

// Layout flags; left and top when no bit of a group is set.
constexpr int32_t kLayoutCX = 0x08;
constexpr int32_t kLayoutCY = 0x10;
constexpr int32_t kLayoutR = 0x20;
constexpr int32_t kLayoutT = 0x40;
constexpr int32_t kLayoutB = 0x80;
constexpr int32_t kLayoutL = 0x100;
constexpr int32_t kLayoutWX = 0x200;
constexpr int32_t kLayoutWY = 0x400;
constexpr int32_t kLayoutHorizontal = 0x328;
constexpr int32_t kLayoutVertical = 0x4D0;

constexpr int kLayoutMaxLines = 1000;
constexpr int kLayoutMaxWords = 1000;  // per source line

struct WordItem {
    float X = 0;  // left of the word
    float Y = 0;  // top of its line, a whole number
    int32_t Color = 0;
    int32_t Line = 0;  // output line from 0
    std::string Word;  // ISO-8859-1
};

// What the layout needs of a font, so a test can give fixed advances: the
// line height and the measure of a text, colour tags inside taking no room.
struct TextMetrics {
    int lineHeight = 0;
    int (*width)(const void* context, std::u16string_view text) = nullptr;
    const void* context = nullptr;

    int Width(std::u16string_view text) const { return width ? width(context, text) : 0; }
};

// Lays out length characters of text inside the rectangle, starting with
// colour and flags; fills words (emptied first). Nothing for a null or
// empty text.
void LayoutRichText(const TextMetrics& metrics, const char16_t* text, size_t length, float left, float right,
                    float top, float bottom, int32_t colour, int32_t flags, std::vector<WordItem>& words);
// The same in a font at its current size.
void LayoutRichText(Font* font, const char16_t* text, size_t length, float left, float right, float top,
                    float bottom, int32_t colour, int32_t flags, std::vector<WordItem>& words);

// The passes of a text's rendering, over a locked 16-bit surface. The
// outline: every pixel within the radius of a pixel equal to text takes the
// outline colour on black, then its edge is darkened toward black (the key)
// by how few outline pixels surround it. The shading: each diagonal run of
// text pixels is darkened by up to five steps toward its upper-right end.
void TextOutlinePass(Surface* s, uint16_t text, int radius, uint32_t outlineRGB);
void TextShadingPass(Surface* s, uint16_t text);
