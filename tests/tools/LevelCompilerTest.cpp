// wm_levelc, run as the build runs it: sources to level files, level files
// back to sources, and errors that point at the line.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"
#include "world/LevelFile.h"

namespace fs = std::filesystem;
using wmtest::ReadFile;
using wmtest::WriteFile;

namespace {

const std::string kTool = std::string(WM_BINARY_DIR) + "/tools/levelc/wm_levelc";

// Runs the tool; its stderr lands in "stderr.txt".
int Levelc(const std::string& args) {
    // The tool's path is quoted here, but args reach the shell as they are, so callers quote paths
    // that may hold spaces. Each run overwrites stdout.txt and stderr.txt; read them before the
    // next one.
    const std::string cmd = "'" + kTool + "' " + args + " > stdout.txt 2> stderr.txt";
    int rc = std::system(cmd.c_str());
    // -1 stands for a shell that could not be run or did not exit normally, so it matches neither
    // the 0 nor the 1 the tests expect.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// Reads a little-endian value. Each byte passes through uint8_t first, since a plain char of 0x80
// or more may be negative and would spread its sign over the higher bytes.
uint32_t U32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}
int16_t I16(const std::string& b, size_t at) { return int16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

// A full block of 22 rows by 32 columns, each row ending in a newline and so 33 characters long.
// The text replaces the start of its row and the fill keeps the rest: {21, "..#"} puts a '#' in
// column 2 of the last row, counted from 0.
std::string Grid(const std::vector<std::pair<int, std::string>>& rows, char fill = '.') {
    std::vector<std::string> g(22, std::string(32, fill));
    for (const auto& [r, text] : rows) g[size_t(r)].replace(0, text.size(), text);
    std::string s;
    for (const std::string& r : g) s += r + "\n";
    return s;
}

using LevelCompilerTest = wmtest::TempDirTest;

// The source uses every kind of record once or more, with values that differ enough to show a
// swapped field or a wrong byte order.
TEST_F(LevelCompilerTest, WritesTheLayoutByteForByte) {
    WriteFile("a.lvs",
              "# a comment\n"
              "AMBIENT 30 20 10\nLIGHT_MODE 3\nBACKGROUND Back000\nHEADER_WORD 513\n"
              "TILE # Brick\nTILE L Ladder flags=shown,ladder_mark sort=4\n"
              "TILES\n" +
                  Grid({{0, "#L"}, {21, "..#"}}) +
                  "END\n"
                  "WIND\n" +
                  Grid({{1, ">v<o9"}}, '^') +
                  "END\nWIND_AT 21 31 200\n"
                  "ELEMENT \"Big Door\" -10 20 100 75 flags=none control=Jump param=150 colour=FF0000\n"
                  "ITEM Cherry -5 300 500\nLIGHT 1 2 3 colour=112233 kind=2 corona=80FFEEDD\n"
                  "SOUND Effects.Water 400 272 40 8000 12000\nMUTE 16 272\n");
    ASSERT_EQ(Levelc("compile a.lvs a.bin"), 0) << ReadFile("stderr.txt");
    const std::string b = ReadFile("a.bin");
    // Sections follow one another without gaps, in this order whatever the order of the source
    // lines. One light of 24 bytes, four elements of 84, an item of 26, a sound of 78 and a muted
    // cell of 4 put the wind at 556; its 22 x 32 bytes bring the file to 1260.
    const size_t lights = 88, elements = lights + 24, items = elements + 4 * 84, sounds = items + 26,
                 muted = sounds + 78, wind = muted + 4;
    ASSERT_EQ(b.size(), wind + 704);
    EXPECT_EQ(b.substr(0, 4), std::string("LVL\0", 4));
    EXPECT_EQ(U32(b, 4), 1u);
    EXPECT_EQ(uint8_t(b[8]), 10);  // blue, green, red
    EXPECT_EQ(uint8_t(b[9]), 20);
    EXPECT_EQ(uint8_t(b[10]), 30);
    EXPECT_EQ(U32(b, 12), 3u);
    EXPECT_EQ(U32(b, 20), 4u);
    EXPECT_EQ(b.substr(24, 8), std::string("Back000\0", 8));
    EXPECT_EQ(U32(b, 56), 1u);
    EXPECT_EQ(U32(b, 60), 1u);
    EXPECT_EQ(U32(b, 64), 1u);
    // 513 is 0x0201, so swapped bytes would read as 258. Only the low half of the word is
    // compared.
    EXPECT_EQ(U32(b, 68) & 0xFFFF, 513u);

    EXPECT_EQ(U32(b, lights), 0x112233u);
    EXPECT_EQ(U32(b, lights + 12), 3u);
    EXPECT_EQ(U32(b, lights + 16), 2u);
    EXPECT_EQ(U32(b, lights + 20), 0x80FFEEDDu);

    // Grid tiles in reading order, then the ELEMENT line.
    auto Element = [&](int i) { return elements + 84 * size_t(i); };
    EXPECT_EQ(b.substr(Element(0), 6), std::string("Brick\0", 6));
    EXPECT_EQ(U32(b, Element(0) + 32), 0u);
    EXPECT_EQ(U32(b, Element(0) + 40), 25u);
    // The TILE line for Brick names no flags or colour, so this and the grey below are the
    // defaults.
    EXPECT_EQ(U32(b, Element(0) + 48), 3u);  // solid, shown
    EXPECT_EQ(U32(b, Element(0) + 64), 0x808080u);
    EXPECT_EQ(b.substr(Element(1), 7), std::string("Ladder\0", 7));
    EXPECT_EQ(U32(b, Element(1) + 32), 25u);
    // A flags list replaces the default instead of adding to it: the solid bit, 1, is gone.
    EXPECT_EQ(U32(b, Element(1) + 48), 0x2u | 0x8u);
    EXPECT_EQ(U32(b, Element(1) + 52), 4u);
    // A grid cell is 25 pixels square, so column 2 of row 21 lands at x 50, y 525.
    EXPECT_EQ(U32(b, Element(2) + 32), 50u);
    EXPECT_EQ(U32(b, Element(2) + 36), 525u);
    EXPECT_EQ(b.substr(Element(3), 9), std::string("Big Door\0", 9));
    EXPECT_EQ(int32_t(U32(b, Element(3) + 32)), -10);
    EXPECT_EQ(U32(b, Element(3) + 44), 75u);
    EXPECT_EQ(U32(b, Element(3) + 48), 0u);
    EXPECT_EQ(U32(b, Element(3) + 56), 6u);
    EXPECT_EQ(U32(b, Element(3) + 60), 150u);
    EXPECT_EQ(U32(b, Element(3) + 64), 0xFF0000u);

    EXPECT_EQ(b.substr(items, 7), std::string("Cherry\0", 7));
    EXPECT_EQ(I16(b, items + 20), -5);
    EXPECT_EQ(I16(b, items + 24), 500);
    EXPECT_EQ(b.substr(sounds, 14), std::string("Effects.Water\0", 14));
    EXPECT_EQ(I16(b, sounds + 68), 40);
    // The record is packed: this 32-bit value follows the 16-bit one at 68 directly, at an offset
    // that is not a multiple of four.
    EXPECT_EQ(U32(b, sounds + 70), 8000u);
    EXPECT_EQ(U32(b, sounds + 74), 12000u);
    // The first number goes in the high half: 16 * 65536 + 272.
    EXPECT_EQ(U32(b, muted), 16u * 65536 + 272);
    EXPECT_EQ(uint8_t(b[wind]), 0);  // '^'
    const char* row1 = b.data() + wind + 32;
    EXPECT_EQ(row1[0], 1);
    EXPECT_EQ(row1[1], 2);
    EXPECT_EQ(row1[2], 3);
    EXPECT_EQ(row1[3], 4);
    EXPECT_EQ(row1[4], 9);
    // Cell 21 * 32 + 31 = 703, the last one. WIND_AT wins over the '^' the grid put there, and
    // carries a value that a single digit cannot.
    EXPECT_EQ(uint8_t(b[wind + 703]), 200);
}

// Every shipped source: the build's file is what the compiler makes, it
// reads back whole, and source -> level -> source -> level is stable.
TEST_F(LevelCompilerTest, EveryShippedLevelRoundTrips) {
    const fs::path data = fs::path(WM_SOURCE_DIR) / "data";
    std::vector<fs::path> sources;
    for (const auto& e : fs::recursive_directory_iterator(data))
        if (e.path().extension() == ".lvs") sources.push_back(e.path());
    // Without these names a wrong or empty data directory would pass, as the loop below would have
    // nothing to check.
    for (const char* stage : {"Level_000_000", "Level_001_000", "Level_002_000"})
        EXPECT_TRUE(fs::exists(data / "Levels" / "Castle" / (std::string(stage) + ".lvs"))) << stage;
    for (const fs::path& src : sources) {
        SCOPED_TRACE(src.string());
        fs::path rel = fs::relative(src, data);
        // Built levels keep the source's relative path but have no extension:
        // Levels/Castle/Level_001_000.lvs becomes Levels/Castle/Level_001_000.
        rel.replace_extension();
        fs::create_directories("a");
        fs::create_directories("b");
        ASSERT_EQ(Levelc("compile '" + src.string() + "' a/level --defs '" + data.string() + "'"), 0)
            << ReadFile("stderr.txt");
        const std::string bytes = ReadFile("a/level");
        EXPECT_EQ(bytes, ReadFile(fs::path(WM_GEN_DATA_DIR) / rel)) << "the build's copy is stale";

        levelfile::LevelFileData d;
        levelfile::ReadReport report;
        ASSERT_TRUE(levelfile::Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), d, report));
        // Read returning true is not enough here; the report must also say that the level was read
        // whole.
        EXPECT_TRUE(report.complete);
        EXPECT_FALSE(d.elements.empty());

        ASSERT_EQ(Levelc("decompile a/level a.lvs"), 0) << ReadFile("stderr.txt");
        ASSERT_EQ(Levelc("compile a.lvs b/level"), 0) << ReadFile("stderr.txt");
        EXPECT_EQ(ReadFile("b/level"), bytes);
        ASSERT_EQ(Levelc("decompile b/level b.lvs"), 0);
        EXPECT_EQ(ReadFile("b.lvs"), ReadFile("a.lvs"));
    }
}

