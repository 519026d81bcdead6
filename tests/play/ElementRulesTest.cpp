// Element behaviours: belts, ice, water, springboards, crumbling blocks and
// respawn points acting on the stage's creatures, and the world's table
// that runs them.

#include <cmath>
#include <cstring>

#include "Engine/Core/Clock.h"
#include "Engine/Graphics/Animation.h"
#include "play/ElementRules.h"
#include "tests/play/PlayFixture.h"

namespace {

// A springboard's and a crumbling block's sequences, with their events.
constexpr char kBoardScript[] = R"(
*ANIMATION Stay
{
*DELAY 100
*FRAME Main, 0
}
*ANIMATION Jump
{
*DELAY 60
*FRAME Main, 1
*EVENT dy, 11
*FRAME Main, 2
*EVENT dy, 16
*FRAME Main, 1
*EVENT Jump
*FRAME Main, 0
*FRAME Main, 0
*EVENT End
}
*ANIMATION break
{
*DELAY 250
*FRAME Main, 0
*FRAME Main, 1
*FRAME Main, 2
*FRAME Main, 3
*EVENT End
}
)";

// Gives each test one scripted animation and a clock at zero. The tests call the ElementControl
// rules by hand, one call per frame, so nothing moves between two calls unless the test moves it.
class ElementRulesTest : public playtest::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        // The length leaves out the terminating zero that sizeof counts.
        anim.LoadText("", "board.anm", kBoardScript, sizeof kBoardScript - 1);
        // The clock is global, so without this a test would start at whatever time the previous
        // one reached.
        GameClock::Latched = 0;
        GameClock::Base = 0;
    }
    // Fills the slot in place, so placing into the same slot again replaces these fields from the
    // previous case but leaves animState as it was. The elements share the fixture's anim, while
    // each keeps its own place in it through animState.
    PlacedElement& Element(int slot, int control, int param, int x, int y, int w, int h) {
        PlacedElement& e = level->elements[slot];
        e.flags = PlacedPresent | PlacedShown;
        e.CONTROL = control;
        e.PARAM = param;
        e.x = x;
        e.y = y;
        e.w = w;
        e.h = h;
        e.pAnimation = &anim;
        return e;
    }
    // One frame later on the game clock.
    void Tick() { GameClock::Latched += 16; }
    // Looks the sequence up by the element's own index, so the checks read as names and don't
    // depend on the script's order.
    const char* Sequence(const PlacedElement& e) const { return anim.sequences[e.animState.sequence].name; }

    Animation anim;
};

// The belt covers x 100 to 199 with its top at 250, so feet at 249 stand on it. The creature's
// margins widen the reach: at x 90 its right side is 90 + 10 = 100, on the belt, and at 89.5 it is
// 99.5, off it. At 209.5 the left side is 199.5, still on, and at 210 it is 200, off.
TEST_F(ElementRulesTest, BeltsCarryWhatStandsOnThemButNotWhatABubbleHolds) {
    struct Case {
        const char* what;
        int control, param;
        float x, feet;
        uint8_t action;
        bool second;  // a second belt under it, ConveerLeft 100
        // The expected shift after one call, a hundredth of PARAM: 150 gives 1.5, negative to the
        // left.
        float dx;
    } cases[] = {
        {"right at 150: 1.5 a frame", ControlConveerRight, 150, 150, 249, ACT_WALK, false, 1.5f},
        {"left at 150", ControlConveerLeft, 150, 150, 249, ACT_WALK, false, -1.5f},
        {"sunk into the top row", ControlConveerRight, 150, 150, 273, ACT_WALK, false, 1.5f},
        {"a row above", ControlConveerRight, 150, 150, 248, ACT_WALK, false, 0},
        {"in a bubble", ControlConveerRight, 150, 150, 249, ACT_RETORT, false, 0},
        {"two belts add up", ControlConveerLeft, 150, 150, 249, ACT_WALK, true, -2.5f},
        {"on the kind's left margin", ControlConveerRight, 100, 90, 249, ACT_WALK, false, 1},
        {"past the left margin", ControlConveerRight, 100, 89.5f, 249, ACT_WALK, false, 0},
        {"up to the right margin", ControlConveerRight, 100, 209.5f, 249, ACT_WALK, false, 1},
        {"on the right margin", ControlConveerRight, 100, 210, 249, ACT_WALK, false, 0},
    };
    for (const Case& k : cases) {
        *stage = Stage{};
        Creature& c = Put(2, KindTapki, k.x, k.feet);  // left -10, right 10
        c.action = k.action;
        PlacedElement& a = Element(1, k.control, k.param, 100, 250, 100, 25);
        // Placed in every case, but without effect until its own rule is called below.
        PlacedElement& b = Element(2, ControlConveerLeft, 100, 100, 250, 100, 25);
        (k.control == ControlConveerLeft ? ElementControl::ConveerLeft : ElementControl::ConveerRight)(
            P(), *level, a);
        // The second belt acts on the place the first has already moved the creature to: 150 to
        // 148.5, then to 147.5.
        if (k.second) ElementControl::ConveerLeft(P(), *level, b);
        EXPECT_FLOAT_EQ(c.x - k.x, k.dx) << k.what;
    }
}

