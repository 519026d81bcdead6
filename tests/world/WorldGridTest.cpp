// The world grid: levels made on demand, switching (the level left is
// destroyed, entering reloads), the recent levels and their tile maps, the
// per-frame update with play's behaviours, and the ambient sounds.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Engine/Core/Clock.h"
#include "Engine/Core/Random.h"
#include "Engine/Sound/Sound.h"
#include "tests/world/DefsFixture.h"
#include "world/LevelFile.h"
#include "world/World.h"

namespace {

// Runs the world's grid of levels and its sound timers against level files written by the tests,
// with the clock moved by hand. A test puts files for some cells, enters them through SwitchLevel
// or GetLevel, and checks how CurrentLevel, WorldGrid and RecentLevels agree afterwards. The sound
// tests instead make a level on the stack current, and set CurrentLevel back to null before that
// level goes out of scope. The sample table, the play hooks and the clock are global, so SetUp and
// TearDown reset what one test could pass on to the next.
class WorldGridTest : public worldtest::WorldDefsTest {
protected:
    void SetUp() override {
        WorldDefsTest::SetUp();
        std::snprintf(world->CurrentEpisodeInfo.Path, sizeof world->CurrentEpisodeInfo.Path, "Ep");
        // Level files refer to elements and items by name, so the definitions have to be in place
        // before a level is loaded.
        ItemDefs::ParseText(*world, "*ITEM None\n{\n}\n*ITEM Cherry\n{\n}\n*ITEM ArrowDig\n{\n}\n");
        ElementDefs::ParseGroupText(*world, "*ELEMENT Brick\n{\n*OBTACLE 1\n}\n*ELEMENT Belt\n{\n}\n");
        std::memset(aSamples, 0, sizeof aSamples);
        GameClock::Set(0);
    }
    void TearDown() override {
        std::memset(aSamples, 0, sizeof aSamples);
        // The hooks installed by a test write into that test's own statics, so they are taken out
        // before another test updates a world.
        WorldPlay = WorldPlaySlots();
        WorldDefsTest::TearDown();
    }
    // A level file at cell (x, y) with a brick and a cherry.
    static void Level(int x, int y, const std::vector<levelfile::SoundRecord>& sounds = {}) {
        levelfile::LevelFileData d;
        levelfile::ElementRecord brick;
        brick.name = "Brick";
        // Tiles are 25 pixels wide and high, so y 500 puts the brick in row 20, column 0, which is
        // where GetTile(20, 0) looks for it later.
        brick.x = 0;
        brick.y = 500;
        brick.w = 25;
        brick.h = 25;
        brick.flags = 3;  // solid, shown
        d.elements.push_back(brick);
        levelfile::ItemRecord cherry;
        cherry.name = "Cherry";
        cherry.x = 100;
        cherry.y = 100;
        d.items.push_back(cherry);
        d.sounds = sounds;
        char name[64];
        std::snprintf(name, sizeof name, "Ep\\Level_%03d_%03d", x, y);
        Put(name, levelfile::Write(d));
    }
    // Only marks a slot as holding a sample of this name, with no audio behind it. That is enough
    // for sounds to be accepted, since they are looked up by sample name and dropped if it is
    // unknown.
    static void Sample(int slot, const char* name) {
        aSamples[slot].used = 1;
        std::snprintf(aSamples[slot].name, sizeof aSamples[slot].name, "%s", name);
    }
    // The fixture's function Level hides the class of the same name, so the class is written
    // ::Level here and in the tests. A slot whose kind is 0 is empty and is not counted.
    static int Items(const ::Level& l) {
        int n = 0;
        for (const ItemInstance& it : l.items) n += it.kind ? 1 : 0;
        return n;
    }
};

TEST_F(WorldGridTest, ReenteringTheCurrentLevelReloadsIt) {
    Level(0, 0);
    ASSERT_EQ(world->SwitchLevel(0, 0), 1);
    ::Level* first = world->CurrentLevel;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Items(*first), 1);
    // Emptying the slots makes the reload visible: if the level were merely kept, the count after
    // the second switch would be 0 instead of 1.
    for (ItemInstance& it : first->items) it.kind = 0;  // the cherry is eaten
    ASSERT_EQ(world->SwitchLevel(0, 0), 1);
    EXPECT_EQ(Items(*world->CurrentLevel), 1) << "read afresh from its file";
    EXPECT_EQ(world->RecentLevels[0], world->CurrentLevel);
    EXPECT_EQ(world->RecentLevels[1], nullptr) << "the old copy is not still updated";
    EXPECT_TRUE(LogHasLine("Level switched to (0,0)"));
}