TEST_F(LevelCompilerTest, DecompiledOddRecordsStillRecompile) {
    // Records a grid cannot hold, names that need quotes, wind beyond 9.
    levelfile::LevelFileData d;
    d.background = "Back 000";
    d.headerWord = 7;
    // One record is changed and pushed three times. Each push stores a copy, so fields not set
    // again carry over from the element before.
    levelfile::ElementRecord e;
    e.name = "Brick";
    e.x = 25;
    e.y = 0;
    e.w = e.h = 25;
    e.flags = 0x3;
    d.elements.push_back(e);
    e.x = 0;  // before the last tile in reading order: no longer a grid tile
    d.elements.push_back(e);
    // A space, quotes, a backslash and a byte outside ASCII: the quoted form must bring back each
    // of them.
    e.name = "Odd \"one\"\\\xE9";
    e.w = 26;
    e.flags = 0x1FF | (1u << 20);
    e.control = 8;
    e.param = -3;
    e.colour = 0xFF000001;
    d.elements.push_back(e);
    // Both ends of the signed 16-bit range, which the compiler must still accept.
    d.items.push_back({"Cherry", -32768, 32767, -1});
    d.lights.push_back({0xFFFFFF, -1, -2, 0, 0, 0});
    d.sounds.push_back({"Effects.Water", 1, 2, 65535, -5, 5});
    d.muted.push_back(0xFFFFFFFF);
    // Cell 5 is row 0, column 5. Its 255 has no grid character, while the 7 beside it is within a
    // digit's reach.
    d.wind[5] = 255;
    d.wind[6] = 7;
    WriteFile("odd", levelfile::Write(d));
    ASSERT_EQ(Levelc("decompile odd odd.lvs"), 0) << ReadFile("stderr.txt");
    ASSERT_EQ(Levelc("compile odd.lvs again"), 0) << ReadFile("stderr.txt") << ReadFile("odd.lvs");
    // Compares the level bytes, so any field lost or altered on the way through the text shows up.
    EXPECT_EQ(ReadFile("again"), ReadFile("odd"));
}

