/*
 * Plays music modules through a ModuleStream attached to a Mixer and judges them by the 16-bit
 * samples the mixer hands out. The fixture loads one tune without starting it, so a test calls
 * Play itself before it expects sound. Tests move the music on by pulling frames, 44100 to a
 * second of sound, rather than by waiting. Where two volumes are compared or the input is special,
 * a test sets up a stream of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Engine/Sound/Mixer.h"
#include "Engine/Sound/ModuleStream.h"
#include "tests/support/TestSupport.h"

namespace {

std::string Tune(const char* name) {
    return wmtest::ReadFile(std::string(WM_GEN_DATA_DIR) + "/Music/" + name);
}

// Works in int, so a sample of -32768 counts as 32768, which int16_t cannot hold. An empty buffer
// gives 0.
int Peak(const std::vector<int16_t>& s) {
    int p = 0;
    for (int16_t v : s) p = std::max(p, std::abs(int(v)));
    return p;
}

class ModuleStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        bytes = Tune("Level1.xm");
        ASSERT_FALSE(bytes.empty());
        mixer.SetStream(&music);
        handle = music.Load(bytes.data(), bytes.size(), true, &error);
        // A fatal failure in SetUp keeps the test body from running, so the tests can take the
        // handle as nonzero.
        ASSERT_NE(handle, 0u);
    }
    std::vector<int16_t> Pull(int frames) {
        // Two interleaved channels: 4410 frames are 8820 samples.
        std::vector<int16_t> out(size_t(2 * frames));
        mixer.Mix(out.data(), frames);
        return out;
    }
    std::string bytes;
    Mixer mixer{44100, 2};
    ModuleStream music;
    uint32_t handle = 0;
    // Starts at -1, so a 0 after SetUp shows that Load wrote it.
    int error = -1;
};

TEST_F(ModuleStreamTest, PlaysOnlyOnceStartedAndIsHeard) {
    EXPECT_EQ(error, 0);
    EXPECT_EQ(Peak(Pull(4410)), 0);
    ASSERT_TRUE(music.Play(handle));
    EXPECT_GT(Peak(Pull(44100)), 1000);
}

TEST_F(ModuleStreamTest, PauseAndResumeKeepThePosition) {
    music.Play(handle);
    Pull(44100 * 3);
    int order = -1, row = -1;
    ASSERT_TRUE(music.Position(handle, order, row));
    music.Pause(handle);
    EXPECT_FALSE(music.IsPlaying(handle));
    EXPECT_EQ(Peak(Pull(44100)), 0);
    int order2 = -1, row2 = -1;
    music.Position(handle, order2, row2);
    EXPECT_EQ(order2, order);
    EXPECT_EQ(row2, row);
    music.Play(handle);
    // A tenth of a second: enough for the row to move on, while the order must still be the one
    // paused in.
    Pull(4410);
    music.Position(handle, order2, row2);
    EXPECT_EQ(order2, order);
    EXPECT_GT(row2, row);
}

TEST_F(ModuleStreamTest, StartsAtTheOrderAndRowAsked) {
    ASSERT_TRUE(music.SetPosition(handle, 2, 16));
    int order = -1, row = -1;
    music.Position(handle, order, row);
    EXPECT_EQ(order, 2);
    EXPECT_EQ(row, 16);
    EXPECT_FALSE(music.SetPosition(handle, 500, 0));
}

TEST_F(ModuleStreamTest, VolumeScalesTheOutputAndZeroIsSilence) {
    music.Play(handle);
    music.SetVolume(handle, 100);
    int full = Peak(Pull(44100 * 2));
    music.SetVolume(handle, 0);
    EXPECT_EQ(Peak(Pull(44100)), 0);
    music.SetVolume(handle, 25);
    int quarter = Peak(Pull(44100 * 2));
    EXPECT_GT(quarter, 0);
    // The two peaks come from different passages of the tune, so the bound is half rather than an
    // exact quarter.
    EXPECT_LT(quarter, full / 2);
}

TEST_F(ModuleStreamTest, FreedHandlesAreGone) {
    music.Play(handle);
    EXPECT_TRUE(music.Free(handle));
    EXPECT_FALSE(music.Free(handle));
    EXPECT_FALSE(music.Play(handle));
    // The mixer still has the stream attached after the free and must get silence from it.
    EXPECT_EQ(Peak(Pull(4410)), 0);
}

TEST(ModuleStream, RefusesWhatIsNotAModule) {
    ModuleStream music;
    int error = 0;
    std::string junk(3000, 'x');
    EXPECT_EQ(music.Load(junk.data(), junk.size(), true, &error), 0u);
    EXPECT_NE(error, 0);
    EXPECT_EQ(music.Load(nullptr, 0, true, &error), 0u);
}

// Hot-mixed modules (the game's tunes with every sample and volume at full
// scale, and eight full-scale square waves at once): they come near full
// scale at the music gain, the wall far past it; the limiter keeps every
// sample under full scale, still loud.
TEST(ModuleStreamLevels, HotModulesNeverClip) {
    for (const char* name : {"loud_Level1.xm", "loud_Bonus.xm", "loud_Menu.xm", "wall.xm"}) {
        const std::string bytes = wmtest::ReadFile(std::string(WM_BINARY_DIR) + "/musicfixtures/" + name);
        ASSERT_FALSE(bytes.empty()) << name;
        Mixer mixer{44100, 2};
        ModuleStream music;
        mixer.SetStream(&music);
        int error = 0;
        const uint32_t h = music.Load(bytes.data(), bytes.size(), true, &error);
        ASSERT_NE(h, 0u) << name;
        music.Play(h);
        std::vector<int16_t> out(2 * 44100);
        size_t clipped = 0;
        int peak = 0;
        for (int second = 0; second < 12; ++second) {
            mixer.Mix(out.data(), 44100);
            // Both ends count: one sample at 32767 or at -32767 fails the module.
            for (int16_t v : out) clipped += v >= 32767 || v <= -32767;
            peak = std::max(peak, Peak(out));
        }
        EXPECT_EQ(clipped, 0u) << name;
        // Keeps a limiter that simply turns everything far down from passing.
        EXPECT_GT(peak, 16000) << name;
    }
}

// Music that stays under the ceiling passes untouched: at full volume it is
// exactly twice what it is at half volume.
TEST_F(ModuleStreamTest, MusicUnderTheCeilingIsNotTouched) {
    Mixer halfMixer{44100, 2};
    ModuleStream half;
    halfMixer.SetStream(&half);
    const uint32_t h2 = half.Load(bytes.data(), bytes.size(), true, &error);
    ASSERT_NE(h2, 0u);
    half.SetVolume(h2, 50);
    music.Play(handle);
    half.Play(h2);
    std::vector<int16_t> a(2 * 44100), b(2 * 44100);
    int worst = 0;
    for (int second = 0; second < 8; ++second) {
        mixer.Mix(a.data(), 44100);
        halfMixer.Mix(b.data(), 44100);
        // Halving loses up to a step to rounding, and doubling it back doubles the loss: 1001
        // against 500 differs by 1. Hence the tolerance of 2 below.
        for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(int(a[i]) - 2 * int(b[i])));
    }
    // The buffer is refilled each second, so this is the peak of the eighth second alone.
    EXPECT_GT(Peak(a), 8000);
    EXPECT_LE(worst, 2);
}

}  // namespace
