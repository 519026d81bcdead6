#include "Engine/Core/Script.h"

#include <cstring>
#include <initializer_list>

namespace {

// Letters and digits as the C library classifies them in the "C" locale
// the game runs in (ASCII only), and the underscore; read from a table
// built at compile time (names are scanned for every keyword of a file).
struct NameChars {
    bool is[256] = {};
    constexpr NameChars() {
        for (int c = 0; c < 256; ++c)
            is[c] = c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    }
};
constexpr NameChars kNameChars;

bool IsNameChar(char c) { return kNameChars.is[static_cast<unsigned char>(c)]; }

// Skips spaces, then the name; returns its first and one-past-last character.
const char* NameSpan(const char* text, const char** end) {
    while (*text == ' ') ++text;
    const char* e = text;
    while (IsNameChar(*e)) ++e;
    *end = e;
    return text;
}

void CopyCut(char* out, size_t capacity, const char* from, size_t len) {
    if (!out || capacity == 0) return;
    if (len > capacity - 1) len = capacity - 1;
    std::memcpy(out, from, len);
    out[len] = 0;
}

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// The length of the value at text, looking at no more than max characters:
// it ends at LF, CR, tab or the end of the text.
size_t ValueLength(const char* text, size_t max) {
    size_t n = strnlen(text, max);
    for (char stop : {'\n', '\r', '\t'})
        if (const void* hit = std::memchr(text, stop, n)) n = size_t(static_cast<const char*>(hit) - text);
    return n;
}

// The first asterisk at or after pos, before limit when one is given, and
// never past the end of the text; null when there is none. The scan stops
// at the limit, so a block costs its own length, not the rest of the file.
const char* NextStar(const char* pos, const char* limit) {
    if (*pos == '*') return limit && pos >= limit ? nullptr : pos;
    if (!limit) return std::strchr(pos, '*');
    if (limit <= pos) return nullptr;
    const size_t n = strnlen(pos, size_t(limit - pos));
    return static_cast<const char*>(std::memchr(pos, '*', n));
}

}  // namespace

namespace Script {

char* ReadName(const char* text, char* out, size_t capacity) {
    if (out && capacity) out[0] = 0;
    if (!text) return out;
    const char* end;
    const char* start = NameSpan(text, &end);
    CopyCut(out, capacity, start, size_t(end - start));
    return out;
}

int ReadValue(const char* text, char* out, size_t capacity, int skipBlanks) {
    if (!out || capacity == 0) return 0;
    if (text) {
        if (skipBlanks)
            while (*text == ' ' || *text == '\t') ++text;
        // Only what fits is looked at: a line of many keywords costs each of
        // them its capacity at most, not the rest of the line. One character
        // is always looked at, to tell an empty value from a cut one.
        const size_t want = capacity > 1 ? capacity - 1 : 1;
        const size_t len = ValueLength(text, want);
        // An empty value leaves the caller's default in place.
        if (len != 0) CopyCut(out, capacity, text, len);
    }
    return int(strnlen(out, capacity));
}

const char* FindBlockEnd(const char* pos) {
    if (!pos) return nullptr;
    const char* p = std::strchr(pos, '{');
    if (!p) return nullptr;
    int depth = 0;
    for (; *p; ++p) {
        if (*p == '{') {
            ++depth;
        } else if (*p == '}') {
            if (--depth == 0) return p + 1;
        }
    }
    return p;
}

const char* NextKeyword(const char* pos, const char* limit, char* out, size_t capacity) {
    if (out && capacity) out[0] = 0;
    if (!pos) return nullptr;
    // The name is read also when it lies beyond the limit (the caller may
    // look at it); the search reaches the next asterisk, no further.
    // Keywords often follow each other directly; skip the library call then.
    const char* star = *pos == '*' ? pos : std::strchr(pos, '*');
    if (!star) return nullptr;
    const char* end;
    const char* start = NameSpan(star + 1, &end);
    CopyCut(out, capacity, start, size_t(end - start));
    if (limit && end > limit) return nullptr;
    return end;
}

const char* FindKeyword(const char* name, const char* pos, const char* limit) {
    if (!pos || !name) return nullptr;
    size_t n = std::strlen(name);
    const char* p = pos;
    while (const char* star = NextStar(p, limit)) {
        const char* end;
        const char* start = NameSpan(star + 1, &end);
        if (size_t(end - start) == n) {
            size_t i = 0;
            while (i < n && FoldAscii(start[i]) == FoldAscii(name[i])) ++i;
            if (i == n) return end;
        }
        p = star + 1;
    }
    return nullptr;
}

}  // namespace Script
