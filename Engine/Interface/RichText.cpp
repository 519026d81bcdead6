/*
 * Breaks tagged text into words, fills the lines of a rectangle with them and records the
 * position, colour and line of each. A source line is handled in two steps: its tags are stripped
 * and its words measured, then the words are packed into output lines and placed horizontally.
 * Heights follow in a final pass, because vertical centring and spreading need the number of
 * lines. Colour and flags are running state, carried from word to word and across source lines.
 */
#include "Engine/Interface/RichText.h"

#include "Engine/Core/Convert.h"
#include "Engine/Graphics/Font.h"

namespace {

struct Word {
    std::u16string_view text;
    float width;
    int32_t colour;
    int32_t flags;
};

// Runs of the separator give no empty pieces, so blank source lines take no room. Pieces past
// limit are dropped. The views point into s, which must outlive them.
std::vector<std::u16string_view> Split(std::u16string_view s, char16_t sep, size_t limit) {
    std::vector<std::u16string_view> out;
    size_t i = 0;
    while (i < s.size() && out.size() < limit) {
        while (i < s.size() && s[i] == sep) ++i;
        if (i >= s.size()) break;
        size_t j = i;
        while (j < s.size() && s[j] != sep) ++j;
        out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// The letters of a layout tag as flags; *widen and *indent count the S and
// P letters.
int32_t TagFlags(std::u16string_view letters, int* widen, int* indent) {
    int32_t f = 0;
    for (size_t i = 0; i < letters.size(); ++i) {
        const char16_t c = letters[i];
        const char16_t n = i + 1 < letters.size() ? letters[i + 1] : 0;
        // Two-letter codes are tried first and use up both letters, so SCXP reads as S, CX and P.
        // A W or C without X or Y behind it is ignored.
        if ((c == u'W' || c == u'C') && (n == u'X' || n == u'Y')) {
            f |= c == u'W' ? (n == u'X' ? kLayoutWX : kLayoutWY) : (n == u'X' ? kLayoutCX : kLayoutCY);
            ++i;
            continue;
        }
        switch (c) {
            case u'S':
                ++*widen;
                break;
            case u'P':
                ++*indent;
                break;
            case u'R':
                f |= kLayoutR;
                break;
            case u'L':
                f |= kLayoutL;
                break;
            case u'T':
                f |= kLayoutT;
                break;
            case u'B':
                f |= kLayoutB;
                break;
            default:
                break;
        }
    }
    return f;
}

int FontWidth(const void* font, std::u16string_view text) {
    // A view need not be terminated, hence the copy; passing it through %s keeps percent signs in
    // the text from being read as a format.
    const std::u16string s(text);
    return Font::TextWidthW(static_cast<Font*>(const_cast<void*>(font)), u"%s", s.c_str());
}

}  // namespace

void LayoutRichText(const TextMetrics& metrics, const char16_t* text, size_t length, float left, float right,
                    float top, float bottom, int32_t colour, int32_t flags, std::vector<WordItem>& words) {
    if (!text || length == 0) return;
    words.clear();
    const float width = right - left, height = bottom - top;
    const float lineHeight = float(metrics.lineHeight);
    const float space = float(metrics.Width(u" "));
    int line = 0;

    for (std::u16string_view source : Split(std::u16string_view(text, length), u'\n', kLayoutMaxLines)) {
        float indent = 0;
        std::vector<Word> parts;
        for (std::u16string_view w : Split(source, u' ', kLayoutMaxWords)) {
            int widen = 0, paragraphs = 0;
            while (!w.empty() && w[0] == u'<') {
                const size_t close = w.find(u'>');
                if (w.size() > 2 && w[1] == u'0' && (w[2] == u'x' || w[2] == u'X')) {
                    uint32_t v = 0;
                    for (size_t i = 3; i < w.size() && HexDigit(w[i]) >= 0; ++i)
                        v = v * 16 + uint32_t(HexDigit(w[i]));
                    colour = int32_t(v);
                } else if (w.size() > 1 && w[1] == u'/') {
                    const std::u16string_view letters = w.substr(2, close == w.npos ? w.npos : close - 2);
                    const int32_t f = TagFlags(letters, &widen, &paragraphs);
                    // A tag replaces just the group it names: R ends an earlier CX but leaves CY
                    // standing.
                    if (f & kLayoutHorizontal) flags = (flags & ~kLayoutHorizontal) | (f & kLayoutHorizontal);
                    if (f & kLayoutVertical) flags = (flags & ~kLayoutVertical) | (f & kLayoutVertical);
                } else {
                    break;  // a plain less-than sign: text
                }
                w = close == w.npos ? std::u16string_view() : w.substr(close + 1);
            }
            // P letters anywhere in the source line add up, four spaces each, and the sum shifts
            // its first output line alone.
            indent += float(paragraphs) * 4 * space;
            parts.push_back({w, float(metrics.Width(w)) + float(widen) * 4 * space, colour, flags});
        }

        // Output lines: as many words as fit, an over-wide one alone.
        size_t first = 0, k = 0;
        float cur = indent;
        auto emit = [&](bool lastOfSource) {
            // cur counts a space after each word, so the last one is taken off. In a width of 100
            // with a space of 5 and words of 30 and 20, cur is 60 and lineWidth 55: R shifts the
            // line by 45, CX by 22.5, and WX adds 45 between the words.
            const float lineWidth = cur - space;
            float x = left + indent, gap = 0;
            if ((flags & kLayoutWX) && !lastOfSource && k >= 2) gap = (width - lineWidth) / float(k - 1);
            if (flags & kLayoutCX) x += (width - lineWidth) / 2;
            if (flags & kLayoutR) x += width - lineWidth;
            for (size_t i = first; i < first + k; ++i) {
                WordItem item;
                item.X = x;
                item.Color = parts[i].colour;
                item.Line = line;
                item.Word = WideToAnsi(parts[i].text);
                words.push_back(std::move(item));
                x += parts[i].width + gap + space;
            }
            ++line;
        };
        for (size_t i = 0; i < parts.size();) {
            // Without the k > 0 test a word wider than the rectangle would never be placed. The
            // continue retries the same word on the fresh line.
            if (k > 0 && cur + parts[i].width > width) {
                emit(false);
                first = i;
                cur = 0;
                indent = 0;
                k = 0;
                continue;
            }
            // Parsing left flags at the source line's last word, so they are set back word by
            // word; emit then uses those of the last word on its output line.
            flags = parts[i].flags;
            cur += parts[i].width + space;
            ++k;
            ++i;
        }
        if (k > 0) emit(true);
    }

    const int lines = line;
    float y = top, step = lineHeight;
    const float total = float(lines) * lineHeight;
    // With height 100, lineHeight 20 and 3 lines the step is 40, so the lines start 0, 40 and 80
    // below top. The flags are the last word's, so the last vertical tag governs the whole block.
    if ((flags & kLayoutWY) && lines >= 2) step = (height - lineHeight) / float(lines - 1);
    if (flags & kLayoutCY) y = top + (height - total) / 2;
    if (flags & kLayoutB) y += height - total;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i > 0 && words[i].Line != words[i - 1].Line) y += step;
        // The stored value is cut to a whole number while y keeps its fraction, so steps of 10.5
        // from 0 give 0, 10, 21 and 31 without drift.
        words[i].Y = float(int(y));
    }
}

void LayoutRichText(Font* font, const char16_t* text, size_t length, float left, float right, float top,
                    float bottom, int32_t colour, int32_t flags, std::vector<WordItem>& words) {
    if (!font) return;
    const TextMetrics m{font->GetSize(), FontWidth, font};
    LayoutRichText(m, text, length, left, right, top, bottom, colour, flags, words);
}
