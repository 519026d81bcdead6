/*
 * Checks how an episode description, the files around it and the list of episodes are read into
 * the world. ReadEpisodeIni fills the episode record and reads the constants from the folder that
 * Path names. LoadEpisodeData builds on it, adding element groups and teleports before the world
 * counts as ready. Episodes::LoadList separately gathers the episode table with titles and
 * previews. Paths taken from files are held inside the data tree, and the tests cover what is left
 * when one is refused.
 */
#include <string>

#include "Engine/Core/StringTable.h"
#include "tests/world/DefsFixture.h"
#include "world/WorldPath.h"

namespace {

using worldtest::WorldDefsTest;

class EpisodeTest : public WorldDefsTest {
protected:
    void TearDown() override {
        // The text table is global, so titles parsed in one test would otherwise show up in the
        // next.
        Texts.Clear();
        WorldDefsTest::TearDown();
    }
    void List(const char* file, const std::string& text) { Put(std::string("Levels\\") + file, text); }
    static std::string Block(const std::string& name, const std::string& path) {
        return "*EPISODE " + name + "\n{\n*PATH " + path + "\n}\n";
    }
    static std::string Narrow(const char16_t* s) {
        std::string out;
        // Keeps only the low byte of each character, which is enough for the plain ASCII titles
        // compared here.
        for (; *s; ++s) out += char(*s);
        return out;
    }
};

TEST_F(EpisodeTest, TheDescriptionFillsTheRecordWithItsDefaults) {
    // Lift name is present but empty and still gets its default, just like the missing Name. World
    // start has a single number, which fills X and leaves Y at 0.
    Put("Levels\\Ep\\episode.ini", "[Fendlebrook]\nPath=Levels\\Ep\nLift name=\nWorld start=7\n");
    ASSERT_EQ(ReadEpisodeIni(*world, "Levels\\Ep\\episode.ini"), 1);
    const EpisodeInfo& e = world->CurrentEpisodeInfo;
    EXPECT_STREQ(e.Name, "noname");
    EXPECT_STREQ(e.LiftName, "Lift1");
    EXPECT_EQ(e.WorldStartX, 7);
    EXPECT_EQ(e.WorldStartY, 0);
    EXPECT_EQ(e.PlayerStartX, 100);
    EXPECT_EQ(e.PlayerStartY, 100);
    EXPECT_EQ(e.Border[2], 50);
    EXPECT_EQ(e.Border[3], 50);
    EXPECT_EQ(e.MainKeys, 1);
    EXPECT_EQ(e.CheckHead, 1);
    EXPECT_STREQ(e.AddonText, "");
    // Path and the fixed name episode.ini together make the new EpisodeIniPath.
    EXPECT_STREQ(world->EpisodeIniPath, "Levels\\Ep\\episode.ini");
}

TEST_F(EpisodeTest, EveryKeyIsRead) {
    // The number lists are separated in three ways on purpose: comma with a space, tab, and comma
    // alone.
    Put("e.ini",
        "[Fendlebrook]\nName=Castle\nPath=Levels\\Castle\nLift name=Cage\nWorld start=3, 4\n"
        "Player start=50\t60\nMain keys=0\nBorder=1,2,3,4\nCheck head=0\nAddonType=12\n"
        "Default background=Back000\n");
    // The constants are read from the folder given by Path, not from the place where e.ini lies.
    Put("Levels\\Castle\\const.ini", "[Settings]\nlast_stage=4\n");
    ASSERT_EQ(ReadEpisodeIni(*world, "e.ini"), 1);
    const EpisodeInfo& e = world->CurrentEpisodeInfo;
    EXPECT_STREQ(e.Name, "Castle");
    EXPECT_STREQ(e.Path, "Levels\\Castle");
    EXPECT_STREQ(e.LiftName, "Cage");
    EXPECT_EQ(e.WorldStartX, 3);
    EXPECT_EQ(e.WorldStartY, 4);
    EXPECT_EQ(e.PlayerStartX, 50);
    EXPECT_EQ(e.PlayerStartY, 60);
    EXPECT_EQ(e.MainKeys, 0);
    EXPECT_EQ(e.Border[0], 1);
    EXPECT_EQ(e.Border[3], 4);
    EXPECT_EQ(e.CheckHead, 0);
    EXPECT_EQ(e.AddonType, 12);
    // AddonType is kept twice, as a number and as the text it was written in.
    EXPECT_STREQ(e.AddonText, "12");
    EXPECT_STREQ(world->DefaultBackground, "Back000");
    EXPECT_EQ(world->Constants.last_stage, 4);
}

TEST_F(EpisodeTest, ThePathStaysInsideTheDataTree) {
    struct Case {
        const char* path;
        const char* want;
    } cases[] = {{"", ""},
                 {"\\Levels\\Castle", "Levels\\Castle"},
                 {"//Levels", "Levels"},
                 {"Levels\\..\\..\\etc", ""},
                 {"..", ""},
                 {"C:\\Games", ""}};
    for (const Case& c : cases) {
        Put("e.ini", std::string("[Fendlebrook]\nPath=") + c.path + "\n");
        // A refused path does not make the read fail; the description is accepted with an empty
        // Path.
        ASSERT_EQ(ReadEpisodeIni(*world, "e.ini"), 1);
        EXPECT_STREQ(world->CurrentEpisodeInfo.Path, c.want) << c.path;
    }
    // An empty Path reads const.ini at the data root, not at the file system's.
    Put("const.ini", "[Settings]\nlast_stage=9\n");
    Put("e.ini", "[Fendlebrook]\nName=Root\n");
    ASSERT_EQ(ReadEpisodeIni(*world, "e.ini"), 1);
    EXPECT_EQ(world->Constants.last_stage, 9);
    EXPECT_STREQ(world->EpisodeIniPath, "episode.ini");
}

TEST_F(EpisodeTest, JoinedNamesRefuseParentsAndDrives) {
    struct Case {
        const char* prefix;
        const char* name;
        const char* want;  // null: refused
    } cases[] = {{"Levels\\A", "groups.ini", "Levels\\A\\groups.ini"},
                 {"", "groups.ini", "groups.ini"},
                 {"\\", "x.ini", "x.ini"},
                 {"Elements", "..\\x.ini", nullptr},
                 {"Elements", "a/../../x.ini", nullptr},
                 {"Elements", ".. ", nullptr},
                 {"d:", "x", nullptr},
                 {"Levels\\..x", "y", "Levels\\..x\\y"}};
    for (const Case& c : cases) {
        char out[64];
        int ok = WorldJoinName(out, sizeof out, c.prefix, c.name);
        EXPECT_EQ(ok, c.want ? 1 : 0) << c.prefix << " + " << c.name;
        // The buffer is compared only after success; nothing is expected of its contents when the
        // name is refused.
        if (c.want) {
            EXPECT_STREQ(out, c.want);
        }
    }
}

TEST_F(EpisodeTest, AMissingDescriptionLoadsNothing) {
    // These two marks stand for an episode already loaded. They must survive, which shows that the
    // description is read before any table is cleared.
    world->ElementDefTable[1].registered = 1;
    world->TeleportTable[1].used = 1;
    EXPECT_EQ(world->LoadEpisodeData("Levels\\None\\episode.ini"), 0);
    EXPECT_EQ(world->WorldReady, 0);
    EXPECT_EQ(world->ElementDefTable[1].registered, 1);
    EXPECT_EQ(world->TeleportTable[1].used, 1);
    EXPECT_EQ(ReadEpisodeIni(*world, "Levels\\None\\episode.ini"), 0);
    EXPECT_STREQ(world->CurrentEpisodeInfo.Name, "");
}

TEST_F(EpisodeTest, LoadEpisodeDataMakesTheWorldReady) {
    // One small file for each stage: description with a teleport, group list, group file and
    // constants. The expectations below then show that a single call has run all of them.
    Put("Levels\\Ep\\episode.ini", "[Fendlebrook]\nPath=Levels\\Ep\n[Teleport 1]\nuin=4\n");
    Put("Levels\\Ep\\groups.ini", "*GROUP Walls\n");
    Put("Elements\\Walls.ini", "*ELEMENT Brick\n{\n}\n");
    Put("Levels\\Ep\\const.ini", "[Settings]\nhero1.speedy=3\nlast_stage=4\n");
    ASSERT_EQ(world->LoadEpisodeData("Levels\\Ep\\episode.ini"), 1);
    EXPECT_EQ(world->WorldReady, 1);
    EXPECT_EQ(ElementDefs::FindByName(*world, "Brick"), 1);
    EXPECT_EQ(world->TeleportTable[1].number, 4);
    EXPECT_EQ(world->Constants.last_stage, 4);
}

TEST_F(EpisodeTest, TeleportsComeFromTheFileActuallyRead) {
    // The default description names another episode's Path: the teleports
    // still come from the file that was read, not from the new
    // EpisodeIniPath.
    snprintf(world->EpisodeIniPath, sizeof world->EpisodeIniPath, "Levels\\A\\episode.ini");
    Put("Levels\\A\\episode.ini", "[Fendlebrook]\nPath=Levels\\B\n[Teleport 1]\nuin=11\n");
    Put("Levels\\B\\episode.ini", "[Fendlebrook]\nPath=Levels\\B\n[Teleport 1]\nuin=22\n");
    // A null name means the file in EpisodeIniPath, here A's. Reading it sets EpisodeIniPath to
    // B's file, so the teleports would come out as 22 if they were loaded through the new path.
    ASSERT_EQ(world->LoadEpisodeData(nullptr), 1);
    EXPECT_STREQ(world->EpisodeIniPath, "Levels\\B\\episode.ini");
    EXPECT_EQ(world->TeleportTable[1].number, 11);
    // Called without a name, Load still goes back to the file that was read last, although
    // EpisodeIniPath now names B's.
    Teleports::Load(*world, nullptr);
    EXPECT_EQ(world->TeleportTable[1].number, 11);
}

TEST_F(EpisodeTest, AnEpisodeListedTwiceKeepsItsFirstEntry) {
    // The table holds one unrelated text, so the lookup of the Castle title has to fail.
    const char16_t table[] = u":>Other=x\r\n";
    Texts.Parse(table, sizeof table / sizeof table[0] - 1);
    List("Levels.txt", Block("Castle", "Castle") + "*EPISODE Second\n{\n*PATH Keep\n*PATH Other\n}\n");
    // The list continues in a numbered file. Copy names the same folder in capitals, and since
    // paths are compared without regard to case, it is dropped. Within a block the first PATH
    // counts, so Second keeps Keep.
    List("Levels03.txt", Block("Copy", "CASTLE") + Block("Third", "Tower"));
    Episodes::LoadList(*world);
    ASSERT_EQ(world->EpisodeCount, 3);
    EXPECT_STREQ(world->EpisodeTable[0].blockName, "Castle");
    EXPECT_STREQ(world->EpisodeTable[0].path, "Castle");
    EXPECT_STREQ(world->EpisodeTable[1].path, "Keep");
    EXPECT_STREQ(world->EpisodeTable[2].path, "Tower");
    // A missing text: the key in angle brackets.
    EXPECT_EQ(Narrow(world->EpisodeTable[0].title), "<Episode_Castle>");
}

TEST_F(EpisodeTest, TheListHolds32AndBoundsItsNames) {
    std::string text;
    // The blocks run from E0 to E32, one more than fits, and a further block follows them. The
    // last entry kept is index 31 with path P31.
    for (int i = 0; i < 33; ++i) {
        const std::string n = std::to_string(i);
        text += Block(std::string("E").append(n), std::string("P").append(n));
    }
    text += Block(std::string(40, 'b'), std::string(40, 'p'));
    List("Levels.txt", text);
    Episodes::LoadList(*world);
    EXPECT_EQ(world->EpisodeCount, 32);
    EXPECT_STREQ(world->EpisodeTable[31].path, "P31");

    world = std::make_unique<World>();
    // An episode without a path is accepted once, with an empty path. Up's path is refused and
    // becomes empty too, so it counts as a repeat like NoPathEither.
    List("Levels.txt", Block(std::string(40, 'b'), std::string(40, 'p')) + "*EPISODE NoPath\n{\n}\n" +
                           "*EPISODE NoPathEither\n{\n}\n" + Block("Up", "..\\..\\x"));
    Episodes::LoadList(*world);
    ASSERT_EQ(world->EpisodeCount, 2);
    EXPECT_EQ(std::string(world->EpisodeTable[0].blockName), std::string(31, 'b'));
    EXPECT_EQ(std::string(world->EpisodeTable[0].path), std::string(31, 'p'));
    EXPECT_STREQ(world->EpisodeTable[1].path, "");  // the second empty PATH and the refused one are dropped
}

TEST_F(EpisodeTest, TitlesAndPreviewsComeFromThePath) {
    // The text begins with a byte order mark, which must be skipped for the first key to be found.
    // The size passed on leaves out the terminating zero.
    const char16_t text[] = u"\uFEFF:>Episode_Castle=The Castle\r\n";
    Texts.Parse(text, sizeof text / sizeof text[0] - 1);
    List("Levels.txt", Block("Castle", "Castle") + Block("Bare", "Bare"));
    // The file is named .jpg but holds a BMP, so the picture can only load if the format is taken
    // from its contents.
    Put("Levels\\Castle\\image.jpg", worldtest::SolidBmp(8, 6, 0x336699));
    Episodes::LoadList(*world);
    ASSERT_EQ(world->EpisodeCount, 2);
    EXPECT_EQ(Narrow(world->EpisodeTable[0].title), "The Castle");
    EXPECT_EQ(world->EpisodePreviews[0].width, 8u);
    EXPECT_EQ(world->EpisodePreviews[0].height, 6u);
    // The preview is stored at 16 bits per pixel, whatever depth the file had.
    EXPECT_EQ(world->EpisodePreviews[0].bpp, 16u);
    // An episode without an image stays in the list, and its preview is simply empty.
    EXPECT_TRUE(world->EpisodePreviews[1].Empty());
}

}  // namespace
