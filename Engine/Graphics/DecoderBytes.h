#pragma once
// What the picture decoders share: bounds-checked reads of a file held in
// memory, the failure log line and the shape every decoder accepts. Only
// the decoders include it.

#include <cstddef>
#include <cstdint>

#include "Engine/Core/Log.h"
#include "Engine/Graphics/Bitmap.h"

namespace decode {

// Bounds-checked little-endian reads of a file held in memory. Every read
// first asks Has(); the getters assume it was asked.
struct Bytes {
    const uint8_t* d;
    size_t n;
    bool Has(uint64_t off, uint64_t len) const { return off <= n && len <= n - off; }
    uint8_t U8(size_t off) const { return d[off]; }
    uint16_t U16(size_t off) const { return uint16_t(d[off] | (d[off + 1] << 8)); }
    int16_t I16(size_t off) const { return int16_t(U16(off)); }
    uint32_t U32(size_t off) const {
        return uint32_t(d[off]) | (uint32_t(d[off + 1]) << 8) | (uint32_t(d[off + 2]) << 16) |
               (uint32_t(d[off + 3]) << 24);
    }
    int32_t I32(size_t off) const { return int32_t(U32(off)); }
};

inline int Fail(const char* decoder, const char* why) {
    LogPrintf("%s: %s\n", decoder, why);
    return 0;
}

inline bool ShapeOk(int64_t w, int64_t h) {
    return w > 0 && h > 0 && w <= Bitmap::kMaxSide && h <= Bitmap::kMaxSide &&
           uint64_t(w) * uint64_t(h) <= Bitmap::kMaxPixels;
}

// A PCX file by its whole header: the maker byte, a known version, run-
// length encoding, a known sample size, an extent that is not backwards and
// one to four colour layers. A TGA whose ID field is 10 bytes long also
// starts with 0x0A, but fails the rest.
bool IsPcxHeader(const uint8_t* d, size_t n);

}  // namespace decode
