// The test stage with every monster kind, replayed: what the dripper, the
// hopper and the flyers do, seen frame by frame as the player sees them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "play/Stage.h"
#include "tests/play/runs/Replay.h"
#include "tests/support/TestSupport.h"
#include "world/Constants.h"

namespace {

namespace fs = std::filesystem;

// Watches a crowded stage for a whole replay and condenses each monster's behaviour into counts of
// events and the extent of its movement. The callback passes every monster slot of each frame to
// the Track of its kind, and the checks read three of those tracks afterwards. Tracks are indexed
// by kind, so the stage must hold one monster of each, or two paths would be mixed into one.
class KindsReplayTest : public wmtest::DataDirTest {};

// What one monster did over the run.
struct Track {
    int frames = 0, attacks = 0, hops = 0, turnsUp = 0, turnsDown = 0;
    // The extremes start inverted, so the first sample sets both ends.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    uint8_t lastAction = 0, lastFacing = 0;
    bool movedWhileAttacking = false;
    float lastX = 0, lastY = 0;
    // Call this once a frame, in order, as events are found by comparing with the previous sample.
    // The first sample only seeds that comparison: attack, walk, attack, attack counts one attack,
    // since the opening one has no start to see.
    void See(const Creature& c) {
        if (frames) {
            if (c.action == ACT_ATTACK && lastAction != ACT_ATTACK) ++attacks;
            if (c.action == ACT_JUMPFRONT && lastAction != ACT_JUMPFRONT) ++hops;
            if ((c.facing & kMovingUp) && !(lastFacing & kMovingUp)) ++turnsUp;
            if ((c.facing & kMovingDown) && !(lastFacing & kMovingDown)) ++turnsDown;
            // Both frames must be attacks, so the step that leads into an attack is not taken for
            // movement during it.
            if (c.action == ACT_ATTACK && lastAction == ACT_ATTACK && (c.x != lastX || c.y != lastY))
                movedWhileAttacking = true;
        }
        ++frames;
        minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
        lastAction = c.action, lastFacing = c.facing, lastX = c.x, lastY = c.y;
    }
};

TEST_F(KindsReplayTest, TheDripperDripsTheHopperHopsTheFlyersBounce) {
    ASSERT_NO_FATAL_FAILURE(wmtest::RequireShippedPack());
    replay::Script s;
    std::string error;
    ASSERT_TRUE(replay::Parse(wmtest::ReadFile(fs::path(WM_SOURCE_DIR) / "tests/play/replays/kinds.replay"),
                              s, error))
        << error;
    Track tracks[kCreatureKinds];
    int kindsSeen = 0;
    replay::Run(s, [&](int frame) {
        int seen = 0;
        for (int i = kFirstMonsterSlot; i < kMaxCreatures; ++i) {
            const Creature& c = TheStage.Creatures[i];
            // The upper bound also keeps the index into tracks in range.
            if (c.kind < KindVedro || c.kind >= kCreatureKinds) continue;
            ++seen;
            // Sampling waits for the stage's own frame counter, which is separate from the
            // replay's frame number.
            if (TheStage.Frame >= 120) tracks[c.kind].See(c);
        }
        if (frame == 100) kindsSeen = seen;
    });
    EXPECT_EQ(kindsSeen, 9) << "the stage holds every monster kind";
    const Track& kran = tracks[KindKran];
    const Track& hopper = tracks[KindVentilator];
    const Track& ufo = tracks[KindUfo];
    ASSERT_GT(kran.frames, 0);
    EXPECT_GE(kran.attacks, 1) << "drips on the hero below";
    EXPECT_FALSE(kran.movedWhileAttacking);
    EXPECT_GE(kran.turnsUp, 1);
    EXPECT_GE(kran.turnsDown, 1);
    EXPECT_GT(kran.maxY - kran.minY, 50);
    EXPECT_GE(hopper.hops, 5) << "hops again at every landing";
    EXPECT_GE(ufo.turnsUp + ufo.turnsDown, 4) << "bounces between floors and ceilings";
    EXPECT_GT(ufo.maxX - ufo.minX, 200);
    EXPECT_GT(ufo.maxY - ufo.minY, 50);
}

}  // namespace
