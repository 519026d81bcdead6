// Power-ups once their flag is set: the shot's speed, arc, range and
// lightning, the fire cool-down, the run's speed, the rings' points, and
// the rings that hold back the lightning award.

#include "play/Awards.h"
#include "play/actors/Bubbles.h"
#include "tests/play/HeroFixture.h"

namespace {

// Fires bubbles and updates a hero under chosen power-ups, then checks the bubble, the cool-down,
// the hero's position or the score. SetUp fixes the constants from which the expected numbers
// follow, so a change there changes the tables below. Flags and score live in the session, the
// hero's body and the bubbles on the stage, and the rows of a test share them; each loop therefore
// puts back what the row before it may have left. The award test needs none of this: it builds a
// new Session for each row and passes it to Awards::Find.
class PowerUpsTest : public playtest::HeroTest {
protected:
    void SetUp() override {
        HeroTest::SetUp();
        EngineConstants& k = world->Constants;
        k.fast_run_coef = 2.0f;
        // Half as much again of this 8 is the fast shot's 12; the vertical 4 below turns up
        // negated, as -4, and as -6 with the long shot.
        k.retort_velx = 8.0f;
        k.retort_vely = 4.0f;
        BulletParams& b = k.bullets[7];
        b.w = b.h = 24;
        // This is the plain shot's strikeFrames of 20, which the long shot doubles to 40.
        b.dist = 20;
        Hero(300, 524).facing |= kFacingRight;
    }
    // The hero is split over two tables: slot 0 here holds its body, and slot 0 of session->Heroes
    // holds its power-ups and score.
    Creature& Hero1() { return stage->Creatures[0]; }
    PowerUps& Up() { return session->Heroes[0].powerUps; }
};

TEST_F(PowerUpsTest, FastShotLongShotAndSpecialShotsShapeTheBubble) {
    struct Case {
        const char* what;
        uint8_t fastShot, longShot, specialShots;
        float vx, vy;
        int strikeFrames, special, shotsLeft;
    } cases[] = {
        {"plain", 0, 0, 0, 8.0f, -4.0f, 20, 0, 0},
        {"fast shot: half as fast again", 1, 0, 0, 12.0f, -4.0f, 20, 0, 0},
        {"long shot: higher arc, twice the range", 0, 1, 0, 8.0f, -6.0f, 40, 0, 0},
        {"special shots: a lightning bubble", 0, 0, 2, 8.0f, -4.0f, 20, 2, 1},
        {"the last special shot", 0, 0, 1, 8.0f, -4.0f, 20, 2, 0},
    };
    for (const Case& k : cases) {
        // Frees slot 0 for this shot, so that the checks below read this row's bubble and not the
        // last row's.
        for (Bubble& b : stage->Bubbles) b = Bubble{};
        Up() = PowerUps{};
        Up().fastShot = k.fastShot;
        Up().longShot = k.longShot;
        Up().specialShots = k.specialShots;
        Game::ShootBubble(P(), Hero1(), 310, 500);
        const Bubble& b = stage->Bubbles[0];
        ASSERT_EQ(b.active, 1) << k.what;
        EXPECT_FLOAT_EQ(b.vx, k.vx) << k.what;
        EXPECT_FLOAT_EQ(b.vy, k.vy) << k.what;
        EXPECT_EQ(b.strikeFrames, k.strikeFrames) << k.what;
        EXPECT_EQ(b.special, k.special) << k.what;
        // A special shot is spent on firing: 2 leaves 1, and the last one leaves 0 but still makes
        // a lightning bubble. With none left the count stays at 0.
        EXPECT_EQ(Up().specialShots, k.shotsLeft) << k.what;
    }
}

TEST_F(PowerUpsTest, RapidFireCutsTheCoolDownToThreeQuarters) {
    for (uint8_t rapid : {0, 1}) {
        Up().rapidFire = rapid;
        // The first pass leaves a cool-down of 20, which would hold back the second shot.
        Hero1().cooldown = 0;
        Input::KeysPressed[Settings.KeyBindings[0][kBindFire]] = 1;
        Game::UpdateHero(P(), Hero1(), 1);
        // Three quarters of 20 is 15.
        EXPECT_EQ(Hero1().cooldown, rapid ? 15 : 20) << int(rapid);
    }
}

TEST_F(PowerUpsTest, FastRunMultipliesTheStepByTheRunCoefficient) {
    for (uint8_t fast : {0, 1}) {
        // Position and speed both start over, since the first pass moves the hero and the expected
        // x counts from rest at 300.
        Hero1().x = 300;
        Hero1().vx = 0;
        Up().fastRun = fast;
        Hold(kBindRight);
        Game::UpdateHero(P(), Hero1(), 1);
        // vx 0 + acc 1, times the ground coefficient 1, times 2 when fast.
        EXPECT_FLOAT_EQ(Hero1().x, fast ? 302.0f : 301.0f) << int(fast);
    }
}

// Each ring scores for its own deed only: 100 a shot, 500 a jump, 10 a
// step of the run.
TEST_F(PowerUpsTest, RingsScoreTheirShotJumpAndStep) {
    enum Deed { Shoot, Jump, Run };
    struct Case {
        const char* what;
        uint8_t ringShot, ringJump, ringRun;
        Deed deed;
        int score;
    } cases[] = {
        {"ring of the shot, a shot", 1, 0, 0, Shoot, 100}, {"no ring, a shot", 0, 0, 0, Shoot, 0},
        {"ring of the jump, a shot", 0, 1, 0, Shoot, 0},   {"ring of the jump, a jump", 0, 1, 0, Jump, 500},
        {"no ring, a jump", 0, 0, 0, Jump, 0},             {"ring of the shot, a jump", 1, 0, 0, Jump, 0},
        {"ring of the run, a step", 0, 0, 1, Run, 10},     {"no ring, a step", 0, 0, 0, Run, 0},
        {"ring of the jump, a step", 0, 1, 0, Run, 0},
    };
    for (const Case& k : cases) {
        // Lets go of the key the last row held; a jump key still down would spoil the run rows.
        Input::Reset();
        session->Heroes[0].score = 0;
        Up() = PowerUps{};
        Up().ringShot = k.ringShot;
        Up().ringJump = k.ringJump;
        Up().ringRun = k.ringRun;
        // A jump row ends in ACT_JUMP, and the next jump has to start from the ground.
        Hero1().action = ACT_WALK;
        Hero1().vx = 0;
        Hero1().cooldown = 5;  // no fire press starts an attack
        switch (k.deed) {
            case Shoot:
                Game::ShootBubble(P(), Hero1(), 310, 500);
                break;
            case Jump:
                Hold(kBindUp);
                Game::UpdateHero(P(), Hero1(), 1);
                // Without this check a row that expects 0 points would also pass when no jump took
                // place.
                ASSERT_EQ(Hero1().action, ACT_JUMP) << k.what;
                break;
            case Run:
                Hold(kBindRight);
                Game::UpdateHero(P(), Hero1(), 1);
                break;
        }
        EXPECT_EQ(session->Heroes[0].score, k.score) << k.what;
    }
}

// The lightning award (12 lightning pops) waits while either hero wears any
// ring; without rings it gives item 106.
TEST(PowerUpsAward, AnyRingOfEitherHeroHoldsBackTheLightningAward) {
    struct Case {
        const char* what;
        int hero;  // 0: no ring
        // A pointer to member lets each row name its ring. It is null only in the row with hero 0,
        // where it is not followed.
        uint8_t PowerUps::*ring;
        bool given;
    } cases[] = {
        {"no ring", 0, nullptr, true},
        {"hero 1's ring of the shot", 1, &PowerUps::ringShot, false},
        {"hero 2's ring of the shot", 2, &PowerUps::ringShot, false},
        {"hero 1's ring of the jump", 1, &PowerUps::ringJump, false},
        {"hero 2's ring of the run", 2, &PowerUps::ringRun, false},
    };
    for (const Case& k : cases) {
        Session s;
        s.Counters.lightningPops = 12;
        if (k.hero) s.Heroes[k.hero - 1].powerUps.*k.ring = 1;
        int item = 0, score = 0, effect = 0;
        const int found = Awards::Find(s, &item, &score, &effect);
        EXPECT_EQ(found == 1 && item == 106, k.given) << k.what;
        // A given award uses up the 12 pops; one held back leaves them counted.
        EXPECT_EQ(s.Counters.lightningPops, k.given ? 0 : 12) << k.what;
    }
}

}  // namespace
