// Bubbles, rule by rule at their boundaries: the combo's items and scores,
// the escape's frame and hit point, the empty bubble's 1,500 frames, the
// chain's reach and the hurry picture's quarter.

#include <cstring>

#include "play/actors/ActorDraw.h"
#include "play/actors/Actors.h"
#include "play/actors/Bubbles.h"
#include "tests/play/PlayFixture.h"

namespace {

class BubbleRulesTest : public playtest::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        SolidRow(21);
        BulletParams& b = world->Constants.bullets[7];
        b.w = b.h = 24;  // the chain reaches 1.25 x 24 = 30 pixels
        b.dist = 20;
        b.dy = 0.5f;
        stage->BubbledFrames = 400;
    }
};

// Pops in consecutive frames walk the combo table: the seventh pop gives
// item 67, the eighth and later item 7 worth 7000.
TEST_F(BubbleRulesTest, TheComboTableGivesItsItemsAndScoresInOrder) {
    const struct {
        int item, score, points;
    } expected[] = {{1, 500, 1000},    {2, 1000, 2000},   {3, 2000, 4000},
                    {4, 3000, 8000},   {5, 4000, 16000},  {6, 5000, 32000},
                    {67, 6000, 64000}, {7, 7000, 128000}, {7, 7000, 256000}};
    stage->Frame = 50;
    int pop = 0;
    for (const auto& e : expected) {
        for (BonusItem& i : stage->BonusItems) i = BonusItem{};
        const int before = session->Heroes[0].score;
        Game::PopBubble(P(), Floating(0, KindTapki, 200, 200, 100000), 1, 0);
        EXPECT_EQ(stage->BonusItems[0].item, e.item) << "pop " << pop;
        EXPECT_EQ(stage->BonusItems[0].score, e.score) << "pop " << pop;
        EXPECT_EQ(session->Heroes[0].score - before, e.points) << "pop " << pop;
        ++pop;
        if (pop % 2 == 0) ++stage->Frame;  // the next frame still counts
    }
}

// A held monster breaks free only in a frame after its timer, angry and
// with 1 hit point whatever its kind's.
TEST_F(BubbleRulesTest, AHeldMonsterEscapesStrictlyAfterItsTimerWithOneHitPoint) {
    world->Constants.creatures[KindTapki].hit = 3;
    struct Case {
        uint32_t frame;
        bool escapes;
    } cases[] = {{299, false}, {300, false}, {301, true}};
    for (const Case& k : cases) {
        for (Creature& c : stage->Creatures) c = Creature{};
        stage->Frame = k.frame;
        Bubble& b = Floating(0, KindTapki, 300, 300, 300);
        Game::UpdateBubbles(P());
        const Creature& m = stage->Creatures[kFirstMonsterSlot];
        EXPECT_EQ(b.active == 0, k.escapes) << k.frame;
        EXPECT_EQ(m.kind == KindTapki, k.escapes) << k.frame;
        if (!k.escapes) continue;
        EXPECT_EQ(m.hitPoints, 1);
        EXPECT_EQ(m.angry, 1);
        EXPECT_EQ(m.action, ACT_WALK);
        EXPECT_EQ(m.timer, 301);
    }
}

// A shot that ends floats empty for 1,500 frames, whether it met the edge
// of the play area or ran out of range in the animate pass.
TEST_F(BubbleRulesTest, AnEndedShotFloatsEmptyFor1500Frames) {
    Bubble& b = Shot(0, 795, 300, 24);  // past the right edge (800 - w/2)
    b.strikeFrames = 10;
    Game::UpdateBubbles(P());
    EXPECT_EQ(b.action, ACT_BUBBLE_FLY_UP);
    EXPECT_EQ(b.timer, 1500) << "stopped at the edge";

    b.action = ACT_BUBBLE_STRIKE;
    b.x = 400;
    b.timer = 7;
    b.strikeFrames = 1;
    Game::AnimateBubbles(P());
    EXPECT_EQ(b.action, ACT_BUBBLE_FLY_UP);
    EXPECT_EQ(b.timer, 1500) << "out of range";
}

// A popping bubble pops floating ones closer than 1.25 bubble widths (30
// pixels here) on both axes.
TEST_F(BubbleRulesTest, AChainPopReachesUnderOneAndAQuarterBubbleWidths) {
    struct Case {
        float dx, dy;
        bool pops;
    } cases[] = {{29.5f, 0, true},     {30.0f, 0, false},      {0, 29.5f, true}, {0, 30.0f, false},
                 {29.5f, 29.5f, true}, {-29.5f, -29.5f, true}, {36.0f, 0, false}};
    std::memset(level->windMap, 5, sizeof level->windMap);  // no wind: the bubbles stay put
    for (const Case& k : cases) {
        for (Bubble& b : stage->Bubbles) b = Bubble{};
        Bubble& a = Floating(0, 0, 400, 300, 1000);
        a.action = ACT_BUBBLE_POP;
        a.hero = 1;
        Bubble& b = Floating(1, 0, 400 + k.dx, 300 + k.dy, 1000);
        Game::UpdateBubbles(P());
        EXPECT_EQ(b.action == ACT_BUBBLE_POP, k.pops) << k.dx << ", " << k.dy;
    }
}

// The held monster shows its hurry picture once fewer than a quarter of the
// bubbled time (400 / 4 = 100 frames) are left.
TEST_F(BubbleRulesTest, TheHurryPictureShowsInTheLastQuarterOfTheBubbledTime) {
    const char script[] =
        "*ANIMATION tapki\n{\n*DELAY 0\n*FRAME Main, 0\n}\n*ANIMATION tapki2\n{\n*DELAY 0\n*FRAME Main, "
        "0\n}\n";
    PlayAnims.Retort = std::make_unique<Animation>();
    PlayAnims.Retort->LoadText("", "stub.anm", script, std::strlen(script));
    const int calm = PlayAnims.Retort->FindSequence("tapki"),
              hurry = PlayAnims.Retort->FindSequence("tapki2");
    ASSERT_NE(calm, hurry);
    struct Case {
        int left;
        bool hurry;
    } cases[] = {{134, false}, {101, false}, {100, false}, {99, true}, {1, true}};
    stage->Frame = 1000;
    for (const Case& k : cases) {
        Bubble& b = Floating(0, KindTapki, 400, 300, 1000 + k.left);
        Game::AnimateBubbles(P());
        EXPECT_EQ(b.anim.sequence, k.hurry ? hurry : calm) << k.left << " frames left";
    }
    PlayAnims.Retort.reset();
}

}  // namespace
