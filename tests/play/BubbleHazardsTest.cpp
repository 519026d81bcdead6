// Special bubbles and their hazards: the keys and the caps, the letters'
// chances, where a special bubble comes in, water streams that turn, carry
// and drown, fire and ice cells that fall and spread, the lightning kill.

#include <set>

#include "Engine/Core/Input.h"
#include "Engine/Graphics/Particles.h"
#include "platform/KeyCodes.h"
#include "play/Bonus.h"
#include "play/actors/BubbleHazards.h"
#include "play/actors/Bubbles.h"
#include "play/actors/Creatures.h"
#include "tests/play/PlayFixture.h"

namespace {

// Follows special bubbles from their arrival at a vent or fixed place to what they release when a
// hero pops them. Tests build a bare level through Fresh, put bubbles, streams or floor cells into
// the stage tables, and call one update function per simulated frame. The frame number is set by
// hand because several rules depend on it, such as streams moving on odd frames. Keys and
// particles are global state that outlives a test, so they are cleared again. The per-kind bubble
// counts must agree with the bubbles placed, since a hero's pop lowers them.
class SpecialBubblesTest : public playtest::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        BulletParams& b = world->Constants.bullets[7];
        // Half of this 40 is the distance of 20 by which new bubbles start outside the top or
        // bottom edge.
        b.w = b.h = 40;
        b.dy = 0.5f;
        Fresh();
    }
    // A new stage and game on a level with only a floor, one top vent.
    void Fresh() {
        *stage = Stage{};
        *session = Session{};
        level->pTiles = std::make_unique<Tile[]>(kLevelTiles);
        std::fill(std::begin(level->windMap), std::end(level->windMap), 0);
        // Goes after the new tile array, which starts out empty; the other way round the floor
        // would be lost.
        SolidRow(21);
        stage->Vents[0] = 5;  // top row, column 5
        stage->VentCount = 1;
        // Timed special bubbles come only while monsters remain, so a stage without any would stop
        // the spawns under test.
        stage->MonstersAlive = 3;
        // An odd value on purpose easy to recognise when it turns up again as a new bubble's
        // timer.
        stage->PlayNow = 4321;
        std::fill(std::begin(Input::KeysPressed), std::end(Input::KeysPressed), 0);
    }
    void TearDown() override {
        std::fill(std::begin(Input::KeysPressed), std::end(Input::KeysPressed), 0);
        PlayTest::TearDown();
    }
    int Specials(int kind) const {
        int n = 0;
        for (const Bubble& b : stage->Bubbles) n += b.active && b.special == kind;
        return n;
    }
    // One frame of the spawn rule with the key down in it.
    void PressAndSpawn(int key) {
        // The frame moves on before the update, and the key is released after it, so each call is
        // one separate press.
        ++stage->Frame;
        Input::KeysPressed[key] = 1;
        Game::UpdateSpecialBubbleSpawns(P());
        Input::KeysPressed[key] = 0;
    }
    WaterStream& Stream(int column, int row, int direction) {
        Game::UpdateWaterFlood(P());  // nothing yet
        // Start takes pixels, so five is added to land inside the tile. The stream is expected in
        // slot 0, which holds while no other stream is in use.
        WaterStreams::Start(*stage, column * kTileSize + 5, row * kTileSize + 5, direction, KindHero1);
        return stage->WaterStreams[0];
    }
    // A floating water bubble at (x, y), the stage's only one.
    Bubble& WaterBubble(float x, float y) {
        Bubble& b = stage->Bubbles[0];
        b = Bubble{};
        b.active = 1;
        b.special = SpecialWater;
        b.action = ACT_BUBBLE_FLY_UP;
        b.x = x;
        b.y = y;
        // Set along with the bubble, as the pop takes one off this count and the tests expect it
        // to reach 0.
        stage->WaterBubbleCount = 1;
        return b;
    }
    int AliveCells(const FloorHazard* table) const {
        int n = 0;
        for (int i = 0; i < kMaxFloorHazards; ++i) n += table[i].life != 0;
        return n;
    }
};

