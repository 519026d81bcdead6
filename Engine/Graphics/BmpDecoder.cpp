// The BMP decoder: 8, 24 and 32-bit Windows bitmaps, uncompressed or (at
// 32 bits) with bit fields.

#include <cstring>

#include "Engine/Graphics/Bitmap.h"
#include "Engine/Graphics/DecoderBytes.h"

using namespace decode;

namespace {

// One channel of a bit-field pixel scaled to 8 bits.
uint8_t FieldTo8(uint32_t px, uint32_t mask) {
    // A channel without a mask reads as 0; the test must come first because the bit-count builtins
    // are undefined for 0.
    if (!mask) return 0;
    int shift = __builtin_ctz(mask);
    uint32_t v = (px & mask) >> shift;
    uint32_t m = mask >> shift;
    int bits = 32 - __builtin_clz(m);
    // A field wider than 8 bits keeps its top 8: a 10-bit 1023 becomes 1023 >> 2 = 255. A narrower
    // one is stretched so that its maximum reaches 255: in a 5-bit field 31 gives 255 and 16 gives
    // 16 * 255 / 31 = 131.
    if (bits >= 8) return uint8_t(v >> (bits - 8));
    return uint8_t(v * 255u / m);
}

}  // namespace

int DecodeBMP(const uint8_t* data, unsigned size, Bitmap* out) {
    static const char* const kName = "DecodeBMP";
    if (!out) return 0;
    out->Free();
    // Null data counts as a file of 0 bytes, so the first Has() turns it away.
    Bytes f{data, data ? size : 0u};
    if (!f.Has(0, 18)) return Fail(kName, "file too short");
    const uint32_t header = f.U32(14);
    // A header of at least 40 bytes reaches file offset 54, which covers all the fixed-offset
    // reads below up to the palette count at 46.
    if (header < 40 || !f.Has(14, header)) return Fail(kName, "unsupported or truncated info header");
    const uint32_t offset = f.U32(10);
    const int64_t w = f.I32(18);
    int64_t h = f.I32(22);
    const uint32_t bits = f.U16(28);
    const uint32_t compression = f.U32(30);
    const uint32_t used = f.U32(46);
    const bool topDown = h < 0;
    // A negative height marks rows stored top first. The 64-bit h lets even the lowest 32-bit
    // value be negated without overflow.
    if (topDown) h = -h;
    if (!ShapeOk(w, h)) return Fail(kName, "bad picture size");
    if (bits != 8 && bits != 24 && bits != 32)
        return Fail(kName, "unsupported depth (8, 24 or 32 bits only)");
    const bool fields = compression == 3 && bits == 32;
    if (compression != 0 && !fields) return Fail(kName, "compressed files are not supported");

    uint32_t masks[3] = {0xFF0000u, 0xFF00u, 0xFFu};
    if (fields) {
        // The three masks, red, green, blue, sit at 14 + 40, whether they follow a 40-byte header
        // or lie inside a longer one.
        if (!f.Has(54, 12)) return Fail(kName, "bit fields missing");
        for (int i = 0; i < 3; ++i) masks[i] = f.U32(54 + size_t(i) * 4);
    }

    // Rows are padded to whole 4-byte groups: 3 pixels of 24 bits are 72 bits, so stride is (72 +
    // 31) / 32 * 4 = 12 while rowBytes is 9.
    const uint64_t stride = ((uint64_t(w) * bits + 31) / 32) * 4;
    const uint64_t rowBytes = uint64_t(w) * bits / 8;
    // The last row's padding may be missing; its pixels may not.
    if (!f.Has(offset, stride * uint64_t(h - 1) + rowBytes)) return Fail(kName, "pixel data truncated");

    if (!out->Create(uint32_t(w), uint32_t(h), bits == 8 ? 8 : 32)) return Fail(kName, "out of memory");
    if (bits == 8) {
        // The palette follows the info header, whatever its size; read the
        // entries the file holds.
        uint64_t count = used == 0 || used > 256 ? 256 : used;
        const uint64_t at = 14 + uint64_t(header);
        uint64_t avail = f.Has(at, 0) ? (f.n - at) / 4 : 0;
        if (count > avail) count = avail;
        std::memcpy(out->palette, f.d + at, size_t(count) * 4);
    }
    for (int64_t r = 0; r < h; ++r) {
        const uint8_t* s = f.d + offset + size_t(r) * stride;
        // File row r lands on picture row h - 1 - r unless the file is top-down: with h = 10, row
        // 0 of the file is row 9 of the picture. Output rows are packed, without padding.
        uint8_t* d = out->pixels + size_t(topDown ? r : h - 1 - r) * size_t(w) * (bits == 8 ? 1 : 4);
        if (bits == 8) {
            std::memcpy(d, s, size_t(w));
        } else if (fields) {
            for (int64_t x = 0; x < w; ++x, s += 4, d += 4) {
                uint32_t px =
                    uint32_t(s[0]) | (uint32_t(s[1]) << 8) | (uint32_t(s[2]) << 16) | (uint32_t(s[3]) << 24);
                // The output order is blue, green, red, 0, the reverse of the mask order, hence
                // the indices running down. A fourth channel in the file is dropped.
                d[0] = FieldTo8(px, masks[2]);
                d[1] = FieldTo8(px, masks[1]);
                d[2] = FieldTo8(px, masks[0]);
                d[3] = 0;
            }
        } else {
            const size_t step = bits / 8;
            for (int64_t x = 0; x < w; ++x, s += step, d += 4) {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
                d[3] = 0;
            }
        }
    }
    return 1;
}
