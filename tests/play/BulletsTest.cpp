// Bullets: the eight records, culling at the edges, the hit test, the
// effects that strike at the hit animation's events, and a victim that is no
// longer there. Stub animations step one frame per update.

#include <cmath>
#include <cstring>
#include <string>

#include "play/actors/ActorDraw.h"
#include "play/actors/Bullets.h"
#include "play/actors/Creatures.h"
#include "tests/play/PlayFixture.h"

namespace {

// Create ends at once, Fly loops, Block ends on its second frame, Creature
// hits on its second frame and ends on its fourth.
const char kBulletScript[] =
    "*ANIMATION Create\n{\n*DELAY 0\n*FRAME Main, 0\n*EVENT End\n}\n"
    "*ANIMATION Fly\n{\n*DELAY 0\n*FRAME Main, 0\n*FRAME Main, 0\n}\n"
    "*ANIMATION Block\n{\n*DELAY 0\n*FRAME Main, 0\n*FRAME Main, 0\n*EVENT End\n}\n"
    "*ANIMATION Creature\n{\n*DELAY 0\n*FRAME Main, 0\n*FRAME Main, 0\n*EVENT Hit\n*FRAME Main, 0\n*FRAME "
    "Main, 0\n*EVENT End\n}\n";
// A monster attack: "Fire" on the second frame, "End" on the fourth.
const char kMonsterScript[] =
    "*ANIMATION Attack\n{\n*DELAY 0\n*FRAME Main, 0\n*FRAME Main, 0\n*EVENT Fire\n*FRAME Main, 0\n*FRAME "
    "Main, "
    "0\n*EVENT End\n}\n"
    "*ANIMATION Move\n{\n*DELAY 0\n*FRAME Main, 0\n}\n"
    "*ANIMATION FreezeIn\n{\n*DELAY 0\n*FRAME Main, 0\n}\n";

// Gives each bullet kind from 1 up the same plain numbers and its own copy of the stub script, so
// a test changes just the field it is about. Tests put creatures in chosen slots, fire with
// FireAt, and step with Frame or RunOut. These run the bullet passes alone, so creatures do not
// walk, attack or recover in between.
class BulletsTest : public playtest::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        SolidRow(21);
        // Kind 0 gets no numbers and no animation; the hero attack test uses 0 for "no bullet".
        for (int k = 1; k < kBulletKinds; ++k) {
            BulletParams& b = world->Constants.bullets[k];
            // Half of this box is 10 pixels, which is where the limits in the culling test come
            // from: changing the size moves them.
            b.w = b.h = 20;
            b.dx = 5;
            b.target = 1;
            PlayAnims.Bullets[k] = std::make_unique<Animation>();
            PlayAnims.Bullets[k]->LoadText("", "stub.anm", kBulletScript, std::strlen(kBulletScript));
        }
        // The drip test expects this value back in the stunned hero's counter.
        world->Constants.bullet_kran_time = 3;
        session->Heroes[0].lives = session->Heroes[1].lives = 3;
    }
    // PlayAnims is shared and outlives a test, so a stub left in it would reach the next one.
    // TearDown also runs after an ASSERT has ended a test early.
    void TearDown() override {
        for (auto& a : PlayAnims.Bullets) a.reset();
        PlayAnims.Creatures[KindUtug].reset();
        PlayAnims.Creatures[KindVedro].reset();
        PlayTest::TearDown();
    }
    // A shooter that is neither creature nor bubble: no offsets.
    Bullet* FireAt(int kind, float x, float y, int right) {
        ActorBody at;
        at.x = x;
        at.y = y;
        // Passing 1 sends the bullet to the right whatever the shooter; the offsets test passes -1
        // instead and gets the direction from the shooter's facing.
        return Bullets::Fire(P(), at, kind, right);
    }
    // Update moves bullets and finds victims; animate then plays the script, whose events end the
    // creation and strike the blow. A fresh bullet therefore spends its first Frame being created
    // and can move and meet somebody in the second.
    void Frame() {
        ++stage->Frame;
        Game::UpdateBullets(P());
        Game::AnimateBullets(P());
    }
    // Frames until no bullet is left (at most limit).
    int RunOut(int limit = 400) {
        int n = 0;
        // The limit keeps a bullet that never ends from hanging the run; the result is then the
        // limit itself, so callers check it or UsedBullets.
        while (UsedBullets() && n < limit) {
            Frame();
            ++n;
        }
        return n;
    }
    int UsedBullets() const {
        int n = 0;
        // Adding the flags up counts records only because used is 0 or 1.
        for (const Bullet& b : stage->Bullets) n += b.used;
        return n;
    }
    int ItemsOf(int item) const {
        int n = 0;
        for (const BonusItem& b : stage->BonusItems) n += b.item == item;
        return n;
    }
};

