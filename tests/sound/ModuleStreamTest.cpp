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

}  // namespace
