/*
 * Loads TrueType faces through FreeType, turns characters into 8-bit coverage and blends them into
 * a caller's 16-bit picture, with a printf-style layer on top. A print call formats into the one
 * shared FontTextBuffer and sets pen and colour; Draw then walks that buffer, moving the pen at
 * line breaks, changing colour at codes and handing other characters to DrawChar. DrawChar takes
 * its glyph from a cache keyed by size and character, which RenderGlyph fills on a miss. Load and
 * SetTarget have to come before printing, since Draw leaves at once without a face or target
 * pixels, and SetSize also decides the line spacing.
 */
#include "Engine/Graphics/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "Engine/Graphics/Graphics.h"

Font Fonts[kFontCount];
FontTextBufferType FontTextBuffer;

namespace {
// The pen saturates at the ends of int instead of wrapping round.
int AddClamped(int a, int64_t b) {
    const int64_t v = int64_t(a) + b;
    return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : int(v));
}
}  // namespace

void BlitGlyphCoverage(const TextTarget& t, int penX, int penY, const GlyphCoverage& g, int mode,
                       uint16_t colour, uint8_t blendR, uint8_t blendG, uint8_t blendB) {
    if (!t.pixels || !g.buffer || mode < 0 || mode > 2) return;
    // Pens come from callers and data files: work out the glyph's place in
    // 64 bits so that a pen near the ends of int cannot overflow.
    const int64_t ox = int64_t(penX) + g.left, oy = int64_t(penY) - g.top;
    // Only the part of the glyph that lies on the target.
    const int64_t r0 = oy < 0 ? -oy : 0;
    // With oy = -5, 12 rows and a height of 480, r0 is 5 and r1 is 12, so glyph row 5 lands on
    // target row 0. A glyph wholly below the target makes r1 zero or negative.
    const int64_t r1 = oy + g.rows > t.height ? t.height - oy : g.rows;
    const int64_t c0 = ox < 0 ? -ox : 0;
    const int64_t c1 = ox + g.width > t.width ? t.width - ox : g.width;
    // Catches glyphs wholly off the target and empty ones. Past this point oy + r and ox + c lie
    // inside the target, so the narrowing to int and the pointer sums below stay in range.
    if (r0 >= r1 || c0 >= c1) return;
    const int T = Graphics::Display.PixelToRGB[colour];
    const int tr = (T >> 16) & 0xFF, tg = (T >> 8) & 0xFF, tb = T & 0xFF;
    for (int r = int(r0); r < int(r1); ++r) {
        const uint8_t* cov = g.buffer + ptrdiff_t(r) * g.pitch;
        uint16_t* row = t.pixels + ptrdiff_t(oy + r) * t.pitch;
        for (int c = int(c0); c < int(c1); ++c) {
            uint16_t* dst = row + (ox + c);
            const int v = cov[c];
            if (mode == 0) {
                if (v > 64) *dst = colour;
                continue;
            }
            // Leaves the picture alone where the glyph has no ink; in mode 1 the glyph's whole box
            // would otherwise be filled with the blend colour.
            if (v == 0) continue;
            // Near-full coverage takes the exact colour, because the blend below cannot reach it:
            // even a = 31 would turn 255 into 255 * 31 >> 5 = 247.
            if (v >= 224) {
                *dst = colour;
                continue;
            }
            // Coverage 1..223 becomes a weight of 0..27. The two weights add up to 31 and the
            // shift divides by 32, so results stay within 0..247 and index the 16-bit tables. For
            // v = 128, a is 16, and white over black gives 16 * 255 >> 5 = 127.
            const int a = v >> 3;
            int br = blendR, bg = blendG, bb = blendB;
            if (mode == 2) {
                const int D = Graphics::Display.PixelToRGB[*dst];
                br = (D >> 16) & 0xFF, bg = (D >> 8) & 0xFF, bb = D & 0xFF;
            }
            const int r8 = (br * (31 - a) + a * tr) >> 5;
            const int g8 = (bg * (31 - a) + a * tg) >> 5;
            const int b8 = (bb * (31 - a) + a * tb) >> 5;
            *dst = uint16_t(Graphics::Display.RedTo16[r8] | Graphics::Display.GreenTo16[g8] |
                            Graphics::Display.BlueTo16[b8]);
        }
    }
}

