/*
 * Checks the INI reader from two sides: a table of small files with one getter call and its
 * expected answer each, and a comparison with a slow line-by-line reading that serves as the
 * model. The table writes t.ini and opens it by name, while the index tests put a buffer straight
 * into f.Data. Getter results are turned into strings, so text, whole numbers, hex and floats
 * share one table.
 */
#include "Engine/Core/IniFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>

#include "tests/support/DataTestSupport.h"

using datatest::DataTest;
using wmtest::WriteFile;

namespace {

// Reads a value into a buffer one character longer than the capacity passed on, all filled with
// '#'. With cap 128 the buffer has 129 characters, and out[128] must still be '#' afterwards. The
// returned length must also match the terminated string.
std::string Str(IniFile& f, const char* sec, const char* key, int cap = 128, const char* def = "DEF") {
    std::vector<char> out(size_t(cap) + 1, '#');
    int n = f.GetString(sec, key, def, out.data(), cap);
    std::string s(out.data());
    EXPECT_EQ(size_t(n), s.size());
    EXPECT_EQ(out[size_t(cap)], '#') << "wrote past the capacity";
    return s;
}

// One file text, one call on the opened file and the string it must give. The call is made only
// inside the test, once the file exists.
struct IniCase {
    const char* what;
    std::string text;
    std::function<std::string(IniFile&)> call;
    std::string expect;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const IniCase& c, std::ostream* os) { *os << c.what; }

class IniTable : public DataTest, public ::testing::WithParamInterface<IniCase> {};

TEST_P(IniTable, Reads) {
    WriteFile("t.ini", GetParam().text);
    IniFile f("t.ini");
    // A missing file also answers with defaults, so without this stop the cases that expect a
    // default could pass with nothing read.
    ASSERT_NE(f.Data, nullptr);
    EXPECT_EQ(GetParam().call(f), GetParam().expect) << GetParam().what;
}

// Builds the call for a table row. The lambda keeps copies of the pointers, not of the text, so
// the names must outlive the table; string literals do.
auto Int(const char* sec, const char* key, int def) {
    return [=](IniFile& f) { return std::to_string(f.GetInt(sec, key, def)); };
}
// The result prints as a signed number. 123456789ABC does not fit 32 bits: plain truncation would
// leave 0x56789ABC, but the clamped 0xFFFFFFFF shows as -1.
auto Hex(const char* sec, const char* key, int def) {
    return [=](IniFile& f) { return std::to_string(f.GetHex(sec, key, def)); };
}
// The capacity counts the closing zero. For "ab    cd" and capacity 5, four characters "ab  " are
// kept first and their trailing spaces cut after that, which gives "ab".
auto Text(const char* sec, const char* key, int cap = 128) {
    return [=](IniFile& f) { return Str(f, sec, key, cap); };
}

// The defaults differ from the values in the texts, so a result shows which of the two was used. A
// key without a value gives the default, but a value that is no number gives 0: "many" with
// default 5 reads as 0. Prefix headers count only when no exact header exists anywhere in the
// text, even further down.
const IniCase kIniCases[] = {
    {"key found", "[Settings]\nFullscreen = 0\n", Int("Settings", "Fullscreen", 1), "0"},
    {"keys match with case", "[Settings]\nfullscreen = 0\n", Int("Settings", "Fullscreen", 1), "1"},
    {"empty value gives the default", "[Settings]\nFullscreen =\n", Int("Settings", "Fullscreen", 7), "7"},
    {"only blanks after = give the default", "[Settings]\nFullscreen =    \n", Text("Settings", "Fullscreen"),
     "DEF"},
    {"no blanks around =", "[Settings]\nFullscreen=0\n", Int("Settings", "Fullscreen", 1), "0"},
    {"a blank before the key hides it", "[Settings]\n Fullscreen = 0\n", Int("Settings", "Fullscreen", 1),
     "1"},
    {"key line without = ends the search", "[S]\nk\nk = 5\n", Int("S", "k", 9), "9"},
    {"second section of the same name is never reached", "[Settings]\na = 1\n[Other]\n[Settings]\nb = 2\n",
     Int("Settings", "b", 3), "3"},
    {"next header ends the section", "[A]\nx = 1\n[B]\ny = 2\n", Int("A", "y", 0), "0"},
    {"keys before the first header cannot be found", "x = 1\n[A]\n", Int("A", "x", 4), "4"},
    {"trailing spaces are cut, tabs stay", "[S]\nv = abc  \t \n", Text("S", "v"), "abc  \t"},
    {"capacity 32 keeps 31 characters", "[S]\nv = " + std::string(40, 'x') + "\n", Text("S", "v", 32),
     std::string(31, 'x')},
    {"spaces cut after the capacity cut", "[S]\nv = ab    cd\n", Text("S", "v", 5), "ab"},
    {"CRLF line ends", "[S]\r\nv = 12\r\nw = word\r\n", Text("S", "w"), "word"},
    {"value holding =", "[S]\nk = a=b\n", Text("S", "k"), "a=b"},
    {"last line without a line end", "[S]\nk = end", Text("S", "k"), "end"},
    {"hex with 0x", "[S]\nc = 0xFF00aa\n", Hex("S", "c", 1), std::to_string(0xFF00AA)},
    {"hex without 0x", "[S]\nc = FF00aa\n", Hex("S", "c", 1), std::to_string(0xFF00AA)},
    {"hex of a word", "[S]\nc = zz\n", Hex("S", "c", 1), "0"},
    {"hex too long clamps", "[S]\nc = 123456789ABC\n", Hex("S", "c", 1), "-1"},
    {"int with sign", "[S]\nn = -42 apples\n", Int("S", "n", 0), "-42"},
    {"int of a word", "[S]\nn = many\n", Int("S", "n", 5), "0"},
    {"int overflow clamps", "[S]\nn = 99999999999999999999\n", Int("S", "n", 0), "2147483647"},
    {"int underflow clamps", "[S]\nn = -99999999999\n", Int("S", "n", 0), "-2147483648"},
    {"exact header beats an earlier prefix header", "[Sprite 10]\nx = 10\n[Sprite 1]\nx = 1\n",
     Int("Sprite 1", "x", 0), "1"},
    {"prefix header used when no exact one", "[Sprite 10]\nx = 10\n[Sprite 2]\nx = 2\n",
     Int("Sprite 1", "x", 0), "10"},
    {"a CR inside a header is dropped like everywhere", "[Sprite\r 1]\r\nx = 5\r\n", Int("Sprite 1", "x", 0),
     "5"},
    {"LF CR line ends", "[A]\n\rk = 1\n\r[B]\n\rk = 2\n\r", Int("B", "k", 0), "2"},
    {"no section set: keys of the first section stay hidden", "[A]\nk = 1\n", Int(nullptr, "k", 9), "9"},
    {"section names match with case", "[settings]\nk = 1\n", Int("Settings", "k", 0), "0"},
    {"a line without [ opens no section", "xSettings]\nk = 1\n", Int("Settings", "k", 0), "0"},
    {"a 5000-character line", "[S]\nlong = " + std::string(5000, 'L') + "\nk = 3\n", Int("S", "k", 0), "3"},
    {"a 5000-character value cut to capacity", "[S]\nlong = " + std::string(5000, 'L') + "\n",
     Text("S", "long", 64), std::string(63, 'L')},
    {"float", "[S]\nf = 2.5\n", [](IniFile& f) { return std::to_string(f.GetFloat("S", "f", 0)); },
     std::to_string(2.5f)},
    {"float overflow clamps", "[S]\nf = 1e300\n",
     [](IniFile& f) { return std::to_string(f.GetFloat("S", "f", 0)); }, std::to_string(3.40282347e38f)},
    {"getter without a section uses the current one", "[A]\nk = 1\n[B]\nk = 2\n",
     [](IniFile& f) {
         // The null section in the next call stands for this current one, so k is read from [B] as
         // 2 and not from the first section as 1.
         f.SetSection("B");
         return std::to_string(f.GetInt(nullptr, "k", 0));
     },
     "2"},
};

// Without a name generator the cases are numbered in table order, so a new row in the middle
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Ini, IniTable, ::testing::ValuesIn(kIniCases));

