#include "Engine/Core/Script.h"

#include <cctype>
#include <cstring>

namespace {

bool IsNameChar(char c) { return c == '_' || std::isalnum(static_cast<unsigned char>(c)); }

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
        const char* e = text;
        while (*e && *e != '\n' && *e != '\r' && *e != '\t') ++e;
        // An empty value leaves the caller's default in place.
        if (e != text) CopyCut(out, capacity, text, size_t(e - text));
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
    const char* star = std::strchr(pos, '*');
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
    while (const char* star = std::strchr(p, '*')) {
        if (limit && star >= limit) return nullptr;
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
