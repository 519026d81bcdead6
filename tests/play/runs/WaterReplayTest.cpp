// A replay of water bubbles called with their key on the castle's first
// stage: the ones a hero meets pop into streams that drown monsters.

#include <gtest/gtest.h>

#include <filesystem>

#include "play/Session.h"
#include "play/Stage.h"
#include "tests/play/runs/Replay.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

class SpecialReplayTest : public wmtest::DataDirTest {};

TEST_F(SpecialReplayTest, WaterStreamsDrownMonsters) {
    ASSERT_NO_FATAL_FAILURE(wmtest::RequireShippedPack());
    replay::Script s;
    std::string error;
    ASSERT_TRUE(replay::Parse(
        wmtest::ReadFile(fs::path(WM_SOURCE_DIR) / "tests/play/replays/castle_water.replay"), s, error))
        << error;
    int mostWaterBubbles = 0, streamFrames = 0;
    replay::Run(s, [&](int) {
        int water = 0;
        for (const Bubble& b : TheStage.Bubbles) water += b.active && b.special == 1;
        mostWaterBubbles = std::max(mostWaterBubbles, water);
        bool stream = false;
        for (const WaterStream& w : TheStage.WaterStreams) stream = stream || w.used;
        streamFrames += stream;
    });
    EXPECT_EQ(mostWaterBubbles, 5);
    EXPECT_GT(streamFrames, 0);
    // Every monster of the stage came down and was washed away; none was
    // caught in a bubble.
    EXPECT_EQ(TheSession.Counters.drowned, 4);
    EXPECT_EQ(TheSession.Counters.waterPops, 5);
    EXPECT_EQ(TheSession.Counters.monsterPops, 0);
    EXPECT_EQ(TheStage.MonstersAlive, 0);
}

}  // namespace
