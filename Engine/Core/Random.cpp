/*
 * A small generator fills the table once, and the draw functions then walk it by cursor and fold
 * values into ranges; until RandomSeed has run, the table holds only zeros.
 */
#include "Engine/Core/Random.h"

int16_t RandomTable[kRandomTableSize];
int32_t RandomCursor = 0;
int32_t RandomCursor2 = 0;
int32_t RandomCursor3 = 0;

namespace {
uint32_t g_state = 1;
}

void PortableSrand(uint32_t seed) { g_state = seed; }

int PortableRand() {
    g_state = g_state * 214013u + 2531011u;
    return int((g_state >> 16) & 0x7FFF);
}

void RandomSeed(uint32_t seed) {
    PortableSrand(seed);
    RandomCursor = RandomCursor2 = RandomCursor3 = 0;
    // Direct PortableRand calls after seeding continue the sequence behind the table's last value.
    for (int32_t i = 0; i < kRandomTableSize; ++i) RandomTable[i] = int16_t(PortableRand());
}

int16_t RandomDraw(int32_t& cursor) {
    // A cursor written from outside may be anything: keep the read in range.
    int32_t c = cursor;
    if (c < 0 || c >= kRandomTableSize) c = 0;
    c = (c + 1) % kRandomTableSize;
    cursor = c;
    return RandomTable[c];
}

int RandomBelow(int n) {
    int v = RandomDraw(RandomCursor);
    return n > 0 ? v % n : 0;
}

int RandomRange(int a, int b) {
    int v = RandomDraw(RandomCursor);
    if (b <= a) return a;
    // Worked in 64 bits, since b - a can overflow an int.
    return a + int(int64_t(v) % (int64_t(b) - int64_t(a)));
}

int RandomSigned(int a) {
    int v = RandomDraw(RandomCursor);
    if (a <= 0) return 0;
    // With a = 3, a drawn 10 gives 10 % 6 - 3 = 1.
    return int(int64_t(v) % (2 * int64_t(a)) - a);
}

int RandomBelow2(int n) {
    int v = RandomDraw(RandomCursor2);
    return n > 0 ? v % n : 0;
}
