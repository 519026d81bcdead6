/*
 * Lays out a line of text with FreeType and returns it as a grid of coverage values, leaving
 * colour to the caller. RenderText measures the glyphs in one pass and draws them in a second;
 * Dilate turns such a grid into a thicker copy of the same size. For an outline, the pad given to
 * RenderText must therefore hold the later radius, or the growth is cut at the edges.
 */
#include "TitleText.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pic {

TextCoverage RenderText(const std::string& fontPath, const std::string& text, int pixelSize, int pad,
                        float wobbleAmp, float wobbleStep) {
    TextCoverage out;
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return out;
    if (FT_New_Face(lib, fontPath.c_str(), 0, &face) != 0 || FT_Set_Pixel_Sizes(face, 0, pixelSize) != 0) {
        std::fprintf(stderr, "picgen: cannot open font %s\n", fontPath.c_str());
        // This also frees a face that opened but refused the size, so no FT_Done_Face is needed
        // here.
        FT_Done_FreeType(lib);
        return out;
    }
    // First pass measures, second draws.
    int penMax = 0;
    int pen = 0;
    for (unsigned char ch : text) {
        // Advances are in 1/64 pixel, hence the shift by 6. A glyph that fails to load adds no
        // width.
        if (FT_Load_Char(face, ch, FT_LOAD_DEFAULT) == 0) pen += int(face->glyph->advance.x >> 6);
    }
    penMax = pen;
    int asc = int(face->size->metrics.ascender >> 6), desc = int(-(face->size->metrics.descender >> 6));
    int lift = int(std::ceil(std::fabs(wobbleAmp)));
    out.width = penMax + 2 * pad;
    // The sine moves glyphs both up and down, so the room for it is added twice.
    out.height = asc + desc + 2 * pad + 2 * lift;
    out.baseline = pad + lift + asc;
    out.cover.assign(size_t(out.width) * out.height, 0.f);
    pen = pad;
    int i = 0;
    for (unsigned char ch : text) {
        if (FT_Load_Char(face, ch, FT_LOAD_RENDER) != 0) continue;
        FT_GlyphSlot g = face->glyph;
        int dy = int(std::lround(std::sin(i * wobbleStep) * wobbleAmp));
        int ox = pen + g->bitmap_left, oy = out.baseline - g->bitmap_top - dy;
        for (unsigned r = 0; r < g->bitmap.rows; ++r)
            for (unsigned c = 0; c < g->bitmap.width; ++c) {
                int x = ox + int(c), y = oy + int(r);
                if (x < 0 || y < 0 || x >= out.width || y >= out.height) continue;
                float v = g->bitmap.buffer[r * g->bitmap.pitch + c] / 255.f;
                float& d = out.cover[size_t(y) * out.width + x];
                // Where glyph boxes overlap the stronger value wins, so coverage never adds up
                // past 1.
                d = std::max(d, v);
            }
        pen += int(g->advance.x >> 6);
        ++i;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return out;
}

TextCoverage Dilate(const TextCoverage& src, float r) {
    TextCoverage out = src;
    int ri = int(std::ceil(r));
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            float best = 0;
            for (int j = -ri; j <= ri; ++j)
                for (int i = -ri; i <= ri; ++i) {
                    float d = std::hypot(float(i), float(j));
                    if (d > r + 1) continue;
                    // Full weight up to distance r, then a fade over one pixel: with r = 2, offset
                    // (2, 1) lies 2.24 away and weighs 0.76.
                    float w = std::clamp(r + 1 - d, 0.f, 1.f);
                    best = std::max(best, src.At(x + i, y + j) * w);
                }
            out.cover[size_t(y) * src.width + x] = best;
        }
    return out;
}

}  // namespace pic
