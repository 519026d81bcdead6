// Monster decisions on small fixtures: the walking clamp, gaps, walls with
// a hero above, the flyers' bounds, and the stage's first 120 frames.

#include <vector>

#include "Engine/Core/Random.h"
#include "play/actors/KindTable.h"
#include "play/actors/MonsterFamilies.h"
#include "tests/play/PlayFixture.h"

namespace {

// Tests monster decisions one step at a time. A test puts a monster in slot 5, often with a hero
// in slot 0 or 1, sets its facing, counters and constants, calls Game::CreatureThink or a
// Creatures function and reads the result from the same records. The last argument of
// CreatureThink is 1 for a monster on the ground and 0 for one in the air. SetUp lays a floor in
// row 21 and sets frame 600, as monsters still do nothing at frame 119. Where chance decides,
// Plant fixes the coming draws, so it has to stand right before the call that uses them.
class MonstersTest : public playtest::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        SolidRow(21);
        // One speed for all monster kinds keeps the expected numbers simple: 1.0 calm, 1.5 angry.
        // Tests that want no hop switch can_jump off again.
        for (int k = KindVedro; k < kCreatureKinds; ++k) {
            world->Constants.creatures[k].speedx = 1.0f;
            world->Constants.creatures[k].can_jump = 1;
        }
        stage->Frame = 600;
    }
    void TearDown() override {
        for (const auto& [at, value] : planted_) RandomTable[at] = value;
        PlayTest::TearDown();
    }
    // The next draws of the second cursor answer these values.
    void Plant(std::initializer_list<int16_t> values) {
        // The cursor stands on the last value drawn, so planting starts one further: from 10,
        // three values land in 11, 12 and 13. The cursor itself is not moved, and the modulo wraps
        // at the table's end.
        int at = RandomCursor2;
        for (int16_t v : values) {
            at = (at + 1) % kRandomTableSize;
            planted_.push_back({at, RandomTable[at]});
            RandomTable[at] = v;
        }
    }
    std::vector<std::pair<int, int16_t>> planted_;
};

TEST_F(MonstersTest, WalkStepClampsToTheCalmOrAngrySpeed) {
    for (int angry = 0; angry < 2; ++angry) {
        Creature& m = Put(5, KindTapki, 400, 524);
        m.angry = uint8_t(angry);
        // Well past either limit: the speed is held to -1.0, or -1.5 when angry, and the result
        // still carries the factor hero_deacc.
        m.vx = -5;
        Creatures::WalkStep(P(), m);
        EXPECT_FLOAT_EQ(m.vx, (angry ? -1.5f : -1.0f) * world->Constants.hero_deacc) << angry;
    }
}

TEST_F(MonstersTest, AtAGapWithoutJumpingItAlwaysTurns) {
    world->Constants.creatures[KindTapki].can_jump = 0;
    // Floor only under the monster: a gap on the left, a hero beyond it.
    for (int c = 0; c < kLevelColumns; ++c) level->pTiles[21 * kLevelColumns + c].flags = 0;
    // Columns are 25 wide, so 14 to 17 span 350 to 450. The monster at 352 is 30 wide, and its
    // left edge, 352 - 15 = 337, is over column 13, which has no floor.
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
        // Starts each flyer the wrong way, so the expected bit can only come from a turn: at 545
        // it is sinking and must rise.
        m.facing = k.expect == kMovingUp ? kMovingDown : kMovingUp;
        Game::CreatureThink(P(), m, 0);
        EXPECT_TRUE(m.facing & k.expect) << k.y;
    }
}

TEST_F(MonstersTest, FlyersBounceOffTheLevelUpDownOrSideways) {
    // A flyer at (400, 300), 30 wide: its feet in row 11, its sides in
    // columns 15 and 16.
    struct Case {
        const char* what;
        // Cases with a single tile name it twice, which changes nothing because Solid only sets a
        // bit. Rows are 25 high: the flyer's top is 300 - 40 = 260, in row 10, so row 9 is the
        // ceiling and row 12, from 300, the floor.
        int row, column, row2, column2;  // the solid tiles
        uint8_t facing, after;
    } cases[] = {
        {"a floor under it", 12, 16, 12, 16, kFacingRight | kMovingDown, kFacingRight | kMovingUp},
        {"a ceiling over it", 9, 16, 9, 16, kMovingUp, kMovingDown},
        {"a wall ahead", 11, 16, 11, 16, kFacingRight | kMovingDown, kMovingDown},
        {"a wall ahead and a floor", 11, 16, 12, 16, kFacingRight | kMovingDown, kMovingDown},
        {"nothing near", 3, 3, 3, 3, kFacingRight | kMovingDown, kFacingRight | kMovingDown},
    };
    for (const Case& k : cases) {
        for (int r = 0; r < kLevelRows; ++r)
            for (int c = 0; c < kLevelColumns; ++c) level->pTiles[r * kLevelColumns + c].flags = 0;
        Solid(k.row, k.column);
        Solid(k.row2, k.column2);
        Creature& m = Put(5, KindUfo, 400, 300);
        m.facing = k.facing;
        Game::CreatureThink(P(), m, 0);
        // The whole facing is compared. With a wall and a floor at once the flyer loses
        // kFacingRight but keeps kMovingDown: no vertical turn is made in that step.
        EXPECT_EQ(m.facing, k.after) << k.what;
    }
}

