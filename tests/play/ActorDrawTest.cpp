// The animate pass fires rules at animation events: checked with stub
// animations whose frames step on every update.

#include <cstring>

#include "Engine/Graphics/Graphics.h"
#include "Engine/Graphics/Surface.h"
#include "play/actors/ActorDraw.h"
#include "play/actors/Heroes.h"
#include "tests/play/PlayFixture.h"
#include "tests/play/SolidAnimation.h"

namespace {

// Steps the animate passes by hand and checks what the play rules do at the events met on the way.
// Stub scripts go into the shared PlayAnims tables, creatures and bubbles are placed in the stage,
// the animate functions advance them, and the tests read the outcome back from stage and session.
// A second fixture also draws the creatures to a surface and samples one pixel to see how a hero
// is shown. PlayAnims outlives a single test, so what a test loads there has to be released again.
const char kHeroScript[] =
    "*ANIMATION Attack\n{\n*DELAY 0\n*FRAME Main, 0\n*EVENT Fire\n*FRAME Main, 0\n*FRAME Main, 0\n*EVENT "
    "EndAttack\n}\n"
    "*ANIMATION Stay\n{\n*DELAY 0\n*FRAME Main, 0\n}\n"
    "*ANIMATION PainIn\n{\n*DELAY 0\n*FRAME Main, 0\n*FRAME Main, 0\n*EVENT End\n}\n"
    "*ANIMATION Pain\n{\n*DELAY 0\n*FRAME Main, 0\n}\n"
    "*ANIMATION PainOut\n{\n*DELAY 0\n*FRAME Main, 0\n*FRAME Main, 0\n*EVENT End\n}\n";
const char kMonsterScript[] = "*ANIMATION Burn\n{\n*DELAY 0\n*FRAME Main, 0\n*FRAME Main, 0\n*EVENT End\n}\n";

class ActorDrawTest : public playtest::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        SolidRow(21);
        world->Constants.bullets[7].w = world->Constants.bullets[7].h = 24;
        world->Constants.bullets[7].dist = 20;
        Load(KindHero1, kHeroScript);
        Load(KindTapki, kMonsterScript);
    }
    // The creature animations live in PlayAnims, not in the fixture; left there, they would still
    // be found by the next test.
    void TearDown() override {
        PlayAnims.Creatures[KindHero1].reset();
        PlayAnims.Creatures[KindTapki].reset();
        PlayTest::TearDown();
    }
    static void Load(int kind, const char* script) {
        PlayAnims.Creatures[kind] = std::make_unique<Animation>();
        PlayAnims.Creatures[kind]->LoadText("", "stub.anm", script, std::strlen(script));
    }
    int ActiveBubbles() const {
        int n = 0;
        for (const Bubble& b : stage->Bubbles) n += b.active;
        return n;
    }
    void Draw(int frames) {
        for (int i = 0; i < frames; ++i) Game::AnimateCreatures(P());
    }
};

TEST_F(ActorDrawTest, OneShotPerFireEventOfAnAttack) {
    Game::SpawnHero(P(), 1);
    // The cooldown puts the hero in its attack. Ten passes go well beyond the script's Fire event,
    // and there must still be a single shot.
    stage->Creatures[0].cooldown = 20;
    Draw(10);
    EXPECT_EQ(ActiveBubbles(), 1);
    EXPECT_EQ(stage->Bubbles[0].action, ACT_BUBBLE_STRIKE);
    EXPECT_EQ(session->Counters.shots, 1);
    // The next fire press starts another attack and another shot.
    stage->Creatures[0].shotDone = 0;
    // shotDone holds back a second shot within one attack; the cleared AnimState starts the script
    // over, ahead of its Fire event.
    stage->Creatures[0].anim = AnimState{};
    Draw(3);
    EXPECT_EQ(ActiveBubbles(), 2);
}

