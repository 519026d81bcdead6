// Heroes: extra lives, the end of the pain, monster contact and walking.

#include "Engine/Core/Input.h"
#include "Engine/Core/Settings.h"
#include "play/MenuSlots.h"
#include "play/actors/Heroes.h"
#include "tests/play/PlayFixture.h"

namespace {

// Checks the hero rules by writing a start state straight into session, stage and world, running
// Game::UpdateHero, HeroDie or UpdateLostHearts, and reading the same fields back. Hero1() and
// Stats1() are live references to slot 0 of the creatures and of the hero stats; a death writes to
// both, so tests look at both. The table tests replace session and stage whole for each row, so
// that no row inherits from the one before. The last test swaps the global PlayMenus and puts it
// back at its end.
class HeroesTest : public playtest::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        SolidRow(21);
        // The key table is global and outlives a test, and this class adds no TearDown of its own:
        // clearing it here keeps a key held by an earlier test from steering this hero.
        Input::Reset();
        // A respawn refills the hearts to this number, which the pain table below expects as 3.
        world->Constants.hearts_at_start = 3;
        world->Constants.creatures[KindHero1].speedx = 2.5f;
        world->Constants.creatures[KindHero1].fire = 20;
    }
    Creature& Hero1() { return stage->Creatures[0]; }
    HeroStats& Stats1() { return session->Heroes[0]; }
};

TEST_F(HeroesTest, ExtraLivesAt30000Then100000AndOnePerFrame) {
    Game::SpawnHero(P(), 1);
    Stats1().nextLife = 30000;
    Stats1().lives = 2;
    // One point short of the mark, so this frame must give nothing.
    Stats1().score = 29999;
    Game::UpdateHero(P(), Hero1(), 1);
    EXPECT_EQ(Stats1().lives, 2);
    Stats1().score = 350000;  // past several thresholds at once
    // Each frame passes at most one mark: 30000, 100000, 200000 and 300000 are below 350000 and
    // give a life each. The mark then rests at 400000, so the fifth frame gives none and the lives
    // end at 2 + 4 = 6.
    const int expectedNext[] = {100000, 200000, 300000, 400000, 400000};
    for (int frame = 0; frame < 5; ++frame) {
        Game::UpdateHero(P(), Hero1(), 1);
        EXPECT_EQ(Stats1().nextLife, expectedNext[frame]) << frame;
    }
    EXPECT_EQ(Stats1().lives, 2 + 4);
}

// A score at the top of its range: the mark stops there and gives no more
// lives, frame after frame; nothing wraps below zero.
TEST_F(HeroesTest, AScoreAtTheTopGivesOneLastLifeAndNothingWraps) {
    Game::SpawnHero(P(), 1);
    Stats1().score = INT32_MAX;
    // The usual step of 100000 from here would overflow, so the next mark is cut to INT32_MAX. The
    // first frame lifts the lives from INT32_MAX - 1 to the top; the other three must leave all
    // three values alone.
    Stats1().nextLife = INT32_MAX - 50000;
    Stats1().lives = INT32_MAX - 1;
    for (int frame = 0; frame < 4; ++frame) Game::UpdateHero(P(), Hero1(), 1);
    EXPECT_EQ(Stats1().nextLife, INT32_MAX);
    EXPECT_EQ(Stats1().lives, INT32_MAX);
    EXPECT_EQ(Stats1().score, INT32_MAX);
}

