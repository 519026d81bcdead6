// Monster decisions on small fixtures: the walking clamp, gaps, walls with
// a hero above, the flyers' bounds, and the stage's first 120 frames.

#include "play/actors/ActorRules.h"
#include "tests/play/PlayFixture.h"

namespace {

class MonstersTest : public playtest::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        SolidRow(21);
        for (int k = KindVedro; k < kCreatureKinds; ++k) {
            world->Constants.creatures[k].speedx = 1.0f;
            world->Constants.creatures[k].can_jump = 1;
        }
        stage->Frame = 600;
    }
};

TEST_F(MonstersTest, WalkStepClampsToTheCalmOrAngrySpeed) {
    for (int angry = 0; angry < 2; ++angry) {
        Creature& m = Put(5, KindTapki, 400, 524);
        m.angry = uint8_t(angry);
        m.vx = -5;
        Game::WalkStep(P(), m);
        EXPECT_FLOAT_EQ(m.vx, (angry ? -1.5f : -1.0f) * world->Constants.hero_deacc) << angry;
    }
}

TEST_F(MonstersTest, AtAGapWithoutJumpingItAlwaysTurns) {
    world->Constants.creatures[KindTapki].can_jump = 0;
    // Floor only under the monster: a gap on the left, a hero beyond it.
    for (int c = 0; c < kLevelColumns; ++c) level->pTiles[21 * kLevelColumns + c].flags = 0;
    for (int c = 14; c <= 17; ++c) Solid(21, c);
    Creature& hero = Put(0, KindHero1, 200, 524);
    (void)hero;
    for (int trial = 0; trial < 5; ++trial) {
        Creature& m = Put(5, KindTapki, 352, 524);  // left edge over column 13
        m.facing = 0;
        Game::CreatureThink(P(), m, 1);
        EXPECT_EQ(m.facing & kFacingRight, kFacingRight) << trial;
        EXPECT_EQ(m.action, ACT_WALK) << trial;
    }
}

TEST_F(MonstersTest, BlockedWithAHeroAboveItJumps) {
    // A wall left of the monster; the hero stands higher up.
    for (int r = 15; r < 21; ++r) Solid(r, 10);
    Put(0, KindHero1, 500, 300);
    Creature& m = Put(5, KindTapki, 280, 524);  // left edge in column 10
    m.facing = 0;
    Game::CreatureThink(P(), m, 1);
    EXPECT_TRUE(m.action == ACT_JUMPFRONT || m.action == ACT_JUMPUP) << int(m.action);
    EXPECT_LT(m.vy, 0);
}

TEST_F(MonstersTest, FlyersTurnAtTheScreensEdges) {
    struct Case {
        float y;
        uint8_t expect;
    } cases[] = {{545, kMovingUp}, {40, kMovingDown}};
    for (const Case& k : cases) {
        Creature& m = Put(5, KindUfo, 400, k.y);
        m.facing = k.expect == kMovingUp ? kMovingDown : kMovingUp;
        Game::CreatureThink(P(), m, 0);
        EXPECT_TRUE(m.facing & k.expect) << k.y;
    }
}

TEST_F(MonstersTest, NothingActsBeforeFrame120) {
    stage->Frame = 119;
    Put(0, KindHero1, 420, 524);
    Creature& m = Put(5, KindTapki, 400, 524);
    m.invulnerable = 10;
    const Creature before = m;
    Game::CreatureThink(P(), m, 1);
    EXPECT_EQ(m.x, before.x);
    EXPECT_EQ(m.invulnerable, 10);
    EXPECT_EQ(m.action, ACT_WALK);
}

TEST_F(MonstersTest, InAOnePlayerGameFindHeroNeverAnswersHeroTwo) {
    Put(1, KindHero2, 300, 524);
    Creature& m = Put(5, KindTapki, 400, 524);
    session->TwoPlayers = 0;
    EXPECT_EQ(Game::FindHero(P(), m, 0), nullptr);
    session->TwoPlayers = 1;
    EXPECT_EQ(Game::FindHero(P(), m, 0), &stage->Creatures[1]);
}

TEST_F(MonstersTest, StoppedMonstersCountDownOnWholeMinutesThenWalk) {
    Creature& m = Put(5, KindTapki, 400, 524);
    m.action = ACT_STOP;
    m.counter = 1;
    stage->Frame = 601;
    Game::CreatureThink(P(), m, 1);
    EXPECT_EQ(m.counter, 1);
    stage->Frame = 660;
    Game::CreatureThink(P(), m, 1);
    EXPECT_EQ(m.counter, 0);
    EXPECT_EQ(m.action, ACT_STOP);
    Game::CreatureThink(P(), m, 1);
    EXPECT_NE(m.action, ACT_STOP);  // walking again (or hopping)
}

}  // namespace