using IniFileTest = DataTest;

TEST_F(IniFileTest, FindSectionFollowsTheSameRuleAsTheGetters) {
    WriteFile("t.ini", "; [Comment] mentions Sprite 3\n[Sprite 10]\n[Sprite 2]\n");
    IniFile f("t.ini");
    // "[Sprite 10]" begins with "Sprite 1" and no exact header exists, so the answer is yes.
    EXPECT_EQ(f.FindSection("Sprite 1"), 1);  // through the prefix rule, like FindValue
    EXPECT_EQ(f.FindSection("Sprite 2"), 1);
    EXPECT_EQ(f.SetSection("Sprite 3"), 0);  // a comment is not a header
    // The name is stored even though the lookup just failed.
    EXPECT_EQ(f.Section, "Sprite 3");
    // By the prefix rule alone an empty name would match the first header, so it needs its own
    // answer.
    EXPECT_EQ(f.FindSection(""), 0);  // an empty name is no header's name
}

TEST_F(IniFileTest, MissingFileGivesEveryDefault) {
    IniFile f("nothing.ini");
    EXPECT_EQ(f.Data, nullptr);
    // A default is cut to the capacity like a value, here to seven characters, but its trailing
    // space stays.
    EXPECT_EQ(Str(f, "S", "k", 8, "a long default"), "a long ");
    // A null default counts as an empty string.
    EXPECT_EQ(Str(f, "S", "k", 8, nullptr), "");
    EXPECT_EQ(f.GetInt("S", "k", -3), -3);
    EXPECT_EQ(f.GetHex("S", "k", 0x123), 0x123);
    EXPECT_EQ(f.GetFloat("S", "k", 1.5f), 1.5f);
    EXPECT_EQ(f.FindSection("S"), 0);
    EXPECT_EQ(f.ReadLine(), nullptr);
}