TEST_F(ElementRulesTest, IceMakesOnlyHeroesSlide) {
    PlacedElement& ice = Element(1, ControlSkolzko, 0, 100, 250, 100, 25);
    Creature& hero = Put(0, KindHero1, 150, 249);
    Creature& off = Put(1, KindHero2, 150, 200);
    // Same spot as the hero, so only its kind can make the difference.
    Creature& monster = Put(2, KindTapki, 150, 249);
    ElementControl::Skolzko(P(), *level, ice);
    EXPECT_EQ(hero.slippery, 1);
    EXPECT_EQ(off.slippery, 0) << "not standing on it";
    EXPECT_EQ(monster.slippery, 0);
}

// The reach is the pool moved five pixels up: feet from 495 up to but not including 520, x from
// 100 up to but not including 200. Only the foot point counts, without the side margins that belts
// use.
TEST_F(ElementRulesTest, WaterTakesWhatHasItsFeetFivePixelsIn) {
    // The pool: x 100..199, y 500..524.
    struct Case {
        const char* what;
        float x, feet;
        bool inside;
    } cases[] = {
        {"feet at the bottom less 6", 150, 519, true}, {"feet at the bottom less 5", 150, 520, false},
        {"feet 5 above the top", 150, 495, true},      {"feet 6 above the top", 150, 494, false},
        {"on the left edge", 100, 510, true},          {"on the right edge", 200, 510, false},
    };
    for (const Case& k : cases) {
        *stage = Stage{};
        *session = Session{};
        // Has to follow the session reset above, which would wipe it.
        session->Heroes[0].lives = 3;
        PlacedElement& pool = Element(1, ControlWater, 0, 100, 500, 100, 25);
        Creature& hero = Put(0, KindHero1, k.x, k.feet);
        Creature& monster = Put(2, KindVedro, k.x, k.feet);
        ElementControl::Water(P(), *level, pool);
        EXPECT_EQ(hero.action == ACT_PAIN, k.inside) << k.what << ": the hero dies";
        // The hero keeps its slot and only changes action, while the monster's slot is freed
        // within the same call.
        EXPECT_EQ(monster.kind == KindFree, k.inside) << k.what << ": the monster leaves";
        // Hero and monster go in together, yet only one item may appear.
        int items = 0;
        for (const BonusItem& b : stage->BonusItems)
            if (b.item) {
                ++items;
                EXPECT_EQ(b.item, 53) << k.what;
                EXPECT_EQ(b.score, 9000) << k.what;
            }
        EXPECT_EQ(items, k.inside ? 1 : 0) << k.what;
    }
}

