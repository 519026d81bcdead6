// Tiles and pixels, the tile tests, spawning, counting and hurting.

#include <cstdint>
#include <cstring>

#include "play/actors/Creatures.h"
#include "tests/play/PlayFixture.h"

namespace {

using playtest::PlayTest;

// Calls the tile, spawn and damage functions directly on the fixture's world, stage and session
// and checks the results against worked numbers, without running a game frame. Tiles are 25 pixels
// wide and high, in a grid of 32 columns and 22 rows. Constants are set in the world before the
// call that reads them; the stage holds creatures, bubbles and slot generations, and the session
// counts what was done to monsters. Put places a creature in a chosen slot, while Spawn finds one
// itself.
TEST(PixelToTile, TruncatesTowardZeroAndAnswersInsideTheGrid) {
    struct Case {
        int x, y, column, row, inside;
    } cases[] = {
        {-10, 30, 0, 1, 1},  // -10 / 25 is 0
        {0, 0, 0, 0, 1},    {799, 543, 31, 21, 1}, {800, 0, 32, 0, 0}, {0, 550, 0, 22, 0}, {-30, 0, -1, 0, 0},
    };
    for (const Case& c : cases) {
        // No case expects -99, so the checks also show that column and row are written when the
        // answer is outside, as for x 800, which gives column 32.
        int column = -99, row = -99;
        EXPECT_EQ(PixelToTile(c.x, c.y, column, row), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(row, c.row);
    }
}

TEST_F(PlayTest, IsFreeProbesTheEdgesBelowAndAbove) {
    Solid(10, 4);  // pixels 100..124, 250..274
    Creature c;
    // Half the width is the distance from x to either edge: 10 here.
    c.w = 20;
    struct Case {
        float x, y;
        int probe, centred, free;
    } cases[] = {
        {100, 260, 1, 0, 0},     // right edge x 110 inside the tile
        {100, 260, 0, 0, 1},     // left edge x 90: free
        {90, 260, 0, 1, 1},      // centred at 90
        {112, 260, 0, 1, 0},     // centred at 112
        {110, 245, 0x80, 1, 0},  // 6 below the feet: row 10
        {110, 243, 0x80, 1, 1},  // 6 below 243 is 249, the tile starts at 250
        {110, 310, 0x40, 1, 0},  // 50 above 310
        {800, 260, 0, 1, 1},     // the right end of the play area
        {110, 544, 0, 1, 1},     // the bottom end
        {-1, 260, 0, 1, 1},
    };
    // An uncentred probe looks at x + 10 for 1 and x - 10 for 0; a centred one at x itself. 0x80
    // and 0x40 move y instead: 245 + 6 is 251 in row 10, 310 - 50 is 260, also row 10. A point
    // past the play area counts as free.
    for (const Case& k : cases) {
        c.x = k.x;
        c.y = k.y;
        EXPECT_EQ(Creatures::IsFree(*world, c, k.probe, k.centred), k.free)
            << k.x << "," << k.y << " " << k.probe;
    }
}

TEST_F(PlayTest, GroundBelowSpansTheFeetAcrossAColumnEdge) {
    Solid(20, 5);  // x 125..149, y 500..524
    Creature& c = Put(2, KindTapki, 0, 499);
    // Feet from x - 10 to x + 10.
    c.x = 114;  // 104..124: column 4 only
    EXPECT_EQ(Creatures::GroundBelow(*world, c, 0, 1), 0);
    c.x = 116;  // 106..126 reaches column 5
    EXPECT_EQ(Creatures::GroundBelow(*world, c, 0, 1), 1);
    // The last two arguments shift the search by columns and rows. Feet at y 499 are in row 19, so
    // a row shift of 1 looks at row 20.
    EXPECT_EQ(Creatures::GroundBelow(*world, c, 0, 0), 0);  // row 19
    // Columns 4 and 5 shifted by -3 are 1 and 2, where nothing is solid.
    EXPECT_EQ(Creatures::GroundBelow(*world, c, -3, 1), 0);
    c.y = 10;  // row 0 is never ground
    Solid(0, 4);
    EXPECT_EQ(Creatures::GroundBelow(*world, c, 0, 0), 0);
}

TEST_F(PlayTest, GroundBelowTakesAnySpanConstIniGives) {
    Solid(20, 31);
    Creature& c = Put(2, KindTapki, 400, 499);
    CreatureParams& k = world->Constants.creatures[KindTapki];
    // Both values are added to x, so x 400 plus INT32_MAX would overflow in a plain int.
    k.left = INT32_MIN;
    k.right = INT32_MAX;
    // The shift has to come before the span is cut to the grid: columns 0 to 31 moved by -1
    // afterwards would end at 30 and miss the tile in column 31.
    EXPECT_EQ(Creatures::GroundBelow(*world, c, -1, 1), 1);  // the whole row, and no sum past an int
    EXPECT_EQ(Creatures::GroundBelow(*world, c, 1, 0), 0);
    k.left = k.right = INT32_MIN;  // both ends far off the left of the grid
    EXPECT_EQ(Creatures::GroundBelow(*world, c, -1, 1), 0);
}

TEST_F(PlayTest, SpawnFillsMonsterSlotsAndRefusesWhenFull) {
    for (int i = kFirstMonsterSlot; i < kMaxCreatures; ++i) {
        Creature* c = Creatures::Spawn(*world, *stage, KindVedro, float(i), 5);
        ASSERT_NE(c, nullptr);
        // Slots are handed out in rising order from the first monster slot.
        EXPECT_EQ(c - stage->Creatures, i);
        EXPECT_EQ(c->action, ACT_WALK);
        EXPECT_EQ(c->w, 30);
    }
    const Stage before = *stage;
    EXPECT_EQ(Creatures::Spawn(*world, *stage, KindTapki, 1, 1), nullptr);
    // A refused spawn must leave the generations alone, or references to living creatures would
    // stop resolving.
    EXPECT_EQ(std::memcmp(before.CreatureGenerations, stage->CreatureGenerations,
                          sizeof before.CreatureGenerations),
              0);
    EXPECT_EQ(stage->Creatures[0].kind, KindFree);  // the heroes' slots are never used
}

TEST_F(PlayTest, CountAliveCountsTheBossTwiceAndBubbledMonstersOnce) {
    Put(2, KindTapki, 0, 0);
    Put(5, KindBoss, 0, 0);
    Put(0, KindHero1, 0, 0);
    stage->Bubbles[3].active = 1;
    stage->Bubbles[3].kind = KindVedro;
    stage->Bubbles[4].active = 1;        // empty
    stage->Bubbles[6].kind = KindVedro;  // not active
    // One for the tapki, two for the boss and one for the vedro in the active bubble make 4; the
    // hero adds nothing.
    EXPECT_EQ(Creatures::CountAlive(*stage), 4);
}

TEST_F(PlayTest, HitFreesAtOneHitPointAndStaleReferencesStopResolving) {
    world->Constants.creatures[KindTapki].immortal = 40;
    Creature* c = Creatures::Spawn(*world, *stage, KindTapki, 1, 1);
    ASSERT_NE(c, nullptr);
    c->hitPoints = 2;
    // Taken while the creature lives: the reference is tied to this use of the slot, not just to
    // its address.
    const CreatureRef ref = RefOf(*stage, *c);
    Creatures::Hit(*world, *stage, *c);
    EXPECT_EQ(c->hitPoints, 1);
    EXPECT_EQ(c->invulnerable, 40);
    Creatures::Hit(*world, *stage, *c);  // invulnerable: nothing
    EXPECT_EQ(c->hitPoints, 1);
    // Cleared by hand, since no frame runs here to count the 40 down.
    c->invulnerable = 0;
    Creatures::Hit(*world, *stage, *c);
    EXPECT_EQ(c->kind, KindFree);
    EXPECT_EQ(ResolveCreature(*stage, ref), nullptr);
    // The slot taken again is another creature.
    Creature* again = Creatures::Spawn(*world, *stage, KindVedro, 1, 1);
    // Same slot and same address, so only the generation can tell the new creature from the one
    // the old reference meant.
    EXPECT_EQ(again, c);
    EXPECT_EQ(ResolveCreature(*stage, ref), nullptr);
    EXPECT_EQ(ResolveCreature(*stage, RefOf(*stage, *again)), again);
}

TEST_F(PlayTest, TheBossTakesHitsForFreezeAndBurnAndTurnsAngryAtHalf) {
    // Half is measured from this constant, not from the 6 points the boss starts with: at 5 it is
    // still calm, at 4 it is angry.
    world->Constants.creatures[KindBoss].hit = 10;
    Creature& boss = Put(2, KindBoss, 0, 0);
    boss.hitPoints = 6;
    Creatures::Freeze(*world, *stage, *session, boss);
    EXPECT_EQ(boss.action, ACT_WALK);
    EXPECT_EQ(boss.hitPoints, 5);
    EXPECT_EQ(boss.angry, 0);
    Creatures::Burn(*world, *stage, *session, boss);
    EXPECT_EQ(boss.hitPoints, 4);
    EXPECT_EQ(boss.angry, 1);
    Creature& t = Put(3, KindTapki, 0, 0);
    t.fallDistance = 30;
    Creatures::Freeze(*world, *stage, *session, t);
    EXPECT_EQ(t.action, ACT_FREEZE);
    EXPECT_EQ(t.counter, 10);
    EXPECT_EQ(t.fallDistance, 0);
    // The boss was frozen first and only lost a hit point, so the count of 1 is the tapki's alone.
    EXPECT_EQ(session->Counters.frozen, 1);
    Creatures::Smash(*session, t);
    EXPECT_EQ(t.action, ACT_SMASH);
    EXPECT_EQ(session->Counters.smashed, 1);
}

TEST_F(PlayTest, MakeAngrySparesTheBossAndTheHeroes) {
    Put(0, KindHero1, 0, 0);
    Put(2, KindTapki, 0, 0);
    Put(3, KindBoss, 0, 0);
    Creatures::MakeAngry(*stage);
    EXPECT_EQ(stage->Creatures[0].angry, 0);
    EXPECT_EQ(stage->Creatures[2].angry, 1);
    // The boss's anger comes from its lost hit points, as the test before shows, and not from this
    // call.
    EXPECT_EQ(stage->Creatures[3].angry, 0);
}

}  // namespace