TEST_F(SpecialBubblesTest, EachKeyFillsItsKindUpToTheCapAndEveryPressMovesTheTimedBubbleOn) {
    // Pointers to members let one loop read the frequency, next frame and count of each kind.
    struct Case {
        int key, kind, cap;
        int16_t Stage::*frequency;
        int Stage::*next;
        int Stage::*count;
    } cases[] = {
        {DIK_V, 1, 5, &Stage::WaterBubbleFreq, &Stage::FirstWaterFrame, &Stage::WaterBubbleCount},
        {DIK_M, 2, 5, &Stage::LightningBubbleFreq, &Stage::FirstLightningFrame, &Stage::LightningBubbleCount},
        {DIK_O, 3, 4, &Stage::FireBubbleFreq, &Stage::FirstFireFrame, &Stage::FireBubbleCount},
        {DIK_L, 5, 4, &Stage::IceBubbleFreq, &Stage::FirstIceFrame, &Stage::IceBubbleCount},
    };
    for (const Case& c : cases) {
        Fresh();
        (*stage).*c.frequency = 300;
        (*stage).*c.next = 5000;
        // The timed bubble is due at frame 5000, far beyond these few frames, so what arrives
        // comes from the key alone.
        for (int press = 1; press <= c.cap; ++press) {
            PressAndSpawn(c.key);
            EXPECT_EQ(Specials(c.kind), press) << "kind " << c.kind;
        }
        PressAndSpawn(c.key);
        EXPECT_EQ(Specials(c.kind), c.cap) << "kind " << c.kind << ": one press past the cap";
        EXPECT_EQ((*stage).*c.count, c.cap);
        // The refused press moves the date as well. With a cap of 5, six presses of 300 frames
        // take 5000 to 6800; with a cap of 4, five take it to 6500.
        EXPECT_EQ((*stage).*c.next, 5000 + (c.cap + 1) * 300) << "kind " << c.kind;
        // No other kind came, and a hero's pop makes room for one more.
        int others = 0;
        for (int k : {1, 2, 3, 4, 5}) others += k == c.kind ? 0 : Specials(k);
        EXPECT_EQ(others, 0);
        for (Bubble& b : stage->Bubbles)
            if (b.active && b.special == c.kind) {
                Game::PopBubble(P(), b, 1, 0);
                // A single pop is enough: the count falls by one and the next press fills the gap.
                break;
            }
        EXPECT_EQ((*stage).*c.count, c.cap - 1);
        PressAndSpawn(c.key);
        EXPECT_EQ((*stage).*c.count, c.cap);
    }
}

TEST_F(SpecialBubblesTest, TimedBubblesComeAtTheirFrequencyOnlyWhileMonstersRemain) {
    stage->WaterBubbleFreq = 200;
    stage->FirstWaterFrame = 50;
    // The comparison is strict: with the first date at 50, the bubble comes in frame 51 and the
    // date moves to 250, then 450, then 650.
    for (stage->Frame = 1; stage->Frame <= 451; ++stage->Frame) Game::UpdateSpecialBubbleSpawns(P());
    EXPECT_EQ(Specials(1), 3);  // in frames 51, 251 and 451
    EXPECT_EQ(stage->FirstWaterFrame, 650);
    stage->MonstersAlive = 0;
    // Carries on from frame 452 and passes the date of 650, where a bubble would be due if
    // monsters were left.
    for (; stage->Frame <= 1000; ++stage->Frame) Game::UpdateSpecialBubbleSpawns(P());
    EXPECT_EQ(Specials(1), 3);
}