TEST_F(HeroesTest, ThePainEndsByHeartsLivesAndPlayers) {
    // For a row whose hero leaves its slot, action and heartsRefilled are not checked. A respawned
    // hero is still in ACT_PAIN right after this frame; only the row with hearts left goes back to
    // walking.
    struct Case {
        const char* what;
        int shared, sharedLives, lives, hearts, twoPlayers;
        uint8_t action;  // after the pain
        bool present;    // the hero still in its slot
        bool heartsRefilled;
    } cases[] = {
        {"hearts left: play on", 0, 0, 1, 2, 0, ACT_WALK, true, false},
        {"a life left: respawn", 0, 0, 1, 0, 0, ACT_PAIN, true, true},
        {"shared pool of 2: respawn", 1, 2, 0, 0, 1, ACT_PAIN, true, true},
        {"shared pool of 1: no respawn, leaves", 1, 1, 0, 0, 1, ACT_PAIN, false, false},
        {"no lives, two players: leaves", 0, 0, 0, 0, 1, ACT_PAIN, false, false},
        {"no lives, one player: game over, stays", 0, 0, 0, 0, 0, ACT_PAIN, true, false},
    };
    for (const Case& k : cases) {
        *session = Session{};
        *stage = Stage{};
        session->SharedLivesMode = k.shared;
        session->SharedLives = k.sharedLives;
        session->TwoPlayers = k.twoPlayers;
        Game::SpawnHero(P(), 1);
        // Lives and hearts are written after the spawn, so the update sees the row's values and
        // not those the spawn left.
        session->Heroes[0].lives = k.lives;
        session->Heroes[0].nextLife = 30000;
        HeroLives::SetHearts(*session, 1, k.hearts);
        Hero1().action = ACT_PAIN;
        // With the timer at 0 the pain runs out in this very update, which then picks the outcome.
        Hero1().timer = 0;
        Game::UpdateHero(P(), Hero1(), 1);
        EXPECT_EQ(Hero1().kind != KindFree, k.present) << k.what;
        if (!k.present) continue;
        EXPECT_EQ(Hero1().action, k.action) << k.what;
        EXPECT_EQ(Hero1().invulnerable, 255) << k.what;
        if (k.heartsRefilled) {
            EXPECT_EQ(HeroLives::Hearts(*session, 1), 3) << k.what;
        }
    }
}

TEST_F(HeroesTest, MonsterContactKillsOnlyWhenUnprotected) {
    struct Case {
        const char* what;
        int invulnerable, shield, inWater;
        bool dies;
    } cases[] = {
        {"unprotected", 0, 0, 0, true},
        {"invulnerable", 200, 0, 0, false},
        {"shielded", 0, 300, 0, false},
        {"in water", 0, 0, 1, false},
    };
    for (const Case& k : cases) {
        *session = Session{};
        *stage = Stage{};
        session->Heroes[0].lives = 3;
        // The mark lies far above a fresh score, so no extra life can hide the one lost.
        session->Heroes[0].nextLife = 30000;
        Game::SpawnHero(P(), 1);
        Hero1().x = 300;
        Hero1().y = 524;
        Hero1().invulnerable = k.invulnerable;
        Hero1().inWater = uint8_t(k.inWater);
        session->Heroes[0].shield = uint16_t(k.shield);
        // The monster stands 10 pixels from the hero at the same height, close enough to touch;
        // the row's protection alone decides the outcome.
        Put(5, KindTapki, 310, 524);
        Game::UpdateHero(P(), Hero1(), 1);
        EXPECT_EQ(Hero1().action == ACT_PAIN, k.dies) << k.what;
        EXPECT_EQ(session->Heroes[0].lives, k.dies ? 2 : 3) << k.what;
    }
}

TEST_F(HeroesTest, DeathTakesALifeTheHeartsAndThePowerUps) {
    session->Heroes[0].lives = 3;
    Game::SpawnHero(P(), 1);
    session->Heroes[0].powerUps.fastShot = 1;
    session->Heroes[0].fireTimer = 77;
    Game::HeroDie(P(), Hero1());
    EXPECT_EQ(Hero1().action, ACT_PAIN);
    EXPECT_EQ(Hero1().timer, 120);
    EXPECT_EQ(session->Heroes[0].lives, 2);
    EXPECT_EQ(session->Heroes[0].hearts, 0);
    EXPECT_EQ(session->Heroes[0].powerUps.fastShot, 0);
    // The death clears the power-up flags but leaves this timer as it was.
    EXPECT_EQ(session->Heroes[0].fireTimer, 77);
    EXPECT_EQ(stage->LostHearts[0].used, 1);
    // Already in pain: nothing more.
    Game::HeroDie(P(), Hero1());
    EXPECT_EQ(session->Heroes[0].lives, 2);
}

