#pragma once
// Text for the pictures: a line of glyphs from a TrueType face rendered as
// a coverage image, so the generator can outline, shade and place it.

#include <string>

#include "PicWriter.h"

namespace pic {

struct TextCoverage {
    int width = 0, height = 0;
    int baseline = 0;          // row of the baseline inside the image
    std::vector<float> cover;  // 0..1, row-major
    float At(int x, int y) const {
        return (x < 0 || y < 0 || x >= width || y >= height) ? 0.f : cover[size_t(y) * width + x];
    }
};

// Renders text at pixelSize with a margin of pad pixels around it; each
// glyph i is lifted by wobble(i) pixels (a playful baseline). Empty on error.
TextCoverage RenderText(const std::string& fontPath, const std::string& text, int pixelSize, int pad,
                        float wobbleAmp, float wobbleStep);

// Grows the coverage by radius r (a round pen), for outlines.
TextCoverage Dilate(const TextCoverage& src, float r);

}  // namespace pic