TEST_F(WorldGridTest, TheLevelLeftIsDestroyedAndTheStageLoadsOwnLevelIsNot) {
    Level(0, 0);
    Level(1, 0);
    world->SwitchLevel(0, 0);
    // The stage load of the next stage: a level of its own made current.
    ::Level staged(1);
    world->CurrentLevel = &staged;
    staged.Load(*world, world->LevelPath(1, 0));
    // CurrentLevel is the stack object staged at this point, so the switch must not free it. It
    // must still drop the level of cell (0, 0), which CurrentLevel no longer points to.
    ASSERT_EQ(world->SwitchLevel(1, 0), 1);
    EXPECT_EQ(world->WorldGrid[0], nullptr) << "stage 1's level went with the switch";
    EXPECT_NE(world->WorldGrid[1], nullptr);
    EXPECT_EQ(world->CurrentLevel, world->WorldGrid[1].get());
    EXPECT_EQ(world->RecentLevels[0], world->CurrentLevel);
    EXPECT_EQ(world->RecentLevels[1], nullptr);
    EXPECT_EQ(Items(staged), 1) << "the stage load's level is its own";
}

TEST_F(WorldGridTest, TheSixthRecentLevelDropsTheOldestTileMap) {
    ::Level* levels[6];
    for (int i = 0; i < 6; ++i) {
        Level(i, 0);
        levels[i] = world->GetLevel(i, 0);
        ASSERT_NE(levels[i], nullptr);
        // New levels enter at the front and five are kept, so after six pushes the list reads 5,
        // 4, 3, 2, 1 and level 0 has fallen out.
        world->PushRecentLevel(levels[i]);
    }
    EXPECT_EQ(world->RecentLevels[0], levels[5]);
    EXPECT_EQ(world->RecentLevels[4], levels[1]);
    EXPECT_FALSE(levels[0]->pTiles) << "dropped out with its tile map";
    // Leaving the recent list costs a level its tile map only. The grid still owns the level, so
    // the pointer stays valid.
    EXPECT_EQ(world->WorldGrid[0].get(), levels[0]) << "still in the grid";
    for (int i = 1; i < 6; ++i) EXPECT_TRUE(levels[i]->pTiles) << i;
    EXPECT_TRUE(levels[5]->GetTile(20, 0).flags & Tile::Solid);
    // Taking out level 3 closes the gap: 5, 4, 3, 2, 1 becomes 5, 4, 2, 1 and an empty last entry.
    world->ForgetRecentLevel(levels[3]);
    EXPECT_FALSE(levels[3]->pTiles);
    EXPECT_EQ(world->RecentLevels[1], levels[4]);
    EXPECT_EQ(world->RecentLevels[2], levels[2]);
    EXPECT_EQ(world->RecentLevels[4], nullptr);
}

TEST_F(WorldGridTest, PositionsOutsideTheGridAreRefused) {
    // The grid is 80 by 40. The last pair would overflow an index worked out as x + 80 * y, so the
    // range has to be checked before the index is formed.
    for (auto [x, y] : {std::pair{-1, 0}, {80, 0}, {0, 40}, {0, -1}, {2147483647, 2147483647}}) {
        EXPECT_EQ(world->GetLevel(x, y), nullptr) << x << "," << y;
        EXPECT_EQ(world->SwitchLevel(x, y), 0) << x << "," << y;
    }
    EXPECT_EQ(world->CurrentLevel, nullptr);
    // No file was written for this cell, and a level is made for it all the same.
    EXPECT_NE(world->GetLevel(79, 39), nullptr) << "the last cell is inside";
}