TEST_F(ElementRulesTest, ASpringboardHoldsTheFirstCreatureInSlotOrderAndThrowsIt) {
    // LaunchSpeed multiplies this by the kind's speedy to get the starting speed, so a negative
    // value throws upward.
    world->Constants.skippar_low = -0.83667f;
    PlacedElement& board = Element(1, ControlJump, 150, 100, 475, 25, 25);
    // The board spans y 475 to 499, so feet at 499 are in its bottom row. Both creatures qualify,
    // and slot 2 is looked at before slot 3.
    Creature& first = Put(2, KindTapki, 110, 499);
    Creature& second = Put(3, KindVedro, 112, 499);

    // This single call binds the creature, starts "Jump" and already applies that sequence's first
    // event.
    ElementControl::Jump(P(), *level, board);
    EXPECT_EQ(board.pBoundCreature, &first);
    EXPECT_EQ(first.springboard, &board);
    EXPECT_FLOAT_EQ(first.y, 475 + 11) << "the first dy";
    EXPECT_EQ(second.springboard, nullptr);

    bool launched = false;
    // The frame limit turns a launch that never comes into a failure instead of an endless loop.
    for (int frame = 0; frame < 20 && !launched; ++frame) {
        Tick();
        ElementControl::Jump(P(), *level, board);
        EXPECT_EQ(second.springboard, nullptr) << frame;
        launched = first.action == ACT_JUMPFRONT;
    }
    ASSERT_TRUE(launched);
    // A dy event puts the feet that far below the board's top, here 475 + 16 = 491. The launch
    // sets the speed and leaves the position alone.
    EXPECT_FLOAT_EQ(first.y, 475 + 16) << "the second dy";
    EXPECT_EQ(first.springboard, nullptr);
    EXPECT_FLOAT_EQ(first.vy, ElementControl::LaunchSpeed(world->Constants, KindTapki, 150));
    EXPECT_LT(first.vy, 0);
    // The two links end at different times: the creature's pointer is cleared at the launch, the
    // board's only at "End".
    EXPECT_EQ(board.pBoundCreature, &first) << "held until the board has sprung back";

    // The first flies off; the second waits for "Stay".
    first.y = 300;
    for (int frame = 0; frame < 20 && board.pBoundCreature; ++frame) {
        Tick();
        ElementControl::Jump(P(), *level, board);
        EXPECT_EQ(second.springboard, nullptr) << frame;
    }
    EXPECT_EQ(board.pBoundCreature, nullptr);
    EXPECT_STREQ(Sequence(board), "Stay");
    // The frame that frees the board does not bind anyone; the waiting creature is taken on the
    // next call.
    Tick();
    ElementControl::Jump(P(), *level, board);
    EXPECT_EQ(board.pBoundCreature, &second);
    EXPECT_EQ(second.springboard, &board);
}

// The hero's slot comes before any monster's: a hero stepping onto a board
// that already holds a monster must wait, neither held nor thrown.
TEST_F(ElementRulesTest, AHeroSteppingOntoABoardThatHoldsAMonsterIsNeitherHeldNorThrown) {
    world->Constants.skippar_low = -0.83667f;
    PlacedElement& board = Element(1, ControlJump, 150, 100, 475, 25, 25);
    Creature& monster = Put(2, KindTapki, 110, 499);
    // The monster must be bound before the hero exists, or slot order would give the board to the
    // hero.
    ElementControl::Jump(P(), *level, board);
    ASSERT_EQ(board.pBoundCreature, &monster);
    Creature& hero = Put(0, KindHero1, 110, 499);
    for (int frame = 0; frame < 20 && monster.action != ACT_JUMPFRONT; ++frame) {
        Tick();
        ElementControl::Jump(P(), *level, board);
        EXPECT_EQ(hero.springboard, nullptr) << frame;
        EXPECT_EQ(hero.action, ACT_WALK) << frame;
        // The dy events must move the bound creature only; a hero caught by them would leave 499.
        EXPECT_FLOAT_EQ(hero.y, 499) << frame;
        EXPECT_EQ(board.pBoundCreature, &monster) << frame;
    }
    EXPECT_EQ(monster.action, ACT_JUMPFRONT) << "the monster is thrown";
    // The monster's throw does not count as a jump; the next hero test sees the counter rise to 1.
    EXPECT_EQ(session->Counters.jumps, 0);
}