TEST_F(SpecialBubblesTest, ASpecialBubbleStartsAtItsVentOrItsPlaceWithThePlayTimeToRun) {
    struct Case {
        int ventRow, wind, places, kind;
        float y;
    } cases[] = {
        {0, 0, 0, 1, -20},                                    // just above the top edge
        {21, 0, 0, 1, 544 + 20},                              // just below the bottom edge
        {21, 2, 0, 1, -20},                                   // blowing down: it comes from the top
        {21, 0, 1, 1, 8 * 25 + 12}, {21, 0, 1, 4, 544 + 20},  // letters never use the places
    };
    for (const Case& c : cases) {
        Fresh();
        // A vent is one tile index, row times columns plus column, here always column 5.
        stage->Vents[0] = uint16_t(c.ventRow * kLevelColumns + 5);
        level->windMap[stage->Vents[0]] = uint8_t(c.wind);
        if (c.places) {
            stage->SpecialPlaceCount = 1;
            // Column 3, row 8. The bubble starts at the centre of that tile, (87, 212).
            stage->SpecialPlaces[0][0] = 3;
            stage->SpecialPlaces[0][1] = 8;
        }
        Bubbles::SpawnSpecial(P(), BubbleSpecial(c.kind), 2);
        const Bubble& b = stage->Bubbles[0];
        ASSERT_EQ(b.active, 1);
        EXPECT_EQ(b.y, c.y) << "vent row " << c.ventRow << " wind " << c.wind;
        if (c.places && c.kind != 4)
            EXPECT_EQ(b.x, 3 * 25 + 12);
        else {
            // The start within the vent's column is random: from its left edge at 5 * 25 = 125,
            // less than 23 pixels to the right.
            EXPECT_GE(b.x, 125);
            EXPECT_LT(b.x, 125 + 23);
        }
        EXPECT_EQ(b.special, c.kind);
        EXPECT_EQ(b.kind, 0);
        EXPECT_EQ(b.action, ACT_BUBBLE_FLY_UP);
        // The bubble copies the play time at its birth, and its own timer runs from there.
        EXPECT_EQ(b.timer, 4321);
    }
}

TEST_F(SpecialBubblesTest, AnUnpoppedSpecialBubblePopsByItselfAfterThePlayTimeAtItsBirthInFrames) {
    stage->PlayNow = 30;  // milliseconds of the stage, counted down as frames
    Bubbles::SpawnSpecial(P(), SpecialFire, 0);
    const Bubble& b = stage->Bubbles[0];
    // With 30 on the timer it must last 29 updates and pop in the 30th, which is the call after
    // the loop.
    for (int frame = 1; frame < 30; ++frame) {
        Game::UpdateBubbles(P());
        ASSERT_EQ(b.action, ACT_BUBBLE_FLY_UP) << "frame " << frame;
    }
    Game::UpdateBubbles(P());
    EXPECT_EQ(b.action, ACT_BUBBLE_POP_ALONE);
    EXPECT_EQ(AliveCells(stage->FireHazards), 0) << "a bubble popping by itself releases nothing";
}

TEST_F(SpecialBubblesTest, TheLettersBonusSetsOffABurstEverySixteenthFrame) {
    auto live = [] {
        int n = 0;
        for (const Particle& q : Particles) n += q.type != 0;
        return n;
    };
    struct Case {
        int bonus;
        uint32_t frame;
        int particles;
    } cases[] = {{0, 32, 0}, {1, 32, 400}, {1, 33, 0}, {1, 48, 400}};
    for (const Case& c : cases) {
        // The particle table is shared, so the 400 of one row would otherwise be counted in the
        // next.
        ClearParticles();
        session->LetterBonus = c.bonus;
        stage->Frame = c.frame;
        Game::BonusFireworks(P());
        EXPECT_EQ(live(), c.particles) << "bonus " << c.bonus << " frame " << c.frame;
    }
    ClearParticles();
}

TEST_F(SpecialBubblesTest, ALetterAtFullChanceComesAtOnceAndTheNextWaitsOutTheGap) {
    // Two letters are ready at once. The lower one comes first although the other has the higher
    // chance, and it goes back to 0 once it has been sent.
    session->Counters.letterChance[2] = 250;
    session->Counters.letterChance[3] = 255;
    stage->Frame = 1;
    Game::UpdateSpecialBubbleSpawns(P());
    ASSERT_EQ(Specials(4), 1);
    EXPECT_EQ(stage->Bubbles[0].letter, 2);
    EXPECT_EQ(session->Counters.letterChance[2], 0);
    EXPECT_EQ(stage->NextLetterFrame, 101);
    // Frame 101 is still inside the gap. The loop leaves the frame at 102, so the single call
    // after it is the first one allowed to send a letter.
    for (stage->Frame = 2; stage->Frame <= 101; ++stage->Frame) Game::UpdateSpecialBubbleSpawns(P());
    EXPECT_EQ(Specials(4), 1) << "within the gap";
    Game::UpdateSpecialBubbleSpawns(P());
    ASSERT_EQ(Specials(4), 2);
    EXPECT_EQ(stage->Bubbles[1].letter, 3);
}

