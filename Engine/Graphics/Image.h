#pragma once
// A 24-bit working image with an optional alpha plane, and the resampler
// used when a picture changes size: colour through a separable cubic
// B-spline (smooth, no overshoot, so a uniform picture stays uniform),
// alpha from the nearest source pixel.

#include <cstdint>
#include <vector>

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bgr;    // 3 bytes per pixel, blue, green, red; rows top-down
    std::vector<uint8_t> alpha;  // width x height bytes, or empty for none

    bool HasAlpha() const { return !alpha.empty(); }
    void Create(int w, int h, bool withAlpha);
};

// The picture resampled to w x h (both > 0). A source of the same size is
// copied. Alpha (when present) comes from source pixel
// (x * srcWidth / w, y * srcHeight / h), truncated.
RgbImage ResampleBSpline(const RgbImage& src, int w, int h);