TEST_F(MonstersTest, NothingActsBeforeFrame120) {
    stage->Frame = 119;
    Put(0, KindHero1, 420, 524);
    Creature& m = Put(5, KindTapki, 400, 524);
    // A step normally counts invulnerable down by one, so 10 staying 10 shows that the countdown
    // is skipped along with the movement.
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
    EXPECT_EQ(Creatures::FindHero(P(), m, 0), nullptr);
    session->TwoPlayers = 1;
    EXPECT_EQ(Creatures::FindHero(P(), m, 0), &stage->Creatures[1]);
}

TEST_F(MonstersTest, StoppedMonstersCountDownOnWholeMinutesThenWalk) {
    Creature& m = Put(5, KindTapki, 400, 524);
    m.action = ACT_STOP;
    m.counter = 1;
    // 601 is not a multiple of 60 and the counter stays; 660 is, and it drops to 0. That call
    // still leaves the monster stopped, and the next one, finding 0, lets it go.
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

TEST_F(MonstersTest, ARandomTurnFacesRightOnlyFromPlainLeft) {
    // Any other facing, a vertical mover's too, becomes plain left: its next
    // step picks a new vertical bit.
    struct Case {
        uint8_t facing, after;
    } cases[] = {{0, kFacingRight}, {kFacingRight, 0},
                 {kMovingUp, 0},    {kMovingUp | kFacingRight, 0},
                 {kMovingDown, 0},  {kMovingDown | kFacingRight, 0}};
    for (const Case& k : cases) {
        Creature& m = Put(5, KindUfo, 400, 300);
        m.facing = k.facing;
        m.walked = 5000;  // past any turning distance
        Creatures::WalkStep(P(), m);
        // Exact equality, because a turn replaces the whole facing and does not flip one bit:
        // kMovingUp with kFacingRight becomes 0, not kMovingUp.
        EXPECT_EQ(m.facing, k.after) << int(k.facing);
        EXPECT_EQ(m.walked, 0) << int(k.facing);
    }
}

TEST_F(MonstersTest, WalkersAttackAHeroAheadByKind) {
    struct Case {
        int kind;
        int invulnerable;
        bool attacks;
    } cases[] = {{KindTapki, 0, true}, {KindTapki, 5, true}, {KindUtug, 0, true},
                 {KindUtug, 5, false}, {KindPsos, 0, true},  {KindPsos, 5, false},
                 {KindMetla, 0, true}, {KindMetla, 5, true}, {KindVedro, 0, false}};
    for (const Case& k : cases) {
        world->Constants.creatures[k.kind].can_jump = 0;  // no hop in the way
        world->Constants.creatures[k.kind].atk_dist = 100;
        world->Constants.creatures[k.kind].fire = 77;
        Put(0, KindHero1, 340, 524);
        Creature& m = Put(5, k.kind, 400, 524);
        m.invulnerable = k.invulnerable + 1;  // the step counts one down first
        m.shotDone = 1;
        Plant({500, 500, 500});
        Game::CreatureThink(P(), m, 1);
        EXPECT_EQ(m.action == ACT_ATTACK, k.attacks) << CreatureKindNames[k.kind] << " " << k.invulnerable;
        if (!k.attacks) continue;
        EXPECT_EQ(m.cooldown, 77) << CreatureKindNames[k.kind];
        if (k.kind == KindMetla) {
            EXPECT_EQ(m.counter, 80);
        }
        if (k.kind == KindUtug || k.kind == KindMetla) {
            EXPECT_EQ(m.shotDone, 0) << CreatureKindNames[k.kind];
        }
        if (k.kind == KindPsos) {
            EXPECT_TRUE(m.attackMode == 0 || m.attackMode == 1);
        }
    }
}

TEST_F(MonstersTest, WalkersJumpUpAtAHeroByTheirOwnChance) {
    // A ledge over the monster with room above it; the hero up there.
    for (int c = 14; c <= 18; ++c) Solid(17, c);
    struct Case {
        int kind;
        int16_t draw;  // the chance's draw (per mille)
        bool jumps;
    } cases[] = {{KindTapki, 49, true},   {KindTapki, 50, false}, {KindMetla, 149, true},
                 {KindMetla, 150, false}, {KindUtug, 9, true},    {KindUtug, 10, false}};
    for (const Case& k : cases) {
        // The ledge in row 17 starts at y 425, so the hero at 424 stands on it, straight above the
        // monster.
        Put(0, KindHero1, 400, 424);
        Creature& m = Put(5, k.kind, 400, 524);
        Plant({k.draw, 999});  // then no random hop
        Game::CreatureThink(P(), m, 1);
        // A draw below the limit jumps: 49 is under KindTapki's 50, and 50 is not. KindMetla's
        // limit is 150 and KindUtug's 10.
        EXPECT_EQ(m.action == ACT_JUMPUP, k.jumps) << CreatureKindNames[k.kind] << " " << k.draw;
    }
}

TEST_F(MonstersTest, OnlyTheVedroHidesUnderItself) {
    for (int kind : {KindVedro, KindTapki, KindMetla}) {
        Creature& m = Put(5, kind, 400, 524);
        // The 0 passes the chance to hide and the 999s fail the rolls after it. All three kinds
        // get the same draws, so only the kind makes the difference.
        Plant({0, 999, 999});
        Game::CreatureThink(P(), m, 1);
        EXPECT_EQ(m.action == ACT_BLOCK, kind == KindVedro) << CreatureKindNames[kind];
        if (kind == KindVedro) {
            EXPECT_EQ(m.counter, 5);
        }
    }
    // In the air it does not.
    Creature& m = Put(5, KindVedro, 400, 300);
    m.action = ACT_JUMPFRONT;
    Plant({0});
    Game::CreatureThink(P(), m, 0);
    EXPECT_EQ(m.action, ACT_JUMPFRONT);
}

TEST_F(MonstersTest, TheDripperDripsOnAHeroRightBelowAndHoldsStill) {
    world->Constants.creatures[KindKran].atk_dist = 400;
    world->Constants.creatures[KindKran].fire = 90;
    struct Case {
        float heroX, heroY;
        int cooldown;
        bool drips;
    } cases[] = {{420, 524, 0, true}, {460, 524, 0, false}, {420, 150, 0, false}, {420, 524, 3, false}};
    // Seen from the monster at (400, 200), a hero 20 aside is hit, 60 aside is not, and one at y
    // 150 is above it. The drop of 524 - 200 = 324 is inside atk_dist, so the last case fails on
    // its cooldown alone.
    for (const Case& k : cases) {
        Put(0, KindHero1, k.heroX, k.heroY);
        Creature& m = Put(5, KindKran, 400, 200);
        m.facing = kMovingDown;
        m.cooldown = k.cooldown;
        Game::CreatureThink(P(), m, 0);
        EXPECT_EQ(m.action == ACT_ATTACK, k.drips) << k.heroX << "," << k.heroY;
        if (k.drips) {
            EXPECT_EQ(m.cooldown, 90);
            EXPECT_EQ(m.x, 400);
            EXPECT_EQ(m.y, 200);
        } else {
            EXPECT_NE(m.x, 400);
        }
    }
}

TEST_F(MonstersTest, TheHopperHopsAtEveryLandingAndWraps) {
    Creature& m = Put(5, KindVentilator, 400, 524);
    Game::CreatureThink(P(), m, 1);
    EXPECT_EQ(m.action, ACT_JUMPFRONT);
    EXPECT_LT(m.vy, 0);
    struct Case {
        float y, after;
    } cases[] = {{545, 1}, {0, 543}, {-3, 543}, {300, 300}};
    // Leaving at the bottom, 545, brings the hopper in at 1, and 0 or less puts it at 543; 300 is
    // left alone.
    for (const Case& k : cases) {
        Creature& h = Put(5, KindVentilator, 400, k.y);
        h.action = ACT_JUMPFRONT;
        Game::CreatureThink(P(), h, 0);
        EXPECT_EQ(h.y, k.after) << k.y;
    }
}

TEST_F(MonstersTest, OnlyTheBossReadiesEggsAndOnlyWithRespawnPoints) {
    world->Constants.creatures[KindBoss].fire = 200;
    world->Constants.creatures[KindUfo].fire = 200;
    struct Case {
        int kind, points, cooldown;
    } cases[] = {{KindBoss, 2, 200}, {KindBoss, 0, 0}, {KindUfo, 2, 0}};
    for (const Case& k : cases) {
        stage->RespawnPointCount = k.points;
        Creature& m = Put(5, k.kind, 400, 300);
        m.facing = kMovingUp;
        m.shotDone = 1;
        Game::CreatureThink(P(), m, 0);
        EXPECT_EQ(m.cooldown, k.cooldown) << CreatureKindNames[k.kind] << " " << k.points;
        // shotDone starts at 1: readying an egg clears it and sets the cooldown, and otherwise
        // both stay as they were. KindUfo has the same fire of 200 and still readies none.
        EXPECT_EQ(m.shotDone, k.cooldown ? 0 : 1);
    }
}

TEST_F(MonstersTest, EveryMonsterKindHasADecisionStep) {
    // Runs to kCreatureKinds, so a kind added before that end is covered too. One without a step
    // would stay at exactly (400, 300).
    for (int k = KindVedro; k < kCreatureKinds; ++k) {
        Creature& m = Put(5, k, 400, 300);
        m.facing = kMovingUp;
        m.action = ACT_JUMPFRONT;
        Game::CreatureThink(P(), m, 0);
        EXPECT_TRUE(m.x != 400 || m.y != 300) << CreatureKindNames[k] << " never moves";
    }
}

}  // namespace
