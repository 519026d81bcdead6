#include "world/WorldPath.h"

#include <cstring>
#include <string>

#include "Engine/Core/Log.h"

namespace {
bool IsSeparator(char c) { return c == '\\' || c == '/'; }
}  // namespace

int WorldNameIsSafe(const char* name) {
    if (!name) return 0;
    if (IsSeparator(name[0])) return 0;
    // A drive ("C:") makes the name absolute on the platforms that have them.
    if (((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')) && name[1] == ':')
        return 0;
    // No ".." component: the name must stay below the data root.
    for (const char* p = name; *p;) {
        const char* e = p;
        while (*e && !IsSeparator(*e)) ++e;
        size_t n = size_t(e - p);
        // Trailing blanks are dropped by the data layer: ".. " is ".." too.
        while (n > 0 && p[n - 1] == ' ') --n;
        if (n == 2 && p[0] == '.' && p[1] == '.') return 0;
        p = *e ? e + 1 : e;
    }
    return 1;
}

int WorldJoinName(char* out, size_t capacity, const char* prefix, const char* name) {
    if (!out || capacity == 0) return 0;
    std::string joined;
    if (prefix && *prefix) {
        joined = prefix;
        joined += '\\';
    }
    if (name) joined += name;
    size_t start = 0;
    while (start < joined.size() && IsSeparator(joined[start])) ++start;
    const char* s = joined.c_str() + start;
    if (!WorldNameIsSafe(s)) {
        LogPrintf("Refused data name outside the data tree: %s\n", s);
        out[0] = 0;
        return 0;
    }
    size_t len = std::strlen(s);
    if (len > capacity - 1) len = capacity - 1;
    std::memcpy(out, s, len);
    out[len] = 0;
    return 1;
}
