// The level data file's "Level Data" section, stage cells and vents.

#include <cstdint>
#include <cstdio>
#include <string>

#include "Engine/Core/IniFile.h"
#include "play/StageData.h"
#include "tests/play/PlayFixture.h"

namespace {

using playtest::PlayTest;

// Writes small level data files, reads them through StageData::ReadLevelData and checks what
// arrives in the stage and the world. Read() adds the section header, so a test gives only the
// keys, and it returns the reader's result: 1, or 0 after an unknown monster name. The reads of
// one test fill the same stage, and several checks rely on that, because a missing or refused
// place keeps its earlier value. The two tests outside this fixture cover the stage grid and the
// search for vents.
class LevelDataTest : public PlayTest {
protected:
    int Read(const std::string& body) {
        wmtest::WriteFile("stage.ini", "[Level Data]\n" + body);
        IniFile ini("stage.ini");
        return StageData::ReadLevelData(*world, *stage, ini);
    }
};

TEST(StageCell, StagesFillTheGridTenToARow) {
    // Column is (stage - 1) % 10 and row is (stage - 1) / 10: stage 115 gives 114, so column 4,
    // row 11.
    const int cases[][3] = {{1, 0, 0}, {10, 9, 0}, {11, 0, 1}, {111, 0, 11}, {115, 4, 11}};
    for (const auto& c : cases) {
        int x = -1, y = -1;
        StageData::StageCell(c[0], x, y);
        EXPECT_EQ(x, c[1]) << c[0];
        EXPECT_EQ(y, c[2]) << c[0];
    }
}

TEST_F(LevelDataTest, KeysAndTheirDefaults) {
    ASSERT_EQ(Read("bubbled time=20\nhurry time=900\nitem place=3,4\nfood place=5, 6\nice bubble freq=300\n"),
              1);
    // The bubbled time is given in seconds and kept in frames, 90 to the second: 20 becomes 1800.
    // The hurry time is stored as written.
    EXPECT_EQ(stage->BubbledFrames, 1800);
    EXPECT_EQ(stage->HurryTime, 900);
    EXPECT_EQ(stage->ItemPlace.column, 3);
    EXPECT_EQ(stage->ItemPlace.row, 4);
    EXPECT_EQ(stage->FoodPlace.column, 5);
    EXPECT_EQ(stage->FoodPlace.row, 6);
    EXPECT_EQ(stage->IceBubbleFreq, 300);
    // Only the range is checked: the first ice frame lies from 0 up to, but not including, the
    // frequency of 300.
    EXPECT_GE(stage->FirstIceFrame, 0);
    EXPECT_LT(stage->FirstIceFrame, 300);
    EXPECT_EQ(stage->WaterBubbleFreq, 0);

    // Seconds past what a frame count holds stay the longest time, not a
    // count that wrapped below zero.
    ASSERT_EQ(Read("bubbled time=30000000\n"), 1);
    // 30000000 * 90 is 2700000000, above the 2147483647 that an int32_t can hold.
    EXPECT_EQ(stage->BubbledFrames, INT32_MAX);

    // An empty section on the same stage: the times return to their defaults (2700 frames are 30
    // seconds) and the special count to 0, unlike the places.
    ASSERT_EQ(Read("\n"), 1);
    EXPECT_EQ(stage->BubbledFrames, 2700);
    EXPECT_EQ(stage->HurryTime, 1800);
    EXPECT_EQ(stage->SpecialPlaceCount, 0);
    EXPECT_EQ(stage->ItemPlace.column, 3);  // no key: the place stays
}

TEST_F(LevelDataTest, SpecialPlacesTakeACountAndKeepWhatTheValueLacks) {
    // The first number is the count; the column and row pairs follow it.
    ASSERT_EQ(Read("special place=2, 3 4, 5 6\n"), 1);
    EXPECT_EQ(stage->SpecialPlaceCount, 2);
    EXPECT_EQ(stage->SpecialPlaces[0][0], 3);
    EXPECT_EQ(stage->SpecialPlaces[0][1], 4);
    EXPECT_EQ(stage->SpecialPlaces[1][0], 5);
    EXPECT_EQ(stage->SpecialPlaces[1][1], 6);
    ASSERT_EQ(Read("special place=3, 1 1\n"), 1);
    EXPECT_EQ(stage->SpecialPlaceCount, 3);
    EXPECT_EQ(stage->SpecialPlaces[0][0], 1);
    EXPECT_EQ(stage->SpecialPlaces[0][1], 1);
    EXPECT_EQ(stage->SpecialPlaces[1][0], 5);  // kept
    // Counts outside the table are kept within it.
    std::string forty = "special place=40";
    // The row wraps at kLevelRows to stay on the grid, so pair 31 is column 31, row 31 % 22 = 9.
    for (int i = 0; i < 40; ++i) {
        char pair[32];
        std::snprintf(pair, sizeof pair, " %d %d", i, i % kLevelRows);
        forty += pair;
    }
    forty += "\n";
    ASSERT_EQ(Read(forty), 1);
    EXPECT_EQ(stage->SpecialPlaceCount, kMaxSpecialPlaces);
    EXPECT_EQ(stage->SpecialPlaces[31][1], 31 % kLevelRows);
    ASSERT_EQ(Read("special place=-1, 2 2\n"), 1);
    EXPECT_EQ(stage->SpecialPlaceCount, 0);
    // The count is limited on its own, even when no pairs follow it.
    ASSERT_EQ(Read("special place=99\n"), 1);
    EXPECT_EQ(stage->SpecialPlaceCount, kMaxSpecialPlaces);
}

// A place off the 32 x 22 grid would put an item or a bubble outside
// the level: it is refused and what stood there stays.
TEST_F(LevelDataTest, PlacesOffTheGridAreRefused) {
    // 31,21 is the last cell of the grid, while 32 and 22 are the first values past it.
    struct Case {
        const char* value;
        int column, row;
    } cases[] = {{"31,21", 31, 21}, {"32,5", 3, 4}, {"5,22", 3, 4},   {"-1,4", 3, 4},
                 {"0,-3", 3, 4},    {"0,0", 0, 0},  {"40000,1", 3, 4}};
    for (const Case& c : cases) {
        // Set again for each row, because an accepted place such as 31,21 would otherwise be the
        // one that stays.
        stage->ItemPlace = {3, 4};
        stage->FoodPlace = {3, 4};
        ASSERT_EQ(Read(std::string("item place=") + c.value + "\nfood place=" + c.value + "\n"), 1);
        EXPECT_EQ(stage->ItemPlace.column, c.column) << c.value;
        EXPECT_EQ(stage->ItemPlace.row, c.row) << c.value;
        EXPECT_EQ(stage->FoodPlace.column, c.column) << c.value;
        EXPECT_EQ(stage->FoodPlace.row, c.row) << c.value;
    }
    EXPECT_TRUE(LogHasLine("item place 32, 5 lies off the level: 3, 4 kept"));

    stage->SpecialPlaces[1][0] = 7;
    stage->SpecialPlaces[1][1] = 8;
    ASSERT_EQ(Read("special place=3, 1 2, 32 21, 4 22\n"), 1);
    EXPECT_EQ(stage->SpecialPlaceCount, 3);
    EXPECT_EQ(stage->SpecialPlaces[0][0], 1);
    // Special places are judged number by number: 32 is refused but the 21 beside it is taken,
    // which leaves 7, 21. An item place is kept or replaced as a pair: 32,5 leaves 3,4 and not
    // 3,5.
    EXPECT_EQ(stage->SpecialPlaces[1][0], 7);  // 32 lies off: kept
    EXPECT_EQ(stage->SpecialPlaces[1][1], 21);
    EXPECT_EQ(stage->SpecialPlaces[2][0], 4);
    EXPECT_NE(stage->SpecialPlaces[2][1], 22);
}

TEST_F(LevelDataTest, MonstersInFileOrderUntilAnUnknownName) {
    ASSERT_EQ(Read("monster 1=tapki,100,200,1\n"), 1);
    ASSERT_EQ(stage->MonsterCount, 1);
    EXPECT_EQ(stage->MonsterList[0].kind, KindTapki);
    EXPECT_EQ(stage->MonsterList[0].x, 100);
    EXPECT_EQ(stage->MonsterList[0].y, 200);
    EXPECT_EQ(stage->MonsterList[0].facing, 1);

    // Names match in any case, so VEDRO is found. The unknown second name ends the reading with 0;
    // the first monster stays and the third is not read.
    EXPECT_EQ(Read("monster 1=VEDRO,5,6,0\nmonster 2=dragon,1,2,0\nmonster 3=tapki,1,1,1\n"), 0);
    EXPECT_TRUE(LogHasLine("Unknown monster 2 = 'dragon'"));
    ASSERT_EQ(stage->MonsterCount, 1);
    EXPECT_EQ(stage->MonsterList[0].kind, KindVedro);

    std::string many;
    // Each x equals the monster's number, so index 19 must hold x 20, the last of the 25 that
    // fits.
    for (int i = 1; i <= 25; ++i)
        many += "monster " + std::to_string(i) + "=tapki," + std::to_string(i) + ",1,0\n";
    ASSERT_EQ(Read(many), 1);
    EXPECT_EQ(stage->MonsterCount, kMaxMonsterEntries);
    EXPECT_EQ(stage->MonsterList[19].x, 20);
    // One line for all that are left out.
    int lines = 0;
    for (const std::string& l : LogLines()) lines += l.find("left out") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(LogHasLine("5 monsters left out: a stage holds 20"));
}

TEST_F(LevelDataTest, TheSectionOverridesTheConstants) {
    // Set before the read, to show that a key in the section replaces its constant while
    // last_stage, which has no key, keeps 61.
    world->Constants.gravity = 0.5f;
    world->Constants.last_stage = 61;
    ASSERT_EQ(Read("gravity=0.25\n"), 1);
    EXPECT_FLOAT_EQ(world->Constants.gravity, 0.25f);
    EXPECT_EQ(world->Constants.last_stage, 61);
}

TEST_F(PlayTest, VentsAreTheFreeEdgeTilesWithAnInwardWind) {
    SolidRow(0);
    SolidRow(kLevelRows - 1);
    StageData::CollectVents(*world, *stage);
    EXPECT_EQ(stage->VentCount, 0);
    // Tiles are indexed as row * 32 + column, so 21 * 32 + 7 is column 7 of the bottom row.
    level->pTiles[3].flags = 0;  // row 0, column 3
    level->pTiles[21 * 32 + 7].flags = 0;
    level->pTiles[21 * 32 + 8].flags = 0;
    level->windMap[21 * 32 + 8] = 1;  // blows the wrong way
    level->windMap[3] = 2;
    StageData::CollectVents(*world, *stage);
    // Three tiles are free, but the one with the wrong wind is left out. The top row's vent comes
    // first.
    ASSERT_EQ(stage->VentCount, 2);
    EXPECT_EQ(stage->Vents[0], 3);
    EXPECT_EQ(stage->Vents[1], 21 * 32 + 7);
    EXPECT_TRUE(LogHasLine("Vents count: 2"));
}

}  // namespace