TEST_F(SpecialBubblesTest, PoppingTheSixthLetterBubbleBringsTheLettersBonus) {
    Put(1, KindHero2, 300, 524);
    for (int letter = 0; letter < 6; ++letter) {
        Bubbles::SpawnSpecial(P(), SpecialLetter, letter);
        // Popped bubbles still hold their slots while they burst, so each new letter is found in
        // the next slot; the check below confirms it.
        Bubble& b = stage->Bubbles[letter];
        ASSERT_EQ(b.special, 4);
        EXPECT_EQ(session->LetterBonus, 0) << "before letter " << letter;
        Game::PopBubble(P(), b, 2, 0);
        EXPECT_EQ(session->Counters.letterCount[letter], 1);
    }
    // The bonus records the popping hero's number, 2, and hero 1's set stays empty.
    EXPECT_EQ(session->LetterBonus, 2);
    EXPECT_EQ(session->Heroes[0].letters[0], 0) << "hero 1 took none";
}

TEST_F(SpecialBubblesTest, PoppingAWaterBubbleStartsAStreamAwayFromTheHerosFacing) {
    Creature& hero = Put(0, KindHero1, 300, 524);
    hero.facing = kFacingRight;
    // Pixel (257, 303) lies in tile (10, 12), where the stream's head is expected.
    Bubble& b = WaterBubble(10 * 25 + 7, 12 * 25 + 3);
    Game::PopBubble(P(), b, 0, 0);
    EXPECT_EQ(stage->WaterStreams[0].used, 0) << "no hero, no effect";
    // A pop by no hero, number 0, leaves the count alone as well as starting no stream.
    EXPECT_EQ(stage->WaterBubbleCount, 1);
    // The pop has already changed the action, so the bubble is set floating again for the second
    // try.
    b.action = ACT_BUBBLE_FLY_UP;
    Game::PopBubble(P(), b, 1, 0);
    const WaterStream& w = stage->WaterStreams[0];
    ASSERT_EQ(w.used, 1);
    EXPECT_EQ(w.cells[0][0], 10);
    EXPECT_EQ(w.cells[0][1], 12);
    // Direction 0 runs left and 1 runs right; the hero faces right, so the water goes left.
    EXPECT_EQ(w.direction, 0);
    EXPECT_EQ(stage->WaterBubbleCount, 0);
    EXPECT_EQ(session->Counters.waterPops, 1);
}

// The head's tile is the bubble's place truncated toward zero: a bubble
// just above the top edge or left of x = 0 still makes a stream from row or
// column 0; only a place whose tile is off the grid makes none.
TEST_F(SpecialBubblesTest, AWaterBubblePoppedJustOffTheTopOrLeftEdgeStillMakesAStream) {
    // Worked in tiles of 25: -10 / 25 is -0.4 and becomes 0, but -25 / 25 is -1 and off the grid.
    // On the far sides, 800 gives column 32 and 550 gives row 22, each one past the last.
    struct Case {
        float x, y;
        bool stream;
        int column, row;
    } cases[] = {
        {257, -10, true, 10, 0}, {-20, 300, true, 0, 12}, {-3, -24, true, 0, 0},   {257, -25, false, 0, 0},
        {-25, 300, false, 0, 0}, {800, 300, false, 0, 0}, {257, 550, false, 0, 0},
    };
    for (const Case& k : cases) {
        Fresh();
        Put(0, KindHero1, 300, 524).facing = kFacingRight;
        Game::PopBubble(P(), WaterBubble(k.x, k.y), 1, 0);
        const WaterStream& w = stage->WaterStreams[0];
        // The bubble is gone from the count even when its place yields no stream.
        EXPECT_EQ(stage->WaterBubbleCount, 0) << k.x << "," << k.y;
        ASSERT_EQ(w.used, k.stream ? 1 : 0) << k.x << "," << k.y;
        if (!k.stream) continue;
        EXPECT_EQ(w.cells[0][0], k.column) << k.x << "," << k.y;
        EXPECT_EQ(w.cells[0][1], k.row) << k.x << "," << k.y;
    }
}