TEST_F(HeroesTest, OnlyHeroesDie) {
    Creature& m = Put(5, KindTapki, 300, 524);
    Game::HeroDie(P(), m);
    EXPECT_EQ(m.action, ACT_WALK);
    // The sum covers both heroes' counters, so the monster's death may be charged to neither.
    EXPECT_EQ(session->Counters.deaths1 + session->Counters.deaths2, 0);
}

TEST_F(HeroesTest, LeftAndRightTogetherNeitherAccelerateNorTurn) {
    Game::SpawnHero(P(), 1);
    Hero1().x = 300;
    Hero1().y = 524;
    Hero1().vx = 1.0f;
    const uint8_t facing = Hero1().facing;
    Input::Keys[Settings.KeyBindings[0][kBindLeft]] = 0x80;
    Input::Keys[Settings.KeyBindings[0][kBindRight]] = 0x80;
    Game::UpdateHero(P(), Hero1(), 1);
    EXPECT_EQ(Hero1().facing, facing);
    // Both keys together count as no key: the speed is only scaled by the slowing factor.
    EXPECT_FLOAT_EQ(Hero1().vx, 1.0f * world->Constants.hero_deacc);
    EXPECT_GT(Hero1().x, 300.0f);  // the old speed still moves it
    Input::Reset();
}

TEST_F(HeroesTest, BothHeroesOnOneLostHeartBothGainALife) {
    session->TwoPlayers = 1;
    world->Constants.heart_pickup_size = 20;
    Game::SpawnHero(P(), 1);
    Game::SpawnHero(P(), 2);
    session->Heroes[0].lives = session->Heroes[1].lives = 1;
    for (Creature* h : {&stage->Creatures[0], &stage->Creatures[1]}) {
        h->x = 300;
        h->y = 300;
    }
    // A lost heart is shown 25 above its stored y, so this one appears at (300, 300), where both
    // heroes stand.
    Game::AddLostHeart(*stage, 300, 325);
    Game::UpdateLostHearts(P());
    EXPECT_EQ(session->Heroes[0].lives, 2);
    EXPECT_EQ(session->Heroes[1].lives, 2);
    // The heart may be freed only after both heroes were tested; freeing it at the first pickup
    // would leave hero 2 with 1 life.
    EXPECT_EQ(stage->LostHearts[0].used, 0);
}

}  // namespace

namespace {

// The menu stubs are lambdas without captures, so their count has to live outside the test.
int gameOverOpened = 0;

TEST_F(HeroesTest, TheLastLifeGoneOpensTheGameOverMenuOnce) {
    const PlayMenuSlots saved = PlayMenus;
    gameOverOpened = 0;
    PlayMenus.Open = [](MenuId id) {
        if (id == MenuId::GameOver) ++gameOverOpened;
        return ProcessHandle{};
    };
    // Once opened, the menu reports itself open, as the real one would, for the four frames that
    // follow.
    PlayMenus.IsOpen = [](MenuId id) { return id == MenuId::GameOver && gameOverOpened > 0 ? 1 : 0; };
    session->Heroes[0].nextLife = 30000;
    Game::SpawnHero(P(), 1);
    session->Heroes[0].lives = 0;
    HeroLives::SetHearts(*session, 1, 0);
    Hero1().action = ACT_PAIN;
    Hero1().timer = 0;
    for (int frame = 0; frame < 5; ++frame) Game::UpdateHero(P(), Hero1(), 1);
    EXPECT_EQ(gameOverOpened, 1);
    PlayMenus = saved;
}

}  // namespace
