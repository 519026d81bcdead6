// A replay of a monster's shots, checked against what the player sees: the
// metla's dust flies into the hero, the hero dies of it, a puff passes
// through the hero in pain, the hero comes back and is hit again.

#include <gtest/gtest.h>

#include <filesystem>

#include "play/Session.h"
#include "play/Stage.h"
#include "play/actors/Bullets.h"
#include "tests/play/runs/Replay.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

class BulletReplayTest : public wmtest::DataDirTest {};

TEST_F(BulletReplayTest, TheMetlasDustKillsTheHeroTwice) {
    ASSERT_NO_FATAL_FAILURE(wmtest::RequireShippedPack());
    replay::Script s;
    std::string error;
    ASSERT_TRUE(replay::Parse(
        wmtest::ReadFile(fs::path(WM_SOURCE_DIR) / "tests/play/replays/castle_bullets.replay"), s, error))
        << error;
    int shots = 0, strikes = 0, mostUsed = 0;
    bool heldHero[kMaxBullets] = {}, wasUsed[kMaxBullets] = {};
    replay::Run(s, [&](int) {
        int used = 0;
        for (int i = 0; i < kMaxBullets; ++i) {
            const Bullet& b = TheStage.Bullets[i];
            used += b.used;
            if (b.used && !wasUsed[i]) {
                ++shots;
                EXPECT_EQ(b.kind, BulletMetla);
            }
            wasUsed[i] = b.used;
            const bool holds = b.used && b.state == BulletHitting && b.victimSlot == 0;
            // The hit struck in this frame's animate pass: the hero is in pain.
            if (heldHero[i] && b.used && b.victimSlot < 0) {
                ++strikes;
                EXPECT_EQ(TheStage.Creatures[0].action, ACT_PAIN);
            }
            heldHero[i] = holds;
        }
        mostUsed = std::max(mostUsed, used);
    });
    EXPECT_EQ(strikes, 2);
    EXPECT_GT(shots, strikes);  // a hero in pain is not hit again
    EXPECT_EQ(mostUsed, 1);
    EXPECT_EQ(TheSession.Counters.deaths1, 2);
}

}  // namespace