TEST_F(BulletsTest, ANinthReleaseInOneFrameGetsNothing) {
    // No update runs between the shots, so no record can come free before the ninth.
    for (int i = 0; i < kMaxBullets; ++i) ASSERT_NE(FireAt(BulletFire, 400, 300, 1), nullptr) << i;
    EXPECT_EQ(FireAt(BulletFire, 400, 300, 1), nullptr);
    EXPECT_EQ(UsedBullets(), kMaxBullets);

    // A monster whose attack fires into the full table attacks on to its end.
    world->Constants.creatures[KindUtug].weapon = BulletUtug;
    PlayAnims.Creatures[KindUtug] = std::make_unique<Animation>();
    PlayAnims.Creatures[KindUtug]->LoadText("", "stub.anm", kMonsterScript, std::strlen(kMonsterScript));
    Creature& m = Put(4, KindUtug, 200, 524);
    m.action = ACT_ATTACK;
    // The stub attack fires on its second frame and ends on its fourth, so four steps play it
    // through. The bullet passes are not run, which keeps the table full at the moment of firing.
    for (int i = 0; i < 4; ++i) Game::AnimateCreatures(P());
    // The shot counts as done although no record was free, and the attack still goes back to
    // walking.
    EXPECT_EQ(m.shotDone, 1);
    EXPECT_EQ(m.action, ACT_WALK);
    EXPECT_EQ(UsedBullets(), kMaxBullets);
    // The monster's weapon is another kind, so a record taken over by it would show here.
    for (const Bullet& b : stage->Bullets) EXPECT_EQ(b.kind, BulletFire);
}

TEST_F(BulletsTest, AHerosAttackFiresItsPowerUpsBullet) {
    const char heroScript[] =
        "*ANIMATION Attack\n{\n*DELAY 0\n*FRAME Main, 0\n*EVENT Fire\n*FRAME Main, 0\n*EVENT EndAttack\n}\n";
    PlayAnims.Creatures[KindHero1] = std::make_unique<Animation>();
    PlayAnims.Creatures[KindHero1]->LoadText("", "stub.anm", heroScript, std::strlen(heroScript));
    world->Constants.creatures[KindHero1].bul_ofsx = -12;
    struct Case {
        int fire, ice, lightning, kind;
    } cases[] = {{1, 0, 0, BulletFire}, {0, 1, 0, BulletIce}, {0, 0, 1, BulletLightning},
                 {1, 1, 1, BulletFire}, {0, 1, 1, BulletIce}, {0, 0, 0, 0}};
    // With several power-ups fire goes before ice and ice before lightning, and still just one
    // bullet leaves. The last row has none and fires nothing.
    for (const Case& c : cases) {
        *stage = Stage{};
        PowerUps& pu = session->Heroes[0].powerUps;
        pu = PowerUps{};
        pu.fireAttack = uint8_t(c.fire);
        pu.iceAttack = uint8_t(c.ice);
        pu.lightningAttack = uint8_t(c.lightning);
        Creature& h = Put(0, KindHero1, 300, 524);
        h.facing = kFacingRight;
        h.cooldown = 20;
        // Fire sits on the first frame of the stub attack, so one step is enough.
        Game::AnimateCreatures(P());
        EXPECT_EQ(stage->Bullets[0].used, c.kind ? 1 : 0) << c.kind;
        EXPECT_EQ(stage->Bullets[1].used, 0);
        if (c.kind) {
            EXPECT_EQ(stage->Bullets[0].kind, c.kind);
            EXPECT_FLOAT_EQ(stage->Bullets[0].x, 312);
            EXPECT_GT(stage->Bullets[0].vx, 0);
        }
    }
    // TearDown does not clear this slot. The checks above are all EXPECTs, which do not leave the
    // test, so this line is reached.
    PlayAnims.Creatures[KindHero1].reset();
}

