/*
 * Checks the reader for text made of "*KEYWORD value" entries and blocks in braces. Searching
 * returns a position just behind a keyword's name, and that position is the start for reading the
 * value, finding the end of the block or searching on. A block's end then serves as the limit that
 * keeps a search inside it. The tests go from single values through capacities and limits to a
 * full walk over nested entries.
 */
#include "Engine/Core/Script.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Reads the value of the keyword `name` in text, or "<none>".
std::string ValueOf(const char* text, const char* name, const char* prefill = "") {
    const char* p = Script::FindKeyword(name, text, nullptr);
    if (!p) return "<none>";
    char out[64];
    // The buffer is filled first because ReadValue leaves it as it is when the keyword has no
    // value.
    std::snprintf(out, sizeof out, "%s", prefill);
    Script::ReadValue(p, out, sizeof out, 1);
    return out;
}

struct ValueCase {
    const char* what;
    const char* text;
    const char* name;
    const char* expect;
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.what; }

class ScriptValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ScriptValues, Read) {
    EXPECT_EQ(ValueOf(GetParam().text, GetParam().name), GetParam().expect) << GetParam().what;
}

// A name ends at the first byte that cannot belong to it, even without a blank: "*K\xE9 v" is the
// keyword K with the value "\xE9 v". A keyword need not start a line either, so "*A x *B y" holds
// two.
const ValueCase kValueCases[] = {
    {"blanks after the asterisk", "*  NAME value\n", "NAME", "value"},
    {"lower-case search, upper-case keyword", "*BITMAP_SIZE 32 32\n", "bitmap_size", "32 32"},
    {"mixed-case keyword", "*Bitmap_Size 16\n", "BITMAP_SIZE", "16"},
    {"names are read whole", "*NAMEX wrong\n*NAME right\n", "NAME", "right"},
    {"value stops at a tab", "*K a\tb\n", "K", "a"},
    {"value stops at CR", "*K a b\r\n", "K", "a b"},
    {"tabs and blanks before the value", "*K \t \tv\n", "K", "v"},
    {"value ends at the end of the text", "*K last", "K", "last"},
    {"an asterisk inside a value starts a keyword", "*A x *B y\n", "B", "y"},
    {"bytes above 0x7F are values, not names", "*K \xE9t\xE9\n", "K", "\xE9t\xE9"},
    {"a byte above 0x7F ends a name", "*K\xE9 v\n", "K", "\xE9 v"},
    {"missing keyword", "*A 1\n", "B", "<none>"},
    {"no asterisk at all", "A 1\n", "A", "<none>"},
};

INSTANTIATE_TEST_SUITE_P(Script, ScriptValues, ::testing::ValuesIn(kValueCases));

TEST(Script, EmptyValueKeepsTheBufferAndItsLength) {
    const char* text = "*FLAG\n*NEXT 1\n";
    const char* p = Script::FindKeyword("FLAG", text, nullptr);
    ASSERT_NE(p, nullptr);
    char out[16] = "default";
    // The result is the length of what the buffer holds afterwards, here the 7 letters of
    // "default", and not 0 for the missing value.
    EXPECT_EQ(Script::ReadValue(p, out, sizeof out, 1), 7);
    EXPECT_STREQ(out, "default");
}

TEST(Script, ValuesAndNamesAreCutToTheirCapacity) {
    const char* text = "*LONGNAME_OF_A_KEYWORD 0123456789abcdef\n";
    // Room for four characters and the terminating zero.
    char name[5];
    const char* p = Script::NextKeyword(text, nullptr, name, sizeof name);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(name, "LONG");
    // The position lies after the whole name, not after what fitted.
    EXPECT_EQ(p, text + std::strlen("*LONGNAME_OF_A_KEYWORD"));
    char out[8];
    EXPECT_EQ(Script::ReadValue(p, out, sizeof out, 1), 7);
    EXPECT_STREQ(out, "0123456");
    char one[1] = {'x'};
    // A capacity of 1 leaves room for the zero alone, which is still written.
    EXPECT_EQ(Script::ReadValue(p, one, sizeof one, 1), 0);
    EXPECT_EQ(one[0], 0);
    char n2[8];
    // Leading blanks are skipped, and the name stops at "-", which is not a name character.
    EXPECT_STREQ(Script::ReadName("  ab_9-x", n2, sizeof n2), "ab_9");
}