TEST_F(SpecialBubblesTest, PoppingALightningBubbleSendsABoltAwayFromTheHerosFacing) {
    world->Constants.bullets[10].w = world->Constants.bullets[10].h = 20;
    // A speed other than zero is needed, or the sign of vx below would say nothing about
    // direction.
    world->Constants.bullets[10].dx = 5;
    for (uint8_t facing : {kFacingRight, uint8_t(0)}) {
        Fresh();
        Put(0, KindHero1, 300, 524).facing = facing;
        Bubble& b = stage->Bubbles[0];
        b = Bubble{};
        b.active = 1;
        b.special = SpecialLightning;
        b.action = ACT_BUBBLE_FLY_UP;
        b.x = 400;
        b.y = 300;
        stage->LightningBubbleCount = 1;
        Game::PopBubble(P(), b, 1, 0);
        EXPECT_EQ(stage->LightningBubbleCount, 0);
        const Bullet& bolt = stage->Bullets[0];
        ASSERT_EQ(bolt.used, 1) << "facing " << int(facing);
        EXPECT_EQ(bolt.kind, 10);
        EXPECT_EQ(bolt.x, 400);
        // Compares two truths: leftward flight must go with facing right, and rightward with
        // facing left.
        EXPECT_EQ(bolt.vx < 0, facing == kFacingRight) << "facing " << int(facing);
    }
}

TEST_F(SpecialBubblesTest, AStreamBetweenTwoWallsTurnsInPlaceEverySecondFrame) {
    // Blocks on both sides in the stream's own row, with the floor below: it can move neither way
    // and cannot fall.
    Solid(20, 9);
    Solid(20, 11);
    WaterStream& w = Stream(10, 20, 1);
    int turns = 0;
    for (stage->Frame = 1; stage->Frame <= 12; ++stage->Frame) {
        const uint8_t before = w.direction;
        Game::UpdateWaterFlood(P());
        turns += w.direction != before;
        // Streams act in odd frames, so the 12 frames hold six turns. In the even ones nothing may
        // change.
        EXPECT_EQ(w.direction != before, stage->Frame % 2 == 1) << "frame " << stage->Frame;
        EXPECT_EQ(w.cells[0][0], 10);
        EXPECT_EQ(w.cells[0][1], 20);
    }
    EXPECT_EQ(turns, 6);
    EXPECT_EQ(w.used, 1);
}

TEST_F(SpecialBubblesTest, AStreamRunsAlongTheFloorFallsOffItsEndAndLeavesAtTheBottom) {
    // A shelf at row 10 ending at column 12: the stream runs right, falls,
    // then runs on along the bottom floor; without a floor it falls out.
    for (int c = 0; c <= 12; ++c) Solid(11, c);
    // The bottom floor is taken away here, so the stream has a way out.
    for (int c = 0; c < kLevelColumns; ++c) level->pTiles[21 * kLevelColumns + c].flags = 0;
    WaterStream& w = Stream(10, 10, 1);
    std::set<int> rows;
    // The limit of 200 stops the loop if the stream is never freed; the check after it then fails.
    for (stage->Frame = 1; w.used && stage->Frame < 200; ++stage->Frame) {
        Game::UpdateWaterFlood(P());
        rows.insert(w.cells[0][1]);
        if (w.cells[0][1] == 10) {
            // Column 13 is the first one past the shelf. The head may enter it in row 10 but must
            // then fall, not run on through the air.
            EXPECT_LE(w.cells[0][0], 13);
        }
    }
    EXPECT_EQ(w.used, 0);
    // The set is sorted, so its last entry is the lowest row reached. The grid ends at row 21.
    EXPECT_EQ(*rows.rbegin(), 23) << "freed once its head is below the area";
    EXPECT_EQ(w.cells[1][0], 13) << "it went straight down past the shelf's end";
}

