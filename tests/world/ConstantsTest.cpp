/*
 * Checks how engine constants are read from an ini section into a world record, and which of them
 * are derived rather than copied. Most tests write a small c.ini, select one section, read it into
 * the world's constants and compare single fields. Reads into the same world add up, so several
 * tests read twice to see what the second leaves alone. Tests that need the defaults again replace
 * the whole world between cases. The jump tests set hero1.speedy, since skippar_low and skippar_hi
 * are worked out from it and from gravity after the keys are read.
 */
#include <cmath>
#include <cstring>
#include <functional>

#include "Engine/Core/IniFile.h"
#include "tests/world/DefsFixture.h"

namespace {

using worldtest::WorldDefsTest;

// Tests go through the fixture's world, so what one ReadSection stores is still there for the next
// one in the same test.
class ConstantsTest : public WorldDefsTest {
protected:
    // Reads text as the named section of a file, as the three readers do.
    void ReadSection(const char* section, const std::string& body) {
        // The same file name is used each time, so a second call replaces the first text but not
        // the constants already read from it.
        Put("c.ini", std::string("[") + section + "]\n" + body);
        IniFile ini("c.ini");
        // A fatal assertion in a helper returns from the helper alone; the test body goes on, with
        // the failure recorded and Read skipped.
        ASSERT_NE(ini.Data, nullptr);
        ini.SetSection(section);
        world->Constants.Read(ini);
    }
    // Looks the record up through world on each call. A reference kept from before world is
    // replaced would dangle.
    EngineConstants& C() { return world->Constants; }
};

TEST_F(ConstantsTest, HeroJumpGivesTheDerivedSkipparOfTheDefaults) {
    ReadSection("Settings", "hero1.speedy=3\n");
    EXPECT_NEAR(C().skippar_low, -0.83667f, 1e-4);
    EXPECT_FLOAT_EQ(C().skippar_hi, 0.6f);
}

// The second read names gravity and no speedy, yet skippar_low must change: it is derived again
// using the speedy of 3 kept from the first read.
TEST_F(ConstantsTest, OnlyGravityNamedChangesGravityAndSkipparAndNothingElse) {
    ReadSection("Settings", "hero1.speedy=3\n");
    EngineConstants before = C();
    ReadSection("Settings", "gravity=0.05\n");
    EngineConstants after = C();
    EXPECT_FLOAT_EQ(after.gravity, 0.05f);
    EXPECT_NE(after.skippar_low, before.skippar_low);
    // Everything else compares bytewise once the three are put back.
    after.gravity = before.gravity;
    // These two follow from gravity, so they differ by design and are put back before the
    // comparison.
    after.skippar_low = before.skippar_low;
    after.skippar_hi = before.skippar_hi;
    // Comparing raw bytes covers every field without listing them, so a constant added later is
    // checked too. Both copies are taken from the same record.
    EXPECT_EQ(std::memcmp(&after, &before, sizeof after), 0);
}

// The file asks for 5 but the result matches the test without that key: the derivation runs after
// the keys and overwrites what was read.
TEST_F(ConstantsTest, ASkipparLowKeyIsReplacedByTheDerivedValue) {
    ReadSection("Settings", "hero1.speedy=3\nskippar_low=5\n");
    EXPECT_NEAR(C().skippar_low, -0.83667f, 1e-4);
}

// The derived value acts as a floor for skippar_hi. With 0.3 derived, a file value of 0.1 is
// raised to 0.3 and 0.9 stays.
TEST_F(ConstantsTest, SkipparHiOnlyEverRisesToTheDerivedValue) {
    // One step: v = 1 - 1.3 ends the climb, skippar_low = 0.3.
    struct Case {
        const char* hi;
        float want;
    } cases[] = {{"0.1", 0.3f}, {"0.9", 0.9f}};
    for (const Case& c : cases) {
        world = std::make_unique<World>();
        ReadSection("Settings", std::string("hero1.speedy=1\ngravity=1.3\nskippar_hi=") + c.hi + "\n");
        EXPECT_NEAR(C().skippar_low, 0.3f, 1e-5) << c.hi;
        EXPECT_NEAR(C().skippar_hi, c.want, 1e-5) << c.hi;
    }
}

// A wanted 0.08 is the default, meaning the line was not taken: a leading space, other letter
// case, a missing equals sign or an empty value. Spaces or a carriage return before the equals
// sign are accepted, and so is a last line without a newline.
TEST_F(ConstantsTest, KeysAreFoundInEveryLineFormTheIniReaderTakes) {
    struct Case {
        const char* line;
        float want;
    } cases[] = {{"hero_acc=0.5\r\n", 0.5f},     {"hero_acc = 0.25\n", 0.25f}, {"hero_acc   =0.75", 0.75f},
                 {"hero_acc\r=0.125\n", 0.125f}, {" hero_acc=0.9\n", 0.08f},   {"HERO_ACC=0.9\n", 0.08f},
                 {"hero_acc\n", 0.08f},          {"hero_acc=\n", 0.08f}};
    for (const Case& c : cases) {
        world = std::make_unique<World>();
        ReadSection("Settings", c.line);
        EXPECT_FLOAT_EQ(C().hero_acc, c.want) << c.line;
    }
    // A key named only in another section changes nothing.
    world = std::make_unique<World>();
    Put("c.ini", "[Other]\nhero_acc=0.5\n[Settings]\ngravity=0.05\n");
    IniFile ini("c.ini");
    ini.SetSection("Settings");
    C().Read(ini);
    EXPECT_FLOAT_EQ(C().hero_acc, 0.08f);
    EXPECT_FLOAT_EQ(C().gravity, 0.05f);
}

// The third read has no hero_acc, so it must leave the 0.5 of the second in place instead of going
// back to the 0.1 from Settings.
TEST_F(ConstantsTest, ALevelOverrideLastsIntoTheNextStage) {
    ReadSection("Settings", "hero_acc=0.1\nhero1.speedy=3\n");
    ReadSection("Level Data", "hero_acc=0.5\n");
    ReadSection("Level Data", "hero_deacc=0.5\n");
    EXPECT_FLOAT_EQ(C().hero_acc, 0.5f);
    EXPECT_FLOAT_EQ(C().hero_deacc, 0.5f);
}

// The number is read as a fraction and then made an int: 61.9 gives 61, and -3.7 gives -3, not -4.
// Values beyond int stop at its limits, since converting them directly would be undefined.
TEST_F(ConstantsTest, LastStageIsTruncatedTowardZeroAndClamped) {
    struct Case {
        const char* text;
        int want;
    } cases[] = {{"61.9", 61}, {"-3.7", -3}, {"4", 4}, {"1e20", 2147483647}, {"-1e20", -2147483647 - 1}};
    for (const Case& c : cases) {
        ReadSection("Settings", std::string("last_stage=") + c.text + "\n");
        EXPECT_EQ(C().last_stage, c.want) << c.text;
    }
    // NaN has no int value, so the earlier 7 must survive. Reading 7 first tells "kept" apart from
    // "set to 0".
    ReadSection("Settings", "last_stage=7\n");
    ReadSection("Settings", "last_stage=nan\n");
    EXPECT_EQ(C().last_stage, 7);
}

// The name is turned into its kind index, here 1 and 10. Reading bullet_none leaves the 1 from the
// first read, and KindByName gives -1 for an empty or null name.
TEST_F(ConstantsTest, WeaponIsABulletNameInAnyCase) {
    ReadSection("Settings", "vedro.weapon=BULLET_KRAN\ntapki.weapon=bullet_Lightning\n");
    EXPECT_EQ(C().creatures[3].weapon, 1);
    EXPECT_EQ(C().creatures[4].weapon, 10);
    ReadSection("Settings", "vedro.weapon=bullet_none\n");
    EXPECT_EQ(C().creatures[3].weapon, 1);
    EXPECT_EQ(Bullets::KindByName("bullet_hero"), 7);
    EXPECT_EQ(Bullets::KindByName(""), -1);
    EXPECT_EQ(Bullets::KindByName(nullptr), -1);
}

// Colours are accepted in hexadecimal and an integer field drops the fraction, so 2.9 becomes 2.
// The bullet_kran.time key lands in a field of its own, outside the bullets table.
TEST_F(ConstantsTest, KindKeysLandInTheirKindsFields) {
    ReadSection("Settings",
                "boss.w=40\nboss.hit=12\nboss.flying=1\nbullet_ice.color=0x00FF80\nbullet_ice.target=2.9\n"
                "bullet_kran.time=250\nbullet_hero.dist=300\n");
    EXPECT_FLOAT_EQ(C().creatures[11].w, 40);
    EXPECT_EQ(C().creatures[11].hit, 12);
    EXPECT_EQ(C().creatures[11].flying, 1);
    EXPECT_EQ(C().bullets[9].color, 0x00FF80);
    EXPECT_EQ(C().bullets[9].target, 2);
    EXPECT_FLOAT_EQ(C().bullets[7].dist, 300);
    EXPECT_EQ(C().bullet_kran_time, 250);
}

// A climb that gravity does not slow would loop for ever, and infinities could turn into NaN when
// combined. Each case must return and leave both derived values finite.
TEST_F(ConstantsTest, DegenerateValuesGiveNoNaNAndNoHang) {
    const char* cases[] = {
        "hero1.speedy=0\n",                              // nothing to divide by
        "hero1.speedy=3\ngravity=-1\nyvy_coef_up=-1\n",  // the climb never ends
        "hero1.speedy=3\ngravity=0\nyvy_coef_up=0\n",    // nor here
        "hero1.speedy=inf\n",
        "hero1.speedy=3\ngravity=inf\n",
        "hero1.speedy=3\nhero_jump_height=inf\ngravity=0\n",
        "hero1.speedy=nan\ngravity=nan\n",
    };
    for (const char* c : cases) {
        world = std::make_unique<World>();
        ReadSection("Settings", c);
        EXPECT_TRUE(std::isfinite(C().skippar_low)) << c;
        EXPECT_TRUE(std::isfinite(C().skippar_hi)) << c;
        EXPECT_FALSE(std::isnan(C().gravity)) << c;
    }
    // With speedy 0 both stay as they were.
    world = std::make_unique<World>();
    ReadSection("Settings", "hero1.speedy=0\nskippar_hi=0.7\n");
    EXPECT_FLOAT_EQ(C().skippar_low, 0);
    EXPECT_FLOAT_EQ(C().skippar_hi, 0.7f);
}

// Numbers past what any constant means would overflow the positions and
// drawing offsets made from them: each is held, with a line naming the file
// and the key.
TEST_F(ConstantsTest, NumbersFarOutsideAnyUseAreHeldAndNamed) {
    struct Case {
        const char* line;
        // The lambda captures the fixture, not a record, so it reads whichever world is current
        // when called, after the loop has replaced it.
        std::function<double()> read;
        double held;
        // Null means the value is within its limit and must be stored without a "held to" line.
        // The limits differ by key: 100000 for ofsy, 1000000 for left.
        const char* log;
    } const cases[] = {
        {"gravity=1e30", [this] { return double(C().gravity); }, 100000, "c.ini: gravity = 1e+30 held to 100000"},
        {"hero1.ofsy=-2147483648", [this] { return double(C().creatures[1].ofsy); }, -100000,
         "c.ini: hero1.ofsy = -2.14748e+09 held to -100000"},
        {"vedro.left=-2147483648", [this] { return double(C().creatures[3].left); }, -1000000,
         "c.ini: vedro.left = -2147483648 held to -1000000"},
        {"bullet_boss.dx=99999", [this] { return double(C().bullets[6].dx); }, 99999, nullptr},
        {"boss.hit=1000000", [this] { return double(C().creatures[11].hit); }, 1000000, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        world = std::make_unique<World>();
        // The log is started again for each case; lines left from the first three would make the
        // "held to" check of the last two fail.
        LogStart();
        ReadSection("Settings", std::string(c.line) + "\n");
        EXPECT_EQ(c.read(), c.held);
        if (c.log) {
            EXPECT_TRUE(LogHasLine(c.log));
        } else {
            EXPECT_FALSE(LogMentions("held to"));
        }
    }
}

}  // namespace