TEST_F(ActorDrawTest, ThePainRunsItsThreePhasesToTimerZero) {
    Game::SpawnHero(P(), 1);
    session->Heroes[0].lives = 2;
    Game::HeroDie(P(), stage->Creatures[0]);
    Creature& h = stage->Creatures[0];
    int frames = 0;
    // The bound of 400 ends the loop if a phase never finishes, so the test fails at the timer
    // check instead of hanging.
    while (h.timer != 0 && frames < 400) {
        Draw(1);
        ++frames;
    }
    EXPECT_EQ(h.timer, 0);
    EXPECT_EQ(h.counter, 2);
    EXPECT_GT(frames, 110);  // the "Pain" phase counts the 120 frames down
}

TEST_F(ActorDrawTest, BurntAndSmashedMonstersBecomeTheirItems) {
    Creature& burnt = Put(5, KindTapki, 300, 524);
    burnt.action = ACT_BURN;
    Creature& smashed = Put(6, KindTapki, 500, 524);
    smashed.action = ACT_SMASH;
    Draw(1);
    // The smash pays at once; the burn at the end of its animation.
    EXPECT_EQ(smashed.kind, KindFree);
    EXPECT_EQ(burnt.kind, KindTapki);
    // The smash was paid in the first pass although it sits in the later slot, so it owns record 0
    // and the burn gets record 1.
    const BonusItem& first = stage->BonusItems[0];
    EXPECT_EQ(first.item, 49);
    EXPECT_EQ(first.score, 7000);
    Draw(3);
    EXPECT_EQ(burnt.kind, KindFree);
    EXPECT_EQ(stage->BonusItems[1].item, 53);
    EXPECT_EQ(stage->BonusItems[1].score, 9000);
}

TEST_F(ActorDrawTest, ASteamingMonsterUnderTwoPixelsDoesNotDivideByZero) {
    for (float size : {0.0f, 1.0f}) {
        Creature& m = Put(5, KindTapki, 300, 524);
        m.angry = 1;
        m.w = size;
        m.h = size;
        stage->Frame = 3;
        Draw(1);  // would divide by zero
        // Getting this far is the real check: an integer division by zero would normally end the
        // process.
        EXPECT_EQ(m.kind, KindTapki);
    }
}

TEST_F(ActorDrawTest, AHeldMonsterShowsTheHurryVariantInTheLastQuarter) {
    const char script[] =
        "*ANIMATION tapki\n{\n*DELAY 0\n*FRAME Main, 0\n}\n*ANIMATION tapki2\n{\n*DELAY 0\n*FRAME Main, "
        "0\n}\n";
    PlayAnims.Retort = std::make_unique<Animation>();
    PlayAnims.Retort->LoadText("", "stub.anm", script, std::strlen(script));
    // A quarter of 400 is 100 frames. With Frame at 1000, a timer of 1150 leaves 150 and shows the
    // plain picture, while 1099 leaves 99 and switches to the one with the "2" suffix.
    stage->BubbledFrames = 400;
    stage->Frame = 1000;
    Bubble& b = stage->Bubbles[0];
    b.active = 1;
    b.kind = KindTapki;
    b.action = ACT_BUBBLE_FLY_UP;
    b.timer = 1000 + 150;
    Game::AnimateBubbles(P());
    EXPECT_EQ(b.anim.sequence, PlayAnims.Retort->FindSequence("tapki"));
    b.timer = 1000 + 99;
    Game::AnimateBubbles(P());
    EXPECT_EQ(b.anim.sequence, PlayAnims.Retort->FindSequence("tapki2"));
    // A kind with no hurry picture (the boss) keeps showing its plain one.
    b.kind = KindVedro;
    // The old state points into the animation about to be replaced, so it is cleared first. The
    // timer stays at 1099, so the hurry variant is still the one wanted.
    b.anim = AnimState{};
    const char plainOnly[] = "*ANIMATION vedro\n{\n*DELAY 0\n*FRAME Main, 0\n}\n";
    PlayAnims.Retort = std::make_unique<Animation>();
    PlayAnims.Retort->LoadText("", "stub.anm", plainOnly, std::strlen(plainOnly));
    Game::AnimateBubbles(P());
    // The next check compares against the same lookup, so without this one two zeros would count
    // as a match.
    EXPECT_NE(PlayAnims.Retort->FindSequence("vedro"), 0);
    EXPECT_EQ(b.anim.sequence, PlayAnims.Retort->FindSequence("vedro"));
    // TearDown releases the two creature animations but not the retort, so each test that loads
    // one drops it here.
    PlayAnims.Retort.reset();
}