TEST_F(SpecialBubblesTest, StreamsCarryMonstersToTheHeadAndDrownThemLowDown) {
    struct Case {
        int row;
        bool drowns;
    } cases[] = {{10, false}, {17, false}, {18, true}, {20, true}};
    for (const Case& c : cases) {
        Fresh();
        WaterStream& w = Stream(15, c.row, 1);
        // A fresh stream has no trail yet, so the cell behind the head is laid by hand; the
        // monster stands in that cell, not in the head's.
        w.cells[1][0] = 14;
        w.cells[1][1] = int16_t(c.row);
        Creature& m = Put(5, KindTapki, 14 * 25 + 12, float(c.row * 25 + 20));
        stage->Frame = 2;  // an even frame: the stream stays
        Game::UpdateWaterFlood(P());
        const float headY = float(c.row * 25 + 24);
        if (c.drowns) {
            EXPECT_EQ(m.kind, KindFree) << "row " << c.row;
            EXPECT_EQ(session->Counters.drowned, 1);
            EXPECT_EQ(stage->BonusItems[0].item, 49);
            EXPECT_EQ(stage->BonusItems[0].score, 7000);
        } else {
            EXPECT_EQ(m.kind, KindTapki) << "row " << c.row;
            // Taken from the trail in column 14 to the middle of the head's tile, 15 * 25 + 12 =
            // 387.
            EXPECT_EQ(m.x, 15 * 25 + 12);
            EXPECT_EQ(m.y, headY);
            EXPECT_EQ(m.inWater, 1);
            EXPECT_EQ(session->Counters.drowned, 0);
        }
    }
}

TEST_F(SpecialBubblesTest, AFreshStreamLeavesTheTopLeftCornerDry) {
    // Its trail is not laid yet; a monster up in the corner stays put.
    Creature& m = Put(6, KindUfo, 12, 24);
    // If the unlaid trail cells counted as tile (0, 0), the monster at (12, 24) would be standing
    // in water and be pulled to the head.
    Stream(15, 10, 1);
    stage->Frame = 2;
    Game::UpdateWaterFlood(P());
    EXPECT_EQ(m.x, 12);
    EXPECT_EQ(m.y, 24);
    EXPECT_EQ(m.inWater, 0);
}

TEST_F(SpecialBubblesTest, AHeroIsInTheWaterButOnlyCarriedWhileOnItsFeet) {
    struct Case {
        uint8_t action;
        bool carried;
    } cases[] = {{ACT_WALK, true}, {ACT_JUMP, false}, {ACT_SPRUNG, false}, {ACT_PAIN, true}};
    for (const Case& c : cases) {
        Fresh();
        WaterStream& w = Stream(15, 20, 1);
        w.cells[1][0] = 14;
        w.cells[1][1] = 20;
        // Row 20 is deep enough to drown a monster, but the hero must keep its kind whatever it is
        // doing.
        Creature& hero = Put(0, KindHero1, 14 * 25 + 10, 20 * 25 + 24);
        hero.action = c.action;
        stage->Frame = 2;
        Game::UpdateWaterFlood(P());
        // Being in the water is noted for a jumping hero too; the action decides only about being
        // carried.
        EXPECT_EQ(hero.inWater, 1) << int(c.action);
        EXPECT_EQ(hero.x, c.carried ? 15 * 25 + 12 : 14 * 25 + 10) << int(c.action);
        EXPECT_EQ(hero.kind, KindHero1);
    }
}

TEST_F(SpecialBubblesTest, APoppedFireBubbleSpreadsAtMostFourCellsEachWayUpToAWall) {
    // The bubble bursts in column 15. Without a wall, 12 to 15 burn on one side and 16 to 19 on
    // the other, four cells each. A block at 18 ends the right side at 17, and one at 14 leaves 15
    // alone on the left.
    struct Case {
        int wall;  // a block on the floor row, 0 for none
        int left, right;
    } cases[] = {{0, 12, 19}, {18, 12, 17}, {13, 14, 19}, {14, 15, 19}};
    for (const Case& c : cases) {
        Fresh();
        if (c.wall) Solid(20, c.wall);
        Put(0, KindHero1, 100, 524);
        Bubble& b = stage->Bubbles[0];
        b = Bubble{};
        b.active = 1;
        b.special = SpecialFire;
        b.action = ACT_BUBBLE_FLY_UP;
        b.x = 15 * 25 + 12;
        b.y = 20 * 25 + 12;
        stage->FireBubbleCount = 1;
        Game::PopBubble(P(), b, 1, 0);
        EXPECT_EQ(stage->FireBubbleCount, 0);
        // Cells spread over several frames, so 60 updates give the fire time to reach its full
        // width.
        for (stage->Frame = 1; stage->Frame <= 60; ++stage->Frame) Game::UpdateFireHazards(P());
        std::set<int> columns;
        for (const FloorHazard& h : stage->FireHazards)
            if (h.life) {
                columns.insert(h.column);
                EXPECT_EQ(h.row, 20);
            }
        std::set<int> expected;
        for (int col = c.left; col <= c.right; ++col) expected.insert(col);
        // Comparing whole sets also catches a gap in the middle, which checking the two ends would
        // miss.
        EXPECT_EQ(columns, expected) << "wall " << c.wall;
    }
}