struct BadSource {
    std::string text;
    std::string where;  // "bad.lvs:N: "
    std::string says;
};

// GoogleTest finds this by argument lookup and shows a failing case by its expected message
// instead of a dump of its bytes.
void PrintTo(const BadSource& b, std::ostream* os) { *os << b.where << b.says; }

class LevelCompilerErrorTest : public LevelCompilerTest, public ::testing::WithParamInterface<BadSource> {};

TEST_P(LevelCompilerErrorTest, NamesFileLineAndWhatAndWritesNothing) {
    WriteFile("bad.lvs", GetParam().text);
    // Exactly 1, the tool's own refusal: a shell that cannot find the tool gives 127.
    EXPECT_EQ(Levelc("compile bad.lvs bad.bin"), 1);
    const std::string err = ReadFile("stderr.txt");
    // Place and message must stand together in the output; what follows them is left open.
    EXPECT_NE(err.find(GetParam().where + GetParam().says), std::string::npos) << err;
    EXPECT_FALSE(fs::exists("bad.bin"));
}

INSTANTIATE_TEST_SUITE_P(
    Errors, LevelCompilerErrorTest,
    ::testing::Values(
        BadSource{"AMBIENT 1 2 3\n\nAMBIENT 256 0 0\n",
                  "bad.lvs:3: ", "AMBIENT given twice (first on line 1)"},
        BadSource{"# x\nAMBIENT 1 2 300\n", "bad.lvs:2: ", "blue must be a whole number from 0 to 255"},
        BadSource{"ELEMENT Brick 1 2 3\n", "bad.lvs:1: ", "usage: ELEMENT name x y w h"},
        BadSource{"\nELEMENT Brick 1 2 3 4 flags=solid,glass\n", "bad.lvs:2: ", "unknown flag 'glass'"},
        BadSource{"ELEMENT Brick 1 2 3 4 flags=\n", "bad.lvs:1: ", "flags= needs a list or 'none'"},
        BadSource{"ELEMENT Brick 1 2 3 4 control=Fly\n", "bad.lvs:1: ", "unknown control 'Fly'"},
        BadSource{"ELEMENT " + std::string(32, 'n') + " 1 2 3 4\n",
                  "bad.lvs:1: ", "element name '" + std::string(32, 'n') + "' is longer than 31 characters"},
        BadSource{"ITEM AbcdefghijKlmnopqrst 1 2\n",
                  "bad.lvs:1: ", "item name 'AbcdefghijKlmnopqrst' is longer than 19 characters"},
        BadSource{"ITEM Cherry 1 40000\n", "bad.lvs:1: ", "y must be a whole number from -32768 to 32767"},
        BadSource{"SOUND Water 1 2 3 4 5\n", "bad.lvs:1: ", "sound name 'Water' must be Group.Name"},
        BadSource{"TILE # Brick\nTILES\n" + Grid({{4, "#X"}}) + "END\n",
                  "bad.lvs:7: ", "tile 'X' in column 2 has no TILE line"},
        BadSource{"TILES\n" + Grid({}).substr(0, 33 * 21) + "END\n",
                  "bad.lvs:23: ", "TILES has 21 rows, needs 22"},
        BadSource{"WIND\n" + Grid({{0, "^^z"}}, '^') + "END\n", "bad.lvs:2: ", "wind 'z' in column 3"},
        BadSource{"WIND\n^^^\n", "bad.lvs:2: ", "WIND row 1 has 3 characters, needs 32"},
        BadSource{"LIGHT 1 2 3 colour=GG\n", "bad.lvs:1: ", "bad light option 'colour=GG'"},
        BadSource{"ELEMENT \"Brick 1 2 3 4\n", "bad.lvs:1: ", "quoted name is not closed"},
        BadSource{"PLATFORM 1 2\n", "bad.lvs:1: ", "unknown keyword 'PLATFORM'"}));

