#pragma once
// Typed text arrives as UTF-8; the game takes one ISO-8859-1 byte per
// character. Kept free of SDL so the tests can check it.

#include <cstdint>

namespace plat {

// Calls put(byte) for every character of the zero-terminated UTF-8 text;
// characters beyond Latin-1 and broken sequences become '?'.
template <class Put>
void Utf8ToLatin1(const char* text, Put&& put) {
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    while (s[i]) {
        uint32_t cp = s[i++];
        if (cp >= 0x80) {
            int more = cp >= 0xF0 ? 3 : cp >= 0xE0 ? 2 : cp >= 0xC0 ? 1 : 0;
            uint32_t v = cp & (0x3Fu >> more);
            int got = 0;
            while (got < more && (s[i] & 0xC0) == 0x80) {
                v = (v << 6) | (s[i++] & 0x3F);
                ++got;
            }
            // Only a whole two-byte sequence of U+0080..U+00FF is Latin-1.
            cp = (more == 1 && got == 1 && v >= 0x80 && v <= 0xFF) ? v : '?';
        }
        put(uint8_t(cp));
    }
}

}  // namespace plat