TEST_F(SpecialBubblesTest, CellsWithoutAFloorFallOutAtTheBottom) {
    for (int c = 0; c < kLevelColumns; ++c) level->pTiles[21 * kLevelColumns + c].flags = 0;
    // One cell for each direction, both in mid-air in row 5 with nothing under them.
    IceHazards::Add(*stage, 4, 5, 0, 3, 500);
    IceHazards::Add(*stage, 5, 5, 1, 3, 500);
    int lowest = 0;
    for (stage->Frame = 1; stage->Frame <= 60; ++stage->Frame) {
        Game::UpdateIceHazards(P());
        for (const FloorHazard& h : stage->IceHazards)
            if (h.life) lowest = std::max(lowest, int(h.row));
    }
    // Rows are noted after each update, so cells were seen alive down to the last row but not
    // below it.
    EXPECT_EQ(lowest, 21);
    EXPECT_EQ(AliveCells(stage->IceHazards), 0) << "never spread, all gone at row 22";
}

TEST_F(SpecialBubblesTest, FireBurnsAFrozenMonsterAndIceFreezesABurningOne) {
    struct Case {
        bool fire;
        // The newer element wins over the older one, but a smashed monster is past being frozen
        // and keeps its action.
        uint8_t before, after;
    } cases[] = {{true, ACT_FREEZE, ACT_BURN},
                 {true, ACT_WALK, ACT_BURN},
                 {false, ACT_BURN, ACT_FREEZE},
                 {false, ACT_WALK, ACT_FREEZE},
                 {false, ACT_SMASH, ACT_SMASH}};
    for (const Case& c : cases) {
        Fresh();
        // The monster's place falls in tile (10, 20), the same one the hazard is added to.
        Creature& m = Put(4, KindVedro, 10 * 25 + 12, 20 * 25 + 24);
        m.action = c.before;
        if (c.fire)
            FireHazards::Add(*stage, 10, 20, 0, 0, 500);
        else
            IceHazards::Add(*stage, 10, 20, 0, 0, 500);
        stage->Frame = 1;
        if (c.fire)
            Game::UpdateFireHazards(P());
        else
            Game::UpdateIceHazards(P());
        EXPECT_EQ(m.action, c.after) << (c.fire ? "fire" : "ice") << " on " << int(c.before);
    }
}

TEST_F(SpecialBubblesTest, LightningTurnsAMonsterIntoItsItemAndOnlyHurtsTheBoss) {
    Creature& m = Put(3, KindTapki, 300, 400);
    Game::LightningKill(P(), m);
    EXPECT_EQ(m.kind, KindFree);
    EXPECT_EQ(stage->BonusItems[0].item, 46);
    EXPECT_EQ(stage->BonusItems[0].score, 8000);
    EXPECT_EQ(session->Counters.lightningKills, 1);
    Creature& boss = Put(4, KindBoss, 400, 400);
    boss.hitPoints = 5;
    Game::LightningKill(P(), boss);
    EXPECT_EQ(boss.kind, KindBoss);
    EXPECT_EQ(boss.hitPoints, 4);
    // The boss loses one hit point and stays, so the kill count and the second item record remain
    // as they were.
    EXPECT_EQ(session->Counters.lightningKills, 1);
    EXPECT_EQ(stage->BonusItems[1].item, 0);
}

}  // namespace
