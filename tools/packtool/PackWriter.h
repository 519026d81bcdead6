#pragma once
// Writes the game's pack archive. Used by the pack tool and by tests (the
// game itself only reads packs).
//
// Layout (little-endian): a 256-byte header with the first record's offset
// at 34 and the entry count at 38; then per entry a 22-byte record (+0 name
// offset, +8 next record, +12 uncompressed size, +16 compressed size), the
// zero-terminated name with backslashes, and the zlib stream.

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace packwriter {

struct Entry {
    std::string name;  // as the game asks for it, with backslashes
    std::string data;
};

inline void PutLe32(std::string& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
}

// The whole archive as bytes, entries in the given order. False when an
// entry cannot be compressed or the archive would not fit 32-bit offsets.
inline bool BuildPack(const std::vector<Entry>& entries, std::string& out) {
    out.assign(256, '\0');
    PutLe32(out, 34, 256);
    PutLe32(out, 38, uint32_t(entries.size()));
    for (const Entry& e : entries) {
        if (e.name.empty() || e.name.size() > 255 || e.name.find('\0') != std::string::npos) return false;
        if (e.data.size() > 0x7FFFFFFDu) return false;
        uLongf cap = compressBound(uLong(e.data.size()));
        std::string z(cap, '\0');
        if (compress2(reinterpret_cast<Bytef*>(z.data()), &cap, reinterpret_cast<const Bytef*>(e.data.data()),
                      uLong(e.data.size()), Z_BEST_COMPRESSION) != Z_OK)
            return false;
        z.resize(cap);
        uint64_t rec = out.size();
        uint64_t next = rec + 22 + e.name.size() + 1 + z.size();
        if (next > UINT32_MAX) return false;
        out.append(22, '\0');
        PutLe32(out, size_t(rec), uint32_t(rec + 22));
        PutLe32(out, size_t(rec + 8), uint32_t(next));
        PutLe32(out, size_t(rec + 12), uint32_t(e.data.size()));
        PutLe32(out, size_t(rec + 16), uint32_t(z.size()));
        out += e.name;
        out.push_back('\0');
        out += z;
    }
    return true;
}

}  // namespace packwriter