TEST_F(LevelCompilerTest, NamesAreCheckedAgainstTheDefinitions) {
    WriteFile("defs/Elements/Walls.ini", "*ELEMENT Brick\n{\n}\n*ELEMENT Back000\n{\n}\n");
    WriteFile("defs/Items/items.ini", "*ITEM None\n{\n}\n*ITEM Cherry\n{\n}\n");
    // Names match whatever their case, and a background is looked up among the elements.
    WriteFile("ok.lvs", "BACKGROUND back000\nELEMENT BRICK 0 0 25 25\nITEM cherry 1 1\n");
    EXPECT_EQ(Levelc("compile ok.lvs ok.bin --defs defs"), 0) << ReadFile("stderr.txt");
    // Four mistakes in one source: a single run must report them all, not just the first. None is
    // defined, yet refused as an item because it comes first in its file.
    WriteFile("bad.lvs", "BACKGROUND Back001\nELEMENT Brik 0 0 25 25\nITEM None 1 1\nITEM Plum 1 1\n");
    EXPECT_EQ(Levelc("compile bad.lvs bad.bin --defs defs"), 1);
    const std::string err = ReadFile("stderr.txt");
    EXPECT_NE(err.find("bad.lvs:1: no element named 'Back001'"), std::string::npos) << err;
    EXPECT_NE(err.find("bad.lvs:2: no element named 'Brik'"), std::string::npos) << err;
    EXPECT_NE(err.find("bad.lvs:3: item 'None' is the first of items.ini (kind 0)"), std::string::npos)
        << err;
    EXPECT_NE(err.find("bad.lvs:4: no item named 'Plum'"), std::string::npos) << err;
}