TEST_F(BulletsTest, ABulletOutsideThePlayAreaIsFreedInTheFrameItIsMade) {
    struct Case {
        float x, y;
        bool kept;
    } cases[] = {
        {9.9f, 300, false}, {10, 300, true},     {789.9f, 300, true}, {790, 300, false}, {400, 9.9f, false},
        {400, 10, true},    {400, 533.9f, true}, {400, 534, false},   {-50, -50, false},
    };
    // The centre must lie half a box inside the area: x from 10 up to but not including 800 - 10 =
    // 790, y from 10 up to but not including 534. The low limit itself is kept, the high one is
    // not.
    for (const Case& c : cases) {
        *stage = Stage{};
        ASSERT_NE(FireAt(BulletIce, c.x, c.y, 1), nullptr);
        Game::UpdateBullets(P());  // a new bullet does not move yet
        EXPECT_EQ(UsedBullets(), c.kept ? 1 : 0) << c.x << "," << c.y;
    }
}

TEST_F(BulletsTest, FiringUsesTheShootersOffsetsAndFacing) {
    CreatureParams& k = world->Constants.creatures[KindHero1];
    k.bul_ofsx = -12;
    k.bul_ofsy = -22;
    Creature& h = Put(0, KindHero1, 300, 400);
    h.facing = kFacingRight;
    // With -1 the facing decides. The x offset is written for a shooter facing left and mirrored
    // for the right: 300 + 12 = 312 here, 300 - 12 = 288 below. The y offset is not mirrored: 400
    // - 22 = 378.
    const Bullet* right = Bullets::Fire(P(), h, BulletFire, -1);
    ASSERT_NE(right, nullptr);
    EXPECT_FLOAT_EQ(right->x, 312);
    EXPECT_FLOAT_EQ(right->y, 378);
    EXPECT_FLOAT_EQ(right->vx, 5);
    h.facing = 0;
    const Bullet* left = Bullets::Fire(P(), h, BulletFire, -1);
    ASSERT_NE(left, nullptr);
    EXPECT_FLOAT_EQ(left->x, 288);
    EXPECT_FLOAT_EQ(left->vx, -5);
    EXPECT_EQ(left->state, BulletCreating);
}

TEST_F(BulletsTest, TargetClassesChooseWhoIsHit) {
    struct Case {
        int target, kind, hit;
    } cases[] = {
        {0, KindHero1, 1}, {0, KindHero2, 1}, {0, KindVedro, 0}, {1, KindHero2, 0}, {1, KindVedro, 1},
        {1, KindBoss, 1},  {2, KindHero1, 1}, {2, KindBoss, 1},  {3, KindHero1, 0}, {-1, KindVedro, 0},
    };
    // Class 0 hits heroes, 1 monsters and the boss, 2 both; the values 3 and -1 hit nobody.
    for (const Case& c : cases) {
        *stage = Stage{};
        world->Constants.bullets[BulletFire].target = c.target;
        // Heroes go to the slot one below their kind number, monsters to slot 6.
        Put(c.kind <= KindHero2 ? c.kind - 1 : 6, c.kind, 400, 524);
        ASSERT_NE(FireAt(BulletFire, 385, 504, 1), nullptr);
        Frame();  // created
        Frame();  // flies into it
        EXPECT_EQ(stage->Bullets[0].state == BulletHitting, c.hit == 1) << c.target << " " << c.kind;
    }
}

