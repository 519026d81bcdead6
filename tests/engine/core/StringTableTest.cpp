/*
 * Checks how a text table is read from a file and how its keys are looked up. Most tests build a
 * small table as UTF-16 text, write it to str.txt, load it into the fixture's table and compare
 * what GetText returns, with Log.txt showing the faults met on the way. The later tests cover
 * lookups from two threads, the WidenString helper, the shipped table, and the choice between a
 * loose table and the one in a pack.
 */
#include "Engine/Core/StringTable.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "tests/support/DataTestSupport.h"

using datatest::DataTest;

namespace {

// The table file as the game ships it: UTF-16LE with a byte-order mark.
std::string Utf16File(const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        // Low byte first: U+20AC is written as AC 20.
        bytes.push_back(char(c & 0xFF));
        bytes.push_back(char(c >> 8));
    }
    return bytes;
}

class StringTableTest : public DataTest {
protected:
    StringTable table{StringTable::kMaxEntries};
    int LoadText(const std::u16string& text) {
        wmtest::WriteFile("str.txt", Utf16File(text));
        return table.Load("str.txt");
    }
    // Copies the text, so the result does not hang on a buffer that a later lookup may reuse.
    std::u16string Text(const char* key) { return table.GetText(key); }
};

TEST_F(StringTableTest, EntriesAreCleanedAsWritten) {
    ASSERT_EQ(LoadText(u"junk before the first entry\r\n"
                       u":>Loading_engine=Loading engine...\r\n"
                       u":>Two =first\\nsecond\r\n"
                       u":>Broken=one\r\n two\r\n"
                       u":>Lead =  x \t \r\n"
                       u":>Esc=\\q\\\\\\r!\r\n"
                       u":>  Spaced\t=s\r\n"
                       u":>Euro=5 \u20AC\r\n"
                       u":>Last=runs to the end"),
              1);
    // Eight entry starts give eight entries; the text before the first one is dropped without
    // failing the load.
    EXPECT_EQ(table.count, 8);
    EXPECT_EQ(Text("loading_ENGINE"), u"Loading engine...");
    // The file holds a backslash and an n, which become one newline character.
    EXPECT_EQ(Text("Two"), u"first\nsecond");
    // A real line break inside an entry is removed, and only the space that followed it separates
    // the words.
    EXPECT_EQ(Text("Broken"), u"one two");
    // Blanks at the end of a text are trimmed, those after the equals sign are kept.
    EXPECT_EQ(Text("Lead"), u"  x");
    // A pair of backslashes gives one, and an escape without a meaning of its own, like the q
    // here, gives just its letter.
    EXPECT_EQ(Text("Esc"), u"q\\\r!");
    EXPECT_EQ(Text("Spaced"), u"s");
    EXPECT_EQ(Text("Euro"), u"5 \u20AC");
    // The final entry needs no line break to close it.
    EXPECT_EQ(Text("Last"), u"runs to the end");
    EXPECT_EQ(std::u16string(table.GetText(u"LAST")), u"runs to the end");
}

TEST_F(StringTableTest, MissingKeysShowInAngleBrackets) {
    ASSERT_EQ(LoadText(u":>A=a"), 1);
    EXPECT_EQ(Text("Hurry_up"), u"<Hurry_up>");
    // Find reports a miss as -1; the brackets come from GetText alone.
    EXPECT_EQ(table.Find("Hurry_up"), -1);
    EXPECT_EQ(table.Find("a"), 0);
    StringTable none;  // no entries array
    EXPECT_EQ(std::u16string(none.GetText("A")), u"");
}