Font::~Font() { Free(); }

// The order matters: FT_Done_FreeType also destroys the library's faces, so the face goes first,
// and the file data goes last because the face reads from it. Each pointer is nulled, so a second
// call, as from Load and later the destructor, finds nothing to release.
void Font::Free() {
    ClearGlyphCache();
    faceSize_ = 0;
    if (face) FT_Done_Face(face);
    face = nullptr;
    if (library) FT_Done_FreeType(library);
    library = nullptr;
    if (fileData) DataFreeFile(fileData);
    fileData = nullptr;
}

int Font::Load(const char* path) {
    Free();
    if (FT_Init_FreeType(&library) != 0) {
        library = nullptr;
        return 0;
    }
    fileData = DataLoadFile(path);
    // The library stays open on this path and on a face failure; the next Free, from another Load
    // or the destructor, closes it.
    if (!fileData) return 0;
    const int size = DataGetFileSize();
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(fileData), size, 0, &face) != 0) {
        face = nullptr;
        DataFreeFile(fileData);
        fileData = nullptr;
        return 0;
    }
    // If the size is refused, faceSize_ keeps the 0 that Free gave it and the load still succeeds.
    if (FT_Set_Pixel_Sizes(face, 0, 32) == 0) faceSize_ = 32;
    return 1;
}

void Font::SetTarget(uint16_t* pixels, int pitchInPixels, int width, int height) {
    target.pixels = pixels;
    target.pitch = pitchInPixels;
    target.width = width > 0 ? width : 0;
    target.height = height > 0 ? height : 0;
}

int Font::SetSize(int n) {
    n = n < 1 ? 1 : (n > kMaxPixelSize ? kMaxPixelSize : n);
    // Stored even without a face, so line spacing follows it, but a later Load does not apply it
    // to the new face; call SetSize after Load.
    pixelSize = n;
    if (!face) return FT_Err_Invalid_Face_Handle;
    const int err = FT_Set_Pixel_Sizes(face, 0, FT_UInt(n > 0 ? n : 0));
    // Changes only on success, so cache keys keep naming the size the face really renders at.
    if (err == 0) faceSize_ = n;
    return err;
}

void Font::SetAntialias(int mode, uint32_t rgb) {
    // Stored unchecked: with a mode outside 0..2 the blit writes nothing, yet the pen still
    // advances.
    antialiasMode = mode;
    blendR = uint8_t(rgb >> 16), blendG = uint8_t(rgb >> 8), blendB = uint8_t(rgb);
}

void Font::SetClip(const RECT& r) {
    clipLeft = r.left, clipTop = r.top, clipRight = r.right, clipBottom = r.bottom;
}

const Font::Glyph& Font::GetGlyph(unsigned code) {
    // Size in the high half, character in the low: 'A' at 32 pixels is 0x2000000041. Glyphs of
    // several sizes can therefore coexist, and SetSize need not clear the cache.
    const uint64_t key = (uint64_t(uint32_t(faceSize_)) << 32) | code;
    if (glyphCache) {
        auto it = cache_.find(key);
        if (it != cache_.end()) return it->second;
    }
    return RenderGlyph(code, key);
}