TEST_F(WorldGridTest, TheCurrentLevelRunsPlaysBehavioursInDrawOrderAndEveryRecentLevelItsItems) {
    Level(0, 0);
    Level(1, 0);
    // The hook is a lambda without captures, so it can reach the list only because the list is
    // static. A static outlives the test body, hence the clear in case the test is repeated in one
    // process.
    static std::vector<int> ran;
    ran.clear();
    WorldPlay.ElementControls[ControlConveerLeft] = [](World&, ::Level& l, PlacedElement& e) {
        ran.push_back(int(&e - l.elements));
    };
    world->SwitchLevel(1, 0);
    ::Level* other = world->CurrentLevel;
    world->SwitchLevel(0, 0);
    ASSERT_NE(world->WorldGrid[1].get(), other) << "left, so destroyed";
    // The push puts level 1 at the front of the recent list while cell (0, 0) stays current. The
    // update must therefore go by CurrentLevel, not by the first recent entry, when it picks whose
    // behaviours to run.
    world->PushRecentLevel(world->GetLevel(1, 0));  // a neighbour among the recent ones
    world->CurrentLevel = world->WorldGrid[0].get();
    ::Level& cur = *world->CurrentLevel;
    PlacedElement* a = cur.AddElement(*world, 0, 0, "Belt");
    PlacedElement* b = cur.AddElement(*world, 0, 0, "Belt");
    a->CONTROL = b->CONTROL = ControlConveerLeft;
    a->sortPriority = 1;
    b->sortPriority = 9;
    // Higher priorities come first in the order, so b with 9 runs before a with 1 although a was
    // added earlier. The order is rebuilt here because the priorities were changed after the
    // elements were added.
    cur.SortElements();
    world->UpdateRecentLevels();
    ASSERT_EQ(ran.size(), 2u) << "only the current level's behaviours";
    EXPECT_EQ(ran[0], int(b - cur.elements));
    EXPECT_EQ(ran[1], int(a - cur.elements));

    // Items: expiry and the ArrowDig pop-up, on the neighbour as well.
    static int popups;
    popups = 0;
    WorldPlay.AddScorePopup = [](int, int, int value) { popups += value; };
    ::Level& next = *world->WorldGrid[1];
    // The last two arguments are the value and the lifetime. With 100000 ms to live this item has
    // not expired at time 20, so it goes because of its pop-up, which reports the 300.
    ItemInstance* dig = next.PlaceItem(*world, 50, 50, "ArrowDig", 300, 100000);
    ASSERT_NE(dig, nullptr);
    // Placed at time 0 with a lifetime of 10, so it is past its end when the clock is set to 20.
    ItemInstance* old = cur.PlaceItem(*world, 60, 60, "Cherry", 0, 10);
    GameClock::Set(20);
    world->RedrawLevel = 1;
    world->UpdateRecentLevels();
    EXPECT_EQ(world->RedrawLevel, 0);
    EXPECT_EQ(popups, 300);
    EXPECT_EQ(dig->kind, 0);
    EXPECT_EQ(old->kind, 0) << "expired";
    EXPECT_EQ(Items(cur), 1) << "the file's cherry lasts a day";
}

