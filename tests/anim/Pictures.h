/*
 * Builds a whole BMP in memory, headers first and then the pixels, and can write it to a path for
 * tests that need a real file.
 */
#pragma once
// Small picture files for the tests: uncompressed 24-bit BMPs drawn by a
// function of (x, y) -> 0xRRGGBB.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/TestSupport.h"

namespace animtest {

inline std::string Bmp24(int w, int h, const std::function<uint32_t(int, int)>& rgb) {
    // Rows are padded to a multiple of four bytes, as BMP requires: 5 pixels take 15 bytes, stored
    // as 16.
    const int row = (w * 3 + 3) & ~3;
    std::string b;
    auto put = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b.push_back(char((v >> (8 * i)) & 0xFF));
    };
    b += "BM";
    put(uint32_t(54 + row * h), 4), put(0, 4), put(54, 4);
    put(40, 4), put(uint32_t(w), 4), put(uint32_t(h), 4), put(1, 2), put(24, 2);
    put(0, 4), put(uint32_t(row * h), 4), put(2835, 4), put(2835, 4), put(0, 4), put(0, 4);
    // A positive height means the bottom row is stored first.
    for (int y = h - 1; y >= 0; --y) {
        // Low byte first turns 0xRRGGBB into BMP's blue, green, red order.
        for (int x = 0; x < w; ++x) put(rgb(x, y), 3);
        for (int p = w * 3; p < row; ++p) b.push_back(0);
    }
    return b;
}

inline void WriteBmp(const std::filesystem::path& p, int w, int h,
                     const std::function<uint32_t(int, int)>& rgb) {
    wmtest::WriteFile(p, Bmp24(w, h, rgb));
}

}  // namespace animtest
