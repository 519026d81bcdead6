/*
 * Checks the loader of loose files and packs against real files written by each test. Most tests
 * lay out files, add a source and then load by name, comparing the bytes or expecting nothing. Two
 * tables feed parameterized tests, one for the order of the search and one for damage patched into
 * a freshly built pack. Where the number or order of entries matters, PackFile is opened directly.
 * File size, load count and callback are state shared by all loads, so tests read or reset them
 * right around the load they concern.
 */
#include "Engine/Core/DataFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Core/Log.h"
#include "tests/support/DataTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tools/packtool/PackWriter.h"

namespace fs = std::filesystem;
using datatest::DataTest;
using datatest::LoadAsString;
using wmtest::WriteFile;

namespace {

struct SearchCase {
    const char* what;
    std::map<std::string, std::string> loose;  // path under the directory -> bytes
    std::vector<packwriter::Entry> pack;       // empty: no pack file at all
    const char* ask;
    // nullopt means the load must find nothing, which differs from an empty string, a file found
    // with no bytes.
    std::optional<std::string> expect;
};

// GoogleTest finds this by its parameter type and prints the case's name instead of the raw bytes
// of the struct.
void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.what; }

class SearchOrder : public DataTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(SearchOrder, FirstHitWins) {
    const SearchCase& c = GetParam();
    for (const auto& [path, bytes] : c.loose) WriteFile(path, bytes);
    if (!c.pack.empty()) datatest::WritePack("Wobblemunk.dat", c.pack);
    // Flag 3 keeps the source even where the case writes no pack; with flag 1 those rows would
    // stop here.
    ASSERT_NE(DataAddSource("Wobblemunk.dat", "Data\\", 3), 0);
    EXPECT_EQ(LoadAsString(c.ask), c.expect) << c.what;
}