TEST_F(WorldGridTest, AmbientPeriodsComeFromTheTable) {
    Sample(1, "Effects.Drip");
    // A fixed seed makes the extremes below repeatable. With 20000 draws over some 2000 possible
    // periods, each value comes up about ten times on average, so both ends are met.
    RandomSeed(1234);
    ::Level level(0);
    level.AddSound("Effects.Drip", 400, 10, 50, 1000, 3000);
    LevelSound global{};
    global.volume = 50;
    global.periodMin = 1000;
    global.periodMax = 3000;
    world->GlobalSounds[0] = global;
    world->CurrentLevel = &level;
    int64_t levelMin = 1 << 30, levelMax = 0, globalMin = 1 << 30, globalMax = 0;
    uint32_t now = 0;
    for (int i = 0; i < 20000; ++i) {
        // Setting both timers to 0 makes the sounds due in every pass, so each pass plays both and
        // draws a new period for each.
        level.sounds[0].nextTime = 0;
        world->GlobalSounds[0].nextTime = 0;
        GameClock::Set(now);
        EXPECT_EQ(world->UpdateSounds(), 2);
        levelMin = std::min(levelMin, level.sounds[0].nextTime - now);
        levelMax = std::max(levelMax, level.sounds[0].nextTime - now);
        globalMin = std::min(globalMin, world->GlobalSounds[0].nextTime - now);
        globalMax = std::max(globalMax, world->GlobalSounds[0].nextTime - now);
        now += 7;
    }
    EXPECT_EQ(levelMin, 1000);
    // The two kinds draw differently: a level sound takes min + r mod (max - min), which stops one
    // short of the maximum, while a global sound can reach the maximum itself.
    EXPECT_EQ(levelMax, 2999);
    EXPECT_EQ(globalMin, 1000);
    EXPECT_EQ(globalMax, 3000);

    // Arming schedules from now; equal periods give the period itself, and
    // periods at the ends of 32 bits neither overflow nor go back in time.
    GameClock::Set(500);
    level.ArmSounds(1);
    EXPECT_EQ(level.soundsArmed, 1);
    EXPECT_GE(level.sounds[0].nextTime, 1500);
    // Equal periods leave a span of 0, which cannot serve as a divisor; the result is simply 500 +
    // 700 = 1200.
    level.sounds[0].periodMin = level.sounds[0].periodMax = 700;
    level.ArmSounds(1);
    EXPECT_EQ(level.sounds[0].nextTime, 1200);
    // The lowest int is written as a difference because 2147483648 does not fit an int literal.
    // The span between these two periods is 4294967295, too wide for a signed 32-bit number, and a
    // negative period must not schedule a play before now.
    level.sounds[0].periodMin = -2147483647 - 1;
    level.sounds[0].periodMax = 2147483647;
    level.ArmSounds(1);
    EXPECT_GE(level.sounds[0].nextTime, 500);
    world->CurrentLevel = nullptr;
}

// A zero period arms the sound to play at once; after that it is replayed
// like any other, from min + r mod |max - min|, not in every frame.
TEST_F(WorldGridTest, ALevelSoundWithOnePeriodZeroIsReplayedOnItsPeriods) {
    Sample(1, "Effects.Drip");
    // The first case gives 0 + r mod 3000, so 0 to 2999. With the periods reversed the base is
    // 3000 and the span is still 3000, so 3000 to 5999.
    struct Case {
        int periodMin, periodMax;
        int64_t shortest, longest;
    } cases[] = {{0, 3000, 0, 2999}, {3000, 0, 3000, 5999}};
    for (const Case& k : cases) {
        RandomSeed(99);
        ::Level level(0);
        level.AddSound("Effects.Drip", 400, 10, 50, k.periodMin, k.periodMax);
        world->CurrentLevel = &level;
        GameClock::Set(100);
        level.ArmSounds(1);
        EXPECT_EQ(level.sounds[0].nextTime, 100) << k.periodMin << " " << k.periodMax;
        // longest starts below 0 because a wait of 0 is a legitimate result in the first case.
        int64_t shortest = 1 << 30, longest = -1;
        for (uint32_t now = 100; now < 100 + 20000 * 7; now += 7) {
            level.sounds[0].nextTime = 0;
            GameClock::Set(now);
            ASSERT_EQ(world->UpdateSounds(), 1);
            shortest = std::min(shortest, level.sounds[0].nextTime - now);
            longest = std::max(longest, level.sounds[0].nextTime - now);
        }
        EXPECT_EQ(shortest, k.shortest) << k.periodMin << " " << k.periodMax;
        EXPECT_EQ(longest, k.longest) << k.periodMin << " " << k.periodMax;

        // 35 seconds of 16 ms frames: about one play in 1.5 s.
        RandomSeed(99);
        GameClock::Set(0);
        level.ArmSounds(1);
        int plays = 0;
        for (uint32_t now = 0; now < 35000; now += 16) {
            GameClock::Set(now);
            plays += world->UpdateSounds();
        }
        // Waits of 0 to 2999 ms average about 1.5 s, so 35 s should bring around 23 plays, whereas
        // replaying in every frame would give 2188. The reversed case waits at least 3 s each time
        // and is not held to these bounds.
        if (k.periodMin == 0) {
            EXPECT_GT(plays, 10);
            EXPECT_LT(plays, 40);
        }
        world->CurrentLevel = nullptr;
    }
}