TEST_F(ElementRulesTest, ASpringboardThatSpringsBackUnderItsCreatureIsFreed) {
    // The thrown creature is still inside when "End" comes: the one step
    // of that frame sees it.
    world->Constants.skippar_low = -0.83667f;
    PlacedElement& board = Element(1, ControlJump, 150, 100, 475, 25, 25);
    Creature& c = Put(2, KindTapki, 110, 499);
    ElementControl::Jump(P(), *level, board);
    // Shared by both loops, so launch and release together must fit into 40 frames.
    int frame = 0;
    for (; frame < 40 && c.action != ACT_JUMPFRONT; ++frame) {
        Tick();
        ElementControl::Jump(P(), *level, board);
    }
    ASSERT_EQ(c.action, ACT_JUMPFRONT);
    // The creature is left where it was thrown from, inside the board. The loop stops at the first
    // frame with no bound creature, before a further call could bind it again.
    for (; frame < 40 && board.pBoundCreature; ++frame) {
        Tick();
        ElementControl::Jump(P(), *level, board);
    }
    EXPECT_EQ(board.pBoundCreature, nullptr);
    EXPECT_STREQ(Sequence(board), "Stay");
}

TEST_F(ElementRulesTest, ASpringboardThrowsAHeroAsAJumpAndSkipsHurtAndBubbledOnes) {
    world->Constants.skippar_low = -0.83667f;
    PlacedElement& board = Element(1, ControlJump, 150, 100, 475, 25, 25);
    // Slot 0 comes before the healthy hero's, so it would be bound first if its action did not
    // rule it out.
    Creature& hurt = Put(0, KindHero1, 110, 499);
    hurt.action = ACT_PAIN;
    Creature& hero = Put(1, KindHero2, 110, 499);
    Creature& bubbled = Put(2, KindTapki, 110, 499);
    bubbled.action = ACT_RETORT;
    session->Heroes[1].powerUps.ringJump = 1;
    for (int frame = 0; frame < 40 && hero.action != ACT_SPRUNG; ++frame) {
        ElementControl::Jump(P(), *level, board);
        Tick();
    }
    // A hero gets an action of its own here, where a thrown monster gets ACT_JUMPFRONT.
    EXPECT_EQ(hero.action, ACT_SPRUNG);
    EXPECT_EQ(session->Counters.jumps, 1);
    EXPECT_EQ(session->Heroes[1].score, 500) << "ringJump";
    EXPECT_EQ(hurt.springboard, nullptr);
    EXPECT_EQ(bubbled.springboard, nullptr);
    EXPECT_FLOAT_EQ(hurt.y, 499);
}

