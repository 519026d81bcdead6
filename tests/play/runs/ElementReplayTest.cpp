// The cistern's replays, checked against what the player sees: the hero
// held by the springboard, thrown up and the board back at rest; a cracked
// block crumbling under the hero and gone, the hero falling through.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "Engine/Sound/Sound.h"
#include "play/Session.h"
#include "play/Stage.h"
#include "tests/play/runs/Replay.h"
#include "tests/support/TestSupport.h"
#include "world/World.h"

namespace {

namespace fs = std::filesystem;

// Plays recorded input scripts against the real game and judges what the hero does from state
// sampled after each frame. Each test loads its script, lets a per-frame callback fold the global
// stage and world into a few tallies, and asserts on those tallies once the run is over. The
// level's element is looked up afresh in every callback rather than kept across frames. Zero in a
// frame tally means "not seen yet".
class ElementReplayTest : public wmtest::DataDirTest {
protected:
    void SetUp() override {
        wmtest::DataDirTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(wmtest::RequireShippedPack());
    }
    replay::Script Load(const char* name) {
        replay::Script s;
        std::string error;
        EXPECT_TRUE(
            replay::Parse(wmtest::ReadFile(fs::path(WM_SOURCE_DIR) / "tests/play/replays" / name), s, error))
            << error;
        return s;
    }
};

// Takes the first match in the level's own order, so on a level with several such elements the
// later ones go unseen. Null means no level or no present match.
const PlacedElement* FirstWith(int control) {
    if (!TheWorld.CurrentLevel) return nullptr;
    for (const PlacedElement& e : TheWorld.CurrentLevel->elements)
        if ((e.flags & PlacedPresent) && e.CONTROL == control) return &e;
    return nullptr;
}

TEST_F(ElementReplayTest, TheSpringboardHoldsThrowsAndRestsAgain) {
    int heldFrames = 0, firstHeld = 0, freedAt = 0;
    // y grows downwards, so the lowest point is the maximum of y and the highest is the minimum.
    float lowestWhileHeld = 0, highest = 1000;
    bool soundLoaded = false;
    replay::Run(Load("castle_springboard.replay"), [&](int f) {
        const Creature& hero = TheStage.Creatures[0];
        const PlacedElement* board = FirstWith(ControlJump);
        if (!board || hero.kind != KindHero1) return;
        soundLoaded = soundLoaded || FXFindSample("Effects.Jumper") >= 0;
        if (hero.springboard == board) {
            if (!heldFrames) firstHeld = f;
            ++heldFrames;
            lowestWhileHeld = std::max(lowestWhileHeld, hero.y);
        }
        if (firstHeld) highest = std::min(highest, hero.y);
        // Counts only after the first hold, because the board is also unbound before the hero
        // arrives.
        if (firstHeld && !freedAt && !board->pBoundCreature) freedAt = f;
    });
    ASSERT_GT(firstHeld, 0) << "the hero never reached the board";
    EXPECT_FLOAT_EQ(lowestWhileHeld, 475 + 16) << "pressed down at the second dy";
    EXPECT_GT(heldFrames, 2);
    // Passes once y drops below 371, which leaves 30 of the nominal 150 as slack.
    EXPECT_LT(highest, 491 - 120) << "thrown about its push of 150";
    // Held for 5 frames from frame 40, the sum is 45, the first frame after the hold; the board
    // must come free at 46 or later.
    EXPECT_GT(freedAt, firstHeld + heldFrames) << "free again after the throw";
    EXPECT_EQ(TheSession.Counters.jumps, 1) << "the throw counts as the hero's jump";
    EXPECT_TRUE(soundLoaded);
}

TEST_F(ElementReplayTest, ACrackedBlockCrumblesUnderTheHeroAndIsGone) {
    int before = 0, after = 0, goneAt = 0;
    float heroYWhenGone = 0, lowestAfter = 0;
    bool redrawn = false;
    replay::Run(Load("castle_crumble.replay"), [&](int f) {
        if (!TheWorld.CurrentLevel) return;
        int present = 0;
        for (const PlacedElement& e : TheWorld.CurrentLevel->elements)
            present += (e.flags & PlacedPresent) && e.CONTROL == ControlBreakBlock;
        if (f == 100) before = present;
        // Until frame 100 gives the baseline, before is 0 and keeps this branch shut. goneAt
        // latches the first drop, so the hero's y and the redraw rectangle belong to that very
        // frame.
        if (!goneAt && before && present < before) {
            goneAt = f;
            heroYWhenGone = TheStage.Creatures[0].y;
            const RECT& r = TheWorld.CurrentLevel->lastRedraw;
            redrawn = r.right - r.left == kTileSize && r.bottom - r.top == kTileSize;
        }
        if (goneAt) lowestAfter = std::max(lowestAfter, TheStage.Creatures[0].y);
        after = present;
    });
    EXPECT_EQ(before, 12);
    EXPECT_EQ(after, 11) << "one block broken";
    ASSERT_GT(goneAt, 0);
    // The factor 0.04 divides by 25 to give a row: a y of 130 gives 5.24, row 5, and a y of 255
    // gives 10.24, row 10.
    EXPECT_EQ(int((heroYWhenGone + 1) * 0.04f), 5) << "standing on the blocks' row: " << heroYWhenGone;
    EXPECT_TRUE(redrawn) << "only the block's square drawn again";
    EXPECT_EQ(int((lowestAfter + 1) * 0.04f), 10) << "fell through onto the belt: " << lowestAfter;
}

}  // namespace
