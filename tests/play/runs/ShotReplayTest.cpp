// The heroes' shot as the shipped const.ini makes it: it flies forward,
// low over the hero's own floor, traps a monster standing there 100, 125
// or 150 px ahead, and the bubble then floats up with it.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "play/Session.h"
#include "play/Stage.h"
#include "tests/play/runs/Replay.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

class ShotReplayTest : public wmtest::DataDirTest {};

TEST_F(ShotReplayTest, TheShotFliesLowAndTrapsAMonsterOnTheHerosFloor) {
    ASSERT_NO_FATAL_FAILURE(wmtest::RequireShippedPack());
    for (int distance : {100, 125, 150}) {
        SCOPED_TRACE(distance);
        replay::Script s;
        std::string error;
        const fs::path file = fs::path(WM_SOURCE_DIR) / "tests/play/replays" /
                              ("castle_shot_" + std::to_string(distance) + ".replay");
        ASSERT_TRUE(replay::Parse(wmtest::ReadFile(file), s, error)) << error;

        float heroX = 0, startY = 0, highest = 0, riseAt100 = -1, trappedY = 0, lastY = 0;
        int shots = 0, trappedAt = -1;
        bool wasFlying = false;
        replay::Run(s, [&](int f) {
            const Bubble& b = TheStage.Bubbles[0];
            if (b.active && b.action == ACT_BUBBLE_STRIKE) {
                if (!wasFlying) {
                    ++shots;
                    heroX = TheStage.Creatures[0].x;
                    startY = b.y;
                }
                highest = std::max(highest, startY - b.y);
                if (riseAt100 < 0 && b.x - heroX >= 100) riseAt100 = startY - b.y;
            }
            wasFlying = b.active && b.action == ACT_BUBBLE_STRIKE;
            if (b.active && b.action == ACT_BUBBLE_FLY_UP && b.kind == KindTapki) {
                if (trappedAt < 0) {
                    trappedAt = f;
                    trappedY = b.y;
                }
                lastY = b.y;
            }
        });
        EXPECT_EQ(shots, 1);
        // A tile at most over the hero's floor: the monster there is hit.
        EXPECT_LE(highest, 24.0f);
        // The farthest slipper is met past 100 px, so that flight shows it.
        if (distance == 150) {
            EXPECT_GE(riseAt100, 0.0f) << "the shot never got 100 px ahead";
            EXPECT_LE(riseAt100, 24.0f);
        }
        EXPECT_GE(trappedAt, 0) << "the slipper was not trapped";
        EXPECT_EQ(TheStage.Creatures[2].kind, KindFree) << "the slipper is still out";
        EXPECT_LT(lastY, trappedY - 100.0f) << "the bubble did not float up";
        EXPECT_EQ(TheSession.Counters.deaths1, 0);
    }
}

}  // namespace