TEST(Script, AValueIsLookedAtOnlyAsFarAsItFits) {
    // No line end and no terminating zero within reach: reading past what
    // fits would run off the block (the sanitizer build sees it).
    std::vector<char> text(16, 'v');
    char out[9];
    // Nine bytes hold eight characters and the zero, so the reader has to stop halfway through the
    // sixteen.
    EXPECT_EQ(Script::ReadValue(text.data(), out, sizeof out, 0), 8);
    EXPECT_EQ(std::string(out), std::string(8, 'v'));
    text.assign(1, 'w');
    char one[1] = {'x'};
    EXPECT_EQ(Script::ReadValue(text.data(), one, sizeof one, 0), 0);
    EXPECT_EQ(one[0], 0);
}

TEST(Script, BlockEnds) {
    const char* nested = "*E a { *X { *Y 1 } *Z 2 } *AFTER 3";
    const char* end = Script::FindBlockEnd(nested);
    ASSERT_NE(end, nullptr);
    // The end lies just behind the brace that matches the first one; the inner pairs are counted
    // and passed over.
    EXPECT_EQ(std::string(end), " *AFTER 3");
    const char* open = "*E { *X { 1 }";
    // A block that is never closed ends at the end of the text. Null is kept for text with no
    // opening brace.
    EXPECT_EQ(Script::FindBlockEnd(open), open + std::strlen(open));
    EXPECT_EQ(Script::FindBlockEnd("no braces"), nullptr);
}

TEST(Script, LimitsStopNextAndFindAtTheBlockEnd) {
    const char* text = "*E {\n *IN 1\n}\n*OUT 2\n*IN 3\n";
    const char* block = Script::FindKeyword("E", text, nullptr);
    const char* limit = Script::FindBlockEnd(block);
    ASSERT_NE(limit, nullptr);
    char name[16];
    const char* p = Script::NextKeyword(block, limit, name, sizeof name);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(name, "IN");
    // The name is written before the limit is checked, so callers must go by the returned pointer
    // and not by what the buffer holds.
    EXPECT_EQ(Script::NextKeyword(p, limit, name, sizeof name), nullptr);
    EXPECT_STREQ(name, "OUT");  // read, but beyond the block
    EXPECT_EQ(Script::FindKeyword("IN", p, limit), nullptr);
    EXPECT_NE(Script::FindKeyword("IN", p, nullptr), nullptr);
    // Null text gives null, so the result of a failed search can be passed straight on.
    EXPECT_EQ(Script::FindKeyword("IN", nullptr, nullptr), nullptr);
}

TEST(Script, WalkingABlockReadsEachKeywordsOwnValue) {
    const char* text = "*EPISODE First\n{\n *LEVELS 12\n *NAME\n *MUSIC tune.xm\n}\n*EPISODE Second\n{\n}\n";
    std::string seen;
    for (const char* e = Script::FindKeyword("EPISODE", text, nullptr); e;) {
        char title[32] = "";
        Script::ReadValue(e, title, sizeof title, 1);
        const char* end = Script::FindBlockEnd(e);
        seen += std::string(title) + ":";
        char key[32], val[32];
        // Without the limit, the walk through the first episode would run on into the second one's
        // keywords.
        for (const char* k = Script::NextKeyword(e, end, key, sizeof key); k;
             k = Script::NextKeyword(k, end, key, sizeof key)) {
            // Set again for each key; otherwise the empty *NAME would show the 12 left over from
            // LEVELS.
            std::snprintf(val, sizeof val, "-");
            Script::ReadValue(k, val, sizeof val, 1);
            seen += std::string(key) + "=" + val + ",";
        }
        seen += ";";
        // Searching on from the block's end skips everything inside it and leads to the next
        // episode, or to null after the last.
        e = Script::FindKeyword("EPISODE", end, nullptr);
    }
    EXPECT_EQ(seen, "First:LEVELS=12,NAME=-,MUSIC=tune.xm,;Second:;");
}

}  // namespace