// The climb per step starts at minus skippar_low times speedy. Each step takes it from the push
// and adds gravity to it, and the result is the climb negated. When the climb is zero or negative
// the push never runs out, and the largest push outlasts the steps too. The expected 0.5 * 1000
// terms are a limit of 1000 steps: 2 + 500 gives -502.
TEST_F(ElementRulesTest, TheLaunchEndsWhateverTheConstants) {
    struct Case {
        const char* what;
        float skippar_low, speedy, gravity, coef;
        uint32_t push;
        float vy;
    } cases[] = {
        // h 2, 2.5, 3; what is left: 5, 3, 0.5 cut to 0.
        {"whole pixels left each step", -1, 2, 0.5f, 1, 5, -3},
        {"no push: the starting speed", -1, 2, 0.5f, 1, 0, -2},
        {"no climb and no gravity", 0, 2, 0, 1, 100, 0},
        {"falling speed, no gravity", 0.5f, 2, 0, 1, 100, 1},
        {"falling speed, gravity upward", 0.5f, 2, -0.5f, 1, 100, 1 + 0.5f * 1000},
        {"the largest push", -1, 2, 0.5f, 1, 0xFFFFFFFFu, -(2 + 0.5f * 1000)},
    };
    for (const Case& k : cases) {
        EngineConstants c;
        c.skippar_low = k.skippar_low;
        c.creatures[KindTapki].speedy = k.speedy;
        c.gravity = k.gravity;
        c.yvy_coef_up = k.coef;
        const float vy = ElementControl::LaunchSpeed(c, KindTapki, k.push);
        EXPECT_TRUE(std::isfinite(vy)) << k.what;
        EXPECT_FLOAT_EQ(vy, k.vy) << k.what;
    }
}

TEST_F(ElementRulesTest, ABlockCrumblesOnlyWhileAHeroStandsOnIt) {
    PlacedElement& block = Element(1, ControlBreakBlock, 0, 150, 125, 25, 25);
    Creature& monster = Put(2, KindTapki, 160, 124);
    for (int frame = 0; frame < 40; ++frame, Tick()) ElementControl::BreakBlock(P(), *level, block);
    // Sequence 0 is "Stay", the first in the script.
    EXPECT_EQ(block.animState.sequence, 0) << "a monster does not break it";

    Creature& hero = Put(0, KindHero1, 160, 124);
    ElementControl::BreakBlock(P(), *level, block);
    // Twenty ticks add 320 to the clock against a delay of 250, enough to leave frame 0 but not to
    // reach the last frame.
    for (int frame = 0; frame < 20; ++frame, Tick()) ElementControl::BreakBlock(P(), *level, block);
    EXPECT_STREQ(Sequence(block), "break");
    const int partial = block.animState.frame;
    EXPECT_GT(partial, 0);
    EXPECT_LT(partial, 3);

    hero.x = 300;  // stepped off
    // These 960 clock units would finish the sequence if it kept running without the hero.
    for (int frame = 0; frame < 60; ++frame, Tick()) ElementControl::BreakBlock(P(), *level, block);
    EXPECT_EQ(block.animState.frame, partial) << "keeps its crumbling frame";
    EXPECT_TRUE(block.flags & PlacedPresent);

    hero.x = 160;
    // Cleared first, so the requests checked below can only come from the block's removal.
    world->RedrawLevel = world->PartialRedraw = 0;
    for (int frame = 0; frame < 80 && (block.flags & PlacedPresent); ++frame, Tick())
        ElementControl::BreakBlock(P(), *level, block);
    EXPECT_FALSE(block.flags & PlacedPresent);
    EXPECT_EQ(world->RedrawLevel, 1);
    EXPECT_EQ(world->PartialRedraw, 1);
    const RECT& r = world->RedrawRectangle;
    // The rectangle is the block's own, with right and bottom exclusive: 150 + 25 = 175 and 125 +
    // 25 = 150.
    EXPECT_EQ(r.left, 150);
    EXPECT_EQ(r.top, 125);
    EXPECT_EQ(r.right, 175);
    EXPECT_EQ(r.bottom, 150);
    (void)monster;
}