TEST_F(IniFileTest, ReadLineDropsCarriageReturnsAndYieldsTheLastEmptyLine) {
    WriteFile("t.ini", "a\r\nb\rc\n");
    IniFile f("t.ini");
    f.FindSection("x");  // rewinds
    std::vector<std::string> lines;
    while (const char* l = f.ReadLine()) lines.push_back(l);
    // A CR is removed without splitting the line, so "b\rc" reads "bc". The text after the final
    // line feed is one more, empty line, and null comes only after it.
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "bc", ""}));
}

}  // namespace

namespace {

// The rule every lookup follows, read the slow way: line by line from the
// start of the text, CRs dropped; the exact header "[name]" wins, else the
// first header that begins with the name; the first line of the section
// whose text before "=" (trailing spaces cut) is the key decides.
struct ReferenceResult {
    bool section = false;              // some header opens the section
    std::optional<std::string> value;  // the key's value, when there is one
};

// Uses plain string comparison and no index or saved position, so its answer depends on the
// arguments alone. The value keeps its trailing spaces; a caller that compares it with GetString
// has to cut them.
ReferenceResult Reference(const std::string& text, const std::string& sec, const std::string& key) {
    ReferenceResult r;
    // Starting with one line keeps the text after the last line feed, even when the whole text is
    // empty.
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n')
            lines.emplace_back();
        else if (c != '\r')
            lines.back().push_back(c);
    }
    if (sec.empty()) return r;
    // The first size check leaves room for "[" and the name, the second for the "]" after it. The
    // name "a]" opens "[a]" only as a prefix, since an exact match would need "[a]]".
    auto opens = [&](const std::string& l, bool exact) {
        return l.size() > sec.size() && l[0] == '[' && l.compare(1, sec.size(), sec) == 0 &&
               (!exact || (l.size() > sec.size() + 1 && l[sec.size() + 1] == ']'));
    };
    // The line count stands for "not found". Both searches test it, so the prefix pass runs only
    // after the exact pass has gone through all lines in vain.
    size_t at = lines.size();
    for (size_t i = 0; i < lines.size() && at == lines.size(); ++i)
        if (opens(lines[i], true)) at = i;
    for (size_t i = 0; i < lines.size() && at == lines.size(); ++i)
        if (opens(lines[i], false)) at = i;
    r.section = at < lines.size();
    // With no section found, at + 1 is past the end and the loop does not run.
    for (size_t i = at + 1; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        // Tested before the key, so a line such as "[a = 1" ends the section and is never read as
        // a key.
        if (!l.empty() && l[0] == '[') return r;
        size_t eq = l.find('=');
        // Without "=" the position is npos and the whole line becomes the key.
        std::string k = l.substr(0, eq);
        while (!k.empty() && k.back() == ' ') k.pop_back();
        // An empty key matches a blank line too, and such a line then ends the search without a
        // value.
        if (k != key) continue;
        if (eq == std::string::npos) return r;
        // If "=" is the last character or only spaces follow, nothing is found and the value stays
        // unset.
        size_t v = l.find_first_not_of(' ', eq + 1);
        if (v != std::string::npos) r.value = l.substr(v);
        return r;
    }
    return r;
}

}  // namespace

