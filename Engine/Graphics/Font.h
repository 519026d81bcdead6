#pragma once
// TrueType text: three global fonts that rasterise glyphs with FreeType
// straight into a locked 16-bit target, with three edge modes and inline
// colour codes ("<0x" + hex digits + one closing character, never drawn).
//
// The caller locks a surface, gives it to the font with its size, sets the
// clip, size and edge mode, prints, and unlocks. Every glyph pixel is
// clipped to the target's size; the clip rectangle only decides which lines
// are drawn (a line whose baseline is below clipBottom stops the text, one
// more than 16 pixels above clipTop is skipped).

#include <cstdarg>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Engine/Core/DataFile.h"
#include "Engine/Graphics/Surface.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

// One glyph's coverage: rows x width bytes of 0..255, pitch bytes apart,
// its top-left at (penX + left, penY - top).
struct GlyphCoverage {
    const uint8_t* buffer = nullptr;
    int rows = 0;
    int width = 0;
    int pitch = 0;
    int left = 0;
    int top = 0;
};

// A locked 16-bit picture to draw into.
struct TextTarget {
    uint16_t* pixels = nullptr;
    int pitch = 0;  // in pixels
    int width = 0;
    int height = 0;
};

// Blends one glyph into the target at the pen (penY is the baseline), with
// every pixel clipped to the target. mode 0: coverage above 64 writes
// colour; 1 and 2: coverage 224 and above writes colour, below it blends in
// 32 steps towards colour from blendRGB (mode 1) or the destination (mode 2);
// other modes write nothing.
void BlitGlyphCoverage(const TextTarget& target, int penX, int penY, const GlyphCoverage& glyph, int mode,
                       uint16_t colour, uint8_t blendR, uint8_t blendG, uint8_t blendB);

class Font {
public:
    FileBuffer fileData = nullptr;  // kept as long as the face reads from it
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int antialiasMode = 0;
    TextTarget target;
    int penX = 0;
    int penY = 0;  // the current line's baseline
    int lineStartX = 0;
    int lineStartY = 0;
    uint16_t textColour = 0;
    int clipLeft = 0, clipTop = 0, clipRight = 640, clipBottom = 480;
    int pixelSize = 0;
    uint8_t blendR = 0, blendG = 0, blendB = 0;
    int colourCodes = 1;
    // Rendered glyphs are kept per (size, character) so a text drawn every
    // frame is rasterised once; the output is the same either way.
    bool glyphCache = true;

    Font() = default;
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Reads the face from a data file (kept in memory); 1, or 0 when the
    // library, the file or the face fails. The face starts at 32 pixels;
    // pixelSize is left as it was.
    int Load(const char* path);
    // Drops the face, the library and the file data.
    void Free();

    // The locked picture to draw into; pitch in pixels. Nothing is drawn
    // while pixels is null.
    void SetTarget(uint16_t* pixels, int pitchInPixels, int width, int height);
    // Sizes come from data: n is clamped to 1..kMaxPixelSize first (a glyph
    // of 32,000 pixels would be a gigabyte). FreeType's result; pixelSize :=
    // the clamped size either way.
    static constexpr int kMaxPixelSize = 256;
    int SetSize(int n);
    int GetSize() const { return pixelSize; }
    void SetAntialias(int mode, uint32_t rgb);
    void SetClip(const RECT& r);

    // The glyph's advance in whole pixels; 0 when it cannot be rendered.
    int CharWidth(unsigned code);
    // Draws one glyph at the pen and advances it: the new penX, or the
    // (positive) FreeType error with the pen left where it was.
    int DrawChar(unsigned code);
    // Draw the narrow or UTF-16 contents of FontTextBuffer from the pen.
    void DrawText();
    void DrawTextW();

    // Formats into FontTextBuffer, puts the pen at (x, y) (a baseline), sets
    // the colour (0xRRGGBB) and draws. Pass texts from data as an argument
    // of "%s" (u"%s"), never as the format.
    static void Print(Font* font, int x, int y, uint32_t colour, const char* format, ...)
        __attribute__((format(printf, 5, 6)));
    // Wide formats: %s takes a char16_t text, %hs a narrow one, %c a
    // char16_t; numbers as in printf.
    static void PrintW(Font* font, int x, int y, uint32_t colour, const char16_t* format, ...);
    // Sum of the advances of the formatted text, colour codes skipped.
    static int TextWidthW(Font* font, const char16_t* format, ...);

    // Forgets every kept glyph.
    void ClearGlyphCache() {
        cache_.clear();
        cacheBytes_ = 0;
    }
    // Bytes the kept glyphs hold; never above kMaxCacheBytes.
    size_t GlyphCacheBytes() const { return cacheBytes_; }
    static constexpr size_t kMaxCacheBytes = size_t(4) << 20;

private:
    struct Glyph {
        int error = 0;  // FreeType's, or 0
        int advance = 0;
        GlyphCoverage cover;  // buffer points into pixels (null: nothing to draw)
        std::vector<uint8_t> pixels;
    };
    static constexpr size_t kMaxCachedGlyphs = 4096;
    // What one kept glyph costs besides its coverage: the map's node and bucket.
    static constexpr size_t kGlyphOverhead = sizeof(Glyph) + 32;
    // The glyph of code at the face's current size, from the cache or
    // rendered now; valid until the next call.
    const Glyph& GetGlyph(unsigned code);
    const Glyph& RenderGlyph(unsigned code, uint64_t key);
    template <typename Ch>
    void Draw(const Ch* text, bool skipBom);

    int faceSize_ = 0;  // the pixel size the face is set to
    std::unordered_map<uint64_t, Glyph> cache_;
    size_t cacheBytes_ = 0;
    Glyph scratch_;
};

constexpr int kFontCount = 3;
constexpr int kFontTextBufferSize = 4096;
extern Font Fonts[kFontCount];
// Shared by every font's printf-style calls: 4095 narrow or 2047 UTF-16
// characters at most; longer output is cut. Each call writes and reads the
// same view.
union FontTextBufferType {
    char narrow[kFontTextBufferSize];
    char16_t wide[kFontTextBufferSize / 2];
};
extern FontTextBufferType FontTextBuffer;

// Wide printf into dst (capacity in characters, always terminated when
// capacity > 0); returns the length written.
int FormatWide(char16_t* dst, int capacity, const char16_t* format, va_list args);