// The miss path, kept out of line so the lookup above stays small.
__attribute__((noinline)) const Font::Glyph& Font::RenderGlyph(unsigned code, uint64_t key) {
    // There is no eviction by age: a full cache is emptied whole. This ends the life of every
    // reference handed out earlier.
    if (glyphCache && cache_.size() >= kMaxCachedGlyphs) ClearGlyphCache();
    Glyph g;
    if (!face) {
        g.error = FT_Err_Invalid_Face_Handle;
    } else {
        // A character the face lacks gets index 0, the face's missing-glyph shape, so it is drawn
        // and measured rather than reported as an error.
        const FT_UInt index = FT_Get_Char_Index(face, code);
        g.error = FT_Load_Glyph(face, index, 0);
        if (g.error == 0) g.error = FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
    }
    if (g.error == 0) {
        const FT_GlyphSlot slot = face->glyph;
        // FreeType gives advances in 1/64 pixel: 640 becomes 10.
        g.advance = int(slot->advance.x >> 6);
        const FT_Bitmap& bm = slot->bitmap;
        // Only 8-bit coverage is drawn; anything else (a bitmap font's 1-bit
        // glyphs) just moves the pen.
        if (bm.pixel_mode == FT_PIXEL_MODE_GRAY && bm.buffer && bm.pitch > 0 && bm.rows > 0 && bm.width > 0) {
            // The rows are copied out, packed to the glyph's width, because the face's slot is
            // overwritten by the next load and its rows may be padded.
            g.pixels.resize(size_t(bm.rows) * bm.width);
            for (unsigned r = 0; r < bm.rows; ++r)
                std::memcpy(&g.pixels[size_t(r) * bm.width], bm.buffer + size_t(r) * unsigned(bm.pitch),
                            bm.width);
            g.cover.rows = int(bm.rows);
            g.cover.width = int(bm.width);
            g.cover.pitch = int(bm.width);
            g.cover.left = slot->bitmap_left;
            g.cover.top = slot->bitmap_top;
        }
    }
    // The cache is bounded in bytes too: big sizes fill it with few glyphs.
    const size_t cost = g.pixels.size() + kGlyphOverhead;
    // With the cache off, or for a glyph larger than the whole budget, the result goes to scratch_
    // and lasts only until the next such glyph. Failed glyphs are kept too, so their error is not
    // worked out again on each draw.
    bool keep = glyphCache && cost <= kMaxCacheBytes;
    if (keep && cacheBytes_ + cost > kMaxCacheBytes) ClearGlyphCache();
    // The key is known to be absent here, since GetGlyph has just missed it, so no entry is
    // counted twice.
    if (keep) cacheBytes_ += cost;
    Glyph& out = keep ? cache_[key] : scratch_;
    out = std::move(g);
    // Set once the pixels sit in their final Glyph, so the pointer refers to that object's own
    // storage. A space has no pixels and gets null, which makes DrawChar move the pen only.
    out.cover.buffer = out.pixels.empty() ? nullptr : out.pixels.data();
    return out;
}

int Font::CharWidth(unsigned code) {
    // Measuring needs no target, and it fills the same cache that drawing uses.
    const Glyph& g = GetGlyph(code);
    return g.error ? 0 : g.advance;
}

int Font::DrawChar(unsigned code) {
    const Glyph& g = GetGlyph(code);
    if (g.error) return g.error;
    if (g.cover.buffer)
        BlitGlyphCoverage(target, penX, penY, g.cover, antialiasMode, textColour, blendR, blendG, blendB);
    penX = AddClamped(penX, g.advance);
    return penX;
}

