// A replay of traps, deaths and respawns, checked against what the player
// sees: two monsters held in bubbles, a hero in pain and back again.

#include <gtest/gtest.h>

#include <filesystem>

#include "play/Session.h"
#include "play/Stage.h"
#include "tests/play/Replay.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Runs a recorded script through the whole game and watches the global stage after each frame,
// keeping the highest number of held monsters, the frames in pain and the returns from pain. The
// totals are then compared with the session's own counters.
class ActorReplayTest : public wmtest::DataDirTest {};

TEST_F(ActorReplayTest, TwoTrapsTwoDeathsAndTwoRespawns) {
    ASSERT_TRUE(fs::exists(fs::path(WM_RUN_DIR) / "Wobblemunk.dat")) << "build the data first";
    replay::Script s;
    std::string error;
    ASSERT_TRUE(replay::Parse(
        wmtest::ReadFile(fs::path(WM_SOURCE_DIR) / "tests/play/replays/castle_traps.replay"), s, error))
        << error;
    int mostHeld = 0, painFrames = 0, backFromPain = 0;
    bool wasInPain = false;
    replay::Run(s, [&](int) {
        int held = 0;
        for (const Bubble& b : TheStage.Bubbles) held += b.active && b.kind != 0;
        mostHeld = std::max(mostHeld, held);
        const Creature& hero = TheStage.Creatures[0];
        const bool inPain = hero.kind == KindHero1 && hero.action == ACT_PAIN;
        painFrames += inPain;
        // Counts the change from pain to no pain, not the state, so each return is counted once
        // and the blink timer is read on its first frame.
        if (wasInPain && !inPain && hero.kind == KindHero1) {
            ++backFromPain;
            EXPECT_EQ(hero.invulnerable, 255) << "respawned blinking";
        }
        wasInPain = inPain;
    });
    EXPECT_EQ(mostHeld, 2);
    EXPECT_EQ(TheSession.Counters.deaths1, 2);
    EXPECT_EQ(TheSession.Counters.respawns1, 2);
    EXPECT_EQ(backFromPain, 2);
    // Two deaths, each with a pain phase of 120 frames plus its lead-in and way out.
    EXPECT_GT(painFrames, 2 * 120);
}

}  // namespace