TEST_F(LevelCompilerTest, BuildCompilesEverySourceAndStopsOnAnError) {
    WriteFile("data/Levels/Ep/Level_000_000.lvs", "AMBIENT 1 2 3\n");
    WriteFile("data/Levels/Ep/Level_001_000.lvs", "LIGHT_MODE 2\n");
    WriteFile("data/Levels/Ep/Level_000_000.txt", "*MESSAGE\n");  // messages are no source
    ASSERT_EQ(Levelc("build --root data --out gen --corpus seeds"), 0) << ReadFile("stderr.txt");
    // A level with no records is still a full header of 88 bytes and a wind grid of 704.
    EXPECT_EQ(ReadFile("gen/Levels/Ep/Level_000_000").size(), 88u + 704u);
    EXPECT_TRUE(fs::exists("gen/Levels/Ep/Level_001_000"));
    EXPECT_FALSE(fs::exists("gen/Levels/Ep/Level_000_000.txt"));
    // The corpus copy lies directly under seeds, without the episode's directories.
    EXPECT_EQ(ReadFile("seeds/Level_001_000"), ReadFile("gen/Levels/Ep/Level_001_000"));
    EXPECT_EQ(ReadFile("stdout.txt"), "wm_levelc: 2 levels compiled\n");

    WriteFile("data/Levels/Ep/Level_002_000.lvs", "\n\nLIGHT_MODE x\n");
    // The status is 1 even though the other two sources compile, so a calling build sees the
    // failure.
    EXPECT_EQ(Levelc("build --root data --out gen"), 1);
    EXPECT_NE(ReadFile("stderr.txt").find("data/Levels/Ep/Level_002_000.lvs:3: "), std::string::npos)
        << ReadFile("stderr.txt");
    // The count says the build did not go through.
    EXPECT_EQ(ReadFile("stdout.txt"), "wm_levelc: 2 of 3 levels compiled\n");
}

}  // namespace
