// The shipped monster kinds' data: a body, a speed and the flying flag its
// family needs in const.ini, a bullet its weapon can fly, and a sound for
// everything it does. A kind without them falls, stands, never drips, or
// fills the bullet slots with bullets that never leave.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Engine/Core/DataFile.h"
#include "Engine/Core/IniFile.h"
#include "play/actors/Actors.h"
#include "tests/support/TestSupport.h"
#include "world/Constants.h"

namespace {

namespace fs = std::filesystem;

class MonsterDataTest : public wmtest::DataDirTest {
protected:
    void SetUp() override {
        wmtest::DataDirTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(wmtest::AddShippedPack());
    }
    void TearDown() override {
        DataSources.Clear();
        wmtest::DataDirTest::TearDown();
    }
};

// What each kind does: flies (dripper, flyers), jumps, attacks.
struct KindData {
    int kind;
    bool flies, jumps, attacks;
};
constexpr KindData kKinds[] = {
    {KindVedro, false, true, false},     {KindTapki, false, true, true}, {KindKran, true, false, true},
    {KindVentilator, false, true, true}, {KindUtug, false, true, true},  {KindPsos, false, true, true},
    {KindMetla, false, true, true},      {KindUfo, true, false, false},  {KindBoss, true, false, true},
};

TEST_F(MonsterDataTest, EveryKindHasABodyASpeedAndABulletForItsWeapon) {
    IniFile ini("Levels\\Castle\\const.ini");
    ASSERT_TRUE(ini.Data);
    ini.SetSection("Settings");
    EngineConstants k;
    k.Read(ini);
    for (const KindData& d : kKinds) {
        const CreatureParams& c = k.creatures[d.kind];
        const char* name = CreatureKindNames[d.kind];
        EXPECT_GT(c.w, 0) << name;
        EXPECT_GT(c.h, 0) << name;
        EXPECT_GT(c.speedx, 0) << name;
        EXPECT_GT(c.speedy, 0) << name;
        EXPECT_GT(c.hit, 0) << name;
        EXPECT_EQ(c.flying != 0, d.flies) << name;
        if (d.jumps && d.kind != KindVentilator) {
            EXPECT_NE(c.can_jump, 0) << name;
        }
        if (c.weapon == 0) continue;
        ASSERT_LT(c.weapon, kBulletKinds) << name;
        const BulletParams& b = k.bullets[c.weapon];
        EXPECT_GT(b.w, 0) << name;
        EXPECT_GT(b.h, 0) << name;
        // The boss's egg is aimed when it is laid; every other bullet flies
        // by its own speed.
        if (d.kind != KindBoss) {
            EXPECT_TRUE(b.dx != 0 || b.dy != 0) << name;
        }
    }
    // The dripper drips, and its drip stuns for a while; the boss lays eggs.
    EXPECT_NE(k.creatures[KindKran].weapon, 0);
    EXPECT_GT(k.bullet_kran_time, 0);
    EXPECT_GT(k.creatures[KindKran].atk_dist, 0);
    EXPECT_GT(k.creatures[KindKran].fire, 0);
    EXPECT_NE(k.creatures[KindBoss].weapon, 0);
    EXPECT_GT(k.creatures[KindBoss].fire, 0);
}

TEST_F(MonsterDataTest, EveryKindSoundsAsItWalksJumpsLandsAndAttacks) {
    FileBuffer bank = DataLoadFile("Data\\Sound\\Creatures.ini");
    ASSERT_TRUE(bank);
    const std::string text(bank, size_t(DataGetFileSize()));
    DataFreeFile(bank);
    auto has = [&](const std::string& name) {
        return text.find("*SOUND " + name + "\n") != std::string::npos;
    };
    for (const KindData& d : kKinds) {
        const std::string name = CreatureKindNames[d.kind];
        EXPECT_TRUE(has(name + "Walk")) << name;
        EXPECT_TRUE(has(name + "Landing")) << name;  // a frozen flyer falls and lands too
        if (d.jumps) {
            EXPECT_TRUE(has(name + "Jump")) << name;
        }
        if (d.attacks) {
            EXPECT_TRUE(has(name + "Attack")) << name;
        }
    }
}

}  // namespace
