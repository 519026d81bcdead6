/*
 * Checks the hex and text conversions at their edges: exact capacity, too little room, null output
 * and characters that do not fit the target.
 */
#include "Engine/Core/Convert.h"

#include <gtest/gtest.h>

TEST(Convert, BytesToHexIsLowercaseHighHalfFirst) {
    const unsigned char b[] = {0x00, 0xAB, 0xFF};
    char out[7];
    ASSERT_TRUE(BytesToHex(b, 3, out, sizeof out));
    EXPECT_STREQ(out, "00abff");
    // Six digits need a seventh byte for the ending zero, so this fails and leaves an empty
    // string.
    char small[6] = "zzzzz";
    EXPECT_FALSE(BytesToHex(b, 3, small, sizeof small));
    EXPECT_STREQ(small, "");
    EXPECT_EQ(BytesToHex(b, 3), "00abff");
}

TEST(Convert, AnsiToWideRespectsTheCapacity) {
    char16_t w[8];
    for (auto& c : w) c = u'#';
    // The capacity includes the ending zero: 4 leaves room for three characters, and w[4] stays
    // untouched.
    EXPECT_EQ(AnsiToWide(w, 4, "abcde"), 3u);
    EXPECT_EQ(std::u16string(w), u"abc");
    EXPECT_EQ(w[4], u'#');
    EXPECT_EQ(AnsiToWide(w, 0, "abc"), 0u);
    EXPECT_EQ(w[0], u'a');
    EXPECT_EQ(AnsiToWide(nullptr, 4, "abc"), 0u);
}

TEST(Convert, Latin1RoundTripsAndWiderCharactersBecomeQuestionMarks) {
    char16_t w[4];
    const char e[] = "\xE9";
    AnsiToWide(w, 4, e);
    EXPECT_EQ(w[0], char16_t(0x00E9));
    char a[8];
    const char16_t src[] = {0x00E9, 0x20AC, u'x', 0};
    EXPECT_EQ(WideToAnsi(a, sizeof a, src), 3u);
    EXPECT_EQ(std::string(a), std::string("\xE9?x"));
    EXPECT_EQ(WideToAnsi(a, 2, src), 1u);
    EXPECT_EQ(WideToAnsi(std::u16string(src)), std::string("\xE9?x"));
    // The literal is split because A is a hex digit and would otherwise join the \xFF escape.
    EXPECT_EQ(AnsiToWide(std::string("\xFF"
                                     "A")),
              std::u16string({char16_t(0xFF), u'A'}));
}