TEST_F(BulletsTest, TheLastCreatureInSlotOrderIsTheVictim) {
    Put(3, KindTapki, 400, 524);
    Put(9, KindTapki, 402, 524);
    Put(5, KindTapki, 398, 524);
    Creature& inPain = Put(12, KindTapki, 400, 524);
    inPain.action = ACT_PAIN;
    ASSERT_NE(FireAt(BulletFire, 390, 504, 1), nullptr);
    Frame();
    Frame();
    ASSERT_EQ(stage->Bullets[0].state, BulletHitting);
    // Slot 9 was neither put last nor is it nearest: from x = 390 the monsters of slots 5, 3 and 9
    // are 8, 10 and 12 pixels away. Slot 12 comes later but is in pain, so it is passed over.
    EXPECT_EQ(stage->Bullets[0].victimSlot, 9);
}

// A creature stunned by a drip (and one in pain) lets bullets pass.
TEST_F(BulletsTest, BulletsPassACreatureStunnedByADrip) {
    struct Case {
        uint8_t action;
        bool hit;
    } cases[] = {{ACT_IN_DROP, false}, {ACT_PAIN, false}, {ACT_WALK, true}};
    for (const Case& k : cases) {
        *stage = Stage{};
        Put(9, KindTapki, 400, 524).action = k.action;
        ASSERT_NE(FireAt(BulletFire, 390, 504, 1), nullptr);
        Frame();
        Frame();
        EXPECT_EQ(stage->Bullets[0].state == BulletHitting, k.hit) << int(k.action);
    }
}

TEST_F(BulletsTest, LightningPassesThroughARowOfMonsters) {
    world->Constants.bullets[BulletLightning].target = 1;
    for (int i = 0; i < 3; ++i) Put(2 + i, KindTapki, 250 + 120 * float(i), 524);
    ASSERT_NE(FireAt(BulletLightning, 150, 504, 1), nullptr);
    // From 150 to the edge at 790 is 640 / 5 = 128 steps of flight, well within RunOut's limit of
    // 400.
    RunOut();
    EXPECT_EQ(UsedBullets(), 0);
    // One item for each monster in the row: the bullet goes on after a hit instead of ending at
    // the first.
    EXPECT_EQ(ItemsOf(46), 3);
    for (const BonusItem& b : stage->BonusItems) {
        if (b.item == 46) {
            EXPECT_EQ(b.score, 8000);
        }
    }
    EXPECT_EQ(session->Counters.lightningKills, 3);
    for (int i = 2; i < 5; ++i) EXPECT_EQ(stage->Creatures[i].kind, KindFree);
}

TEST_F(BulletsTest, IceFreezesAMonsterAndSmashesAFrozenOne) {
    struct Case {
        uint8_t before, after;
    } cases[] = {{ACT_WALK, ACT_FREEZE}, {ACT_JUMPFRONT, ACT_FREEZE}, {ACT_FREEZE, ACT_SMASH}};
    // The frozen case has to stay last: the stage is not cleared after the loop, and the checks
    // below need its smashed monster still in slot 6.
    for (const Case& c : cases) {
        *stage = Stage{};
        *session = Session{};
        Creature& m = Put(6, KindVedro, 400, 524);
        m.action = c.before;
        m.counter = 4;
        ASSERT_NE(FireAt(BulletIce, 385, 504, 1), nullptr);
        RunOut();
        EXPECT_EQ(m.action, c.after) << int(c.before);
        EXPECT_EQ(session->Counters.smashed, c.after == ACT_SMASH ? 1 : 0);
    }
    // The smashed monster leaves its item when the creatures are drawn.
    PlayAnims.Creatures[KindVedro] = std::make_unique<Animation>();
    PlayAnims.Creatures[KindVedro]->LoadText("", "stub.anm", kMonsterScript, std::strlen(kMonsterScript));
    Game::AnimateCreatures(P());
    EXPECT_EQ(stage->Creatures[6].kind, KindFree);
    EXPECT_EQ(ItemsOf(49), 1);
}