// Random texts of headers, keys, blanks, CRs and "=" read through the index
// give what reading the text line by line gives, for every name asked.
TEST(IniIndex, AgreesWithReadingLineByLine) {
    // The line feed appears three times among the 15 pieces, so about one piece in five ends a
    // line and the texts get several lines. The longest piece has five characters, which with its
    // zero fills the six.
    const char kPieces[][6] = {"[", "]", "=",  " ",   "\r",  "\n",    "\n", "\n",
                               "a", "b", "ab", "[a]", "[ab", "a = 1", "b=2"};
    // Holds awkward names on purpose: "a " can never match a key, since trailing spaces are cut
    // from the line's key before comparing.
    const char* kNames[] = {"", "a", "b", "ab", "a]", "a ", "ba", "1"};
    uint32_t seed = 12345;
    // A fixed seed gives the same texts in each run, so a failure can be repeated. The upper bits
    // are used because the low bits of such a generator repeat after short cycles.
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int pieces = int(next() % 40);
        for (int i = 0; i < pieces; ++i) text += kPieces[next() % std::size(kPieces)];
        IniFile f(nullptr);
        // Filling Data by hand avoids a file per round. Two zero bytes follow the text: the copy
        // brings the first from c_str(), the line after it sets the second. A text of 5 characters
        // takes 7 bytes.
        f.Data = static_cast<char*>(std::malloc(text.size() + 2));
        std::memcpy(f.Data, text.c_str(), text.size() + 1);
        f.Data[text.size() + 1] = 0;
        for (const char* sec : kNames) {
            for (const char* key : kNames) {
                char out[64];
                const int n = f.GetString(sec, key, "<none>", out, sizeof out);
                const ReferenceResult want = Reference(text, sec, key);
                // Only a real value has its trailing spaces cut below. It starts with a character
                // other than a space, so it cannot become empty.
                std::string expect = want.value ? *want.value : "<none>";
                while (want.value && !expect.empty() && expect.back() == ' ') expect.pop_back();
                ASSERT_EQ(std::string(out, size_t(n)), expect)
                    << "section '" << sec << "' key '" << key << "' in:\n"
                    << text;
                // Asked between the getter calls on the same object, so each lookup must work from
                // whatever position the one before it left.
                ASSERT_EQ(f.FindSection(sec), want.section ? 1 : 0) << "section '" << sec << "' in:\n"
                                                                    << text;
            }
        }
    }
}

// A long section whose keys come back several times, spread through it: the
// first line of each key wins, also where that line has an empty value or
// no "=" (the key then has no value, whatever follows).
TEST(IniIndex, TheFirstOfRepeatedKeysWinsInALongSection) {
    // The neighbours use the keys k3 and k4 as well, so a lookup that strays out of [Long] can
    // show up as "before" or "after".
    std::string text = "[Before]\nk3=before\n[Long]\n";
    uint32_t seed = 7;
    for (int i = 0; i < 400; ++i) {
        seed = seed * 1103515245u + 12345u;
        // 60 names over 400 lines give each key six or seven lines on average.
        const int key = int((seed >> 16) % 60);
        char line[32];
        std::snprintf(line, sizeof line, "k%d = v%d\n", key, i);
        text += line;
        // These first lines carry no value, and the ones added at i == 300 do. Reading "late"
        // would mean the search went on past the first match.
        if (i == 5) text += "empty =\nbare\n";
        if (i == 300) text += "empty = late\nbare = late\n";
    }
    text += "[After]\nk4=after\n";
    IniFile f(nullptr);
    f.Data = static_cast<char*>(std::malloc(text.size() + 2));
    std::memcpy(f.Data, text.c_str(), text.size() + 1);
    f.Data[text.size() + 1] = 0;
    std::vector<std::string> keys = {"empty", "bare"};
    for (int k = 0; k < 60; ++k) {
        char name[8];
        std::snprintf(name, sizeof name, "k%d", k);
        keys.push_back(name);
    }
    int found = 0;
    for (const std::string& key : keys) {
        char out[64];
        const int n = f.GetString("Long", key.c_str(), "<none>", out, sizeof out);
        const ReferenceResult want = Reference(text, "Long", key);
        EXPECT_EQ(std::string(out, size_t(n)), want.value ? *want.value : "<none>") << key;
        found += want.value ? 1 : 0;
    }
    // Guards against a comparison of nothing with nothing: of the 62 keys more than 50 must have a
    // value, and "empty" and "bare" cannot be among them.
    EXPECT_GT(found, 50);
    // Checked against a fixed answer as well, apart from the model.
    EXPECT_EQ(Str(f, "Long", "empty"), "DEF");
    EXPECT_EQ(Str(f, "Long", "bare"), "DEF");
}
