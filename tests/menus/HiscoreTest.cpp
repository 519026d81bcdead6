// The high-score table: the default table, where a score enters, the file
// round trip with the new-entry flag, damaged files and a failed write.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "menus/HiscoreTable.h"
#include "tests/support/TestSupport.h"

namespace {

// Writes raw 72-byte records to "wm.hsc" in the test's directory, loads them and compares rows, or
// saves a table and compares the bytes on disk. The load result tells the two sources apart: 1
// when a file was read, 0 when the built-in scores were used. Tables are held in arrays one row
// longer than kHiscoreRows, because an insert pushes the lowest row down into that spare place.
class HiscoreTest : public wmtest::DataDirTest {};

// The name takes bytes 0 to 63, padded with zeros, then come score and flag, lowest byte first. A
// name of 64 characters fills its field and leaves no terminator. The cast to unsigned gives a
// negative score its two's complement bytes, so -7 is stored as F9 FF FF FF.
std::string Record(const std::string& name, int32_t score, int32_t flag) {
    char r[72] = {};
    std::memcpy(r, name.data(), name.size() < 64 ? name.size() : 64);
    for (int i = 0; i < 4; ++i) {
        r[64 + i] = char(uint32_t(score) >> (8 * i));
        r[68 + i] = char(uint32_t(flag) >> (8 * i));
    }
    return std::string(r, sizeof r);
}

TEST_F(HiscoreTest, DefaultTableAndWhereScoresEnter) {
    struct Case {
        int score;
        int row;
    };
    // A score has to beat a row, not equal it: 1001 takes row 5 from the 1000 there, while 1000
    // itself lands below it in row 6. 200 only equals the last row, so it is refused with -1.
    const Case cases[] = {{201, 9}, {2000, 1}, {2001, 0}, {200, -1}, {0, -1}, {1001, 5}, {1000, 6}};
    for (const Case& c : cases) {
        HiscoreRecord r[kHiscoreRows + 1];
        EXPECT_EQ(LoadHiscoreTable(r), 0);
        EXPECT_STREQ(r[3].name, "...");
        EXPECT_EQ(r[3].score, 1400);
        EXPECT_EQ(InsertHiscore(r, c.score), c.row) << c.score;
        if (c.row >= 0) {
            EXPECT_EQ(r[c.row].score, c.score);
            EXPECT_EQ(r[c.row].newEntry, 1);
            EXPECT_EQ(r[kHiscoreRows].score, 200);  // the lowest drops out
        }
    }
}

TEST_F(HiscoreTest, EqualScoresStayAboveTheNewEntry) {
    std::string file;
    for (int i = 0; i < 10; ++i) file += Record(std::string(1, char('0' + i)), i < 4 ? 500 : 100, 1);
    wmtest::WriteFile("wm.hsc", file);
    HiscoreRecord r[kHiscoreRows + 1];
    ASSERT_EQ(LoadHiscoreTable(r), 1);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(r[i].newEntry, 0);  // flags from the file are ignored
    EXPECT_EQ(InsertHiscore(r, 500), 4);
    EXPECT_STREQ(r[3].name, "3");
    EXPECT_EQ(InsertHiscore(r, 100), -1);
}

TEST_F(HiscoreTest, AStoredNegativeScoreLetsZeroIn) {
    std::string file;
    for (int i = 0; i < 9; ++i) file += Record("a", 100, 0);
    // The last row is below zero here, so 0 beats it, though the default table refuses 0.
    file += Record("low", -7, 0);
    wmtest::WriteFile("wm.hsc", file);
    HiscoreRecord r[kHiscoreRows + 1];
    LoadHiscoreTable(r);
    EXPECT_EQ(InsertHiscore(r, 0), 9);
}

// The whole order after an insertion, read as the names of records 0..10
// ("*" for the new entry, whose name is still empty); record 10 drops out.
TEST_F(HiscoreTest, TheSortOrdersEveryRowAndKeepsEqualScoresInTheirOrder) {
    struct Case {
        const char* what;
        std::vector<int32_t> stored;  // records a, b, c, ... in file order
        int score;
        const char* order;
        int row;
    };
    const Case cases[] = {
        {"equal scores", {500, 500, 500, 400, 300, 200, 100, 90, 80, 70}, 500, "abc*defghij", 3},
        {"below its equals at the bottom",
         {300, 300, 300, 300, 300, 300, 300, 300, 300, 100},
         300,
         "abcdefghi*j",
         9},
        {"among negative scores", {50, 0, -5, -5, -20, -20, -20, -20, -20, -30}, -5, "abcd*efghij", 4},
        {"zero over a negative stored score",
         {100, 100, 100, 100, 100, 100, 100, 100, 100, -7},
         0,
         "abcdefghi*j",
         9},
        {"a file out of order", {100, 300, 200, 300, 50, 60, 70, 80, 90, 10}, 250, "bd*caihgfej", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string file;
        for (size_t i = 0; i < c.stored.size(); ++i)
            file += Record(std::string(1, char('a' + i)), c.stored[i], 0);
        wmtest::WriteFile("wm.hsc", file);
        HiscoreRecord r[kHiscoreRows + 1];
        ASSERT_EQ(LoadHiscoreTable(r), 1);
        EXPECT_EQ(InsertHiscore(r, c.score), c.row);
        std::string order;
        for (const HiscoreRecord& rec : r) order += rec.name[0] ? rec.name : "*";
        EXPECT_EQ(order, c.order);
    }
}

TEST_F(HiscoreTest, RoundTripMarksOnlyTheNewEntry) {
    HiscoreRecord r[kHiscoreRows + 1];
    LoadHiscoreTable(r);
    const int row = InsertHiscore(r, 1500);
    ASSERT_EQ(row, 3);
    SetHiscoreName(r[row], std::string(80, 'N').c_str());
    ASSERT_EQ(SaveHiscoreTable(r), 1);
    const std::string bytes = wmtest::ReadFile("wm.hsc");
    ASSERT_EQ(bytes.size(), 720u);
    EXPECT_EQ(bytes.substr(72 * 3, 72), Record(std::string(63, 'N'), 1500, 1));
    EXPECT_EQ(bytes.substr(72 * 4, 72), Record("...", 1400, 0));
    EXPECT_EQ(bytes.substr(0, 72), Record("...", 2000, 0));

    HiscoreRecord back[kHiscoreRows + 1];
    ASSERT_EQ(LoadHiscoreTable(back), 1);
    EXPECT_EQ(std::string(back[3].name), std::string(63, 'N'));
    EXPECT_EQ(back[3].newEntry, 0);
    // The insert at row 3 moved the old row 8 down to the last row.
    EXPECT_EQ(back[9].score, 400);
}

TEST_F(HiscoreTest, DamagedFilesAreCutNotTrusted) {
    // An unterminated name, then a file that ends inside record 2.
    std::string file = Record(std::string(64, 'Z'), 900, 0) + Record("second", 800, 0) + std::string(30, 'q');
    wmtest::WriteFile("wm.hsc", file);
    HiscoreRecord r[kHiscoreRows + 1];
    ASSERT_EQ(LoadHiscoreTable(r), 1);
    EXPECT_EQ(std::string(r[0].name), std::string(63, 'Z'));
    EXPECT_EQ(r[0].score, 900);
    EXPECT_STREQ(r[1].name, "second");
    // The 30 bytes of the broken record are dropped whole, and rows the file does not supply stay
    // empty instead of taking default scores.
    EXPECT_STREQ(r[2].name, "");
    EXPECT_EQ(r[2].score, 0);
    EXPECT_EQ(r[9].score, 0);
}

TEST_F(HiscoreTest, AFailedWriteKeepsWhatStands) {
    // A directory under the table's name cannot be replaced.
    std::filesystem::create_directory("wm.hsc");
    // The file inside makes the directory non-empty, so neither a plain remove nor a rename over
    // it can succeed.
    wmtest::WriteFile("wm.hsc/keep", "x");
    HiscoreRecord r[kHiscoreRows + 1];
    LoadHiscoreTable(r);
    EXPECT_EQ(SaveHiscoreTable(r), 0);
    EXPECT_EQ(wmtest::ReadFile("wm.hsc/keep"), "x");
    bool logged = false;
    for (const std::string& l : LogLines())
        logged = logged || l.rfind("High scores not saved to 'wm.hsc'", 0) == 0;
    EXPECT_TRUE(logged);
}

// A name from the file is shown on one row of the table: what the name entry
// could never type (control characters, line breaks) is not part of it.
TEST_F(HiscoreTest, StoredNamesKeepOnlyWhatTheNameEntryCouldType) {
    struct Case {
        std::string stored;
        const char* shown;
    };
    const Case cases[] = {
        {"two\nlines", "twolines"},
        {"\x1b[2Jtab\there", "[2Jtabhere"},
        {"caf\xe9 \xdf\xff", "caf\xe9 \xdf\xff"},  // Latin-1 letters stay
        {"end\x85\x9f\x7f", "end"},
        {"\x01\x02", ""},
    };
    std::string file;
    for (const Case& c : cases) file += Record(c.stored, 500, 0);
    wmtest::WriteFile("wm.hsc", file);
    HiscoreRecord r[kHiscoreRows + 1];
    ASSERT_EQ(LoadHiscoreTable(r), 1);
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_STREQ(r[i].name, cases[i].shown) << i;
    // Reading changes nothing in the file itself.
    EXPECT_EQ(wmtest::ReadFile("wm.hsc"), file);
}

}  // namespace
