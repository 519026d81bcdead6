#pragma once
// Small conversions: bytes to lowercase hex, and narrow text (ISO-8859-1)
// to and from UTF-16 held as char16_t. Every form takes its capacity. And
// the one comparison of names the data files give.

#include <strings.h>

#include <cstddef>
#include <string>
#include <string_view>

// Keywords, events and names match in any case (ASCII letters); a null
// matches nothing.
inline bool Is(const char* a, const char* b) { return a && b && strcasecmp(a, b) == 0; }

// Writes 2*len hex digits and a terminating zero when cap allows; returns
// false (writing an empty string if cap > 0) when it does not.
bool BytesToHex(const void* data, size_t len, char* out, size_t cap);
std::string BytesToHex(const void* data, size_t len);

// Converts at most cap-1 characters and always terminates (cap > 0).
// Nothing happens when dst or src is null or cap is 0. Returns the count written.
size_t AnsiToWide(char16_t* dst, size_t cap, const char* src);
// Characters above U+00FF become '?'.
size_t WideToAnsi(char* dst, size_t cap, const char16_t* src);

std::u16string AnsiToWide(std::string_view src);
std::string WideToAnsi(std::u16string_view src);
