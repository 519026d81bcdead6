#pragma once
// A 24-bit working image with an optional alpha plane, and the resampler
// used when a picture changes size: colour through a separable cubic
// B-spline (smooth, no overshoot, so a uniform picture stays uniform),
// alpha from the nearest source pixel.

#include <cstddef>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <vector>

// v := n copies of value, or false and an empty v when the heap cannot give
// the memory: picture sizes come from data, and an exhausted heap must be a
// failed load, never an exception through the game.
template <typename T>
bool TryAssign(std::vector<T>& v, size_t n, const T& value = T()) {
    try {
        v.assign(n, value);
        return true;
    } catch (const std::bad_alloc&) {
        std::vector<T>().swap(v);
        return false;
    } catch (const std::length_error&) {
        std::vector<T>().swap(v);
        return false;
    }
}

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bgr;    // 3 bytes per pixel, blue, green, red; rows top-down
    std::vector<uint8_t> alpha;  // width x height bytes, or empty for none

    bool HasAlpha() const { return !alpha.empty(); }
    // false (an empty image) when the memory is not there.
    bool Create(int w, int h, bool withAlpha);
};

// The picture resampled to w x h (both > 0); an empty image when the sizes
// are bad or the memory is not there. A source of the same size is copied. Alpha (when present) comes from
// source pixel (x * srcWidth / w, y * srcHeight / h), truncated.
RgbImage ResampleBSpline(const RgbImage& src, int w, int h);