// The numbered sections of the four readers (teleports, waypoints, lifts,
// global sounds) follow one rule: the second record comes from the header
// the INI reader finds for its name, but never from one whose number goes
// on ("[Lift 20]" is not lift 2).
TEST_F(WorldGridTest, NumberedSectionsAreFoundOneWayByEveryReader) {
    Sample(1, "Effects.Drip");
    struct Case {
        const char* header;  // the second record's, after its name; "%d" its number
        bool read;
    } cases[] = {
        {"[%s %d]", true},        // exact
        {"[%s %d0]", false},      // another number
        {"[%s %d5]", false},      // another number
        {"[%s %d ]", true},       // the reader's prefix rule, nothing after the number
        {"[%s %d old]", true},    // the same
        {"[%s %d-b]", true},      // the number ends at the dash
        {"[%s %d0]\n[%s %d]", true},  // the exact one wins wherever it stands
    };
    // Each reader's count loads a file made of a good first record and the given second header,
    // and returns how many records were taken, 1 or 2. Sounds are numbered from 0 and the others
    // from 1, so the second record is first + 1.
    struct Reader {
        const char* name;
        int first;  // its first record's number
        int (*count)(World& world, const std::string& second);
    } readers[] = {
        {"Teleport", 1,
         [](World& w, const std::string& second) {
             worldtest::WorldDefsTest::Put("ep.ini", "[Teleport 1]\nuin=1\n" + second + "\nuin=2\n");
             Teleports::Load(w, "ep.ini");
             int n = 0;
             for (const Teleport& t : w.TeleportTable) n += t.used;
             return n;
         }},
        {"Waypoint", 1,
         [](World& w, const std::string& second) {
             worldtest::WorldDefsTest::Put("Data\\Ep\\Level_000_000.ini",
                                           "[Waypoint 1]\nuin=1\n" + second + "\nuin=2\n");
             Lifts::Load(w, 0, 0);
             return (Waypoints::FindByNumber(w, 1) ? 1 : 0) + (Waypoints::FindByNumber(w, 2) ? 1 : 0);
         }},
        {"Lift", 1,
         [](World& w, const std::string& second) {
             // A lift whose first waypoint is unknown is not kept, so the file brings a waypoint 1
             // for both lifts to start from.
             worldtest::WorldDefsTest::Put("Data\\Ep\\Level_000_000.ini",
                                           "[Waypoint 1]\nuin=1\n[Lift 1]\nName=One\nWaypoint 1=1\n" + second +
                                               "\nName=Two\nWaypoint 1=1\n");
             Lifts::Load(w, 0, 0);
             return (Lifts::FindByName(w, "One") ? 1 : 0) + (Lifts::FindByName(w, "Two") ? 1 : 0);
         }},
        {"Sound", 0,
         [](World& w, const std::string& second) {
             worldtest::WorldDefsTest::Put("Ep\\global_sounds.ini",
                                           "[Sound 0]\nName=Effects.Drip\nVolume=40\n" + second +
                                               "\nName=Effects.Drip\nVolume=30\n");
             w.LoadGlobalSounds();
             int n = 0;
             for (const LevelSound& g : w.GlobalSounds) n += g.volume != 0;
             return n;
         }},
    };
    for (const Reader& r : readers)
        for (const Case& k : cases) {
            char second[96];
            // Name and number are passed twice for the last header, which has two sections; printf
            // ignores surplus arguments for the others. For lifts "[%s %d0]" becomes "[Lift 20]",
            // which must not be read as lift 2.
            std::snprintf(second, sizeof second, k.header, r.name, r.first + 1, r.name, r.first + 1);
            EXPECT_EQ(r.count(*world, second), k.read ? 2 : 1) << second;
        }
}

