// Monsters and heroes, rule by rule at their boundaries: the random turn,
// the slippery floor, the cut jump, the vedro's block, the pushed block's
// edge, riding a bubble, the last monster's anger and the start of a stage
// that spawns the boss moving up and waits for a key after frame 60.

#include "Engine/Core/Random.h"
#include "play/Game.h"
#include "play/MenuSlots.h"
#include "play/actors/Bubbles.h"
#include "play/actors/CreaturePhysics.h"
#include "play/actors/MonsterFamilies.h"
#include "tests/play/HeroFixture.h"

namespace {

class CreatureRulesTest : public playtest::HeroTest {
protected:
    void SetUp() override {
        HeroTest::SetUp();
        PlayMenus = PlayMenuSlots{};
        EngineConstants& k = world->Constants;
        k.hero_accslide = 0.25f;
        k.hero_deaccslide = 1.0f;
        k.max_fall_speed = 1;
        k.yvy_coef_up = 3.5f;
        k.yvy_coef_dn = 12.5f;  // a falling step of 12
        BulletParams& b = k.bullets[7];
        b.w = b.h = 40;
        b.dy = 2;
    }
    void TearDown() override {
        PlayMenus = PlayMenuSlots{};
        HeroTest::TearDown();
    }
};

// A walker turns once the distance it walked passes r mod 400 + 800, r the
// next draw of the first cursor: after seed 7 that draw is 17422, so 1022.
TEST_F(CreatureRulesTest, AWalkerTurnsPastRMod400Plus800Walked) {
    world->Constants.hero_acc = 0;  // no speed: walked stays where it is set
    struct Case {
        int walked;
        bool turns;
    } cases[] = {{1021, false}, {1022, false}, {1023, true}, {-1022, false}, {-1023, true}};
    for (const Case& k : cases) {
        Creature& m = Put(5, KindTapki, 400, 524);
        m.facing = 0;
        m.walked = k.walked;
        RandomSeed(7);
        Creatures::WalkStep(P(), m);
        EXPECT_EQ(m.facing == kFacingRight, k.turns) << k.walked;
        EXPECT_EQ(m.walked, k.turns ? 0 : k.walked) << k.walked;
    }
}

TEST_F(CreatureRulesTest, ASlipperyFloorAcceleratesByTheSlideConstant) {
    for (uint8_t slippery : {0, 1}) {
        Creature& h = Hero(300, 524);
        h.slippery = slippery;
        Hold(kBindRight);
        Game::UpdateHero(P(), h, 1);
        EXPECT_FLOAT_EQ(h.vx, slippery ? 0.25f : 1.0f) << int(slippery);
        EXPECT_EQ(h.slippery, 0) << "the floor sets it again each frame";
    }
}

// Letting go of up cuts a jump short (vy 0); a springboard's launch keeps
// its speed; both walk on.
TEST_F(CreatureRulesTest, LettingGoOfUpCutsAJumpShort) {
    struct Case {
        uint8_t action;
        bool upHeld;
        float vy;
        uint8_t after;
    } cases[] = {
        {ACT_JUMP, false, 0.0f, ACT_WALK},
        {ACT_JUMP, true, -5.0f, ACT_JUMP},
        {ACT_SPRUNG, false, -5.0f, ACT_WALK},
    };
    for (const Case& k : cases) {
        Input::Reset();
        Creature& h = Hero(300, 400);
        h.action = k.action;
        h.vy = -5;
        if (k.upHeld) Hold(kBindUp);
        Game::UpdateHero(P(), h, 0);
        EXPECT_FLOAT_EQ(h.vy, k.vy) << int(k.action) << " " << k.upHeld;
        EXPECT_EQ(h.action, k.after) << int(k.action) << " " << k.upHeld;
    }
}

// A vedro hiding in its block is harmless to touch and no bubble takes it;
// walking, it kills and is caught.
TEST_F(CreatureRulesTest, AVedroInItsBlockNeitherKillsNorIsTrapped) {
    for (uint8_t action : {ACT_BLOCK, ACT_WALK}) {
        *stage = Stage{};
        session->Heroes[0].lives = 3;
        Creature& h = Hero(300, 524);
        Put(5, KindVedro, 310, 524).action = action;
        Game::UpdateHero(P(), h, 1);
        EXPECT_EQ(h.action == ACT_PAIN, action == ACT_WALK) << "contact, action " << int(action);

        *stage = Stage{};
        Put(5, KindVedro, 400, 524).action = action;
        Bubble& b = Shot(0, 400, 504, 40);
        Game::UpdateBubbles(P());
        EXPECT_EQ(b.action == ACT_BUBBLE_TORETORT, action == ACT_WALK) << "capture, action " << int(action);
    }
}

// A hero pushes a block on the floor unless a solid tile stands at the
// block's leading edge just above its feet. Hero 30 wide, block 30 wide:
// pushed 30 from the hero; the block at x 320, its edges at 305 and 335,
// the tile above its feet in row 20.
TEST_F(CreatureRulesTest, APushedBlockStopsAtASolidTileAtItsLeadingEdge) {
    struct Case {
        const char* what;
        float heroX;
        bool facesRight;
        int solidRow, solidColumn;  // -1: none
        float blockX;
    } cases[] = {
        {"pushed right", 300, true, -1, -1, 330},        {"right edge blocked", 300, true, 20, 13, 320},
        {"a tile a row higher", 300, true, 19, 13, 330}, {"pushed left", 340, false, -1, -1, 310},
        {"left edge blocked", 340, false, 20, 12, 320},
    };
    for (const Case& k : cases) {
        *stage = Stage{};
        for (int row : {19, 20})
            for (int c = 0; c < kLevelColumns; ++c)
                level->pTiles[row * kLevelColumns + c].flags &= ~Tile::Solid;
        if (k.solidRow >= 0) Solid(k.solidRow, k.solidColumn);
        Creature& h = Hero(k.heroX, 524);
        h.facing = k.facesRight ? kFacingRight : 0;
        Creature& block = Put(5, KindVedro, 320, 524);
        block.action = ACT_BLOCK;
        block.onGround = 1;
        Game::CreatureStep(P(), h);
        EXPECT_FLOAT_EQ(block.x, k.blockX) << k.what;
    }
}

// Jump held over a rising empty bubble: a walking hero rides it and presses
// it down by half its speed; a hero still in its jump does not.
TEST_F(CreatureRulesTest, AHeroRidesABubbleOnlyWhileWalking) {
    for (uint8_t action : {ACT_WALK, ACT_JUMP}) {
        *stage = Stage{};
        Input::Reset();
        Creature& h = Put(0, KindHero1, 300, 300);
        h.action = action;
        h.vy = 1;                                             // falling: a step of 12
        Bubble& b = Floating(0, 0, 305, 300 + 20 + 5, 1000);  // its top 5 below the feet
        Hold(kBindUp);
        Game::CreatureStep(P(), h);
        EXPECT_EQ(b.action, ACT_BUBBLE_FLY_UP) << int(action);
        EXPECT_FLOAT_EQ(b.y, action == ACT_WALK ? 326.0f : 325.0f) << int(action);
    }
}

TEST_F(CreatureRulesTest, TheLastMonsterTurnsAngry) {
    for (int monsters : {1, 2}) {
        *stage = Stage{};
        session->GameRunning = 1;
        stage->HurryTime = 100000;
        for (int i = 0; i < monsters; ++i)
            Put(2 + i, KindTapki, 100 + 100.0f * float(i), 100).action = ACT_STOP;
        stage->Frame = 200;
        Game::Update(P());
        EXPECT_EQ(stage->Creatures[2].angry, monsters == 1 ? 1 : 0) << monsters << " monsters";
    }
}

// Frame 30 of a stage's start spawns its monsters; the kran and the boss
// start moving up, the others as their entry says.
TEST_F(CreatureRulesTest, TheBossAndTheKranSpawnMovingUp) {
    const uint8_t kinds[] = {KindBoss, KindKran, KindTapki, KindVedro};
    for (uint8_t kind : kinds) {
        MonsterEntry& e = stage->MonsterList[stage->MonsterCount++];
        e.kind = kind;
        e.x = 100.0f + 100.0f * float(stage->MonsterCount);
        e.y = 300;
        e.facing = kFacingRight;
    }
    stage->LevelStarting = 1;
    stage->Frame = 30;
    Game::LevelStartSequence(P());
    for (int i = 0; i < 4; ++i) {
        const Creature& c = stage->Creatures[kFirstMonsterSlot + i];
        ASSERT_EQ(c.kind, kinds[i]);
        const bool up = kinds[i] == KindBoss || kinds[i] == KindKran;
        EXPECT_EQ(c.facing, up ? kFacingRight | kMovingUp : kFacingRight) << int(kinds[i]);
    }
}

// Once the start animation has ended, a key starts play only after frame
// 60: pressed at 60 it does nothing, at 61 play begins.
TEST_F(CreatureRulesTest, AKeyStartsPlayOnlyAfterFrameSixty) {
    struct Case {
        uint32_t frame;
        bool starts;
    } cases[] = {{59, false}, {60, false}, {61, true}};
    for (const Case& k : cases) {
        *stage = Stage{};
        stage->LevelStarting = 1;
        stage->LevelStartReady = 1;
        stage->Frame = k.frame;
        Input::Reset();
        Input::KeysPressed[0x1C] = 1;
        Game::LevelStartSequence(P());
        EXPECT_EQ(stage->LevelStarting == 0, k.starts) << k.frame;
    }
}

}  // namespace
