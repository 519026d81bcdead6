#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Engine/Sound/Mixer.h"
#include "Engine/Sound/ModuleStream.h"
#include "tests/support/TestSupport.h"

namespace {

std::string Tune(const char* name) {
    return wmtest::ReadFile(std::string(WM_GEN_DATA_DIR) + "/Music/" + name);
}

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
        ASSERT_NE(handle, 0u);
    }
    std::vector<int16_t> Pull(int frames) {
        std::vector<int16_t> out(size_t(2 * frames));
        mixer.Mix(out.data(), frames);
        return out;
    }
    std::string bytes;
    Mixer mixer{44100, 2};
    ModuleStream music;
    uint32_t handle = 0;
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
    EXPECT_LT(quarter, full / 2);
}

TEST_F(ModuleStreamTest, FreedHandlesAreGone) {
    music.Play(handle);
    EXPECT_TRUE(music.Free(handle));
    EXPECT_FALSE(music.Free(handle));
    EXPECT_FALSE(music.Play(handle));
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
            for (int16_t v : out) clipped += v >= 32767 || v <= -32767;
            peak = std::max(peak, Peak(out));
        }
        EXPECT_EQ(clipped, 0u) << name;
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
        for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(int(a[i]) - 2 * int(b[i])));
    }
    EXPECT_GT(Peak(a), 8000);
    EXPECT_LE(worst, 2);
}

// A hot module (eight full-scale square waves) and a quiet tune on one
// stream, and the quiet tune alone on another, for comparing levels.
class LimiterTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string hotBytes = wmtest::ReadFile(std::string(WM_BINARY_DIR) + "/musicfixtures/wall.xm");
        const std::string quietBytes = Tune("Level1.xm");
        ASSERT_FALSE(hotBytes.empty());
        ASSERT_FALSE(quietBytes.empty());
        mixer.SetStream(&music);
        reference.SetStream(&alone);
        int error = 0;
        hot = music.Load(hotBytes.data(), hotBytes.size(), true, &error);
        quiet = music.Load(quietBytes.data(), quietBytes.size(), true, &error);
        quietAlone = alone.Load(quietBytes.data(), quietBytes.size(), true, &error);
        ASSERT_TRUE(hot && quiet && quietAlone);
    }
    Mixer mixer{44100, 2}, reference{44100, 2};
    ModuleStream music, alone;
    uint32_t hot = 0, quiet = 0, quietAlone = 0;
    std::vector<int16_t> a = std::vector<int16_t>(2 * 44100), b = std::vector<int16_t>(2 * 44100);
};

// The limiter lets go over about a fifth of a second: after a hot module
// stops, quiet music still playing comes back to its own level along
// 1 - (1 - g) e^(-t / 0.2 s), from the gain g the hot one left.
TEST_F(LimiterTest, ItLetsGoOverAFifthOfASecond) {
    music.Play(hot);
    music.Play(quiet);
    alone.Play(quietAlone);
    mixer.Mix(a.data(), 44100);
    reference.Mix(b.data(), 44100);
    music.Pause(hot);
    // The quiet tune's level against itself alone, in windows of 10 ms.
    std::vector<double> gain;
    for (int w = 0; w < 150; ++w) {
        mixer.Mix(a.data(), 441);
        reference.Mix(b.data(), 441);
        double sa = 0, sb = 0;
        for (size_t i = 0; i < 2 * 441; ++i) {
            sa += std::abs(int(a[i]));
            sb += std::abs(int(b[i]));
        }
        gain.push_back(sb > 0 ? sa / sb : 1.0);
    }
    const double g = gain[0];
    ASSERT_LT(g, 0.8) << "the hot module held the limiter down";
    auto expected = [g](double seconds) { return 1.0 - (1.0 - g) * std::exp(-seconds / 0.2); };
    EXPECT_NEAR(gain[20], expected(0.2), 0.04);  // the window from 200 ms
    EXPECT_NEAR(gain[40], expected(0.4), 0.04);
    EXPECT_NEAR(gain[149], 1.0, 0.01);
}

// When nothing plays the limiter lets go at once: music that starts after
// a silence plays at its own level from its first sample.
TEST_F(LimiterTest, SilenceLetsGoAtOnce) {
    music.Play(hot);
    mixer.Mix(a.data(), 44100);
    music.Pause(hot);
    mixer.Mix(a.data(), 64);  // a moment with nothing playing
    music.Play(quiet);
    alone.Play(quietAlone);
    mixer.Mix(a.data(), 4410);
    reference.Mix(b.data(), 4410);
    int worst = 0;
    for (size_t i = 0; i < 2 * 4410; ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    EXPECT_GT(Peak(b), 1000);
    EXPECT_LE(worst, 1);
}

}  // namespace
