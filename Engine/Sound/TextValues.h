#pragma once
// Values as the sound banks and music lists write them.

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace fx {

// Cut to cap (keeping the terminating zero); null copies as "".
inline void CopyText(char* dst, size_t cap, const char* src) {
    std::snprintf(dst, cap, "%s", src ? src : "");
}

// An integer without atoi's overflow.
inline int ParseInt(const char* s) {
    long v = std::strtol(s, nullptr, 10);
    return int(std::clamp<long>(v, -1000000, 1000000));
}

}  // namespace fx
