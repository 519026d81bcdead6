#pragma once
// Values of the world's keyword scripts: a keyword's value is the rest of its
// line, leading blanks skipped. Numbers are read leniently (a value that
// does not start with one gives 0) and clamped to 32 bits.

#include <cstddef>
#include <cstdint>

namespace WorldScript {
// out := the value after a keyword's name, cut to capacity ("" when empty).
void Value(const char* afterName, char* out, size_t capacity);
// The leading decimal number (optional sign) of the value after a keyword.
int32_t Number(const char* afterName);
// The value read as hexadecimal, "0x" optional; 0 when nothing parses.
int32_t Hex(const char* afterName);
// The leading decimal number of text (blanks skipped first); *end, when
// given, receives where it stopped.
int32_t ParseInt(const char* text, const char** end);
// The block of a top-level keyword: begin is the keyword's "{", end is just
// after its "}". Logs (once per keyword) when another keyword comes before
// the "{": that keyword has no block of its own and takes the next one.
// 0 when no block follows at all.
int BlockOf(const char* afterName, const char* keyword, const char** begin, const char** end);
}  // namespace WorldScript