TEST_F(WorldGridTest, AMutedGlobalSoundKeepsItsTimerButIsNotHeard) {
    Sample(1, "Effects.Wind");
    world->AddGlobalSound("Effects.Wind", 400, 272, 60, 1000, 1000);
    // The id packs the position as x * 65536 + y, here 26214672. Muting compares this id, not the
    // slot in the table.
    ASSERT_EQ(world->GlobalSounds[0].id, 400 * 65536 + 272);
    ::Level level(0);
    level.mutedGlobalSounds[0] = 400 * 65536 + 272;
    world->CurrentLevel = &level;
    GameClock::Set(0);
    EXPECT_EQ(world->UpdateSounds(), 0);
    EXPECT_EQ(world->GlobalSounds[0].nextTime, 1000) << "the timer ran";
    level.mutedGlobalSounds[0] = 0;
    // The timer stands at exactly 1000, and a sound whose time equals the clock is already due.
    // Because the timer ran on while muted, the sound rejoins its normal rhythm.
    GameClock::Set(1000);
    EXPECT_EQ(world->UpdateSounds(), 1);
    world->CurrentLevel = nullptr;
}

TEST_F(WorldGridTest, GlobalSoundsStopAtTheFirstMissingSection) {
    Sample(1, "Effects.Wind");
    Sample(2, "Effects.Drip");
    Put("Ep\\global_sounds.ini",
        "[Sound 0]\nName=Effects.Wind\nPosX=10\nPosY=20\nVolume=40\nPeriod_min=100\nPeriod_max=200\n"
        "[Sound 1]\nName=Effects.Nothing\nVolume=40\n"
        "[Sound 2]\nName=Effects.Drip\nVolume=30\n"
        "[Sound 4]\nName=Effects.Drip\nVolume=30\n");
    ASSERT_EQ(world->LoadGlobalSounds(), 1);
    EXPECT_STREQ(world->GlobalSounds[0].name, "Effects.Wind");
    EXPECT_EQ(world->GlobalSounds[0].id, 10 * 65536 + 20);
    EXPECT_EQ(world->GlobalSounds[0].enabled, 1);
    // A section with an unknown sample takes no slot and does not end the reading, so section 2
    // lands in slot 1. Only a missing section number ends it, which is why section 4 is not
    // reached.
    EXPECT_STREQ(world->GlobalSounds[1].name, "Effects.Drip") << "the unknown sample is ignored";
    EXPECT_EQ(world->GlobalSounds[2].volume, 0) << "reading stopped at the missing section 3";

    // Sections 0, 1 and 3: two sounds.
    Put("Ep\\global_sounds.ini",
        "[Sound 0]\nName=Effects.Wind\nVolume=40\n[Sound 1]\nName=Effects.Drip\nVolume=30\n"
        "[Sound 3]\nName=Effects.Drip\nVolume=30\n");
    ASSERT_EQ(world->LoadGlobalSounds(), 1);
    int n = 0;
    for (const LevelSound& s : world->GlobalSounds) n += s.volume ? 1 : 0;
    EXPECT_EQ(n, 2);
    std::remove("Ep/global_sounds.ini");
    // With the file gone the load reports 0 and still empties the table, so the sounds of an
    // earlier load do not play on.
    EXPECT_EQ(world->LoadGlobalSounds(), 0);
    EXPECT_EQ(world->GlobalSounds[0].volume, 0);
}

TEST_F(WorldGridTest, ResetAndFreeLevelsEmptyTheWorld) {
    Level(0, 0);
    world->SwitchLevel(0, 0);
    world->FreeLevels();
    EXPECT_EQ(world->CurrentLevel, nullptr);
    EXPECT_EQ(world->RecentLevels[0], nullptr);
    EXPECT_EQ(world->WorldGrid[0], nullptr);
    // A level is loaded again so that Reset has something to free. Reset goes further than
    // FreeLevels and clears the definitions too, after which Brick gives 0, the answer for an
    // unknown name.
    world->SwitchLevel(0, 0);
    world->Reset();
    EXPECT_EQ(world->WorldGrid[0], nullptr);
    EXPECT_EQ(ElementDefs::FindByName(*world, "Brick"), 0);
}

}  // namespace