// A missed key far longer than any text shows is cut, never written past
// the buffer, and the brackets still close it.
TEST_F(StringTableTest, AVeryLongMissingKeyIsCutButClosed) {
    ASSERT_EQ(LoadText(u":>A=a"), 1);
    const std::string key(5000, 'k');
    const std::u16string shown = Text(key.c_str());
    // The opening bracket, 200 characters and the closing bracket make 202. The exact cut point is
    // left open, and stopping here keeps substr and back within the text.
    ASSERT_GE(shown.size(), 202u);
    EXPECT_LT(shown.size(), key.size());
    EXPECT_EQ(shown.substr(0, 201), u"<" + std::u16string(200, u'k'));
    EXPECT_EQ(shown.back(), u'>');
    EXPECT_EQ(Text("Hurry_up"), u"<Hurry_up>");  // a short one after it is whole
}

TEST_F(StringTableTest, FirstMatchWins) {
    ASSERT_EQ(LoadText(u":>Key=one\n:>KEY=two\n"), 1);
    // Keys compare without regard to case, so both entries match and the earlier one is returned.
    EXPECT_EQ(Text("key"), u"one");
}

TEST_F(StringTableTest, AnEntryWithoutItsOwnEqualsIsSkipped) {
    // The next equals sign after B belongs to C. Taking it for B would swallow the entry for C.
    ASSERT_EQ(LoadText(u":>A=a\n:>B has none\n:>C=c\n"), 1);
    EXPECT_EQ(Text("A"), u"a");
    EXPECT_EQ(Text("C"), u"c");
    EXPECT_EQ(Text("B"), u"<B>");
    EXPECT_NE(wmtest::ReadFile("Log.txt").find("without \"=\""), std::string::npos);
}

TEST_F(StringTableTest, NoEqualsLeftEndsTheLoad) {
    // Unlike the test above, no equals sign follows B, so reading stops there; the load still
    // succeeds with what it has.
    ASSERT_EQ(LoadText(u":>A=a\n:>B\n:>C\n"), 1);
    EXPECT_EQ(table.count, 1);
    EXPECT_EQ(Text("A"), u"a");
}

TEST_F(StringTableTest, AMissingFileKeepsTheTable) {
    ASSERT_EQ(LoadText(u":>A=a"), 1);
    // The load fails before the old entries are touched, so a caller can go on using them.
    EXPECT_EQ(table.Load("nothing.txt"), 0);
    EXPECT_EQ(Text("A"), u"a");
}

TEST_F(StringTableTest, OnlyTheFirst1024EntriesAreKept) {
    std::u16string text;
    for (int i = 0; i < 1100; ++i) {
        std::string line = ":>K" + std::to_string(i) + "=v" + std::to_string(i) + "\n";
        text += std::u16string(line.begin(), line.end());
    }
    ASSERT_EQ(LoadText(text), 1);
    EXPECT_EQ(table.count, 1024);
    // Numbering starts at 0, so K1023 is the 1024th entry and the last one kept.
    EXPECT_EQ(Text("K1023"), u"v1023");
    EXPECT_EQ(Text("K1024"), u"<K1024>");
    EXPECT_NE(wmtest::ReadFile("Log.txt").find("more than 1024"), std::string::npos);
}

TEST_F(StringTableTest, LongKeysAreCutTo127Characters) {
    std::string key(200, 'k');
    std::u16string text = u":>" + std::u16string(key.begin(), key.end()) + u"=long";
    ASSERT_EQ(LoadText(text), 1);
    // The key is cut when it is loaded, so a lookup with exactly 127 characters finds it.
    EXPECT_EQ(Text(std::string(127, 'k').c_str()), u"long");
}

TEST_F(StringTableTest, EachThreadHasItsOwnMissText) {
    ASSERT_EQ(LoadText(u":>A=a"), 1);
    // Kept as a pointer on purpose: with one buffer shared between threads, the worker's lookups
    // would overwrite this text.
    const char16_t* mine = table.GetText("Main_thread_key");
    std::u16string theirs;
    std::thread t([&] {
        const char16_t* p = table.GetText("Worker_key");
        for (int i = 0; i < 1000; ++i) table.GetText("Worker_key");
        // Copied inside the worker, since its own miss text need not outlive the thread.
        theirs = p;
    });
    t.join();
    EXPECT_EQ(std::u16string(mine), u"<Main_thread_key>");
    EXPECT_EQ(theirs, u"<Worker_key>");
}