namespace {
int HexDigit(unsigned c) {
    if (c >= '0' && c <= '9') return int(c - '0');
    if (c >= 'a' && c <= 'f') return int(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return int(c - 'A' + 10);
    return -1;
}
template <typename Ch>
bool IsCodeStart(const Ch* p) {
    // The tests run left to right and stop at the first mismatch, so a text ending in "<" or "<0"
    // is not read past its terminator.
    return p[0] == Ch('<') && p[1] == Ch('0') && p[2] == Ch('x');
}
// Reads the digits of a colour code at p (just after "<0x") into rgb;
// returns the position after its closing character, or null when the text
// ends inside the code.
template <typename Ch>
const Ch* ReadColourCode(const Ch* p, uint32_t* rgb) {
    uint32_t v = 0;
    int d;
    // "<0xFF8000>" yields 0xFF8000. Hex letters that follow directly are taken as digits as well,
    // so the closing character must not be a hex digit. Beyond eight digits the oldest shift out.
    while (*p && (d = HexDigit(unsigned(*p))) >= 0) {
        v = (v << 4) | uint32_t(d);
        ++p;
    }
    *rgb = v;
    // Whichever character ended the digits is consumed as the closing one, even a space.
    return *p ? p + 1 : nullptr;
}
}  // namespace

template <typename Ch>
void Font::Draw(const Ch* p, bool skipBom) {
    if (!face || !target.pixels) return;
    while (*p) {
        // The pen only moves down within a text, so nothing after this point could become visible
        // again.
        if (penY > clipBottom) return;
        // Goes through the unsigned type of the same width, so a narrow 0xE9 becomes 233 and not a
        // sign-extended huge code.
        const unsigned c = unsigned(std::make_unsigned_t<Ch>(*p));
        if (c == 10) {
            penX = lineStartX;
            // At a pixel size of 32 the next baseline is 34 pixels lower.
            penY = AddClamped(penY, int64_t(pixelSize) + 2);
            ++p;
            continue;
        }
        if (c == 13 || (skipBom && c == 0xFEFF)) {
            ++p;
            continue;
        }
        if (IsCodeStart(p)) {
            uint32_t rgb;
            p = ReadColourCode(p + 3, &rgb);
            if (!p) return;
            // With any other colourCodes value the code is still swallowed, but the colour stays.
            // A change lasts beyond this text until the next code or print call.
            if (colourCodes == 1) textColour = Graphics::RGBTo16(rgb & 0xFFFFFF);
            continue;
        }
        // With clipTop 100 a baseline of 84 is drawn and 83 is not. Skipped characters leave penX
        // alone, which does no harm because the next line break resets it; colour codes on skipped
        // lines still count.
        if (int64_t(penY) + 16 >= clipTop) DrawChar(c);
        ++p;
    }
}

void Font::DrawText() { Draw(FontTextBuffer.narrow, false); }
void Font::DrawTextW() { Draw(FontTextBuffer.wide, true); }

void Font::Print(Font* font, int x, int y, uint32_t colour, const char* format, ...) {
    if (!font || !format) return;
    va_list ap;
    va_start(ap, format);
    // Arguments must not point into FontTextBuffer, which is being overwritten while they are
    // read.
    const int n = std::vsnprintf(FontTextBuffer.narrow, sizeof FontTextBuffer.narrow, format, ap);
    va_end(ap);
    // A formatting failure draws nothing instead of whatever the buffer was left with.
    if (n < 0) FontTextBuffer.narrow[0] = 0;
    font->penX = font->lineStartX = x;
    font->penY = font->lineStartY = y;
    font->textColour = Graphics::RGBTo16(colour);
    font->DrawText();
}

void Font::PrintW(Font* font, int x, int y, uint32_t colour, const char16_t* format, ...) {
    if (!font || !format) return;
    va_list ap;
    va_start(ap, format);
    FormatWide(FontTextBuffer.wide, kFontTextBufferSize / 2, format, ap);
    va_end(ap);
    font->penX = font->lineStartX = x;
    font->penY = font->lineStartY = y;
    font->textColour = Graphics::RGBTo16(colour);
    font->DrawTextW();
}

// Measures at the face's current size, so set the size first. It overwrites FontTextBuffer, and
// line breaks do not start a new count.
int Font::TextWidthW(Font* font, const char16_t* format, ...) {
    if (!font || !format) return 0;
    va_list ap;
    va_start(ap, format);
    FormatWide(FontTextBuffer.wide, kFontTextBufferSize / 2, format, ap);
    va_end(ap);
    int w = 0;
    for (const char16_t* p = FontTextBuffer.wide; *p;) {
        if (IsCodeStart(p)) {
            uint32_t rgb;
            p = ReadColourCode(p + 3, &rgb);
            // An unfinished code ends the text, as in Draw; the width gathered so far is still
            // returned.
            if (!p) break;
            continue;
        }
        w += font->CharWidth(*p);
        ++p;
    }
    return w;
}

// ---- wide formatting -----------------------------------------------------------

int FormatWide(char16_t* dst, int capacity, const char16_t* f, va_list args) {
    if (!dst || capacity <= 0) return 0;
    int n = 0;
    auto put = [&](char16_t c) {
        // One place is held back for the terminator. Surplus characters are dropped while parsing
        // goes on: "hello" with capacity 4 leaves "hel" and returns 3, not the full length.
        if (n < capacity - 1) dst[n++] = c;
    };
    va_list ap;
    // Works on a copy, so the caller's list is not advanced and the caller still ends its own.
    va_copy(ap, args);
    while (f && *f) {
        if (*f != u'%') {
            put(*f++);
            continue;
        }
        ++f;
        if (*f == u'%') {
            put(u'%');
            ++f;
            continue;
        }
        // Flags, width and precision are kept for the narrow formatter.
        std::string directive = "%";
        while (*f && std::strchr("-+ #0", char(*f)) && *f < 128) directive += char(*f++);
        // The argument is written into the directive as digits, so "%*d" with 5 becomes "%5d" and
        // the narrow formatter needs just the value. A negative width turns into the '-' flag.
        if (*f == u'*') {
            directive += std::to_string(va_arg(ap, int));
            ++f;
        }
        while (*f >= u'0' && *f <= u'9') directive += char(*f++);
        if (*f == u'.') {
            directive += char(*f++);
            if (*f == u'*') {
                directive += std::to_string(va_arg(ap, int));
                ++f;
            }
            while (*f >= u'0' && *f <= u'9') directive += char(*f++);
        }
        int longs = 0;
        bool narrowText = false;
        while (*f == u'l' || *f == u'h') {
            if (*f == u'l')
                ++longs;
            else
                narrowText = true;
            ++f;
        }
        const char16_t conv = *f;
        // A format that stops inside a directive writes nothing for it.
        if (!conv) break;
        ++f;
        // One number yields at most 127 characters, however wide its directive asks for.
        char tmp[128];
        switch (conv) {
            // Text is copied without consulting the directive, so width and precision act on
            // numbers only.
            case u's': {
                if (narrowText) {
                    const char* s = va_arg(ap, const char*);
                    for (const char* q = s ? s : "(null)"; *q; ++q) put(char16_t(uint8_t(*q)));
                } else {
                    const char16_t* s = va_arg(ap, const char16_t*);
                    for (const char16_t* q = s ? s : u"(null)"; *q; ++q) put(*q);
                }
                break;
            }
            case u'S': {
                const char* s = va_arg(ap, const char*);
                for (const char* q = s ? s : "(null)"; *q; ++q) put(char16_t(uint8_t(*q)));
                break;
            }
            case u'c':
                // A char16_t is promoted to int when passed through an ellipsis, so it has to be
                // fetched as int.
                put(char16_t(va_arg(ap, int)));
                break;
            case u'd':
            case u'i':
            case u'u':
            case u'x':
            case u'X': {
                // The length modifier is rebuilt to match the type fetched below: "%08lx" reads a
                // long, "%lld" a long long. An 'h' is dropped, since short arguments arrive as
                // int.
                directive += longs >= 2 ? "ll" : (longs == 1 ? "l" : "");
                directive += char(conv);
                if (longs >= 2)
                    std::snprintf(tmp, sizeof tmp, directive.c_str(), va_arg(ap, long long));
                else if (longs == 1)
                    std::snprintf(tmp, sizeof tmp, directive.c_str(), va_arg(ap, long));
                else
                    std::snprintf(tmp, sizeof tmp, directive.c_str(), va_arg(ap, int));
                for (const char* q = tmp; *q; ++q) put(char16_t(uint8_t(*q)));
                break;
            }
            case u'f':
            case u'g':
            case u'e': {
                directive += char(conv);
                std::snprintf(tmp, sizeof tmp, directive.c_str(), va_arg(ap, double));
                for (const char* q = tmp; *q; ++q) put(char16_t(uint8_t(*q)));
                break;
            }
            default:  // unknown conversions are written as they stand
                put(u'%');
                put(conv);
                break;
        }
    }
    va_end(ap);
    dst[n] = 0;
    return n;
}
