// The play update: box touches, pickup combos, the hurry-up and the
// creature physics on fixtures.

#include <cstring>

#include "Engine/Core/Input.h"
#include "Engine/Core/Settings.h"
#include "play/Game.h"
#include "play/MenuSlots.h"
#include "play/actors/CreaturePhysics.h"
#include "tests/play/PlayFixture.h"

namespace {

using playtest::PlayTest;

// Checks the rules of the play update one by one: touching boxes, pickups, the hurry-up and the
// movement of creatures. The tests that follow this one put creatures, items and bubbles straight
// into the stage and level tables, often set stage->Frame, and then call Game::Update for a whole
// frame or a single function such as Game::CreatureStep. Their numbers rest on the constants in
// UpdateTest::SetUp and on y growing downward. Key tables and menu slots are global, so the
// fixture clears them around each test.
TEST(BoxesTouch, ACornerStrictlyInsideEitherBox) {
    struct Case {
        int a[4], b[4];
        bool touch;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, true},     // corner inside
        {{0, 0, 10, 10}, {10, 0, 20, 10}, false},   // equal edges
        {{0, 0, 10, 10}, {0, 0, 10, 10}, false},    // the same box: no corner strictly inside
        {{0, 0, 30, 30}, {10, 10, 20, 20}, true},   // containment
        {{0, 0, 10, 10}, {20, 20, 30, 30}, false},  // apart
        {{0, 5, 10, 6}, {4, 0, 6, 20}, false},      // a cross: no corner inside either
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Game::BoxesTouch(c.a[0], c.a[1], c.a[2], c.a[3], c.b[0], c.b[1], c.b[2], c.b[3]), c.touch);
        EXPECT_EQ(Game::BoxesTouch(c.b[0], c.b[1], c.b[2], c.b[3], c.a[0], c.a[1], c.a[2], c.a[3]), c.touch);
    }
}

class UpdateTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        EngineConstants& k = world->Constants;
        k.gravity = 0.035f;
        k.skippar_low = 0;
        k.skippar_hi = 0.6f;
        k.max_fall_speed = 1;
        k.yvy_coef_up = 3.5f;
        k.yvy_coef_dn = 12.5f;
        // The bubble test relies on both values: a width of 40 puts a bubble's top 20 above its y,
        // and half of the speed 2 is the 1 by which a rider presses it down.
        k.bullets[7].w = 40;
        k.bullets[7].dy = 2;
        session->GameRunning = 1;
        PlayMenus = PlayMenuSlots{};
        // Stands in for the message menu: it records the key and returns an empty handle, so no
        // message is started.
        PlayMenus.ShowMessage = [](const MessageLook& m) {
            shown.push_back(m.key);
            return ProcessHandle{0, 0};
        };
        shown.clear();
        std::memset(Input::Keys, 0, sizeof Input::Keys);
        std::memset(Input::KeysPressed, 0, sizeof Input::KeysPressed);
    }
    void TearDown() override {
        PlayMenus = PlayMenuSlots{};
        std::memset(Input::Keys, 0, sizeof Input::Keys);
        PlayTest::TearDown();
    }
    ItemInstance& Item(int i, float x, float y) {
        ItemInstance& it = level->items[i];
        it.visible = 1;
        it.kind = 1;
        it.x = x;
        it.y = y;
        return it;
    }
    // Static, so that the ShowMessage lambda can reach it without a capture. It outlives each
    // test, which is why SetUp clears it.
    static inline std::vector<std::string> shown;
};

TEST_F(UpdateTest, LevelItemsInQuickSuccessionScoreMoreEachAndHeroOneWinsTies) {
    Put(0, KindHero1, 100, 100);
    Put(1, KindHero2, 100, 100);
    // The gaps are 10, 19 and 20 frames. The first two continue the combo and the third ends it,
    // so a pickup has to come less than 20 frames after the last.
    const int frames[] = {10, 20, 39, 59};
    const int scores[] = {500, 1500, 3000, 3500};  // 500, 1000, 1500, then 500 again
    for (int i = 0; i < 4; ++i) {
        stage->Frame = uint32_t(frames[i]);
        Item(i, 100, 100);
        Game::PickupLevelItems(P());
        EXPECT_EQ(level->items[i].visible, 0);
        EXPECT_EQ(session->Heroes[0].score, scores[i]) << i;
    }
    EXPECT_EQ(session->Heroes[1].score, 0);
}

