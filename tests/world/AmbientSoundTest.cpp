// The Castle's ambient sounds heard through the sound engine: the global
// drip in the gate hall, and in the pool stage its own water instead (the
// stage mutes the global one). Rendered through the null audio device and
// measured.

#include <filesystem>

#include "Engine/Core/Clock.h"
#include "Engine/Sound/Mixer.h"
#include "tests/engine/sound/SoundFixture.h"
#include "world/World.h"

namespace {

namespace fs = std::filesystem;

class AmbientSoundTest : public soundtest::SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(wmtest::AddShippedPack());
        ASSERT_EQ(FXInit(), 0);
        ASSERT_GE(FXFindSample("Effects.Water"), 0);
        Settings.SoundVolume = 100;
        ASSERT_EQ(world->LoadEpisodeData(nullptr), 1);
        GameClock::Set(0);
    }
    std::unique_ptr<World> world = std::make_unique<World>();
};

TEST_F(AmbientSoundTest, TheGateHallHearsTheGlobalDripAndThePoolItsOwnWater) {
    ASSERT_NE(world->GlobalSounds[0].volume, 0) << "global_sounds.ini's Sound 0";
    ASSERT_EQ(world->SwitchLevel(0, 0), 1);
    EXPECT_EQ(world->UpdateSounds(), 1) << "a global sound plays at its first update";
    soundtest::Peaks heard = soundtest::Measure(Pull(44100));
    EXPECT_GT(heard.left, 300);
    EXPECT_NEAR(heard.left, heard.right, heard.left / 10 + 2) << "placed in the middle";
    const int64_t next = world->GlobalSounds[0].nextTime;
    EXPECT_GE(next, 8000);
    EXPECT_LE(next, 12000);

    ASSERT_EQ(world->SwitchLevel(2, 0), 1);
    const LevelSound& pool = world->CurrentLevel->sounds[0];
    ASSERT_EQ(pool.volume, 30);
    EXPECT_GE(pool.nextTime, 6000) << "armed by the switch";
    Pull(44100 * 3);  // let the drip end
    GameClock::Set(uint32_t(std::max<int64_t>(pool.nextTime, next)));
    EXPECT_EQ(world->UpdateSounds(), 1) << "the pool's water; the drip is muted here";
    EXPECT_GT(world->GlobalSounds[0].nextTime, next) << "its timer runs on";
    EXPECT_GT(soundtest::Measure(Pull(44100)).left, 100);
}

}  // namespace
