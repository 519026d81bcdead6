/*
 * Builds a one-colour 24-bit BMP in memory, a 54-byte header followed by padded rows of blue,
 * green and red bytes, and returns it as a string ready to be written as a data file.
 */
#include "tests/world/DefsFixture.h"

namespace worldtest {

std::string SolidBmp(int w, int h, uint32_t rgb) {
    // Two pixels take 6 bytes and are padded to 8.
    const int row = (w * 3 + 3) & ~3;
    const uint32_t size = 54u + uint32_t(row * h);
    std::string b(size, '\0');
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(w));
    put32(22, uint32_t(h));
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            size_t at = 54u + size_t(y * row + x * 3);
            b[at] = char(rgb & 0xFF);
            b[at + 1] = char((rgb >> 8) & 0xFF);
            b[at + 2] = char((rgb >> 16) & 0xFF);
        }
    return b;
}

}  // namespace worldtest
