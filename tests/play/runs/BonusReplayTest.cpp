// Replays of the bonus rules as a player meets them: a warp item, the
// letters bonus, and an award earned on one stage and given on the next.

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <vector>

#include "play/Bonus.h"
#include "play/Session.h"
#include "play/Stage.h"
#include "tests/play/runs/Replay.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

class BonusReplayTest : public wmtest::DataDirTest {
protected:
    void SetUp() override {
        wmtest::DataDirTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(wmtest::RequireShippedPack());
    }
    static replay::Script Load(const char* name) {
        replay::Script s;
        std::string error;
        EXPECT_TRUE(
            replay::Parse(wmtest::ReadFile(fs::path(WM_SOURCE_DIR) / "tests/play/replays" / name), s, error))
            << error;
        return s;
    }
};

struct Frame {
    int stage = 0, warpsQueued = 0, warps = 0, score = 0, lives = 0, letterBonus = 0;
    uint32_t stageFrame = 0, levelEnd = 0;
    int heroKind = 0, heroPickupFrame = 0;
    int items66 = 0, items500 = 0, monsters = 0;
    int firstItemFrame = 0;
    uint16_t jumps = 0;
    bool award = false;
    BonusItem awardItem;
    bool food = false;
    BonusItem foodItem;
};

std::vector<Frame> Watch(const replay::Script& s) {
    std::vector<Frame> seen(size_t(s.frames) + 1);
    replay::Run(s, [&](int f) {
        Frame& x = seen[size_t(f)];
        x.stage = TheSession.LevelNumber.Get();
        x.warpsQueued = TheSession.WarpsQueued;
        x.warps = TheSession.Counters.warps;
        x.score = TheSession.Heroes[0].score;
        x.lives = TheSession.Heroes[0].lives;
        x.letterBonus = TheSession.LetterBonus;
        x.stageFrame = TheStage.Frame;
        x.levelEnd = TheStage.LevelEndFrame;
        x.heroKind = TheStage.Creatures[0].kind;
        x.heroPickupFrame = TheStage.Creatures[0].lastPickupFrame;
        x.firstItemFrame = TheStage.FirstItemFrame;
        x.jumps = TheSession.Counters.jumps;
        for (int i = kFirstMonsterSlot; i < kMaxCreatures; ++i) x.monsters += TheStage.Creatures[i].kind != 0;
        for (const BonusItem& b : TheStage.BonusItems) {
            x.items66 += b.item == 66 && b.score == 2000;
            x.items500 += b.item >= 21 && b.item <= 49 && b.score == 500;
            if (b.item == 83) {
                x.award = true;
                x.awardItem = b;
            } else if (b.item != 0 && b.effect == 0 && b.action == ACT_PI_STAND) {
                x.food = true;
                x.foodItem = b;
            }
        }
    });
    return seen;
}

TEST_F(BonusReplayTest, AWarpItemTakesTheGameThreeFiveOrSevenStagesOn) {
    struct Case {
        int effect, queued;
    } cases[] = {{14, 2}, {15, 4}, {16, 6}};
    for (const Case& c : cases) {
        replay::Script s = Load("castle_warp.replay");
        for (replay::Event& e : s.events)
            if (e.kind == replay::Event::Item) e.b = c.effect;
        const std::vector<Frame> seen = Watch(s);
        SCOPED_TRACE("effect " + std::to_string(c.effect));
        EXPECT_EQ(seen[99].stage, 1);
        // Taken in the frame it came: the next stage at once, the rest queued.
        EXPECT_EQ(seen[100].stage, 2);
        EXPECT_EQ(seen[100].warpsQueued, c.queued);
        EXPECT_EQ(seen[100].warps, 1);
        EXPECT_EQ(seen[100].score, 200);
        // Nothing of the pickup loop reached the new stage's records.
        EXPECT_EQ(seen[100].heroKind, KindFree);
        EXPECT_EQ(seen[100].heroPickupFrame, 0);
        // Each stage's start sequence passes a queued warp on at its
        // thirtieth frame: at 130, 160 and 190, while any are left.
        EXPECT_EQ(seen[129].stage, 2);
        EXPECT_EQ(seen[130].stage, 3);
        EXPECT_EQ(seen[130].warpsQueued, c.queued - 1);
        const int passed = std::min(c.queued, 3);
        EXPECT_EQ(seen[200].stage, 2 + passed);
        EXPECT_EQ(seen[200].warpsQueued, c.queued - passed);
    }
}