TEST_F(UpdateTest, BonusItemsAddTheirScoresWithinTheCombo) {
    Put(0, KindHero1, 100, 100);
    const int values[] = {1000, 2000};
    for (int i = 0; i < 2; ++i) {
        // Frames 5 and 15 lie within one combo, so the second item pays its own 2000 plus the
        // first one's 1000.
        stage->Frame = uint32_t(5 + i * 10);
        BonusItem& b = stage->BonusItems[i];
        b.item = 3;
        b.score = values[i];
        b.x = 100;
        b.y = 100;
        b.action = ACT_PI_STAND;
        b.vanishFrame = 900;
        Game::UpdateBonusItems(P());
        EXPECT_EQ(b.item, 0);
    }
    EXPECT_EQ(session->Heroes[0].score, 4000);  // 1000, then 3000
    // A thrown item is never taken.
    BonusItem& thrown = stage->BonusItems[5];
    thrown.item = 2;
    // It lies right on the hero, so only the flying action keeps it from being taken.
    thrown.action = ACT_PI_FLY;
    thrown.x = 100;
    thrown.y = 100;
    Game::UpdateBonusItems(P());
    EXPECT_EQ(thrown.item, 2);
}

TEST_F(UpdateTest, BonusItemMotionAtTheEdges) {
    BonusItem& b = stage->BonusItems[0];
    b.item = 1;
    b.action = ACT_PI_FLY;
    // One step of 2 takes it to 850, past the right side. It then changes to falling, at targetX
    // and from y 0.
    b.x = 848;
    b.vx = 2;
    b.targetX = 300;
    b.targetY = 400;
    stage->Frame = 1;
    Game::UpdateBonusItems(P());
    EXPECT_EQ(b.action, ACT_PI_FALLDOWN);
    EXPECT_EQ(b.x, 300);
    EXPECT_EQ(b.y, 0);
    b.y = 542;
    // The landing now lies above the item, so this fall cannot meet it.
    b.targetY = 100;
    Game::UpdateBonusItems(P());
    EXPECT_EQ(b.y, 10);  // missed its landing: falls again from the top
    // The next step would reach the landing at 100; the item is set exactly on it and stands.
    b.y = 97;
    Game::UpdateBonusItems(P());
    EXPECT_EQ(b.action, ACT_PI_STAND);
    EXPECT_EQ(b.y, 100);
}

