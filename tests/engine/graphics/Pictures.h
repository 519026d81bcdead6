#pragma once
// Small picture files for the tests: uncompressed 24-bit BMPs drawn by a
// function of (x, y) -> 0xRRGGBB.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/engine/graphics/PictureFixtures.h"
#include "tests/support/TestSupport.h"

namespace animtest {

inline std::string Bmp24(int w, int h, const std::function<uint32_t(int, int)>& rgb) {
    fixtures::Bytes pixels;  // top-down rows of blue, green, red
    pixels.reserve(size_t(w) * size_t(h) * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = rgb(x, y);
            pixels.push_back(uint8_t(c));
            pixels.push_back(uint8_t(c >> 8));
            pixels.push_back(uint8_t(c >> 16));
        }
    const fixtures::Bytes file = fixtures::Bmp(w, h, pixels);
    return std::string(file.begin(), file.end());
}

inline void WriteBmp(const std::filesystem::path& p, int w, int h,
                     const std::function<uint32_t(int, int)>& rgb) {
    wmtest::WriteFile(p, Bmp24(w, h, rgb));
}

}  // namespace animtest