TEST_F(BonusReplayTest, TheSixthLetterEndsTheStageInItems) {
    const replay::Script s = Load("castle_letters.replay");
    const std::vector<Frame> seen = Watch(s);
    EXPECT_EQ(seen[204].letterBonus, 0);
    EXPECT_EQ(seen[204].levelEnd, 0u);
    ASSERT_GT(seen[204].monsters, 0);
    const int monsters = seen[204].monsters;
    EXPECT_EQ(seen[205].letterBonus, 1);
    EXPECT_EQ(seen[205].lives, seen[204].lives + 1);
    EXPECT_EQ(seen[205].monsters, 0);
    EXPECT_EQ(seen[205].items66, monsters);
    EXPECT_EQ(seen[205].items500, 1);  // the bubble shot at 150
    // 800 frames for the clear and 400 more for the letters, counted from
    // the frame the sixth letter came in.
    const uint32_t lettersAt = seen[204].stageFrame;
    EXPECT_EQ(seen[205].levelEnd, lettersAt + 1200);
    int lastOnStage1 = 0;
    for (int f = 205; f <= s.frames; ++f)
        if (seen[size_t(f)].stage == 1) lastOnStage1 = f;
    ASSERT_LT(lastOnStage1, s.frames);
    EXPECT_EQ(seen[size_t(lastOnStage1)].stageFrame, lettersAt + 1200);
    EXPECT_EQ(seen[size_t(lastOnStage1) + 1].stage, 2);
    EXPECT_EQ(seen[size_t(lastOnStage1) + 1].letterBonus, 0);
}

TEST_F(BonusReplayTest, FiftyJumpsOnOneStageGiveTheAwardOnTheNext) {
    const replay::Script s = Load("castle_award.replay");
    const std::vector<Frame> seen = Watch(s);
    int playStart = 0;
    for (int f = 1; f <= s.frames; ++f) {
        const Frame& x = seen[size_t(f)];
        if (x.stage == 2 && x.stageFrame == 0 && x.firstItemFrame != -1) playStart = f;
    }
    ASSERT_GT(playStart, 0) << "stage 2's play never started";
    EXPECT_GE(seen[size_t(playStart) - 1].jumps, 50);
    EXPECT_EQ(seen[size_t(playStart)].jumps, 0);  // consumed
    EXPECT_EQ(seen[size_t(playStart)].firstItemFrame, 1000);
    EXPECT_FALSE(seen[size_t(playStart) + 999].award);
    const Frame& at = seen[size_t(playStart) + 1000];
    ASSERT_TRUE(at.award);
    EXPECT_EQ(at.awardItem.score, 100);
    EXPECT_EQ(at.awardItem.effect, 3);
    EXPECT_EQ(at.awardItem.x, 16 * 25);  // stage 2's item place
    EXPECT_EQ(at.awardItem.y, 19 * 25);
    EXPECT_EQ(at.awardItem.action, ACT_PI_STAND);

    // The food came at 600 on the food place, beside it.
    const Frame& food = seen[size_t(playStart) + 600];
    ASSERT_TRUE(food.food);
    EXPECT_EQ(food.foodItem.x, 16 * 25);
    EXPECT_EQ(food.foodItem.y, 7 * 25);
    EXPECT_FALSE(seen[size_t(playStart) + 599].food);
    EXPECT_TRUE(seen[size_t(s.frames)].award);  // the award still waits at its place
}

}  // namespace