TEST_F(BulletsTest, AVictimGoneBeforeTheHitIsNotStruck) {
    // The fire bullet finds its victim in the play update; the burn comes
    // two drawn frames later. In between the slot empties, or is taken by
    // a new monster.
    for (bool refilled : {false, true}) {
        *stage = Stage{};
        *session = Session{};
        // Fills the monster slots before the victim's, so that Spawn below has to hand out slot 6
        // again. They stand at y = 200, away from the bullet's path.
        for (int i = 2; i < 6; ++i) Put(i, KindTapki, 100 + 10 * float(i), 200);
        Creature& victim = Put(6, KindTapki, 400, 524);
        ASSERT_NE(FireAt(BulletFire, 385, 504, 1), nullptr);
        Frame();
        // Only the update half of a frame: the victim is chosen, but the hit animation has not
        // been stepped yet, which leaves time to remove the creature.
        Game::UpdateBullets(P());
        ASSERT_EQ(stage->Bullets[0].state, BulletHitting);
        ASSERT_EQ(stage->Bullets[0].victimSlot, 6);
        FreeCreature(*stage, victim);
        if (refilled) {
            // Same slot, kind and place as the victim, so a check of these alone could not tell
            // the newcomer from the creature that was hit.
            ASSERT_EQ(Creatures::Spawn(*world, *stage, KindTapki, 400, 524), &stage->Creatures[6]);
        }
        RunOut();
        EXPECT_EQ(session->Counters.burned, 0) << refilled;
        EXPECT_EQ(stage->Creatures[6].action, ACT_WALK) << refilled;
        EXPECT_EQ(UsedBullets(), 0);
    }
    // The same creature still there burns.
    *stage = Stage{};
    Creature& m = Put(6, KindTapki, 400, 524);
    ASSERT_NE(FireAt(BulletFire, 385, 504, 1), nullptr);
    RunOut();
    EXPECT_EQ(m.action, ACT_BURN);
    EXPECT_EQ(session->Counters.burned, 1);
}

TEST_F(BulletsTest, MonsterWeaponsKillHeroesOnlyEvenWhenTheyHitAnything) {
    for (int kind : {BulletVentilator, BulletUtug, BulletPsos, BulletMetla, BulletBoss}) {
        *stage = Stage{};
        // Class 2 lets the bullet meet monsters as well; what it then does is decided by the kind
        // of the victim, so the monster walks on unharmed.
        world->Constants.bullets[kind].target = 2;
        Creature& m = Put(7, KindVedro, 400, 524);
        ASSERT_NE(FireAt(kind, 385, 504, 1), nullptr);
        RunOut();
        EXPECT_EQ(m.kind, KindVedro) << kind;
        EXPECT_EQ(m.action, ACT_WALK) << kind;

        *stage = Stage{};
        Creature& h = Put(1, KindHero2, 400, 524);
        ASSERT_NE(FireAt(kind, 385, 504, 1), nullptr);
        RunOut();
        EXPECT_EQ(h.action, ACT_PAIN) << kind;
    }
}

TEST_F(BulletsTest, ADripStunsAHeroAndLandsOnAFloor) {
    world->Constants.bullets[BulletKran].target = 0;
    world->Constants.bullets[BulletKran].dx = 0;
    world->Constants.bullets[BulletKran].dy = 3;
    Creature& h = Put(0, KindHero1, 400, 524);
    ASSERT_NE(FireAt(BulletKran, 400, 420, 1), nullptr);
    RunOut();
    EXPECT_EQ(h.action, ACT_IN_DROP);
    // Still the full stun time, because RunOut does not run the creatures' update that could count
    // it down.
    EXPECT_EQ(h.counter, 3);

    // Nobody below: the drip stops on the floor, plays its landing and goes.
    *stage = Stage{};
    Bullet* drip = FireAt(BulletKran, 200, 420, 1);
    ASSERT_NE(drip, nullptr);
    int frames = 0;
    while (drip->state != BulletBlocked && frames < 200) {
        Frame();
        ++frames;
    }
    ASSERT_EQ(drip->state, BulletBlocked);
    // Cells are 25 pixels high (0.04 = 1 / 25), so y + 24 from 525 to just under 550 is row 21,
    // the solid one from SetUp.
    EXPECT_EQ(int((drip->y + 24) * 0.04f), 21);
    const float landed = drip->y;
    int more = 0;
    // The position is checked before each step, so the drip must lie still for as long as its
    // landing plays. The cap of 10 ends the loop if the record is never freed.
    while (drip->used && more < 10) {
        EXPECT_FLOAT_EQ(drip->y, landed);
        Frame();
        ++more;
    }
    EXPECT_EQ(drip->used, 0);
    EXPECT_GE(more, 1);
}

