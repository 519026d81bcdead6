// Floating scores: speeds by slot, a full table, lost points, the edges.

#include "Engine/Core/Random.h"
#include "play/ScorePopups.h"
#include "tests/play/PlayFixture.h"

namespace {

using playtest::PlayTest;

// After seed 7 the first cursor draws 17422 and 15215: mod 6, less 3, a
// drift of 1 and 2.
TEST_F(PlayTest, PopupsStartUpwardByTheirSlotAndDriftByTheTable) {
    RandomSeed(7);
    ScorePopups::Add(*stage, 400, 300, 500);
    ScorePopups::Add(*stage, 400, 300, 1000);
    EXPECT_EQ(stage->ScorePopups[0].dy, -3);
    EXPECT_EQ(stage->ScorePopups[1].dy, -2);
    EXPECT_EQ(stage->ScorePopups[0].dx, 1);
    EXPECT_EQ(stage->ScorePopups[1].dx, 2);
    for (const ScorePopup& p : stage->ScorePopups) {
        if (p.value) {
            EXPECT_TRUE(p.dx >= -3 && p.dx <= 2);
        }
    }
}

TEST_F(PlayTest, TheThirtyThirdPopupIsNotShown) {
    for (int i = 0; i < kMaxScorePopups; ++i) ScorePopups::Add(*stage, 100, 100, 10 + i);
    // A popup that finds no slot must not draw either, or every later random result would shift.
    const int cursor = RandomCursor;
    ScorePopups::Add(*stage, 100, 100, 99);
    EXPECT_EQ(RandomCursor, cursor);
    for (const ScorePopup& p : stage->ScorePopups) EXPECT_NE(p.value, 99);
}

TEST_F(PlayTest, LostPointsRiseFasterAndSlowDownEveryElevenUpdates) {
    ScorePopups::Add(*stage, 400, 300, -500);
    ScorePopup& p = stage->ScorePopups[0];
    EXPECT_EQ(p.dy, 6);
    ScorePopups::Update(*stage);
    EXPECT_EQ(p.y, 294);  // up
    // One update has run already, so these ten complete the eleven. The tick is then back at 0 and
    // a new count begins.
    for (int i = 0; i < 10; ++i) ScorePopups::Update(*stage);
    EXPECT_EQ(p.dy, 7);  // the 11th update changes it
    EXPECT_EQ(p.tick, 0);

    ScorePopups::Add(*stage, 400, 300, 500);
    // The lost points still hold slot 0, so this popup gets slot 1 and its dy of -2.
    ScorePopup& q = stage->ScorePopups[1];
    int y = q.y;
    ScorePopups::Update(*stage);
    EXPECT_EQ(q.y, y - 2);  // slot 1
}

// The screen is 0..799 by 0..599: a pop-up moved onto x 800 or y 600, or
// below 0, is freed in that update; one on the last row or column stays.
TEST_F(PlayTest, APopupLeavingAnyEdgeIsFreed) {
    struct Case {
        int x, y, dx, dy;
        bool freed;
    } cases[] = {{1, 300, -2, 0, true},   {799, 300, 2, 0, true},  {400, 1, 0, -3, true},
                 {400, 599, 0, 2, true},  {797, 300, 2, 0, false}, {798, 300, 2, 0, true},
                 {400, 597, 0, 2, false}, {400, 598, 0, 2, true},  {2, 300, -2, 0, false},
                 {400, 3, 0, -3, false},  {400, 2, 0, -3, true}};
    for (const Case& c : cases) {
        ScorePopups::Clear(*stage);
        ScorePopups::Add(*stage, c.x, c.y, 100);
        stage->ScorePopups[0].dx = c.dx;
        stage->ScorePopups[0].dy = c.dy;
        ScorePopups::Update(*stage);
        EXPECT_EQ(stage->ScorePopups[0].value == 0, c.freed) << c.x << "," << c.y;
    }
}

}  // namespace
