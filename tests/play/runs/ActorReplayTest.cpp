// A replay of traps, pops, a death and a respawn, checked against what the
// player sees: monsters held in bubbles, popped for points, a hero in pain
// and back again.

#include <gtest/gtest.h>

#include <filesystem>

#include "play/Session.h"
#include "play/Stage.h"
#include "tests/play/runs/Replay.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

class ActorReplayTest : public wmtest::DataDirTest {};

TEST_F(ActorReplayTest, ThreeTrapsTwoPopsADeathAndARespawn) {
    ASSERT_NO_FATAL_FAILURE(wmtest::RequireShippedPack());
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
        if (wasInPain && !inPain && hero.kind == KindHero1) {
            ++backFromPain;
            EXPECT_EQ(hero.invulnerable, 255) << "respawned blinking";
        }
        wasInPain = inPain;
    });
    EXPECT_EQ(mostHeld, 3);
    EXPECT_EQ(TheSession.Counters.monsterPops, 2);
    // Frames apart: each pop starts the combo again; an empty bubble gives 10.
    EXPECT_EQ(TheSession.Heroes[0].score, 1000 + 1000 + 10 * TheSession.Counters.emptyPops);
    EXPECT_EQ(TheSession.Counters.deaths1, 1);
    EXPECT_EQ(TheSession.Counters.respawns1, 1);
    EXPECT_EQ(backFromPain, 1);
    EXPECT_GT(painFrames, 120);
}

}  // namespace