TEST_F(ActorDrawTest, AHeldMonsterWithoutAHurryPictureKeepsItsCalmOne) {
    // The boss's bubble has no "boss2": it must not turn into no picture.
    const char script[] =
        "*ANIMATION Empty\n{\n*DELAY 0\n*FRAME Main, 0\n}\n*ANIMATION boss\n{\n*DELAY 0\n*FRAME Main, 1\n}\n";
    PlayAnims.Retort = std::make_unique<Animation>();
    PlayAnims.Retort->LoadText("", "stub.anm", script, std::strlen(script));
    stage->BubbledFrames = 400;
    stage->Frame = 1000;
    Bubble& b = stage->Bubbles[0];
    b.active = 1;
    b.kind = KindBoss;
    b.action = ACT_BUBBLE_FLY_UP;
    // One value before the last quarter (100 frames), one just inside it and one on the final
    // frame.
    for (int left : {150, 99, 1}) {
        b.timer = 1000 + left;
        Game::AnimateBubbles(P());
        EXPECT_EQ(b.anim.sequence, PlayAnims.Retort->FindSequence("boss")) << left << " frames left";
    }
    PlayAnims.Retort.reset();
}

}  // namespace

namespace {

// Heroes blink while invulnerable and show half through while shielded.
class ActorBlinkTest : public playtest::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        // A fatal failure in SetUp makes the framework skip the test body, so no test draws to a
        // null target.
        ASSERT_EQ(Graphics::Init(800, 600, 0, 0), 1);
        target = Graphics::DrawTarget();
        PlayAnims.Creatures[KindHero1] = playtest::SolidAnimation("Stay", 8, 0xFFFF);
        Game::SpawnHero(P(), 1);
        Creature& h = stage->Creatures[0];
        h.x = 400;
        h.y = 300;
        h.onGround = 1;
    }
    void TearDown() override {
        PlayAnims.Creatures[KindHero1].reset();
        // Reverse order of SetUp: the animation was made after Graphics::Init and goes before
        // Graphics::Release.
        Graphics::Release();
        PlayTest::TearDown();
    }
    // Clears the surface to 0 first, so a nonzero pixel can only come from this frame's drawing.
    // The sample at (400, 296) lies four pixels above the hero's own position.
    uint16_t DrawnAt(uint32_t frame) {
        target->ColorFill(nullptr, 0);
        stage->Frame = frame;
        Game::AnimateCreatures(P());
        Game::DrawCreatures(P(), target);
        return target->Row(296)[400];
    }
    Surface* target = nullptr;
};

TEST_F(ActorBlinkTest, InvulnerableHeroesSkipTwoFramesInEight) {
    stage->Creatures[0].invulnerable = 100;
    int drawn = 0;
    // Eight consecutive frames cover one whole blink cycle, so the count holds wherever in the
    // cycle the two hidden frames fall.
    for (uint32_t f = 0; f < 8; ++f) drawn += DrawnAt(f) != 0;
    EXPECT_EQ(drawn, 6);
    stage->Creatures[0].invulnerable = 0;
    EXPECT_NE(DrawnAt(0), 0);
}

TEST_F(ActorBlinkTest, AShieldAbove200DrawsTheHeroHalfThrough) {
    // The frame stays at 2 throughout, so a changed pixel comes from the shield and not from the
    // frame number.
    EXPECT_EQ(DrawnAt(2), 0xFFFF);
    session->Heroes[0].shield = 300;
    const uint16_t half = DrawnAt(2);
    EXPECT_NE(half, 0xFFFF);
    EXPECT_NE(half, 0);
    session->Heroes[0].shield = 16;  // 16 / 8 even: drawn whole
    EXPECT_EQ(DrawnAt(2), 0xFFFF);
    session->Heroes[0].shield = 8;  // odd: half through
    EXPECT_EQ(DrawnAt(2), half);
}

}  // namespace
