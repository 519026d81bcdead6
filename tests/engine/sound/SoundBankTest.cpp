/*
 * Drives the sound engine over the null audio device and checks what it stores, logs and plays. A
 * typical test writes sound files and bank text into the working directory, calls FXInit, which
 * loads the banks, then plays by name and looks at aSamples, the mixer's count, Log.txt or the
 * pulled frames. Sound files, data sources, the parental option and the budget have to be in place
 * before FXInit, because loading uses them. Sound time is moved on by pulling frames. The engine,
 * its settings and its budget are global state that the fixture resets before a test, and a test
 * that loads twice calls FXRelease in between.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>

#include "Engine/Core/IniFile.h"
#include "Engine/Sound/Mixer.h"
#include "SoundFixture.h"
#include "tools/packtool/PackWriter.h"

namespace {

using soundtest::Measure;

class SoundBankTest : public soundtest::SoundTest {
protected:
    // The engine started on the built pack alone, as the game starts.
    void StartFromThePack() {
        namespace fs = std::filesystem;
        fs::path pack = fs::path(WM_RUN_DIR) / "Wobblemunk.dat";
        // A skip or a failed ASSERT in here returns from this helper alone, and the calling test
        // would run on without an engine. Callers therefore check IsSkipped() and
        // HasFatalFailure() straight after the call.
        if (!fs::exists(pack)) GTEST_SKIP() << "no pack built";
        fs::copy_file(pack, "Wobblemunk.dat");
        // The source has to be added before FXInit: with nothing loose in the directory, the banks
        // and sounds can come from the pack alone.
        ASSERT_NE(DataAddSource("Wobblemunk.dat", "Data\\", 3), 0);
        ASSERT_EQ(FXInit(), 0);
    }
};

std::string Lower(std::string s) {
    // tolower is undefined for negative values other than EOF, so a char above 127 has to pass
    // through unsigned char first.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Both entries name the same file. Tone sets no source count and so gets the default of sixteen,
// while Two is held to two copies.
const char* const kToneBank =
    "*SOUND Tone\n{\n    *FILE tone.ogg\n}\n"
    "*SOUND Two\n{\n    *FILE tone.ogg\n    *MAX_SOURCES 2\n}\n";

TEST_F(SoundBankTest, TwoSourcesDropTheThirdAndReuseAnEndedPlace) {
    SoundFile("tone.ogg", "mono44100.ogg");
    Bank("Effects", kToneBank);
    ASSERT_EQ(FXInit(), 0);
    // A sample is looked up as the bank's file name, a dot and the entry's name.
    int slot = FXFindSample("Effects.Two");
    ASSERT_GE(slot, 0);
    Mixer* m = FXGetMixer();
    // No frames are pulled between the three requests, so neither of the first two copies can end
    // and the third finds no place.
    FXPlaySound("Effects.Two", 100, 50);
    FXPlaySound("Effects.Two", 100, 50);
    FXPlaySound("Effects.Two", 100, 50);
    EXPECT_EQ(m->PlayingCount(), 2);
    EXPECT_EQ(aSamples[slot].playing, 2);
    int first = aSamples[slot].copies[0];
    // Both copies end (0.5 s of sound), then the next request takes place 0.
    Pull(44100 * 6 / 10);
    // 44100 * 6 / 10 is 26460 frames, which is past the 22050 that a copy lasts, so both have run
    // out.
    EXPECT_EQ(m->PlayingCount(), 0);
    FXPlaySound("Effects.Two", 100, 50);
    EXPECT_EQ(m->PlayingCount(), 1);
    // This field can't be read as the number of copies being heard: it is 0 here while one copy
    // sounds. PlayingCount gives the live number.
    EXPECT_EQ(aSamples[slot].playing, 0);
    // A place in copies holds the mixer's handle of the copy, and 0 marks an empty place.
    EXPECT_NE(aSamples[slot].copies[0], 0);
    EXPECT_EQ(aSamples[slot].copies[1], 0);  // the other ended copy was let go
    EXPECT_TRUE(m->IsPlaying(aSamples[slot].copies[0]));
    (void)first;
}

TEST_F(SoundBankTest, SourceCountsOutsideOneToSixteenMeanSixteen) {
    // A count outside 1 to 16 is not moved to the nearest end: 0 and -3 give 16, not 1. The first
    // case has no line at all, and the last is a number too large for 32 bits.
    struct Case {
        const char* line;
        int expected;
    } cases[] = {{"", 16},
                 {"*MAX_SOURCES 0", 16},
                 {"*MAX_SOURCES 40", 16},
                 {"*MAX_SOURCES -3", 16},
                 {"*MAX_SOURCES 1", 1},
                 {"*MAX_SOURCES 16", 16},
                 {"*MAX_SOURCES 99999999999", 16}};
    SoundFile("tone.ogg", "mono44100.ogg");
    std::string bank;
    // The case's index is part of the entry's name, so the loop below can find the sample that
    // belongs to each case.
    for (size_t i = 0; i < std::size(cases); ++i)
        bank += "*SOUND S" + std::to_string(i) + "\n{\n *FILE tone.ogg\n " + cases[i].line + "\n}\n";
    Bank("Menu", bank);
    ASSERT_EQ(FXInit(), 0);
    for (size_t i = 0; i < std::size(cases); ++i) {
        int slot = FXFindSample(("Menu.S" + std::to_string(i)).c_str());
        ASSERT_GE(slot, 0) << i;
        EXPECT_EQ(aSamples[slot].maxSources, cases[i].expected) << cases[i].line;
    }
    // 40 allows sixteen copies at once, and a negative count still plays.
    for (int i = 0; i < 17; ++i) FXPlaySound("Menu.S2", 100, 50);
    EXPECT_EQ(FXGetMixer()->PlayingCount(), 16);
    FXPlaySound("Menu.S3", 100, 50);
    // Sixteen copies of S2 are still running when S3 adds the seventeenth, so the limit of sixteen
    // belongs to one sample and not to the mixer as a whole.
    EXPECT_EQ(FXGetMixer()->PlayingCount(), 17);
}

// A plain TEST without the fixture: the three conversions are called with no engine started.
TEST(SoundLevels, VolumeSettingAndPanToMillibelsAndGains) {
    // Millibels are hundredths of a decibel, and the gain is 10^(mB/2000). In these rows each
    // percent below full costs 40 mB: volume 50 gives 50 * -40 = -2000 and a gain of 0.1. Volume
    // 50 at a setting of 50 is 25 percent, so 75 * -40 = -3000. Zero leaves that line and drops to
    // -10000, which is a gain of exactly 0.
    struct Case {
        unsigned volume;
        int setting;
        int pan;
        int volumeMb;
        // Each step of pan away from the middle at 50 is worth 200 mB, so 25 gives -5000. A
        // negative value lowers the right side and a positive one the left; the other side keeps
        // the gain that the volume gave it.
        int panMb;
        double left, right;
    } cases[] = {
        {100, 100, 50, 0, 0, 1.0, 1.0},
        {50, 100, 50, -2000, 0, 0.1, 0.1},
        {50, 50, 50, -3000, 0, 0.0316228, 0.0316228},
        {100, 100, 25, 0, -5000, 1.0, 0.00316228},
        {100, 100, 75, 0, 5000, 0.00316228, 1.0},
        {100, 100, 0, 0, -10000, 1.0, 0.0},
        {1, 100, 50, -3960, 0, 0.0104713, 0.0104713},
        // Silence at 0, from the volume or the setting.
        {0, 100, 50, -10000, 0, 0.0, 0.0},
        {100, 0, 50, -10000, 0, 0.0, 0.0},
        // Out of range inputs are clamped to 0..100.
        {65535, 100, 50, 0, 0, 1.0, 1.0},
        {100, 250, 50, 0, 0, 1.0, 1.0},
        {100, -20, 50, -10000, 0, 0.0, 0.0},
        {100, 100, 800, 0, 10000, 0.0, 1.0},
        {100, 100, -30, 0, -10000, 1.0, 0.0},
    };
    for (const Case& c : cases) {
        int v = FXVolumeMillibels(c.volume, c.setting);
        int p = FXPanMillibels(c.pan);
        EXPECT_EQ(v, c.volumeMb) << c.volume << "/" << c.setting;
        EXPECT_EQ(p, c.panMb) << c.pan;
        // No case expects a negative gain, so a side that ChannelGains failed to write would show
        // up as -1.
        double l = -1, r = -1;
        Mixer::ChannelGains(v, p, l, r);
        EXPECT_NEAR(l, c.left, 1e-6) << c.volume << "/" << c.setting << "/" << c.pan;
        EXPECT_NEAR(r, c.right, 1e-6) << c.volume << "/" << c.setting << "/" << c.pan;
    }
}

TEST_F(SoundBankTest, PlayedSampleHasTheExpectedPeakOnEachChannel) {
    SoundFile("tone.ogg", "mono44100.ogg");  // a sine at half scale
    Bank("Effects", kToneBank);
    ASSERT_EQ(FXInit(), 0);
    // Set here so that the expected peak doesn't depend on the default setting.
    Settings.SoundVolume = 100;
    FXPlaySound("Effects.Tone", 100, 50);
    // One second is pulled for half a second of sound, so the copy ends inside the pull and can't
    // add to the next measurement.
    soundtest::Peaks full = Measure(Pull(44100));
    // Half of the 16-bit full scale of 32768 is 16384.
    EXPECT_NEAR(full.left, 16384, 1000);
    // In the middle a mono sample reaches both sides with the same gain, so the peaks match
    // exactly and need no tolerance.
    EXPECT_EQ(full.left, full.right);
    FXPlaySound("Effects.Tone", 50, 25);  // -20 dB, and the right 50 dB below that
    soundtest::Peaks p = Measure(Pull(44100));
    EXPECT_NEAR(p.left, full.left / 10, 3);
    // With a full peak of 16384 this is 16384 * 0.1 * 0.00316, or about 5 steps: very quiet but
    // not silent.
    EXPECT_NEAR(p.right, full.left * 0.1 * 0.00316, 2);
    // The length is measured up to the last frame that isn't zero, and the quiet end of the tone
    // can round to zero, hence the margin of 50 frames.
    EXPECT_NEAR(p.audibleFrames, 22050, 50);
    Settings.SoundVolume = 50;  // volume 50 at a setting of 50 is 25 %: -30 dB
    FXPlaySound("Effects.Tone", 50, 75);
    p = Measure(Pull(44100));
    // Pan 75 mirrors the earlier 25, so the right side now carries the plain -30 dB, about 518
    // steps, and the left lies a further 50 dB down.
    EXPECT_NEAR(p.right, full.left * 0.0316, 3);
    EXPECT_NEAR(p.left, full.left * 0.0316 * 0.00316, 2);
}

TEST_F(SoundBankTest, SlowerSamplesPlayLongerAtTheDeviceRate) {
    SoundFile("slow.ogg", "mono22050.ogg");
    SoundFile("fast.ogg", "mono44100.ogg");
    Bank("Effects", "*SOUND Slow\n{\n*FILE slow.ogg\n}\n*SOUND Fast\n{\n*FILE fast.ogg\n}\n");
    ASSERT_EQ(FXInit(), 0);
    // Both hold half a second: 11025 frames at 22050 Hz, 22050 at 44100 Hz.
    FXPlaySound("Effects.Slow", 100, 50);
    int slow = Measure(Pull(44100)).audibleFrames;
    FXPlaySound("Effects.Fast", 100, 50);
    int fast = Measure(Pull(44100)).audibleFrames;
    // The 11025 stored frames have to be stretched to twice as many. Played frame for frame, the
    // sound would end at 11025 and be an octave too high.
    EXPECT_NEAR(slow, 22050, 60);
    EXPECT_NEAR(fast, 22050, 60);
    EXPECT_NEAR(double(slow) / 11025.0, 2.0, 0.01);
}

TEST_F(SoundBankTest, StereoSamplesKeepTheirSides) {
    SoundFile("st.ogg", "stereo.ogg");
    Bank("Menu", "*SOUND St\n{\n*FILE st.ogg\n}\n");
    ASSERT_EQ(FXInit(), 0);
    FXPlaySound("Menu.St", 100, 50);
    soundtest::Peaks p = Measure(Pull(20000));
    // The two sides have different peaks, so swapping them or mixing them down to one would fail
    // here.
    EXPECT_NEAR(p.left, 16384, 1200);
    EXPECT_NEAR(p.right, 8192, 800);
}

TEST_F(SoundBankTest, TerrificSoundsAreLeftOutUnderParentalControl) {
    SoundFile("tone.ogg", "mono44100.ogg");
    Bank("Creatures", "*SOUND Scary\n{\n*FILE tone.ogg\n*TERRIFIC\n}\n");
    for (int parent : {1, 0}) {
        // The option takes effect while the banks load. Each pass therefore brings the engine down
        // and changes the setting before the next FXInit.
        FXRelease();
        LogStart();
        Settings.ParentOption = parent;
        ASSERT_EQ(FXInit(), 0);
        if (parent) {
            EXPECT_EQ(FXFindSample("Creatures.Scary"), -1);
            EXPECT_NE(Log().find("Sound 'Scary' terrific. Skipped\n"), std::string::npos);
            // Playing a name that isn't loaded starts nothing and leaves the mixer as it was.
            FXPlaySound("Creatures.Scary", 100, 50);
            EXPECT_EQ(FXGetMixer()->PlayingCount(), 0);
        } else {
            EXPECT_GE(FXFindSample("Creatures.Scary"), 0);
        }
    }
}

TEST_F(SoundBankTest, MissingAndBrokenFilesAreLoggedAndSkipped) {
    SoundFile("tone.ogg", "mono44100.ogg");
    SoundFile("junk.ogg", "not_ogg_big.bin");
    // Four entries in turn: one without a *FILE line, one whose file doesn't exist, one whose file
    // can't be decoded, and a good one that spells its file in capitals. The good one comes last,
    // so it also shows that a bad entry doesn't stop the rest of the bank.
    Bank("Effects",
         "*SOUND NoFile\n{\n*MAX_SOURCES 2\n}\n"
         "*SOUND Gone\n{\n*FILE gone.ogg\n}\n"
         "*SOUND Junk\n{\n*FILE junk.ogg\n}\n"
         "*SOUND Fine\n{\n*FILE TONE.OGG\n}\n");
    // Whatever loading prints to stderr is captured and dropped; the checks read Log.txt.
    testing::internal::CaptureStderr();
    ASSERT_EQ(FXInit(), 0);
    testing::internal::GetCapturedStderr();
    std::string log = Log();
    // An entry without a file name is still tried, and is logged with an empty name. A missing
    // file is logged with its path under Sound.
    EXPECT_NE(log.find("Can't load '' file\n\n"), std::string::npos);
    EXPECT_NE(log.find("Can't load 'Sound\\gone.ogg' file\n\n"), std::string::npos);
    EXPECT_NE(log.find("Sound Error: 'Effects.Junk'\n"), std::string::npos);
    // The file was written as tone.ogg and asked for as TONE.OGG, so file names are matched
    // without regard to case.
    EXPECT_NE(log.find("Sound has been loaded 'Effects.Fine'\n"), std::string::npos);
    EXPECT_GE(FXFindSample("Effects.Fine"), 0);
    EXPECT_EQ(FXFindSample("Effects.Junk"), -1);
}

// A loose sound over the pack's that cannot be decoded gives way to the
// pack's copy, with a line naming it; one broken in the pack alone stays out.
TEST_F(SoundBankTest, AnUndecodableLooseOverrideGivesWayToThePacksSound) {
    std::string pack;
    ASSERT_TRUE(packwriter::BuildPack({{"Data\\Sound\\tone.ogg", soundtest::Fixture("mono44100.ogg")},
                                       {"Data\\Sound\\junk.ogg", soundtest::Fixture("not_ogg_big.bin")}},
                                      pack));
    wmtest::WriteFile("Wobblemunk.dat", pack);
    ASSERT_NE(DataAddSource("Wobblemunk.dat", "Data\\", 3), 0);
    // An empty loose file is found ahead of the pack's copy but can't be decoded, which is what
    // sets off the second try from the pack.
    wmtest::WriteFile("Sound/tone.ogg", "");
    Bank("Effects", "*SOUND Tone\n{\n*FILE tone.ogg\n}\n*SOUND Junk\n{\n*FILE junk.ogg\n}\n");
    testing::internal::CaptureStderr();
    ASSERT_EQ(FXInit(), 0);
    testing::internal::GetCapturedStderr();
    const std::string log = Log();
    EXPECT_NE(log.find("Sound 'Effects.Tone': 'Sound\\tone.ogg' taken from the pack instead\n"), std::string::npos);
    EXPECT_NE(log.find("Sound has been loaded 'Effects.Tone'\n"), std::string::npos);
    // junk.ogg has no loose copy and its pack copy is the broken one, so there is nothing to fall
    // back on.
    EXPECT_NE(log.find("Sound Error: 'Effects.Junk'\n"), std::string::npos);
    EXPECT_GE(FXFindSample("Effects.Tone"), 0);
    EXPECT_EQ(FXFindSample("Effects.Junk"), -1);
}

TEST_F(SoundBankTest, TheHundredAndTwentyNinthSampleIsRefused) {
    SoundFile("tone.ogg", "mono44100.ogg");
    std::string bank;
    // The names run from S0 to S128, so S127 is the 128th entry and the last to fit.
    for (int i = 0; i < 129; ++i) bank += "*SOUND S" + std::to_string(i) + "\n{\n*FILE tone.ogg\n}\n";
    Bank("Effects", bank);
    testing::internal::CaptureStderr();
    ASSERT_EQ(FXInit(), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_GE(FXFindSample("Effects.S127"), 0);
    EXPECT_EQ(FXFindSample("Effects.S128"), -1);
    EXPECT_NE(Log().find("Sound Error: 'Effects.S128'\n"), std::string::npos);
    // Exactly one error: the 128 entries before the refused one load without any.
    EXPECT_EQ(Count(Log(), "Sound Error"), 1u);
}

TEST_F(SoundBankTest, NameLookupIgnoresCase) {
    SoundFile("tone.ogg", "mono44100.ogg");
    Bank("Effects", kToneBank);
    ASSERT_EQ(FXInit(), 0);
    EXPECT_EQ(FXFindSample("eFFECTS.tONE"), FXFindSample("Effects.Tone"));
    FXPlaySound("EFFECTS.TONE", 100, 50);
    // One copy playing shows that the lookup found a real slot and not -1.
    EXPECT_EQ(FXGetMixer()->PlayingCount(), 1);
    FXPlaySound("Effects.Nothing", 100, 50);
    EXPECT_EQ(FXGetMixer()->PlayingCount(), 1);
    // The bank fills two slots, so the last one is empty. Playing it by number returns the code 5,
    // where playing by name returns nothing that is checked.
    EXPECT_EQ(FXPlaySample(kMaxSamples - 1, 100, 50), 5);
}

TEST_F(SoundBankTest, GroupsLoadInOrderAndNamesAreCut) {
    SoundFile("tone.ogg", "mono44100.ogg");
    // Written in a different order from the one expected below: slots follow the engine's own
    // order of Creatures, Effects, Menu, Bullets.
    for (const char* g : {"Bullets", "Menu", "Effects", "Creatures"})
        Bank(g, "*SOUND A\n{\n*FILE tone.ogg\n}\n");
    // Replaces the Menu bank that the loop wrote, so Menu holds just this one entry with an
    // 80-letter name.
    Bank("Menu", "*SOUND " + std::string(80, 'x') + "\n{\n*FILE tone.ogg\n}\n");
    ASSERT_EQ(FXInit(), 0);
    EXPECT_EQ(std::string(aSamples[0].name), "Creatures.A");
    EXPECT_EQ(std::string(aSamples[1].name), "Effects.A");
    // The limit covers the whole name with its group: "Menu." takes 5 characters and leaves 58 of
    // the 80, 63 in all.
    EXPECT_EQ(std::string(aSamples[2].name), "Menu." + std::string(58, 'x'));
    EXPECT_EQ(std::string(aSamples[3].name), "Bullets.A");
}

TEST_F(SoundBankTest, NoDeviceMeansNoEngine) {
    // Has to come before FXInit, which is where the device is opened.
    nullplat::SetAudioFails(true);
    SoundFile("tone.ogg", "mono44100.ogg");
    Bank("Effects", kToneBank);
    EXPECT_EQ(FXInit(), 2);
    EXPECT_EQ(FXActive, 0);
    // After a failed start the calls must still cope: lookups and loads give -1, and a play
    // request does nothing.
    EXPECT_EQ(FXFindSample("Effects.Tone"), -1);
    FXPlaySound("Effects.Tone", 100, 50);
    EXPECT_EQ(FXLoadSample("x", nullptr, 0, 0), -1);
}

TEST_F(SoundBankTest, ReleaseIsSafeTwiceAndWhenNothingRuns) {
    // Nothing has been started yet, so these two calls meet an engine that is already down.
    FXRelease();
    FXRelease();
    SoundFile("tone.ogg", "mono44100.ogg");
    Bank("Effects", kToneBank);
    ASSERT_EQ(FXInit(), 0);
    FXPlaySound("Effects.Tone", 100, 50);
    EXPECT_EQ(FXRelease(), 0);
    EXPECT_EQ(FXRelease(), 0);
    EXPECT_FALSE(nullplat::AudioOpen());
    EXPECT_EQ(FXFindSample("Effects.Tone"), -1);
    FXPlaySound("Effects.Tone", 100, 50);
    // No expectation follows these calls. They pass by returning, for a slot that the release has
    // emptied and for a negative index.
    FXFreeSample(0);
    FXFreeSample(-4);
}

TEST_F(SoundBankTest, NothingIsHeardWhileSwitchedAway) {
    SoundFile("tone.ogg", "mono44100.ogg");
    Bank("Effects", kToneBank);
    ASSERT_EQ(FXInit(), 0);
    FXPlaySound("Effects.Tone", 100, 50);
    // Despite its name, the call silences sound effects as well as music.
    FXActivateMusic(0);
    // Two pulls of 4410 frames make 8820, well inside the tone's 22050, so the copy can't have
    // ended before it is heard again.
    EXPECT_EQ(Measure(Pull(4410)).left, 0);
    FXActivateMusic(1);
    EXPECT_GT(Measure(Pull(4410)).left, 10000);
}

// Every fixed name the game asks for is in the banks the sound tool made,
// and loading them logs no error.
TEST_F(SoundBankTest, ShippedBanksLoadCleanly) {
    namespace fs = std::filesystem;
    fs::copy(fs::path(WM_GEN_DATA_DIR) / "Sound", "Sound", fs::copy_options::recursive);
    ASSERT_EQ(FXInit(), 0);
    std::string log = Log();
    EXPECT_EQ(log.find("Sound Error"), std::string::npos);
    EXPECT_EQ(log.find("Can't load"), std::string::npos);
    const char* names[] = {
        "Creatures.BlockIn",
        "Creatures.BlockOut",
        "Creatures.Burn",
        "Creatures.Drop",
        "Creatures.DropOut",
        "Creatures.FreezeIn",
        "Creatures.FreezeOut",
        "Creatures.Hero1AttackFire",
        "Creatures.Hero1AttackIce",
        "Creatures.Hero1AttackLightning",
        "Creatures.LandOnVedro",
        "Creatures.MoveIceberg",
        "Creatures.MoveVedro",
        "Creatures.Pain",
        "Creatures.PainIn",
        "Creatures.PainOut",
        "Creatures.Smash",
        "Effects.AddFire",
        "Effects.AddLetter",
        "Effects.AddLightning",
        "Effects.AddWater",
        "Effects.DrownMonster",
        "Effects.Ice",
        "Effects.Jumper",
        "Effects.PickupItem0",
        "Effects.PickupItem1",
        "Effects.PickupItem2",
        "Effects.Pop",
        "Effects.PopFire",
        "Effects.PopIce",
        "Effects.PopLetter",
        "Effects.PopLightning",
        "Effects.PopWater",
        "Effects.ToRetort",
        "Effects.VanishItem",
        "Effects.Water",
        "Menu.Click",
        "Menu.Drop",
        "Menu.Keypressed",
        "Menu.PickOff",
        "Menu.PickOn",
        "Menu.Slide",
        "Menu.TestSoundVolume",
        "Menu.Wrong",
    };
    // The index of a loaded sample starts at 0, and a name the banks lack gives -1.
    for (const char* n : names) EXPECT_GE(FXFindSample(n), 0) << n;
    // Each sounds: something audible, with its headroom (-11.5 dBFS).
    for (const char* n : {"Effects.Pop", "Menu.Click", "Creatures.Smash"}) {
        FXPlaySound(n, 100, 50);
        soundtest::Peaks p = Measure(Pull(44100));
        EXPECT_GT(p.left, 4000) << n;
        // A peak at -11.5 dBFS is about 8720 of 32768, so this limit lies just above it.
        EXPECT_LT(p.left, 8750) << n;
    }
}

}  // namespace

namespace {

// As the game starts: everything from the built pack, nothing loose.
TEST_F(SoundBankTest, BanksAndMusicFromTheBuiltPack) {
    StartFromThePack();
    if (IsSkipped() || HasFatalFailure()) return;
    std::string log = Log();
    EXPECT_EQ(log.find("Sound Error"), std::string::npos);
    EXPECT_EQ(log.find("Can't load"), std::string::npos);
    // Every sound the sound tool puts in the four banks.
    size_t entries = 0;
    for (const char* bank : {"Sound\\Creatures.ini", "Sound\\Effects.ini", "Sound\\Menu.ini",
                             "Sound\\Bullets.ini"}) {
        const std::string name = std::string("Data\\") + bank;
        FileBuffer b = DataLoadFile(name.c_str());
        ASSERT_TRUE(b) << bank;
        // The size call takes no argument, so it is made right after the load it belongs to. The
        // length is passed on, so the text needs no terminator.
        entries += Count(std::string(b, size_t(DataGetFileSize())), "*SOUND ");
        DataFreeFile(b);
    }
    // Without a lower limit, the equality below would also hold for empty banks, as 0 equals 0.
    EXPECT_GT(entries, 59u);
    EXPECT_NE(log.find("Sound has been loaded 'Bullets.bullet_fire_creature'"), std::string::npos);
    // One loaded line for each entry in the bank texts, so no entry was dropped without a word.
    EXPECT_EQ(Count(log, "Sound has been loaded"), entries);
    for (const char* n : {"Menu", "Bonus", "GameOver", "Level1", "Level2", "Level3", "Boss"})
        EXPECT_GE(FXFindMusic(n), 0) << n;
    FXLoadPlayList("Levels\\Castle\\music_list.ini");
    ASSERT_EQ(Music.PlayListLength, 3);
    // The play list has to be loaded first; this update then starts a tune from it.
    FXUpdateMusic();
    EXPECT_NE(Music.MusicHandle, 0u);
    // CurrentMusic indexes the full music list, not the play list.
    EXPECT_EQ(std::string(Music.MusicList[Music.CurrentMusic].name), "Level1");
    EXPECT_GT(soundtest::Measure(Pull(44100)).left, 1000);
}

// The boss's stage starts a tune of its own: one that is in the music list
// and that neither the castle's play list nor any other stage plays.
TEST_F(SoundBankTest, TheBossStagePlaysATuneOfItsOwn) {
    StartFromThePack();
    if (IsSkipped() || HasFatalFailure()) return;
    FXLoadPlayList("Levels\\Castle\\music_list.ini");
    std::vector<std::string> others;
    // Names are gathered in lower case, so a tune spelled differently in another file still counts
    // as the same one.
    for (int i = 0; i < Music.PlayListLength; ++i) others.push_back(Lower(Music.PlayList[i].name));
    std::string boss;
    int bossStages = 0;
    // Tries 40 names, ten columns in each of four rows: x = 3 and y = 11 give Level_003_011.ini.
    // Stages that don't exist are passed over below.
    for (int y : {0, 1, 2, 11}) {
        for (int x = 0; x < 10; ++x) {
            char path[64];
            std::snprintf(path, sizeof path, "Levels\\Castle\\Level_%03d_%03d.ini", x, y);
            IniFile ini(path);
            if (!ini.Data) continue;
            char music[64] = "", monster[64] = "";
            // "continue" doubles as the default, so a stage without a music key is treated like
            // one that keeps the current tune.
            ini.GetString("Level Data", "music", "continue", music, sizeof music);
            bool hasBoss = false;
            // Reads "monster 1", "monster 2" and so on until a value is missing or empty, so the
            // numbers must run without a gap. A monster counts as the boss when its value begins
            // with "boss," in any case.
            for (int i = 1; ini.GetString("Level Data", ("monster " + std::to_string(i)).c_str(), "", monster,
                                          sizeof monster) > 0;
                 ++i)
                hasBoss |= Lower(monster).rfind("boss,", 0) == 0;
            if (hasBoss) {
                ++bossStages;
                boss = Lower(music);
            } else if (Lower(music) != "continue") {
                others.push_back(Lower(music));
            }
        }
    }
    // With exactly one such stage, the tune held in boss is that stage's and wasn't overwritten by
    // a later one.
    ASSERT_EQ(bossStages, 1);
    ASSERT_NE(boss, "continue");
    EXPECT_GE(FXFindMusic(boss.c_str()), 0) << boss;
    EXPECT_EQ(std::count(others.begin(), others.end(), boss), 0) << boss;
}

// Entries that name one file share one decode: 128 of them cost what one
// costs, and the second and later entries read no file.
TEST_F(SoundBankTest, EntriesNamingOneFileShareOneDecode) {
    SoundFile("tone.ogg", "mono44100.ogg");
    Bank("Effects", "*SOUND Alone\n{\n*FILE tone.ogg\n}\n");
    testing::internal::CaptureStderr();
    ASSERT_EQ(FXInit(), 0);
    // The size of one decode is measured here, so the comparison below holds whatever the
    // fixture's length.
    const size_t one = FXDecodedSoundBytes();
    ASSERT_GT(one, 0u);
    FXRelease();
    EXPECT_EQ(FXDecodedSoundBytes(), 0u);  // freed samples let their decode go

    std::string bank;
    for (int i = 0; i < 128; ++i)
        bank += "*SOUND S" + std::to_string(i) + "\n{\n*FILE " + (i % 2 ? "TONE.OGG" : "tone.ogg") + "\n}\n";
    // Odd entries spell the file in capitals, so sharing has to ignore case as well.
    Bank("Effects", bank);
    DataResetLoadCount();
    ASSERT_EQ(FXInit(), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(FXDecodedSoundBytes(), one);
    EXPECT_GE(FXFindSample("Effects.S127"), 0);
    // The small total isn't reached by leaving entries out: all 128 are logged as loaded.
    EXPECT_EQ(Count(Log(), "Sound has been loaded 'Effects.S"), 128u);
    // Each shared sample still plays copies of its own.
    FXPlaySound("Effects.S0", 100, 50);
    FXPlaySound("Effects.S1", 100, 50);
    EXPECT_EQ(FXGetMixer()->PlayingCount(), 2);
}

TEST_F(SoundBankTest, DecodedSoundPastTheBudgetIsNotLoaded) {
    // Three names for the same content. Decodes are shared by file name and not by content, so
    // each name costs its own share.
    SoundFile("a.ogg", "mono44100.ogg");
    SoundFile("b.ogg", "mono44100.ogg");
    SoundFile("c.ogg", "mono44100.ogg");
    Bank("Effects", "*SOUND A\n{\n*FILE a.ogg\n}\n");
    testing::internal::CaptureStderr();
    // This first load just measures one decode; the engine is released before the budget and the
    // bank change.
    ASSERT_EQ(FXInit(), 0);
    const size_t one = FXDecodedSoundBytes();
    FXRelease();
    // Room for two and a half: the third file (another name, so decoded
    // anew) is refused, while a fourth entry sharing the first still loads.
    FXSoundBudgetBytes = one * 5 / 2;
    // A brings the total to 1 decode and B to 2. C would make 3, over the limit of 2.5, and is
    // refused. D shares A's decode and adds nothing. E names C's file in capitals and is refused
    // with it.
    Bank("Effects",
         "*SOUND A\n{\n*FILE a.ogg\n}\n*SOUND B\n{\n*FILE b.ogg\n}\n*SOUND C\n{\n*FILE c.ogg\n}\n"
         "*SOUND D\n{\n*FILE a.ogg\n}\n*SOUND E\n{\n*FILE C.OGG\n}\n");
    ASSERT_EQ(FXInit(), 0);
    testing::internal::GetCapturedStderr();
    // The refused file was decoded once, up to the budget; its second entry
    // is refused without decoding it again.
    EXPECT_EQ(Count(Log(), "Sound too long"), 1u);
    EXPECT_EQ(FXFindSample("Effects.E"), -1);
    EXPECT_EQ(Count(Log(), "Sound 'Effects.E' not loaded: decoded sound is past its budget of "), 1u);
    // The budget acts while loading: putting the default back neither brings C in nor drops what
    // is loaded, as the lookups below show.
    FXSoundBudgetBytes = kFXDefaultSoundBudget;
    EXPECT_GE(FXFindSample("Effects.B"), 0);
    EXPECT_EQ(FXFindSample("Effects.C"), -1);
    // D comes after the refused C in the bank, so going past the budget doesn't end the loading.
    EXPECT_GE(FXFindSample("Effects.D"), 0);
    EXPECT_LE(FXDecodedSoundBytes(), one * 5 / 2);
    const std::string log = Log();
    EXPECT_EQ(Count(log, "Sound 'Effects.C' not loaded: decoded sound is past its budget of "), 1u);
    EXPECT_NE(log.find("Sound Error: 'Effects.C'\n"), std::string::npos);
}

}  // namespace