// Together the rows fix the order: the loose path, the plain name in the pack, the name with Data
// in front in the pack, and the Data directory only when no pack is open. Names match without
// regard to case or slash direction, and of equal pack names the earlier entry wins whichever
// spelling is asked for.
const SearchCase kSearchCases[] = {
    {"loose beats pack",
     {{"Menu/Main.ini", "loose"}},
     {{"Menu\\Main.ini", "pack"}},
     "Menu\\Main.ini",
     "loose"},
    {"plain entry beats its Data form",
     {},
     {{"Data\\Menu\\Main.ini", "prefixed"}, {"Menu\\Main.ini", "plain"}},
     "Menu\\Main.ini",
     "plain"},
    {"Data form found in the pack", {}, {{"Data\\Sound\\pop.ogg", "ogg"}}, "Sound\\pop.ogg", "ogg"},
    {"pack lookup ignores case", {}, {{"Menu\\Main.ini", "pack"}}, "MENU\\MAIN.INI", "pack"},
    {"either slash finds a pack entry", {}, {{"Menu\\Main.ini", "pack"}}, "menu/main.ini", "pack"},
    {"first of two equal names wins", {}, {{"a.txt", "one"}, {"A.TXT", "two"}}, "a.txt", "one"},
    {"first of two equal names wins in the other's case",
     {},
     {{"a.txt", "one"}, {"A.TXT", "two"}},
     "A.TXT",
     "one"},
    {"first of two names equal but for the slash wins",
     {},
     {{"d/x.txt", "one"}, {"D\\X.txt", "two"}},
     "d\\x.txt",
     "one"},
    {"no pack: the Data directory after a miss",
     {{"Data/Menu/Main.ini", "dir"}},
     {},
     "Menu\\Main.ini",
     "dir"},
    {"no pack: mixed case resolves per component",
     {{"Data/Menu/Item_001.anm", "anm"}},
     {},
     "MENU\\item_001.ANM",
     "anm"},
    {"pack open: loose files under Data are not read",
     {{"Data/Menu/Main.ini", "dir"}},
     {{"other.txt", "x"}},
     "Menu\\Main.ini",
     std::nullopt},
    {"trailing blanks of a name are dropped", {{"Menu/Main.ini", "loose"}}, {}, "Menu\\Main.ini  ", "loose"},
    {"a directory is never a file", {{"Menu/Main.ini", "loose"}}, {}, "Menu", std::nullopt},
    {"missing everywhere", {{"a.txt", "a"}}, {{"b.txt", "b"}}, "c.txt", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(DataFile, SearchOrder, ::testing::ValuesIn(kSearchCases));

using DataFileTest = DataTest;

// Each buffer carries two zero bytes past its contents that the reported size leaves out. An empty
// file is therefore a valid buffer of size 0, not null.
TEST_F(DataFileTest, EmptyFilesAreTwoZeroBytesAndPackSizesAreUncompressed) {
    WriteFile("empty.txt", "");
    std::string big(5000, 'q');
    // The 5000 equal bytes compress well, so a reported size taken from the stored data would not
    // be 5000.
    datatest::WritePack("Wobblemunk.dat", {{"big.txt", big}, {"Data\\nothing", ""}});
    ASSERT_NE(DataAddSource("Wobblemunk.dat", "Data\\", 3), 0);

    for (const char* name : {"empty.txt", "nothing"}) {
        FileBuffer b = DataLoadFile(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(DataGetFileSize(), 0) << name;
        EXPECT_EQ(b[0], 0);
        EXPECT_EQ(b[1], 0);
        DataFreeFile(b);
    }
    FileBuffer b = DataLoadFile("BIG.txt");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(DataGetFileSize(), 5000);
    EXPECT_EQ(std::string(b, 5000), big);
    EXPECT_EQ(b[5000], 0);
    EXPECT_EQ(b[5001], 0);
    DataFreeFile(b);
    // Freeing null must be harmless, since other tests here free whatever a load returned.
    DataFreeFile(nullptr);
}

// Globals, because the callback is a plain function and can carry no state of its own.
int g_calls = 0;
int g_lastSize = -1;
void CountingCallback(const char*, int size) {
    ++g_calls;
    g_lastSize = size;
}

// The two hits differ in source and length, 3 bytes loose and 6 from the pack, so the size given
// to the callback is checked for both. The callback is taken away before the last load, which must
// leave g_calls at 2.
TEST_F(DataFileTest, CallbackAndCountFireOncePerHitNeverOnAMiss) {
    WriteFile("a.txt", "abc");
    datatest::WritePack("Wobblemunk.dat", {{"Data\\b.txt", "bbbbbb"}});
    ASSERT_NE(DataAddSource("Wobblemunk.dat", "Data\\", 3), 0);
    g_calls = 0;
    DataSetLoadCallback(CountingCallback);
    EXPECT_EQ(LoadAsString("missing.txt"), std::nullopt);
    EXPECT_EQ(g_calls, 0);
    EXPECT_EQ(DataGetLoadCount(), 0);
    EXPECT_EQ(LoadAsString("a.txt"), "abc");
    EXPECT_EQ(g_lastSize, 3);
    EXPECT_EQ(LoadAsString("b.txt"), "bbbbbb");
    EXPECT_EQ(g_lastSize, 6);
    EXPECT_EQ(g_calls, 2);
    EXPECT_EQ(DataGetLoadCount(), 2);
    DataResetLoadCount();
    EXPECT_EQ(DataGetLoadCount(), 0);
    DataSetLoadCallback(nullptr);
    EXPECT_EQ(LoadAsString("a.txt"), "abc");
    EXPECT_EQ(g_calls, 2);
}

// The loading screen's callback may itself load (a repaint after a switch
// back to the game); the size the caller asks for is still its own file's.
int g_nested = 0;
void LoadingCallback(const char*, int) {
    // Only the outermost call loads again. The callback for other.txt finds g_nested at 1 and
    // stops, which ends the recursion with g_nested at 2.
    if (g_nested++ == 0) DataFreeFile(DataLoadFile("other.txt"));
}

// The nested file has 7 bytes and the outer one 3, so a size left over from the nested load would
// show as 7.
TEST_F(DataFileTest, ALoadInsideTheCallbackKeepsTheCallersSize) {
    WriteFile("a.txt", "abc");
    WriteFile("other.txt", "1234567");
    ASSERT_NE(DataAddSource("Wobblemunk.dat", "Data\\", 3), 0);
    g_nested = 0;
    DataSetLoadCallback(LoadingCallback);
    FileBuffer b = DataLoadFile("a.txt");
    DataSetLoadCallback(nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(g_nested, 2);
    EXPECT_EQ(DataGetFileSize(), 3);
    DataFreeFile(b);
}

// Opening a FIFO for reading normally waits for a writer, and none comes here, so a loader that
// opened before checking the file type would hang the test. With flag 1 the FIFO counts as a
// missing pack; with flag 3 the source is kept with no pack.
TEST_F(DataFileTest, AFifoIsNeitherAFileNorAPackAndNeverBlocks) {
    ASSERT_EQ(mkfifo("Wobblemunk.dat", 0644), 0);
    fs::create_directories("Menu");
    ASSERT_EQ(mkfifo("Menu/Main.ini", 0644), 0);
    EXPECT_EQ(DataAddSource("Wobblemunk.dat", "Data\\", 1), 0);
    ASSERT_NE(DataAddSource("Wobblemunk.dat", "Data\\", 3), 0);
    EXPECT_EQ(DataSources.head->pack, nullptr);
    EXPECT_EQ(LoadAsString("menu\\main.ini"), std::nullopt);
}

// A loose file past what a load can hold (a sparse one costs no disk) is
// not read, and the log says why, instead of the name seeming not to be there.
TEST_F(DataFileTest, ALooseFileTooLargeToLoadIsNamedInTheLog) {
    // The log must be started before the load, as the test reads the message back from Log.txt.
    LogStart();
    WriteFile("Huge.ini", "[Settings]\n");
    // 3 << 30 is 3221225472 bytes, past the 2147483647 that a 32-bit signed size can hold. The
    // shift is done in uintmax_t because it would overflow an int.
    fs::resize_file("Huge.ini", std::uintmax_t(3) << 30);
    ASSERT_NE(DataAddSource("", "", 3), 0);
    EXPECT_EQ(LoadAsString("Huge.ini"), std::nullopt);
    std::string log = wmtest::ReadFile("Log.txt");
    EXPECT_NE(log.find("Huge.ini: too large to load (3221225472 bytes); not read"), std::string::npos) << log;
}

// Another thread may resolve names (the loading screen's progress files)
// while files load; both share the directory cache.
TEST_F(DataFileTest, TwoThreadsResolveNamesAtOnce) {
    WriteFile("Menu/Main.ini", "menu");
    ASSERT_NE(DataAddSource("Wobblemunk.dat", "Data\\", 3), 0);
    // The results inside the loops are not compared; the work is there to make both threads read
    // and renew the shared cache at once. Each thread has its own missing name, and the load after
    // the join shows that the cache still answers rightly.
    auto work = [](const char* missing) {
        for (int i = 0; i < 2000; ++i) {
            std::string out;
            // A miss in a fresh directory reads it again each time.
            DataResolveLoosePath(DataSources.baseDirectory, missing, out);
            DataResolveLoosePath(DataSources.baseDirectory, "MENU\\main.ini", out);
        }
    };
    std::thread t(work, "menu\\gone1.ini");
    work("menu\\gone2.ini");
    t.join();
    EXPECT_EQ(LoadAsString("menu\\MAIN.ini"), "menu");
}

// The source is added before the working directory changes, and the load afterwards must still
// find the file under the old one. The loader may not get there by changing directory itself,
// hence the comparison with before.
TEST_F(DataFileTest, NamesResolveAgainstTheBaseDirectoryAndTheWorkingDirectoryStays) {
    WriteFile("Data/Levels/L1.lvl", "level");
    fs::create_directories("elsewhere");
    ASSERT_NE(DataAddSource("Wobblemunk.dat", "Data\\", 3), 0);
    fs::current_path("elsewhere");
    const fs::path before = fs::current_path();
    EXPECT_EQ(LoadAsString("levels\\l1.LVL"), "level");
    EXPECT_EQ(fs::current_path(), before);
}

// A miss must not be remembered once the directory has changed. The first half covers a directory
// written to moments ago, where a new file may leave the same timestamp; the second covers one
// whose time is an hour old when first read.
TEST_F(DataFileTest, AFileAddedAfterAMissIsFound) {
    fs::create_directories("Menu");
    ASSERT_NE(DataAddSource("Wobblemunk.dat", "Data\\", 3), 0);
    EXPECT_EQ(LoadAsString("menu\\new.ini"), std::nullopt);
    WriteFile("Menu/New.ini", "fresh");
    EXPECT_EQ(LoadAsString("menu\\new.ini"), "fresh");

    // A directory that had long been quiet when it was read.
    fs::create_directories("Old");
    fs::last_write_time("Old", fs::file_time_type::clock::now() - std::chrono::hours(1));
    EXPECT_EQ(LoadAsString("old\\late.ini"), std::nullopt);
    WriteFile("Old/Late.ini", "late");
    EXPECT_EQ(LoadAsString("old\\late.ini"), "late");
}

// Flag 1 alone refuses the source and adds no node. Flag 3 adds the node with a null pack, so
// loose files can still be found through it.
TEST_F(DataFileTest, AMissingPackIsKeptOnlyWithFlagTwo) {
    EXPECT_EQ(DataAddSource("Wobblemunk.dat", "Data\\", 1), 0);
    EXPECT_EQ(DataSources.nodeCount, 0);
    EXPECT_NE(DataAddSource("Wobblemunk.dat", "Data\\", 3), 0);
    EXPECT_EQ(DataSources.nodeCount, 1);
    EXPECT_EQ(DataSources.head->pack, nullptr);
}

// A one-letter name and an empty body make the last record very small. A reader that insists on a
// larger block than is left at the end of the file would reject a good pack.
TEST_F(DataFileTest, AShortLastEntryIsValid) {
    datatest::WritePack("Wobblemunk.dat", {{"long_name_first.txt", "first"}, {"a", ""}});
    ASSERT_NE(DataAddSource("Wobblemunk.dat", "Data\\", 1), 0);
    EXPECT_EQ(LoadAsString("a"), "");
    EXPECT_EQ(LoadAsString("long_name_first.txt"), "first");
}

// ---- damaged packs ----

struct DamageCase {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything. Each changes
    // the pack's bytes in place before they are written to disk.
    void (*damage)(std::string& pack);
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.what; }

// Reads four bytes, lowest first, by going from the last to the first: 78 56 34 12 gives
// 0x12345678. The caller must make sure that at + 3 lies inside the string.
uint32_t Get32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(s[at + size_t(i)]);
    return v;
}

// The fixture pack has one entry "a.txt" whose record is at 256.
constexpr size_t kRec = 256;
// 22 fixed bytes, then "a.txt" with its zero, 6 bytes, so the compressed data starts at 256 + 28 =
// 284.
constexpr size_t kData = kRec + 22 + 6;

// The patches rely on fixed places. In the header, 34 holds the first record's offset and 38 the
// entry count; in a record, the next record's offset is at 8, the unpacked size at 12 and the
// compressed size at 16. The count limit divides by 23 because a record takes at least 22 fixed
// bytes and the zero of its name.
const DamageCase kDamageCases[] = {
    {"truncated header", [](std::string& p) { p.resize(200); }},
    {"negative count", [](std::string& p) { packwriter::PutLe32(p, 38, 0xFFFFFFFFu); }},
    {"huge count", [](std::string& p) { packwriter::PutLe32(p, 38, 0x7FFFFFFFu); }},
    {"count just beyond what the file can hold",
     [](std::string& p) { packwriter::PutLe32(p, 38, uint32_t(p.size() / 23 + 1)); }},
    {"first record past the end",
     [](std::string& p) { packwriter::PutLe32(p, 34, uint32_t(p.size() - 10)); }},
    {"truncated record", [](std::string& p) { p.resize(kRec + 10); }},
    {"name offset past the end", [](std::string& p) { packwriter::PutLe32(p, kRec, 0xFFFFFF00u); }},
    {"name without a zero",
     [](std::string& p) {
         // Drops the name and data but keeps the fixed part, so the 256 letters are read as a name
         // that never ends.
         p.resize(kRec + 22);
         p.append(256, 'N');
     }},
    {"name without a zero at the end of the file",
     [](std::string& p) {
         // Here the name is short enough, but the file ends where its zero should be.
         p.resize(kRec + 22);
         p.append("a.txt");
     }},
    {"compressed size past the end", [](std::string& p) { packwriter::PutLe32(p, kRec + 16, 0x10000000u); }},
    {"data cut short", [](std::string& p) { p.resize(p.size() - 3); }},
    {"corrupt zlib stream",
     [](std::string& p) {
         // Starts two bytes in, which leaves the zlib header valid, so the failure comes from the
         // stream itself. The next case damages the header instead.
         for (size_t i = kData + 2; i < p.size(); ++i) p[i] = char(p[i] ^ 0x5A);
     }},
    {"corrupt zlib header", [](std::string& p) { p[kData] = 0x12; }},
    {"inflates to less than stated",
     [](std::string& p) { packwriter::PutLe32(p, kRec + 12, Get32(p, kRec + 12) + 1); }},
    {"inflates to more than stated",
     [](std::string& p) { packwriter::PutLe32(p, kRec + 12, Get32(p, kRec + 12) - 1); }},
    {"absurd stated size", [](std::string& p) { packwriter::PutLe32(p, kRec + 12, 0x7FFFFFF0u); }},
};

class DamagedPack : public DataTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedPack, GivesNothingAndOneLogLine) {
    std::string pack;
    ASSERT_TRUE(packwriter::BuildPack({{"a.txt", std::string(300, 'z') + "tail"}}, pack));
    // Guards the offsets used by the damage table: if the writer placed the name elsewhere, the
    // patches would hit the wrong bytes and the cases would prove nothing.
    ASSERT_EQ(pack.substr(kRec + 22, 6), std::string("a.txt", 6));
    GetParam().damage(pack);
    WriteFile("Wobblemunk.dat", pack);
    // Lines already in the log are counted first, so the test can demand exactly one more.
    const size_t logBefore = wmtest::ReadLines("Log.txt").size();
    // The result is not checked, because some cases damage the directory and others only the
    // entry's data. Either way the load must give null and the log must gain a single line.
    DataAddSource("Wobblemunk.dat", "Data\\", 3);
    FileBuffer b = DataLoadFile("a.txt");
    EXPECT_EQ(b, nullptr) << GetParam().what;
    DataFreeFile(b);
    EXPECT_EQ(DataGetLoadCount(), 0);
    const auto lines = wmtest::ReadLines("Log.txt");
    ASSERT_EQ(lines.size(), logBefore + 1) << GetParam().what;
    EXPECT_NE(lines.back().find("Wobblemunk.dat"), std::string::npos) << lines.back();
}

INSTANTIATE_TEST_SUITE_P(DataFile, DamagedPack, ::testing::ValuesIn(kDamageCases));

TEST_F(DataFileTest, RecordsThatLoopBackAreNotReadAgainAndAgain) {
    std::string pack;
    ASSERT_TRUE(packwriter::BuildPack({{std::string(255, 'n'), "x"}}, pack));
    // The record names itself as the next one, and the count claims as many
    // entries as the file's size allows.
    packwriter::PutLe32(pack, kRec + 8, uint32_t(kRec));
    // The name alone makes the file at least 534 bytes, so the count claims 23 entries or more and
    // passes the limit on size. Only the check on the records themselves can stop the loop.
    packwriter::PutLe32(pack, 38, uint32_t(pack.size() / 23));
    WriteFile("Wobblemunk.dat", pack);
    PackFile p;
    ASSERT_EQ(p.Open("Wobblemunk.dat"), 1);
    EXPECT_EQ(p.EntryCount(), 1);
    // Records are numbered from 0 in the log, so record 1 is the second one read, the repeat of
    // the first.
    EXPECT_NE(wmtest::ReadFile("Log.txt").find("Wobblemunk.dat: damaged record 1"), std::string::npos);
    int size = 0;
    // Asked for in capitals, so the longest name used here also goes through the lookup that
    // ignores case.
    FileBuffer b = p.Load(std::string(255, 'N').c_str(), &size);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(std::string(b, size_t(size)), "x");
    DataFreeFile(b);
}

// A large pack whose chain turns back a few records on: the bytes the
// records take still fit the file, yet the entries after the turn are lost,
// so the open must say so and keep each entry once.
TEST_F(DataFileTest, ARecordThatLeadsBackToAnEarlierOneEndsTheList) {
    std::string pack;
    ASSERT_TRUE(packwriter::BuildPack(
        {{"one.txt", "1"}, {"two.txt", "2"}, {"three.txt", std::string(4000, '3')}, {"four.txt", "4"}}, pack));
    // The second record's next is turned back to the first, making the chain one, two, one. The
    // list must end with two entries kept, and three.txt and four.txt can no longer be reached.
    const uint32_t second = Get32(pack, kRec + 8);
    packwriter::PutLe32(pack, second + 8, uint32_t(kRec));
    WriteFile("Wobblemunk.dat", pack);
    PackFile p;
    ASSERT_EQ(p.Open("Wobblemunk.dat"), 1);
    EXPECT_EQ(p.EntryCount(), 2);
    EXPECT_NE(wmtest::ReadFile("Log.txt").find("Wobblemunk.dat: damaged record 2"), std::string::npos);
    for (const char* name : {"one.txt", "two.txt"}) {
        FileBuffer b = p.Load(name, nullptr);
        EXPECT_NE(b, nullptr) << name;
        DataFreeFile(b);
    }
}

// Damage further down the chain does not cost the whole pack. Even with flag 1 the source is
// accepted; one.txt loads and two.txt, behind the broken link, counts as missing.
TEST_F(DataFileTest, EntriesBeforeABrokenRecordStay) {
    std::string pack;
    ASSERT_TRUE(packwriter::BuildPack({{"one.txt", "1"}, {"two.txt", "2"}}, pack));
    // Point the first record's "next" past the end of the file.
    packwriter::PutLe32(pack, kRec + 8, uint32_t(pack.size() + 100));
    WriteFile("Wobblemunk.dat", pack);
    ASSERT_NE(DataAddSource("Wobblemunk.dat", "Data\\", 1), 0);
    EXPECT_EQ(LoadAsString("one.txt"), "1");
    EXPECT_EQ(LoadAsString("two.txt"), std::nullopt);
}

}  // namespace

namespace {

// Records linked back to front, each entry large enough that its neighbour
// lies outside any window of the directory reader: every entry is found.
TEST_F(DataFileTest, RecordsLinkedInAnyOrderAreAllFound) {
    std::vector<packwriter::Entry> entries;
    for (int i = 0; i < 6; ++i) {
        std::string body;
        // Pseudo-random bytes barely compress, so each entry keeps about 40000 bytes in the pack
        // and the records stay far apart. The seed depends on i, which makes every body different,
        // so a mix-up of entries would show.
        uint32_t x = uint32_t(i) * 2654435761u + 1;
        for (int k = 0; k < 40000; ++k) body.push_back(char((x = x * 1103515245u + 12345u) >> 24));
        entries.push_back({"big" + std::to_string(i) + ".bin", body});
    }
    std::string pack;
    ASSERT_TRUE(packwriter::BuildPack(entries, pack));
    std::vector<uint32_t> records;
    // Follows the chain from the header and stops at the known number of entries, so it does not
    // depend on what the last record's next holds.
    for (uint32_t at = Get32(pack, 34); records.size() < entries.size(); at = Get32(pack, at + 8))
        records.push_back(at);
    packwriter::PutLe32(pack, 34, records.back());
    // Runs from the last record down to the second, linking each to the one before it. The first
    // record keeps its old next, which leads back to the second, so the entry count has to end the
    // list.
    for (size_t i = records.size(); i-- > 1;) packwriter::PutLe32(pack, records[i] + 8, records[i - 1]);
    WriteFile("Wobblemunk.dat", pack);
    PackFile p;
    ASSERT_EQ(p.Open("Wobblemunk.dat"), 1);
    ASSERT_EQ(p.EntryCount(), 6);
    // Entries are numbered in the order of the links, not by their place in the file.
    EXPECT_EQ(p.Entry(0).name, "big5.bin");
    for (const packwriter::Entry& e : entries) {
        int size = 0;
        FileBuffer b = p.Load(e.name.c_str(), &size);
        ASSERT_NE(b, nullptr) << e.name;
        EXPECT_EQ(std::string(b, size_t(size)), e.data) << e.name;
        DataFreeFile(b);
    }
}

// The game's own copy of a file that a loose one overrides: from the packs
// alone, in their order, and nothing where only a loose file stands.
TEST_F(DataFileTest, PackedLoadsPassTheLooseFilesBy) {
    WriteFile("Menu/Main.ini", "loose");
    WriteFile("Menu/Only.ini", "loose only");
    WriteFile("Data/Menu/Prefixed.ini", "loose prefixed");
    datatest::WritePack("Wobblemunk.dat", {{"Data\\Menu\\Main.ini", "packed"}});
    ASSERT_NE(DataAddSource("Wobblemunk.dat", "Data\\", 3), 0);
    ASSERT_NE(DataAddSource("loose", "Data\\", 0), 0);  // a loose tree under a prefix

    // Reads the size right after the load and copies the bytes before freeing, as another load
    // would replace the shared size. A miss becomes "(none)", which differs from an empty file.
    auto text = [](FileBuffer b) {
        std::string t = b ? std::string(b, size_t(DataGetFileSize())) : "(none)";
        DataFreeFile(b);
        return t;
    };
    EXPECT_EQ(text(DataLoadFile("Menu\\Main.ini")), "loose");
    // The pack holds this only with Data in front, so a packed load tries both forms of the name,
    // as a normal load does.
    EXPECT_EQ(text(DataLoadPackedFile("menu\\MAIN.ini")), "packed");
    EXPECT_EQ(text(DataLoadPackedFile("Menu\\Only.ini")), "(none)");
    // Found through the second source: the first has its pack open and so does not read loose
    // files under Data.
    EXPECT_EQ(text(DataLoadFile("Menu\\Prefixed.ini")), "loose prefixed");
    EXPECT_EQ(text(DataLoadPackedFile("Menu\\Prefixed.ini")), "(none)");
    // The name is not simplified to Menu\Main.ini; a path that climbs out with ".." matches no
    // entry.
    EXPECT_EQ(text(DataLoadPackedFile("..\\Menu\\Main.ini")), "(none)");
}

}  // namespace
