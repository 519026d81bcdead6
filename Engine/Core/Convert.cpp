/*
 * Turns bytes into hex and maps text unit by unit between 8-bit and UTF-16. The buffer forms cut
 * text at the capacity but refuse hex that does not fit whole; the string forms size their result
 * from the input.
 */
#include "Engine/Core/Convert.h"

bool BytesToHex(const void* data, size_t len, char* out, size_t cap) {
    static const char kDigits[] = "0123456789abcdef";
    if (!out || cap == 0) return false;
    // Halving the capacity avoids overflow in 2 * len: a cap of 5 takes 2 bytes, as 4 digits and
    // the zero.
    if (len > (cap - 1) / 2 || (!data && len)) {
        out[0] = 0;
        return false;
    }
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < len; ++i) {
        out[2 * i] = kDigits[p[i] >> 4];
        out[2 * i + 1] = kDigits[p[i] & 15];
    }
    out[2 * len] = 0;
    return true;
}

std::string BytesToHex(const void* data, size_t len) {
    // The extra char holds the terminator the buffer form writes; it is popped afterwards.
    std::string s(2 * len + 1, '\0');
    BytesToHex(data, len, s.data(), s.size());
    s.pop_back();
    return s;
}

size_t AnsiToWide(char16_t* dst, size_t cap, const char* src) {
    if (!dst || !src || cap == 0) return 0;
    size_t n = 0;
    while (n + 1 < cap && src[n]) {
        // Without the unsigned step a signed char 0xE9 would widen to 0xFFE9, not 0x00E9.
        dst[n] = char16_t(static_cast<unsigned char>(src[n]));
        ++n;
    }
    dst[n] = 0;
    return n;
}

size_t WideToAnsi(char* dst, size_t cap, const char16_t* src) {
    if (!dst || !src || cap == 0) return 0;
    size_t n = 0;
    while (n + 1 < cap && src[n]) {
        char16_t c = src[n];
        dst[n] = c <= 0xFF ? char(c) : '?';
        ++n;
    }
    dst[n] = 0;
    return n;
}

std::u16string AnsiToWide(std::string_view src) {
    std::u16string out;
    out.reserve(src.size());
    for (char c : src) out.push_back(char16_t(static_cast<unsigned char>(c)));
    return out;
}

std::string WideToAnsi(std::u16string_view src) {
    std::string out;
    out.reserve(src.size());
    for (char16_t c : src) out.push_back(c <= 0xFF ? char(c) : '?');
    return out;
}