TEST(WidenString, BytesBecomeTheSameCharacters) {
    char16_t out[4] = {u'#', u'#', u'#', u'#'};
    // The literal is split because a hex escape takes every hex digit that follows, and a and b
    // are hex digits. A size of 3 leaves room for two characters and the terminator, so the b is
    // cut.
    char16_t* end = WidenString(
        "\xE9"
        "ab",
        out, 3);
    // A signed char must not be sign-extended, which would give 0xFFE9 instead of 0x00E9.
    EXPECT_EQ(out[0], char16_t(0x00E9));
    EXPECT_EQ(out[1], u'a');
    EXPECT_EQ(out[2], 0);
    // The result points at the terminator, where more text could be appended.
    EXPECT_EQ(end, out + 2);
    EXPECT_EQ(out[3], u'#');
    EXPECT_EQ(WidenString("x", out, 0), out);
}

// The table the game ships: every key the engine asks for is in it.
TEST_F(StringTableTest, TheShippedTableHoldsTheEngineKeys) {
    // A fatal failure inside a helper ends only that helper; this wrapper ends the test as well.
    ASSERT_NO_FATAL_FAILURE(wmtest::AddShippedPack());
    ASSERT_EQ(table.Load("Data\\Texts\\eng\\str_eng.txt"), 1);
    for (const char* key :
         {"Loading_engine", "Loading_game", "loading_level", "Loading_Please_wait", "Press_any_key"})
        EXPECT_GE(table.Find(key), 0) << key;
    // One entry per line of the source: a stray entry start in a text or in
    // the preface would show as an extra entry.
    int lines = 0;
    for (const std::string& l :
         wmtest::ReadLines(std::string(WM_SOURCE_DIR) + "/tools/texttable/str_eng.txt"))
        if (l.rfind(":>", 0) == 0) ++lines;
    EXPECT_EQ(table.count, lines);
    EXPECT_EQ(wmtest::ReadFile("Log.txt").find("Text table"), std::string::npos)
        << "the shipped table has faults";
}

// A loose table that overrides the pack's but gives no entry (another kind of
// file, narrow text, cut before its first entry) would leave every text of
// the game as its key: the log says so and the pack's own table is read.
TEST_F(StringTableTest, ALooseTableWithoutEntriesGivesWayToThePacksTable) {
    struct Case {
        const char* what;
        std::string loose;
        const char16_t* shown;
    };
    const Case cases[] = {
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\xff{", 13), u"packed"},
        {"narrow text", ":>A=narrow\r\n", u"packed"},
        {"cut before its first entry", Utf16File(u"no entry here"), u"packed"},
        {"empty", "", u"packed"},
        {"a table of its own", Utf16File(u":>A=loose"), u"loose"},
    };
    datatest::WritePack("Wobblemunk.dat", {{"Data\\Texts\\str.txt", Utf16File(u":>A=packed")}});
    ASSERT_NE(DataAddSource("Wobblemunk.dat", "Data\\", 1), 0);
    for (const Case& c : cases) {
        wmtest::WriteFile("Data/Texts/str.txt", c.loose);
        // A new table each round: a failed load leaves old entries in place, so a reused one could
        // show "packed" from the round before.
        StringTable t{StringTable::kMaxEntries};
        // Falling back to the pack counts as success, so only the text and the log reveal which
        // file was used.
        EXPECT_EQ(t.Load("Data\\Texts\\str.txt"), 1) << c.what;
        EXPECT_EQ(std::u16string(t.GetText("A")), c.shown) << c.what;
    }
    int logged = 0;
    for (const std::string& l : LogLines())
        logged += l == "Text table 'Data\\Texts\\str.txt' gives no entry; the pack's own table is read";
    // Four of the five loose files give no entry; the last one loads by itself and must not cause
    // the message.
    EXPECT_EQ(logged, 4);
}

}  // namespace