TEST_F(BulletsTest, TheBossEggFliesToARespawnPointAndArmsIt) {
    PlacedElement far, near;
    // The odd sizes make the rounding of the centre matter: 51 / 2 is 25 in whole numbers, which
    // puts this centre at (625, 125) and the other at (125, 425).
    far.x = 600, far.y = 100, far.w = 51, far.h = 50;
    near.x = 100, near.y = 400, near.w = 50, near.h = 51;
    stage->RespawnPoints[0] = &far;
    stage->RespawnPoints[1] = &near;
    stage->RespawnPointCount = 2;
    world->Constants.bullets[BulletBoss].target = 0;
    Creature& boss = Put(2, KindBoss, 400, 300);
    Bullet* egg = Bullets::FireWeapon(P(), boss, BulletBoss);
    ASSERT_NE(egg, nullptr);
    // For the egg, target is an index into RespawnPoints and no longer a target class. Either
    // point may be chosen, so the rest of the test follows the one it got.
    ASSERT_TRUE(egg->target == 0 || egg->target == 1);
    const PlacedElement& aim = *stage->RespawnPoints[egg->target];
    const float tx = float(aim.x + aim.w / 2), ty = float(aim.y + aim.h / 2);
    // The kind's dx of 5 is the speed along the whole path, not just its x part: 5 x 5 = 25.
    EXPECT_NEAR(egg->vx * egg->vx + egg->vy * egg->vy, 25.0f, 1e-3f);
    // The cross product of the velocity and the way to the centre is zero when the two are
    // parallel. It would be zero for a flight straight away too; the arrival checks below rule
    // that out.
    EXPECT_NEAR(egg->vx * (ty - egg->y) - egg->vy * (tx - egg->x), 0.0f, 1e-2f);  // straight at it
    int frames = 0;
    while (egg->used && frames < 400) {
        Frame();
        ++frames;
        if (egg->used && egg->state == BulletBlocked) {
            // The egg stops once the centre is within half its box on both axes, since steps of 5
            // pixels need not land exactly on it.
            EXPECT_LT(std::abs(egg->x - tx), egg->w / 2);
            EXPECT_LT(std::abs(egg->y - ty), egg->h / 2);
        }
        if (egg->used) {
            // The point must not be armed while the egg is flying or playing its end, only when
            // its record is freed.
            EXPECT_EQ(stage->ArmedRespawnElement, nullptr);
        }
    }
    EXPECT_EQ(egg->used, 0);
    EXPECT_EQ(stage->ArmedRespawnElement, &aim);
}

TEST_F(BulletsTest, WithoutItsAnimationABulletStillEnds) {
    // A kind whose picture is missing must not keep its record for good.
    PlayAnims.Bullets[BulletFire].reset();
    Creature& m = Put(6, KindTapki, 400, 524);
    ASSERT_NE(FireAt(BulletFire, 385, 504, 1), nullptr);
    // A bullet that got stuck would make RunOut return its limit of 400. Ending within a few
    // frames shows that the states move on without any animation events.
    EXPECT_LT(RunOut(), 10);
    // The blow must not be lost with the picture: the monster burns as it does with the Hit event.
    EXPECT_EQ(m.action, ACT_BURN);
}

}  // namespace
