// Bubbles: the pop combo and its tables, chains, captures, and a capture
// whose monster is gone before the bubble closes.

#include "play/Bonus.h"
#include "play/actors/Bubbles.h"
#include "play/actors/Creatures.h"
#include "play/actors/Heroes.h"
#include "tests/play/PlayFixture.h"

namespace {

class BubblesTest : public playtest::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        SolidRow(21);
        BulletParams& b = world->Constants.bullets[7];
        b.w = b.h = 24;
        b.dist = 20;
        b.dy = 0.5f;
        stage->BubbledFrames = 1000;
    }
    Bubble& Held(int i, int kind, float x, float y) { return Floating(i, kind, x, y, 100000); }
    // A shot at (400, 504), run one bubble step: it meets a monster standing
    // at (400, 524) and starts closing over it.
    Bubble& ShotAtTheMonster() {
        Bubble& b = Shot(0, 400, 504, 24);
        Game::UpdateBubbles(P());
        return b;
    }
    void AtFrame(uint32_t f) { stage->Frame = f; }
    int Score(int hero) const { return session->Heroes[hero - 1].score; }
    const BonusItem& Item(int i) const { return stage->BonusItems[i]; }
};

TEST_F(BubblesTest, PopsInOneFrameAndTheNextDoubleAndAGapStartsAgain) {
    AtFrame(500);
    Game::PopBubble(P(), Held(0, KindTapki, 100, 100), 1, 0);
    Game::PopBubble(P(), Held(1, KindTapki, 300, 100), 1, 0);
    EXPECT_EQ(Score(1), 1000 + 2000);
    EXPECT_EQ(Item(0).item, 1);
    EXPECT_EQ(Item(0).score, 500);
    EXPECT_EQ(Item(1).item, 2);
    EXPECT_EQ(Item(1).score, 1000);
    AtFrame(501);
    Game::PopBubble(P(), Held(2, KindVedro, 500, 100), 1, 0);
    EXPECT_EQ(Score(1), 3000 + 4000);
    EXPECT_EQ(Item(2).item, 3);
    EXPECT_EQ(Item(2).score, 2000);
    // Frame 502 passed without a pop, so the combo starts again at 1000. The values run 1000,
    // 2000, 4000, then 1000, which makes 8000 in all.
    AtFrame(503);
    Game::PopBubble(P(), Held(3, KindVedro, 600, 100), 1, 0);
    EXPECT_EQ(Score(1), 7000 + 1000);
    EXPECT_EQ(session->Counters.monsterPops, 4);
    // The monster left the bubble: it is empty now.
    EXPECT_EQ(stage->Bubbles[0].kind, 0);
}

TEST_F(BubblesTest, ALongChainKeepsTheLastTableEntryAndTheValueStaysPositive) {
    AtFrame(10);
    for (int i = 0; i < 30; ++i) {
        Game::PopBubble(P(), Held(0, KindTapki, 100, 100), 1, 0);
        stage->BonusItems[0] = BonusItem{};  // keep a record free
    }
    Game::PopBubble(P(), Held(0, KindTapki, 100, 100), 1, 0);
    EXPECT_EQ(Item(0).item, 7);
    EXPECT_EQ(Item(0).score, 7000);
    EXPECT_GT(session->Heroes[0].popValue, 0);
    EXPECT_GT(Score(1), 0);
}

