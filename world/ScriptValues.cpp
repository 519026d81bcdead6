/*
 * Extracts numbers and brace blocks from keyword scripts. Number and Hex fetch a keyword's text
 * through Value and parse its leading digits, while BlockOf finds the braces that follow a
 * keyword.
 */
#include "world/ScriptValues.h"

#include <cstring>

#include "Engine/Core/Log.h"
#include "Engine/Core/Script.h"

namespace WorldScript {

void Value(const char* afterName, char* out, size_t capacity) {
    if (!out || capacity == 0) return;
    // Ends up as an empty string if ReadValue writes nothing, so Number and Hex then give 0.
    out[0] = 0;
    Script::ReadValue(afterName, out, capacity, 1);
}

int32_t ParseInt(const char* text, const char** end) {
    const char* p = text ? text : "";
    while (*p == ' ' || *p == '\t') ++p;
    bool neg = false;
    if (*p == '+' || *p == '-') neg = *p++ == '-';
    int64_t x = 0;
    while (*p >= '0' && *p <= '9') {
        x = x * 10 + (*p++ - '0');
        // The cap is one above the largest int32, so that -2147483648 survives; a positive value
        // is lowered after the sign is applied. It also keeps long digit runs from overflowing x.
        if (x > 2147483648LL) x = 2147483648LL;
    }
    if (end) *end = p;
    if (neg) x = -x;
    if (x > 2147483647LL) x = 2147483647LL;
    return int32_t(x);
}

int32_t Number(const char* afterName) {
    char v[64];
    Value(afterName, v, sizeof v);
    return ParseInt(v, nullptr);
}

int32_t Hex(const char* afterName) {
    char v[64];
    Value(afterName, v, sizeof v);
    const char* p = v;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) p += 2;
    uint64_t x = 0;
    for (;; ++p) {
        int d;
        if (*p >= '0' && *p <= '9')
            d = *p - '0';
        else if (*p >= 'a' && *p <= 'f')
            d = *p - 'a' + 10;
        else if (*p >= 'A' && *p <= 'F')
            d = *p - 'A' + 10;
        else
            break;
        x = x * 16 + uint64_t(d);
        if (x > UINT32_MAX) x = UINT32_MAX;
    }
    // Keeps the bit pattern, so FFFFFFFF, and anything clamped to it, returns -1.
    return int32_t(uint32_t(x));
}

int BlockOf(const char* afterName, const char* keyword, const char** begin, const char** end) {
    *begin = *end = nullptr;
    if (!afterName) return 0;
    const char* open = std::strchr(afterName, '{');
    if (!open) return 0;
    // Keywords start on a later line: a star in the keyword's own value is
    // part of that value.
    const char* eol = std::strpbrk(afterName, "\r\n");
    // Searched from the line end on; if the brace is on the keyword's own line, there is nothing
    // to warn about.
    const char* star = eol && eol < open ? std::strchr(eol, '*') : nullptr;
    if (star && star < open)
        LogPrintf("Script: *%s has no block of its own and takes the next one\n", keyword ? keyword : "");
    *begin = open;
    *end = Script::FindBlockEnd(open);
    return 1;
}

}  // namespace WorldScript
