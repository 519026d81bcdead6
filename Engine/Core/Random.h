#pragma once
// One million pre-drawn values read through three independent cursors, and
// the one portable 15-bit generator behind them (and behind every direct
// "rand()" of the game), so that runs replay alike on every machine.

#include <cstdint>

constexpr int32_t kRandomTableSize = 1000000;

extern int16_t RandomTable[kRandomTableSize];
extern int32_t RandomCursor;
extern int32_t RandomCursor2;
extern int32_t RandomCursor3;

// The generator: state * 214013 + 2531011, output (state >> 16) & 0x7FFF.
void PortableSrand(uint32_t seed);
int PortableRand();  // 0..32767

// Seeds the generator, fills the table in order, zeroes the cursors.
void RandomSeed(uint32_t seed);
// Advances the cursor, then reads: the first draw returns entry 1.
int16_t RandomDraw(int32_t& cursor);

// Each of these still draws when its range is empty, then returns the low end.
int RandomBelow(int n);         // 0..n-1; n <= 0 gives 0
int RandomRange(int a, int b);  // a..b-1; b <= a gives a
int RandomSigned(int a);        // -a..a-1; a <= 0 gives 0
int RandomBelow2(int n);        // as RandomBelow, on RandomCursor2
