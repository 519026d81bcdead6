/*
 * Checks the portable generator against its formula and the table-driven draws built on it.
 * RandomSeed fills a shared table, and several cursors walk through it separately, each stepping
 * forward before it reads. The tests therefore seed first and then compare draws, cursor positions
 * and range limits.
 */
#include "Engine/Core/Random.h"

#include <gtest/gtest.h>

namespace {
// Hand-computed from state * 214013 + 2531011, output (state >> 16) & 0x7FFF.
int Reference(uint32_t& s) {
    // Unsigned arithmetic wraps at 32 bits, which the formula relies on. From state 1 the sum is
    // 2745024, and shifted right by 16 that gives 41.
    s = s * 214013u + 2531011u;
    return int((s >> 16) & 0x7FFF);
}
}  // namespace

TEST(Random, GeneratorMatchesTheFormula) {
    PortableSrand(1);
    // srand(1): the well-known first values of this generator.
    EXPECT_EQ(PortableRand(), 41);
    EXPECT_EQ(PortableRand(), 18467);
    EXPECT_EQ(PortableRand(), 6334);
    uint32_t s = 0xDEADBEEF;
    PortableSrand(0xDEADBEEF);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(PortableRand(), Reference(s));
}

TEST(Random, TableEntriesAreFifteenBitAndFirstDrawReadsEntryOne) {
    RandomSeed(12345);
    for (int i = 0; i < kRandomTableSize; ++i) {
        ASSERT_GE(RandomTable[i], 0);
        ASSERT_LE(RandomTable[i], 32767);
    }
    uint32_t s = 12345;
    // The two initialisers run from left to right, so e0 is the first output and e1 the second.
    int e0 = Reference(s), e1 = Reference(s);
    EXPECT_EQ(RandomTable[0], e0);
    // A range of 32768 covers all fifteen bits, so the table entry comes back unchanged.
    EXPECT_EQ(RandomBelow(32768), e1);
    // The second cursor is independent: it also starts at entry 1.
    EXPECT_EQ(RandomBelow2(32768), e1);
    EXPECT_EQ(RandomDraw(RandomCursor3), e1);
}

TEST(Random, CursorWrapsToEntryZeroAfterAMillionDraws) {
    RandomSeed(7);
    // One draw fewer than the table's size leaves the cursor on the last entry, so the next draw
    // has to wrap.
    for (int i = 0; i < kRandomTableSize - 1; ++i) RandomDraw(RandomCursor);
    EXPECT_EQ(RandomCursor, kRandomTableSize - 1);
    EXPECT_EQ(RandomDraw(RandomCursor), RandomTable[0]);
    EXPECT_EQ(RandomDraw(RandomCursor), RandomTable[1]);
    EXPECT_EQ(RandomCursor2, 0);
}

TEST(Random, EmptyRangesGiveTheLowEndAndStillDraw) {
    RandomSeed(99);
    struct Case {
        int (*fn)(int, int);
        int a, b, expect;
    } cases[] = {
        {[](int a, int) { return RandomBelow(a); }, 0, 0, 0},
        {[](int a, int) { return RandomBelow(a); }, -4, 0, 0},
        {[](int a, int b) { return RandomRange(a, b); }, 5, 5, 5},
        {[](int a, int b) { return RandomRange(a, b); }, 5, 2, 5},
        {[](int a, int b) { return RandomRange(a, b); }, 3, 4, 3},
        {[](int a, int) { return RandomSigned(a); }, 0, 0, 0},
    };
    // An empty range must still use up one entry, or the draws after it would shift. Six cases
    // move the cursor by six.
    int32_t before = RandomCursor;
    for (const Case& c : cases) EXPECT_EQ(c.fn(c.a, c.b), c.expect);
    EXPECT_EQ(RandomCursor, before + int32_t(std::size(cases)));
    int32_t c2 = RandomCursor2;
    EXPECT_EQ(RandomBelow2(0), 0);
    EXPECT_EQ(RandomCursor2, c2 + 1);
}

TEST(Random, RangesStayInsideTheirBounds) {
    RandomSeed(2024);
    for (int i = 0; i < 5000; ++i) {
        // The upper end is excluded: for 1 the results are -1 and 0, never 1.
        int s = RandomSigned(1);
        ASSERT_TRUE(s == -1 || s == 0);
        int r = RandomRange(-3, 9);
        ASSERT_GE(r, -3);
        ASSERT_LT(r, 9);
        int b = RandomBelow(7);
        ASSERT_GE(b, 0);
        ASSERT_LT(b, 7);
    }
}
