// The shipped episode's world data as the game reads it from the pack.

#include <filesystem>
#include <string>

#include "Engine/Core/DataFile.h"
#include "Engine/Core/IniFile.h"
#include "Engine/Core/StringTable.h"
#include "Engine/Graphics/Animation.h"
#include "Engine/Graphics/Bitmap.h"
#include "tests/world/DefsFixture.h"

namespace {

namespace fs = std::filesystem;
using worldtest::WorldDefsTest;

class CastleDataTest : public WorldDefsTest {
protected:
    void SetUp() override {
        WorldDefsTest::SetUp();
        // A failed ASSERT inside AddShippedPack only leaves that function; the macro ends this
        // set-up too.
        ASSERT_NO_FATAL_FAILURE(wmtest::AddShippedPack());
    }
    void TearDown() override {
        // Emptied after each test, also when an ASSERT ended it early, so no text stays loaded for
        // the next one.
        Texts.Clear();
        WorldDefsTest::TearDown();
    }
    // Loads the whole file to learn whether it is there; after the free the pointer is only
    // compared with null.
    static bool Exists(const std::string& name) {
        FileBuffer b = DataLoadFile(name.c_str());
        if (b) DataFreeFile(b);
        return b != nullptr;
    }
};

TEST_F(CastleDataTest, TheCastleIsTheFirstEpisodeWithTitleAndPreview) {
    ASSERT_EQ(Texts.Load("Data\\Texts\\eng\\str_eng.txt"), 1);
    Episodes::LoadList(*world);
    // Row 0 is read next, so an empty list must stop the test here.
    ASSERT_GE(world->EpisodeCount, 1);
    EXPECT_STREQ(world->EpisodeTable[0].path, "Castle");
    EXPECT_EQ(std::u16string(world->EpisodeTable[0].title), u"The Castle");
    EXPECT_FALSE(world->EpisodePreviews[0].Empty());
}

TEST_F(CastleDataTest, TheEpisodeLoadsWithEveryConstantTheRulesNeed) {
    // Null names no episode, and the checks below show that the load then ends on the Castle.
    ASSERT_EQ(world->LoadEpisodeData(nullptr), 1);
    EXPECT_EQ(world->WorldReady, 1);
    EXPECT_STREQ(world->CurrentEpisodeInfo.Name, "Castle");
    // The episode directory must be "Levels\" + the list's PATH.
    EXPECT_STREQ(world->CurrentEpisodeInfo.Path, "Levels\\Castle");
    EXPECT_STREQ(world->DefaultBackground, "Back000");
    const EngineConstants& c = world->Constants;
    EXPECT_EQ(c.last_stage, 23);
    EXPECT_NE(c.creatures[1].speedy, 0);
    EXPECT_NE(c.creatures[2].speedy, 0);
    EXPECT_GT(c.item_pickup_size, 0);
    EXPECT_GT(c.heart_pickup_size, 0);
    EXPECT_LT(c.skippar_low, 0);  // derived from a real jump
    EXPECT_EQ(c.creatures[1].weapon, Bullets::KindByName("bullet_hero"));
    // Kinds 1 to 4 each need a size and a speed above zero; a constant left at zero fails here
    // with the kind's name.
    for (int k : {1, 2, 3, 4}) {
        EXPECT_GT(c.creatures[k].w, 0) << CreatureKindNames[k];
        EXPECT_GT(c.creatures[k].h, 0) << CreatureKindNames[k];
        EXPECT_GT(c.creatures[k].speedx, 0) << CreatureKindNames[k];
    }
    EXPECT_GT(c.bullets[7].r, 0);
    // Both gates of the teleport hall (stage 18, grid cell 7, 1) are there.
    EXPECT_EQ(world->TeleportTable[1].levelX, 7);
    EXPECT_EQ(world->TeleportTable[1].levelY, 1);
    // Row 2 leads back to row 1, and row 3 stays unused, so the pair isn't followed by a third
    // gate.
    EXPECT_EQ(world->TeleportTable[2].dest, 1);
    EXPECT_EQ(world->TeleportTable[3].used, 0);
}

TEST_F(CastleDataTest, EveryElementHasItsPictureAndItsAnimationLoads) {
    ASSERT_EQ(world->LoadEpisodeData(nullptr), 1);
    const char* const needed[] = {"Brick",  "Plank",   "Ladder",       "Back000",       "Water",
                                  "Spring", "Crumble", "ConveyorLeft", "ConveyorRight", "Window"};
    for (const char* n : needed) EXPECT_NE(ElementDefs::FindByName(*world, n), 0) << n;
    int count = 0;
    // Row 0 is passed over because FindByName answers 0 for a name it doesn't find; unused rows
    // give null.
    for (int i = 1; i < kMaxElementDefs; ++i) {
        const ElementDef* d = ElementDefs::Get(*world, i);
        if (!d) continue;
        ++count;
        // The element names its group, and the group's row holds the directory: with PATH "X",
        // Brick's picture is Elements\X\Brick.bmp.
        const int g = ElementGroups::FindByName(*world, d->group);
        ASSERT_NE(g, 0) << d->name;
        const std::string dir = std::string("Elements\\") + world->ElementGroupTable[g].PATH + "\\";
        Bitmap picture;
        EXPECT_EQ(picture.Load((dir + d->name + ".bmp").c_str(), 1), 1) << d->name;
        // An animation is optional, but one that exists must load and fill each surface: 4 columns
        // by 2 rows need 8 cells.
        if (Exists(dir + d->name + ".anm")) {
            Animation anim;
            ASSERT_EQ(anim.Load(dir.c_str(), (dir + d->name + ".anm").c_str()), 1) << d->name;
            for (int s = 0; s < anim.SurfaceCount(); ++s)
                EXPECT_EQ(anim.surfaces[s].cellsFilled, anim.surfaces[s].columns * anim.surfaces[s].rows)
                    << d->name;
        }
    }
    EXPECT_EQ(count, 18);  // with the lift, the ice and the nest
    const ElementDef& spring = world->ElementDefTable[ElementDefs::FindByName(*world, "Spring")];
    EXPECT_EQ(spring.CONTROL, ControlJump);
    EXPECT_EQ(spring.PARAM, 150);
    EXPECT_EQ(world->ElementDefTable[ElementDefs::FindByName(*world, "Ladder")].LADDER, 1);
    EXPECT_EQ(world->ElementDefTable[ElementDefs::FindByName(*world, "Brick")].OBTACLE, 1);
    EXPECT_EQ(world->ElementDefTable[ElementDefs::FindByName(*world, "Water")].WATER, 1);
}

TEST_F(CastleDataTest, ItemsHaveAPlaceholderFirstAndAnAnimationEach) {
    ASSERT_EQ(ItemDefs::Load(*world), 1);
    // The placeholder and at least one real item; otherwise the loop below would check nothing.
    ASSERT_GE(world->ItemDefCount, 2);
    EXPECT_STREQ(world->ItemDefTable[0].name, "None");
    // The gems that elements hide must be item kinds.
    for (const char* gem : {"GemWhite", "GemRed", "GemGreen", "GemBlue", "GemPurple"})
        EXPECT_NE(ItemDefs::FindByName(*world, gem), nullptr) << gem;
    for (int k = 1; k < world->ItemDefCount; ++k) {
        const ItemDef& d = world->ItemDefTable[k];
        // 19 characters and the closing zero make 20.
        EXPECT_LE(std::string(d.name).size(), 19u) << d.name;  // level files hold 20 bytes
        EXPECT_GT(d.SCORE, 0) << d.name;
        char anm[64];
        // The file follows NUMBER, not the row: 7 gives Item_007.ANM.
        snprintf(anm, sizeof anm, "Animation\\Items\\Item_%03d.ANM", d.NUMBER);
        Animation a;
        ASSERT_EQ(a.Load("Animation\\Items\\", anm), 1) << d.name;
        EXPECT_NE(a.FindSequence("Rotation"), 0) << d.name;
        EXPECT_EQ(a.surfaces[0].cellsFilled, 2u) << d.name;
    }
}

// Bonus items come by number, from the food table to the secret key (110):
// each has its picture and a kind a level may place.
TEST_F(CastleDataTest, EveryBonusItemNumberHasAKindAndAPicture) {
    ASSERT_EQ(ItemDefs::Load(*world), 1);
    bool listed[111] = {};
    for (int k = 1; k < world->ItemDefCount; ++k) {
        const int n = world->ItemDefTable[k].NUMBER;
        // A number outside the array is skipped, as writing it would run past the end.
        if (n >= 0 && n <= 110) listed[n] = true;
    }
    for (int n = 1; n <= 110; ++n) {
        EXPECT_TRUE(listed[n]) << n;
        char anm[64];
        snprintf(anm, sizeof anm, "Animation\\Items\\Item_%03d.ANM", n);
        Animation a;
        // ASSERT, since surfaces[0] is read right after.
        ASSERT_EQ(a.Load("Animation\\Items\\", anm), 1) << n;
        EXPECT_NE(a.FindSequence("Rotation"), 0) << n;
        EXPECT_EQ(a.surfaces[0].cellsFilled, 2u) << n;
    }
}

TEST_F(CastleDataTest, TheGlobalSoundNamesASampleOfTheBanks) {
    IniFile ini("Levels\\Castle\\global_sounds.ini");
    ASSERT_NE(ini.Data, nullptr);
    ASSERT_EQ(ini.SetSection("Sound 0"), 1);
    char name[64];
    // With no section given, the read stays in the one set above; a missing Name leaves "" and
    // fails the next check.
    ini.GetString(nullptr, "Name", "", name, sizeof name);
    EXPECT_STREQ(name, "Effects.Water");
    // The name splits at the dot: Effects is the bank's file, Water the sample listed in it.
    FileBuffer bank = DataLoadFile("Sound\\Effects.ini");
    ASSERT_NE(bank, nullptr);
    // The line end is part of the search, so a longer name that starts with Water doesn't count.
    EXPECT_NE(std::string(bank).find("*SOUND Water\n"), std::string::npos);
    DataFreeFile(bank);
    EXPECT_GT(ini.GetInt(nullptr, "Volume", 0), 0);
}

}  // namespace