TEST_F(BubblesTest, EachComboPopRaisesTheNextLetterInTurn) {
    AtFrame(10);
    for (int i = 0; i < 4; ++i) Game::PopBubble(P(), Held(i, KindTapki, 100, 100), 1, 0);
    // Four pops in one frame: the first one starts the combo and raises nothing, the next three
    // raise letters 0, 1 and 2 by one each.
    const uint8_t expected[6] = {1, 1, 1, 0, 0, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(session->Counters.letterChance[i], expected[i]) << i;
}

TEST_F(BubblesTest, HeroZeroPopsWithoutScoreOrItem) {
    AtFrame(10);
    Bubble& b = Held(0, KindTapki, 100, 100);
    Game::PopBubble(P(), b, 0, 0);
    // Hero 0 stands for no hero: the bubble still goes into its pop, but nobody is paid for it.
    EXPECT_EQ(b.action, ACT_BUBBLE_POP);
    EXPECT_EQ(Score(1) + Score(2), 0);
    EXPECT_EQ(Item(0).item, 0);
}

TEST_F(BubblesTest, ALetterBubbleGivesItsLetterToTheHeroWhoPopsIt) {
    struct Case {
        int hero, letter;
    } cases[] = {{1, 0}, {2, 5}, {1, 3}, {0, 2}};
    for (const Case& k : cases) {
        *session = Session{};
        Bubble& b = Held(0, 0, 200, 200);
        b.special = SpecialLetter;
        b.letter = uint8_t(k.letter);
        Game::PopBubble(P(), b, k.hero, 0);
        for (int hero = 1; hero <= 2; ++hero)
            for (int l = 0; l < 6; ++l)
                EXPECT_EQ(session->Heroes[hero - 1].letters[l], hero == k.hero && l == k.letter ? 1 : 0)
                    << k.hero << " " << k.letter << ": hero " << hero << " letter " << l;
        EXPECT_EQ(session->Counters.letters, k.hero ? 1 : 0);
    }
}

TEST_F(BubblesTest, APopChainsThroughNeighboursButSelfPopsDoNot) {
    AtFrame(10);
    // Five floating empties in a row 20 pixels apart, the first popping.
    for (int i = 0; i < 5; ++i) Held(i, 0, 100 + 20.0f * float(i), 200).timer = 1000;
    // One popping by itself next to a far one: no chain from it.
    Held(5, 0, 600, 200).action = ACT_BUBBLE_POP_ALONE;
    // This one is just 10 pixels from the self-popping bubble, closer than the 20 between those in
    // the row, so it is not the distance that spares it.
    Held(6, 0, 610, 200).timer = 1000;
    Game::PopBubble(P(), stage->Bubbles[0], 1, 0);
    // A single update has to carry the pop through the whole row, and the chained bubbles pay hero
    // 1 as well: 5 * 10 = 50.
    Game::UpdateBubbles(P());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(stage->Bubbles[i].action, ACT_BUBBLE_POP) << i;
    EXPECT_EQ(stage->Bubbles[6].action, ACT_BUBBLE_FLY_UP);
    EXPECT_EQ(Score(1), 50);  // 10 a bubble
}

TEST_F(BubblesTest, ThreeHitPointsNeedThreeCaptures) {
    world->Constants.creatures[KindTapki].hit = 3;
    world->Constants.creatures[KindTapki].immortal = 50;
    Creature* m = Creatures::Spawn(*world, *stage, KindTapki, 400, 524);
    ASSERT_NE(m, nullptr);
    for (int capture = 1; capture <= 3; ++capture) {
        m->invulnerable = 0;
        Bubble& b = ShotAtTheMonster();
        ASSERT_EQ(b.action, ACT_BUBBLE_TORETORT) << capture;
        Game::FinishCapture(P(), b);
        if (capture < 3) {
            EXPECT_EQ(b.active, 0);
            EXPECT_EQ(m->action, ACT_WALK);
            EXPECT_EQ(m->invulnerable, 50);
        } else {
            EXPECT_EQ(b.action, ACT_BUBBLE_FLY_UP);
            EXPECT_EQ(b.kind, KindTapki);
            EXPECT_EQ(m->kind, KindFree);
        }
    }
}

TEST_F(BubblesTest, AShotSmashesAFrozenMonsterAndVanishes) {
    Creature* m = Creatures::Spawn(*world, *stage, KindVedro, 400, 524);
    ASSERT_NE(m, nullptr);
    m->action = ACT_FREEZE;
    Bubble& b = ShotAtTheMonster();
    EXPECT_EQ(b.active, 0);
    EXPECT_EQ(m->action, ACT_SMASH);
    EXPECT_EQ(session->Counters.smashed, 1);
}

// A ring shot's points on a score at the top of its range: the score stays
// there, and the shot counter stops at its own top.
TEST_F(BubblesTest, ARingShotNearTheTopOfTheScoreStopsThere) {
    Game::SpawnHero(P(), 1);
    HeroStats& h = session->Heroes[0];
    h.score = 2147483597;
    h.powerUps.ringShot = 1;
    session->Counters.shots = 65535;
    Game::ShootBubble(P(), stage->Creatures[0], 100, 300);
    EXPECT_EQ(h.score, INT32_MAX);
    EXPECT_EQ(session->Counters.shots, 65535);
    Game::ShootBubble(P(), stage->Creatures[0], 100, 300);
    EXPECT_EQ(h.score, INT32_MAX);
}

TEST_F(BubblesTest, AMonsterGoneBeforeTheBubbleClosesLeavesItEmpty) {
    struct Case {
        const char* what;
        bool respawn;  // another monster takes the slot
    } cases[] = {{"freed", false}, {"slot reused", true}};
    for (const Case& k : cases) {
        *stage = Stage{};
        Creature* m = Creatures::Spawn(*world, *stage, KindTapki, 400, 524);
        ASSERT_NE(m, nullptr);
        Bubble& b = ShotAtTheMonster();
        ASSERT_EQ(b.action, ACT_BUBBLE_TORETORT) << k.what;
        FreeCreature(*stage, *m);  // burnt, drowned or shot meanwhile
        Creature* other = k.respawn ? Creatures::Spawn(*world, *stage, KindVedro, 100, 524) : nullptr;
        if (k.respawn) {
            ASSERT_EQ(other, m) << "the same slot";
            other->hitPoints = 0;
            other->action = ACT_RETORT;
        }
        Game::FinishCapture(P(), b);
        EXPECT_EQ(b.active, 1) << k.what;
        EXPECT_EQ(b.kind, 0) << k.what;
        EXPECT_EQ(b.action, ACT_BUBBLE_FLY_UP) << k.what;
        if (other) {
            EXPECT_EQ(other->kind, KindVedro) << k.what;
        }
    }
}

// The monster's action changes while the bubble closes over it (a stop
// item, an ice cell or bullet, fire): a stopped or frozen monster is still
// taken in; one already dying gets its hit point back and the bubble
// floats on empty.
TEST_F(BubblesTest, AnActionChangedDuringTheClosingStillEndsTheCapture) {
    struct Case {
        Action action;
        int hit;
        bool takenIn;
        int hitPointsAfter;  // of a monster left in its slot
        Action actionAfter;
    } cases[] = {
        {ACT_STOP, 1, true, 0, ACT_NONE},  {ACT_FREEZE, 1, true, 0, ACT_NONE},
        {ACT_STOP, 2, false, 1, ACT_WALK}, {ACT_SMASH, 1, false, 1, ACT_SMASH},
        {ACT_BURN, 1, false, 1, ACT_BURN},
    };
    for (const Case& k : cases) {
        *stage = Stage{};
        world->Constants.creatures[KindTapki].hit = k.hit;
        Creature* m = Creatures::Spawn(*world, *stage, KindTapki, 400, 524);
        ASSERT_NE(m, nullptr);
        Bubble& b = ShotAtTheMonster();
        ASSERT_EQ(b.action, ACT_BUBBLE_TORETORT) << ActionNames[k.action];
        m->action = k.action;
        Game::FinishCapture(P(), b);
        const char* what = ActionNames[k.action];
        if (k.takenIn) {
            EXPECT_EQ(b.active, 1) << what;
            EXPECT_EQ(b.action, ACT_BUBBLE_FLY_UP) << what;
            EXPECT_EQ(b.kind, KindTapki) << what;
            EXPECT_EQ(m->kind, KindFree) << what;
            continue;
        }
        EXPECT_EQ(m->kind, KindTapki) << what;
        EXPECT_EQ(m->hitPoints, k.hitPointsAfter) << what;
        EXPECT_EQ(m->action, k.actionAfter) << what;
        EXPECT_EQ(b.kind, 0) << what;
    }
}

TEST_F(BubblesTest, AHeldMonsterEscapesAngryWhenItsTimeIsUp) {
    AtFrame(200);
    Bubble& b = Held(0, KindTapki, 300, 300);
    // One frame before the current frame 200, so the monster's time is already up at the first
    // update. It comes out into the first monster slot, and the bubble's record is freed.
    b.timer = 199;
    Game::UpdateBubbles(P());
    EXPECT_EQ(b.active, 0);
    const Creature& m = stage->Creatures[kFirstMonsterSlot];
    EXPECT_EQ(m.kind, KindTapki);
    EXPECT_EQ(m.angry, 1);
    EXPECT_EQ(m.hitPoints, 1);
}

TEST_F(BubblesTest, AnEmptyBubblePopsByItselfAfterItsTime) {
    Bubble& b = Held(0, 0, 300, 300);
    // An empty bubble's timer counts updates: the first leaves it flying and the second pops it,
    // with no score for anyone.
    b.timer = 2;
    Game::UpdateBubbles(P());
    EXPECT_EQ(b.action, ACT_BUBBLE_FLY_UP);
    const float before = b.y;
    Game::UpdateBubbles(P());
    EXPECT_EQ(b.action, ACT_BUBBLE_POP_ALONE);
    EXPECT_EQ(Score(1), 0);
    // The wind (up, everywhere here) still carries it in the frame it pops.
    EXPECT_FLOAT_EQ(b.y, before - 0.5f);
}

}  // namespace