// PARAM is the number of the kind to spawn. Heroes' kinds, zero, negative numbers and numbers past
// the last kind bring nothing.
TEST_F(ElementRulesTest, ARespawnPointBringsAMonsterOnlyWhenArmedAndOnlyAMonster) {
    struct Case {
        const char* what;
        int param;
        bool armHere, armOther;
        int kind;  // spawned, 0 none
        bool stillArmed;
    } cases[] = {
        {"not armed", 3, false, false, 0, false},
        {"the other point armed", 3, false, true, 0, true},
        {"a vedro", 3, true, false, KindVedro, false},
        {"a kran moves up", 5, true, false, KindKran, false},
        {"the boss moves up", 11, true, false, KindBoss, false},
        {"a hero's kind", 2, true, false, 0, false},
        {"no kind", 0, true, false, 0, false},
        {"past the kinds", 12, true, false, 0, false},
        {"negative", -1, true, false, 0, false},
    };
    for (const Case& k : cases) {
        *stage = Stage{};
        PlacedElement& here = Element(1, ControlRespawnMonster, k.param, 100, 200, 25, 25);
        PlacedElement& other = Element(2, ControlRespawnMonster, 3, 500, 200, 25, 25);
        if (k.armHere) ElementControl::ArmRespawnElement(*stage, &here);
        if (k.armOther) ElementControl::ArmRespawnElement(*stage, &other);
        ElementControl::RespawnMonster(P(), *level, here);
        // An armed point is disarmed even when its PARAM spawns nothing. Only arming another point
        // leaves the stage armed, since this one must not use it up.
        EXPECT_EQ(stage->ArmedRespawnElement != nullptr, k.stillArmed) << k.what;
        int spawned = 0;
        for (int i = kFirstMonsterSlot; i < kMaxCreatures; ++i) {
            const Creature& c = stage->Creatures[i];
            if (!c.kind) continue;
            ++spawned;
            EXPECT_EQ(c.kind, k.kind) << k.what;
            // The middle of the element in whole pixels: 100 + 25 / 2 = 112, and 200 + 12 = 212
            // below.
            EXPECT_FLOAT_EQ(c.x, 112) << k.what;
            EXPECT_FLOAT_EQ(c.y, 212) << k.what;
            EXPECT_EQ(c.cooldown, 100) << k.what;
            const bool up = k.kind == KindKran || k.kind == KindBoss;
            // The right-facing bit is masked out because the test leaves the side open; only the
            // upward bit is fixed by kind.
            EXPECT_EQ(c.facing & ~kFacingRight, up ? kMovingUp : 0) << k.what;
        }
        EXPECT_EQ(spawned, k.kind ? 1 : 0) << k.what;
    }
}

TEST_F(ElementRulesTest, TheLevelRunsTheRulesOfKnownKindsOnlyOnTheGame) {
    ElementControlFn saved[kElementControlKinds];
    // The table of rules is global, so it is saved here and put back at the end for the other
    // tests.
    std::memcpy(saved, WorldPlay.ElementControls, sizeof saved);
    RegisterElementRules();
    // Update works on the game's own stage, not on the fixture's, so the creature is set up there
    // by hand.
    TheStage = Stage{};
    Creature& c = TheStage.Creatures[2];
    c.kind = KindTapki;
    c.action = ACT_WALK;
    c.x = 150;
    c.y = 249;
    int slot = 1;
    // Set directly, as a damaged record would hold them.
    for (int bad : {-1, 9, 255, 0x7FFFFFFF, int(0x80000000)})
        Element(slot++, ControlConveerRight, 100, 100, 250, 100, 25).CONTROL = bad;
    // All five belts lie under the creature with PARAM 100, so running any one as a belt would
    // shift it by 1. Numbers outside the table must not be used as an index.
    level->Update(*world);
    EXPECT_FLOAT_EQ(c.x, 150) << "no behaviour for an unknown kind";
    // Takes the next free slot, so the unknown kinds are still there and must be passed over
    // again.
    Element(slot, ControlConveerRight, 150, 100, 250, 100, 25);
    level->Update(*world);
    EXPECT_FLOAT_EQ(c.x, 151.5f) << "the game's stage";
    TheStage = Stage{};
    // The checks above are EXPECTs, so a failure still gets here. An ASSERT would return early and
    // leave the table changed.
    std::memcpy(WorldPlay.ElementControls, saved, sizeof saved);
}

}  // namespace