TEST_F(UpdateTest, HurryUpShowsAfterTheHurryTimeAndAngersWhenItEndsByTime) {
    stage->HurryTime = 1800;
    Put(2, KindTapki, 100, 100).action = ACT_STOP;
    Put(3, KindTapki, 200, 100).action = ACT_STOP;
    // Update counts the frame up first, so the first call runs as 1800. That is not yet past the
    // hurry time; 1801 is.
    stage->Frame = 1799;
    Game::Update(P());
    EXPECT_EQ(stage->HurryShown, 0);  // frame 1800
    Game::Update(P());
    EXPECT_EQ(stage->HurryShown, 1);  // 1801
    EXPECT_EQ(shown, std::vector<std::string>{"Hurry_up"});
    while (stage->Frame < 2400) Game::Update(P());
    EXPECT_EQ(stage->HurryShown, 1);
    EXPECT_EQ(stage->Creatures[2].angry, 0);
    // The hurry-up lasts 600 frames past the hurry time: 2400 is still within 1800 + 600, and 2401
    // ends it and angers the monsters.
    Game::Update(P());  // 2401
    EXPECT_EQ(stage->HurryShown, 0);
    EXPECT_EQ(stage->Creatures[2].angry, 1);
    EXPECT_EQ(stage->Creatures[3].angry, 1);
    // Hundreds of updates ran while it was shown, yet the message was asked for once.
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(UpdateTest, HurryUpGoesWithTheLastMonsterAndNeverShowsWhileStarting) {
    stage->HurryTime = 1800;
    Put(2, KindTapki, 100, 100).action = ACT_STOP;
    // Starts in the middle of the hurry-up's span: it shows on any frame past the hurry time, not
    // just on 1801.
    stage->Frame = 1990;
    while (stage->Frame < 1999) Game::Update(P());
    EXPECT_EQ(stage->HurryShown, 1);
    // With no monster left it ends at 2000, long before its time at 2401.
    FreeCreature(*stage, stage->Creatures[2]);
    Game::Update(P());  // 2000
    EXPECT_EQ(stage->HurryShown, 0);

    shown.clear();
    stage->LevelStarting = 1;
    // A monster is put back so that LevelStarting alone can be what holds the hurry-up back.
    Put(2, KindTapki, 100, 100).action = ACT_STOP;
    stage->Frame = 1850;
    Game::Update(P());
    EXPECT_EQ(stage->HurryShown, 0);
    EXPECT_TRUE(shown.empty());
}

TEST_F(UpdateTest, CreaturesWrapAtTheSides) {
    // Positions from 0 to just under 800 stay. A creature past a side is set to 799 or 0, and the
    // part by which it overshot is dropped.
    const float cases[][2] = {{-0.5f, 799}, {800, 0}, {799.5f, 799.5f}};
    for (const auto& c : cases) {
        Creature& m = Put(2, KindTapki, c[0], 300);
        m.action = ACT_STOP;
        Game::CreatureStep(P(), m);
        EXPECT_FLOAT_EQ(m.x, c[1]);
    }
}

TEST_F(UpdateTest, AFrozenCreatureShattersAfterAFallOfMoreThanFifty) {
    SolidRow(21);
    // The limit itself does not shatter: 50 stays frozen, 51 breaks. Either way the landing sets
    // the fall distance back to 0.
    for (int fall : {50, 51}) {
        Creature& m = Put(2, KindTapki, 400, 524);
        m.action = ACT_FREEZE;
        m.fallDistance = fall;
        session->Counters.smashed = 0;
        Game::CreatureStep(P(), m);
        EXPECT_EQ(m.action, fall > 50 ? ACT_SMASH : ACT_FREEZE) << fall;
        EXPECT_EQ(session->Counters.smashed, fall > 50 ? 1 : 0);
        EXPECT_EQ(m.onGround, 1);
        EXPECT_EQ(m.fallDistance, 0);
    }
}

TEST_F(UpdateTest, FallingOutOfTheBottomComesBackAtTheTop) {
    // Besides returning to y 25, the hero is moved 25 towards the middle of the screen: 500
    // becomes 475 and 300 becomes 325.
    const float cases[][2] = {{500, 475}, {300, 325}};
    for (const auto& c : cases) {
        Creature& h = Put(0, KindHero1, c[0], 540);
        h.vy = 1;
        session->Counters.wraps = 0;
        Game::CreatureStep(P(), h);
        EXPECT_FLOAT_EQ(h.y, 25);
        EXPECT_FLOAT_EQ(h.x, c[1]);
        EXPECT_EQ(session->Counters.wraps, 1);
    }
}

TEST_F(UpdateTest, JumpHeldRidesARisingEmptyBubbleElseItsMiddlePopsIt) {
    Settings.InputDevice[0] = 0;
    Creature& h = Put(0, KindHero1, 300, 300);
    h.vy = 1;  // falling: a step of 12
    Bubble& b = stage->Bubbles[0];
    b.active = 1;
    b.action = ACT_BUBBLE_FLY_UP;
    b.x = 305;
    b.y = 300 + 20 + 5;  // its top 5 below the feet
    // The key goes into the table of held keys, not that of new presses, since riding depends on
    // holding jump.
    Input::Keys[Settings.KeyBindings[0][kBindUp]] = 0x80;
    Game::CreatureStep(P(), h);
    EXPECT_EQ(b.action, ACT_BUBBLE_FLY_UP);
    EXPECT_FLOAT_EQ(b.y, 326);  // pressed down by half the bubble's speed
    // Set on top of it (306), from where the held jump takes it on up.
    EXPECT_LE(h.y, 306);
    EXPECT_GT(h.y, 290);

    // The second half needs the key up. The bubble is the same one, still rising, as checked
    // above.
    Input::Keys[Settings.KeyBindings[0][kBindUp]] = 0;
    Creature& g = Put(0, KindHero1, 300, 300);
    g.vy = 1;
    b.y = 280;  // at the hero's middle
    Game::CreatureStep(P(), g);
    EXPECT_EQ(b.action, ACT_BUBBLE_POP);
}

}  // namespace
