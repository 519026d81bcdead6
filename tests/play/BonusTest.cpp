// Bonus items: what the bubbles become when a stage is cleared, the
// prizes, the pickup effects, the letters and their bonus, the timed
// items, and items left over a stage without a floor.

#include <functional>
#include <string>

#include "play/Bonus.h"
#include "play/Game.h"
#include "play/actors/BubbleHazards.h"
#include "play/actors/Bubbles.h"
#include "tests/play/PlayFixture.h"

namespace {

// Checks the life of a bonus item: how it is made from bubbles, monsters, prizes and timers, where
// it lands, and what picking it up changes. Each test sets up stage and session by hand, calls one
// rule directly and then counts item records or reads counters. Records are told apart by item
// number and score together, and item 0 marks a free one. The floor at row 21 and frame 1000 from
// SetUp are the base for the expected landing heights and end frames; a test that assigns a new
// Stage loses the frame but keeps the level's tiles.
class BonusTest : public playtest::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        SolidRow(21);
        stage->Frame = 1000;
    }
    // Overwrites the whole slot, so nothing of an earlier bubble remains; the kind stays 0, an
    // empty bubble, unless the caller sets it on the returned reference.
    Bubble& Floating(int i, float x, float y, int special = 0) {
        Bubble& b = stage->Bubbles[i];
        b = Bubble{};
        b.active = 1;
        b.action = ACT_BUBBLE_FLY_UP;
        b.special = BubbleSpecial(special);
        b.x = x;
        b.y = y;
        return b;
    }
    void OnStage(int n) { session->LevelNumber.Set(n); }
    int ItemsMade(int item, int score) const {
        int n = 0;
        for (const BonusItem& b : stage->BonusItems) n += b.item == item && b.score == score;
        return n;
    }
    int ItemsInPlay() const {
        int n = 0;
        for (const BonusItem& b : stage->BonusItems) n += b.item != 0;
        return n;
    }
    // Heroes are numbered from 1 in the rules but stored from 0, hence the shift.
    PowerUps& Up(int hero = 1) { return session->Heroes[hero - 1].powerUps; }
};

TEST_F(BonusTest, ClearingTurnsTheBubblesIntoTheStagesOrALuckyScoresItem) {
    // A score is lucky when its hundreds and tens digits agree, whatever stands above them: 12335
    // counts like 335. For twins the last three digits are compared, so 1045 and 45 match, both
    // ending in 045.
    struct Case {
        int stage, twoPlayers, score1, score2, item;
    } cases[] = {
        {5, 0, 0, 0, 26},                            // the stage's own item
        {105, 0, 335, 0, 26},                        // the stage wins over a lucky score
        {12, 0, 335, 0, 35},                         // hundreds 3 = tens 3
        {12, 0, 12335, 0, 35},  {12, 0, 345, 0, 0},  // hundreds 3, tens 4
        {12, 0, 100, 0, 0},                          // below 110: nothing
        {12, 0, 110, 0, 31},                         // 1 = 1
        {12, 1, 345, 1225, 34},                      // hero 2's lucky score
        {12, 1, 1045, 45, 12},                       // twins: hero 2 below 110, same last three digits
        {12, 1, 1045, 145, 0},                       // no twins once hero 2 has 110
        {12, 0, 1045, 45, 0},                        // twins only with two players
        {12, 1, 105, 1225, 0},                       // hero 1 below 110 ends the test
        {85, 0, 0, 0, 6},
    };
    for (const Case& c : cases) {
        *stage = Stage{};
        // The new Stage has its frame back at zero, so it is set again; the end frame expected
        // below is 1000 + 800.
        stage->Frame = 1000;
        OnStage(c.stage);
        session->TwoPlayers = c.twoPlayers;
        session->Heroes[0].score = c.score1;
        session->Heroes[1].score = c.score2;
        Floating(0, 200, 300);
        Floating(1, 500, 100);
        Floating(2, 600, 100, 4);  // a letter stays a letter
        Game::OnLevelCleared(P());
        const std::string what = "stage " + std::to_string(c.stage) + " scores " + std::to_string(c.score1) +
                                 "/" + std::to_string(c.score2);
        // Three bubbles float but two items are expected, since the letter bubble is left out. The
        // total below shows that no other item came along.
        EXPECT_EQ(ItemsMade(c.item, 700), c.item ? 2 : 0) << what;
        EXPECT_EQ(ItemsInPlay(), c.item ? 2 : 0) << what;
        EXPECT_EQ(stage->Bubbles[2].action, ACT_BUBBLE_FLY_UP) << what;
        EXPECT_EQ(stage->LevelEndFrame, 1800u) << what;
    }
    // The items fall from their bubbles onto the floor under them.
    const BonusItem& b = stage->BonusItems[0];
    EXPECT_EQ(b.action, ACT_PI_FALLDOWN);
    EXPECT_EQ(b.x, 200);
    EXPECT_EQ(b.y, 300);
    // The floor row starts at pixel 21 * 25 = 525, and the item rests one pixel above it, at 524.
    EXPECT_EQ(b.targetY, 21 * 25 - 1);
}

TEST_F(BonusTest, ASecretStageEndsLaterAndAPendingPrizeIsPaidFirst) {
    // A secret stage waits 1500 frames from frame 1000, against 800 on the ordinary stages above.
    OnStage(111);
    Game::OnLevelCleared(P());
    EXPECT_EQ(stage->LevelEndFrame, 2500u);

    struct Case {
        int code, score, bubbleItem;
    } cases[] = {{68, 10000, 24}, {69, 10000, 25}, {70, 20000, 2},
                 {71, 20000, 4},  {72, 30000, 38}, {73, 30000, 36}};
    for (const Case& c : cases) {
        *stage = Stage{};
        OnStage(12);
        session->PendingPrize = c.code;
        Solid(8, 16);  // the centre column's first solid row
        // This bubble is in column 4, away from the block in column 16, so the two landing places
        // cannot be mixed up. With no score, stage 12 would give it nothing; its item here comes
        // from the pending prize.
        Floating(0, 100, 100);
        Game::OnLevelCleared(P());
        ASSERT_EQ(ItemsMade(c.code, c.score), 1) << c.code;
        // Being in record 0 shows the prize was made before the bubbles' items. It appears at x =
        // 16 * 25 = 400 and is aimed at the top of the block in row 8.
        const BonusItem& prize = stage->BonusItems[0];
        EXPECT_EQ(prize.x, 400);
        EXPECT_EQ(prize.targetY, 8 * 25);
        EXPECT_EQ(ItemsMade(c.bubbleItem, 700), 1) << c.code;
    }
}

TEST_F(BonusTest, EveryEffectDoesWhatItsIdSays) {
    using Check = std::function<void(const Session&)>;
    struct Case {
        int id;
        Check check;
    } cases[] = {
        {1,
         [](const Session& t) {
             EXPECT_EQ(t.Heroes[0].powerUps.fastShot, 1);
             EXPECT_EQ(t.Counters.fastShotItems, 1);
         }},
        {2,
         [](const Session& t) {
             EXPECT_EQ(t.Heroes[0].powerUps.longShot, 1);
             EXPECT_EQ(t.Counters.longShotItems, 1);
         }},
        {3,
         [](const Session& t) {
             EXPECT_EQ(t.Heroes[0].powerUps.rapidFire, 1);
             EXPECT_EQ(t.Counters.rapidFireItems, 1);
         }},
        {4, [](const Session& t) { EXPECT_EQ(t.Heroes[0].powerUps.fastRun, 1); }},
        {5, [](const Session& t) { EXPECT_EQ(t.Heroes[0].powerUps.ringJump, 1); }},
        {6, [](const Session& t) { EXPECT_EQ(t.Heroes[0].powerUps.ringShot, 1); }},
        {7, [](const Session& t) { EXPECT_EQ(t.Heroes[0].powerUps.ringRun, 1); }},
        {8, [](const Session& t) { EXPECT_EQ(t.PendingPrize, 68); }},
        {13, [](const Session& t) { EXPECT_EQ(t.PendingPrize, 73); }},
        {18,
         [](const Session& t) {
             const PowerUps& u = t.Heroes[0].powerUps;
             // The flags are summed: 3 means all three rings are worn, and the 0 below that none
             // of the shot upgrades came with them.
             EXPECT_EQ(u.ringJump + u.ringShot + u.ringRun, 3);
             EXPECT_EQ(u.rapidFire + u.fastShot + u.longShot, 0);
         }},
        {19,
         [](const Session& t) {
             const PowerUps& u = t.Heroes[0].powerUps;
             EXPECT_EQ(u.rapidFire + u.fastShot + u.longShot, 3);
             EXPECT_EQ(u.ringJump + u.ringShot + u.ringRun, 0);
         }},
        {20,
         [](const Session& t) {
             const PowerUps& u = t.Heroes[0].powerUps;
             EXPECT_EQ(u.ringJump + u.ringShot + u.ringRun + u.rapidFire + u.fastShot + u.longShot, 6);
             EXPECT_EQ(u.fastRun, 0);
             // Wearing them counts no item of a kind.
             EXPECT_EQ(t.Counters.fastShotItems, 0);
         }},
        {23,
         [](const Session& t) {
             EXPECT_EQ(t.Heroes[0].powerUps.specialShots, 7);
             EXPECT_EQ(t.Heroes[0].specialTimer, 3600);
         }},
        {24,
         [](const Session& t) {
             EXPECT_EQ(t.Heroes[0].powerUps.fireAttack, 1);
             EXPECT_EQ(t.Heroes[0].fireTimer, 3600);
         }},
        {25,
         [](const Session& t) {
             EXPECT_EQ(t.Heroes[0].powerUps.iceAttack, 1);
             EXPECT_EQ(t.Heroes[0].iceTimer, 3600);
         }},
        {26,
         [](const Session& t) {
             EXPECT_EQ(t.Heroes[0].powerUps.lightningAttack, 1);
             EXPECT_EQ(t.Heroes[0].lightningTimer, 3600);
         }},
        {27, [](const Session& t) { EXPECT_EQ(t.Heroes[0].shield, 1000); }},
        {110, [](const Session& t) { EXPECT_EQ(t.SecretWarp, 1); }},
    };
    for (const Case& c : cases) {
        *session = Session{};
        // The session is new for each id, so a check sees this one effect and nothing left by the
        // previous row.
        Game::ApplyItemEffect(P(), 1, c.id);
        SCOPED_TRACE("effect " + std::to_string(c.id));
        c.check(*session);
        // Hero 2 is left alone.
        EXPECT_EQ(session->Heroes[1].powerUps.ringJump + session->Heroes[1].powerUps.fastShot +
                      session->Heroes[1].shield + session->Heroes[1].powerUps.fireAttack,
                  0);
    }
    // Ids without an effect change nothing.
    for (int id : {0, 28, 64, 109, 111, -1, 5000}) {
        *session = Session{};
        // Run for hero 2 this time; the ids include the neighbours of 27 and 110, a negative one
        // and one far above the range.
        Game::ApplyItemEffect(P(), 2, id);
        EXPECT_EQ(session->Heroes[1].powerUps.ringJump + session->Heroes[1].shield + session->SecretWarp +
                      session->PendingPrize,
                  0)
            << id;
    }
}

TEST_F(BonusTest, TheStopItemHoldsEveryMonsterAndTheWarpsCount) {
    Put(0, KindHero1, 100, 500);
    Put(2, KindTapki, 200, 500);
    // The boss is busy attacking, which shows that the stop replaces an action under way and
    // spares no kind of monster placed here.
    Put(19, KindBoss, 300, 500).action = ACT_ATTACK;
    Game::ApplyItemEffect(P(), 1, 21);
    EXPECT_EQ(session->Counters.stopItems, 1);
    for (int slot : {2, 19}) {
        EXPECT_EQ(stage->Creatures[slot].action, ACT_STOP) << slot;
        EXPECT_EQ(stage->Creatures[slot].counter, 10) << slot;
    }
    // The hero in slot 0 keeps walking: the stop passes over heroes.
    EXPECT_EQ(stage->Creatures[0].action, ACT_WALK);

    // On a secret stage a warp is counted but leads nowhere.
    OnStage(112);
    for (int id : {14, 15, 16}) Game::ApplyItemEffect(P(), 1, id);
    EXPECT_EQ(session->Counters.warps, 3);
    EXPECT_EQ(session->LevelNumber.Get(), 112);
    // Counting and travelling are separate: three warps are on the counter, yet the stage number
    // and the queue are untouched.
    EXPECT_EQ(session->WarpsQueued, 0);
}

TEST_F(BonusTest, MonstersBecomeItemsAndBubblesBurstEmpty) {
    Put(0, KindHero1, 100, 500);
    Put(3, KindTapki, 200, 500);
    Put(7, KindVedro, 600, 400);
    Floating(0, 300, 300).kind = KindUtug;
    for (int id : {17, 22}) {
        // The first id has turned both monsters into items, so they are put back for the second.
        Put(3, KindTapki, 200, 500);
        Put(7, KindVedro, 600, 400);
        // Without clearing the records, the items of id 17 would stay in play during the round for
        // id 22.
        for (BonusItem& b : stage->BonusItems) b = BonusItem{};
        Game::ApplyItemEffect(P(), 1, id);
        const int score = id == 17 ? 6000 : 10000;
        EXPECT_EQ(ItemsMade(50, score), 2) << id;
        EXPECT_EQ(stage->Creatures[3].kind, KindFree);
        EXPECT_EQ(stage->Creatures[7].kind, KindFree);
        EXPECT_EQ(stage->Creatures[0].kind, KindHero1);
        EXPECT_EQ(stage->Bubbles[0].action, ACT_BUBBLE_POP);
        EXPECT_EQ(stage->Bubbles[0].kind, 0);  // what it held is lost, not an item
    }
    // Thrown from where they were, toward the middle.
    const BonusItem& fromLeft = stage->BonusItems[0];
    EXPECT_EQ(fromLeft.action, ACT_PI_FLY);
    EXPECT_EQ(fromLeft.vy, -4);
    // Speeds are checked as a range because the throw varies. The monster at x = 200 is thrown
    // right and the one at 600 left, both upward, as y grows downward.
    EXPECT_GE(fromLeft.vx, 2);
    EXPECT_LE(fromLeft.vx, 5);
    const BonusItem& fromRight = stage->BonusItems[1];
    EXPECT_GE(fromRight.vx, -6);
    EXPECT_LE(fromRight.vx, -3);
}

TEST_F(BonusTest, APickupScoresCountsAppliesAndFrees) {
    BonusItem* b = Bonus::Create(P(), 83, 0, 100, 0, 0, 300, 200);
    // Create hands back a pointer into the item records and can come back empty-handed, so it is
    // checked before the effect is written through it.
    ASSERT_NE(b, nullptr);
    b->effect = 3;
    Game::PickupItem(P(), 2, *b);
    EXPECT_EQ(b->item, 0);
    EXPECT_EQ(session->Heroes[1].score, 100);
    EXPECT_EQ(Up(2).rapidFire, 1);
    // An item with an effect and one without go to different counters; neither is counted twice.
    EXPECT_EQ(session->Counters.effectItems, 1);
    EXPECT_EQ(session->Counters.plainItems, 0);
    // A record outside the stage's table will do: the pickup works on the reference it is given.
    BonusItem plain;
    plain.item = 20;
    plain.score = 250;
    Game::PickupItem(P(), 1, plain);
    EXPECT_EQ(session->Counters.plainItems, 1);
    EXPECT_EQ(session->Heroes[0].score, 250);
}

TEST_F(BonusTest, SixLettersGiveALifeAndEndTheStageInItems) {
    session->Heroes[0].lives = 2;
    OnStage(12);
    Put(0, KindHero1, 100, 500);
    Put(4, KindTapki, 200, 500);
    Put(9, KindKran, 700, 300);
    Floating(0, 300, 300);
    Floating(1, 400, 300, 4);  // a letter bubble stays
    Bonus::Create(P(), 20, 0, 250, 0, 0, 100, 100);
    stage->IceHazards[0].life = 50;
    stage->FireHazards[0].life = 50;
    stage->WaterStreams[0].used = 1;
    stage->Bullets[0].used = 1;

    // Five letters, one twice: no bonus yet.
    for (int letter : {0, 1, 2, 2, 3, 4}) Game::CollectLetter(P(), session->Heroes[0], letter);
    // The counter takes every letter picked up, duplicates included, while the bonus asks for six
    // different ones. Six pickups with letter 2 twice are therefore not enough.
    EXPECT_EQ(session->Counters.letters, 6);
    EXPECT_EQ(session->Counters.letterCount[2], 2);
    EXPECT_EQ(session->Heroes[0].lives, 2);
    EXPECT_EQ(stage->LevelEndFrame, 0u);
    // Another hero's letters are its own.
    Game::CollectLetter(P(), session->Heroes[1], 5);
    EXPECT_EQ(session->LetterBonus, 0);

    Game::CollectLetter(P(), session->Heroes[0], 5);
    // Holds the number of the hero who earned it, not a yes or no; the same bonus won by hero 2
    // gives 2.
    EXPECT_EQ(session->LetterBonus, 1);
    EXPECT_EQ(session->Heroes[0].lives, 3);
    // The hero's set is used up by the bonus, so the next one needs all six again. Hero 2's letter
    // stays.
    for (uint8_t l : session->Heroes[0].letters) EXPECT_EQ(l, 0);
    EXPECT_EQ(session->Heroes[1].letters[5], 1);
    EXPECT_EQ(stage->FirstItemFrame, kNoMoreItemsFrame);
    EXPECT_EQ(stage->SecondItemFrame, kNoMoreItemsFrame);
    EXPECT_EQ(ItemsMade(20, 250), 0);  // the items in play are cleared
    // One for each of the two monsters placed above.
    EXPECT_EQ(ItemsMade(66, 2000), 2);
    EXPECT_EQ(stage->Creatures[4].kind, KindFree);
    EXPECT_EQ(stage->Creatures[9].kind, KindFree);
    int bubbleItems = 0;
    // The item for a burst bubble is drawn at random, so it is found by its score of 500 and held
    // to a range of item numbers.
    for (const BonusItem& b : stage->BonusItems)
        if (b.score == 500) {
            ++bubbleItems;
            EXPECT_GE(b.item, 21);
            EXPECT_LE(b.item, 49);
        }
    EXPECT_EQ(bubbleItems, 1);
    EXPECT_EQ(stage->Bubbles[1].action, ACT_BUBBLE_FLY_UP);
    // Ice keeps its life when the stage is swept, unlike fire, water and bullets.
    EXPECT_EQ(stage->IceHazards[0].life, 50);
    EXPECT_EQ(stage->FireHazards[0].life, 0);
    EXPECT_EQ(stage->WaterStreams[0].used, 0);
    EXPECT_EQ(stage->Bullets[0].used, 0);
    EXPECT_EQ(stage->LevelEndFrame, 1000u + 800 + 400);

    // A letter outside the six, or statistics of no hero, are refused.
    Game::CollectLetter(P(), session->Heroes[0], 6);
    HeroStats stranger;
    // The statistics are a local object, not one of the session's heroes, so the letter has no
    // owner and is dropped.
    Game::CollectLetter(P(), stranger, 0);
    EXPECT_EQ(stranger.letters[0], 0);
    // Six pickups, one by hero 2 and the completing one make 8; the two refused calls are not
    // counted.
    EXPECT_EQ(session->Counters.letters, 8);
}

// The letter bubbles a hero pops reach the letters' rules: the sixth
// brings the bonus.
TEST_F(BonusTest, PoppedLetterBubblesBringTheBonus) {
    session->Heroes[0].lives = 2;
    OnStage(12);
    Put(0, KindHero1, 100, 500);
    for (int letter = 0; letter < 6; ++letter) {
        Bubble& b = Floating(letter, 100.0f + 50.0f * float(letter), 200, 4);
        b.letter = uint8_t(letter);
        // The third argument is the hero who pops, counted from 1; the letter goes to that hero's
        // set.
        Game::PopBubble(P(), b, 1, 0);
        EXPECT_EQ(session->Counters.letterCount[letter], 1) << letter;
    }
    EXPECT_EQ(session->LetterBonus, 1);
    EXPECT_EQ(session->Heroes[0].lives, 3);
    EXPECT_NE(stage->LevelEndFrame, 0u);
}

// A plain TEST, as the index depends on its arguments alone. On stage 2 one player gets 31 entries
// from 20 up: 30 gives 50 and 31 wraps back to 20. Two players reach 59, and draws of 40 and 81
// are held there too. Stage 1 still wraps at 31 with two players: 40 gives 20 + 9 = 29.
TEST(FoodIndex, StaysInTheTable) {
    struct Case {
        int stage, twoPlayers, r, index;
    } cases[] = {
        {2, 0, 0, 20},  {2, 0, 30, 50},   {2, 0, 31, 20},   {2, 1, 39, 59}, {2, 1, 40, 59},
        {2, 1, 81, 59}, {101, 1, 15, 36}, {201, 0, 16, 21}, {1, 1, 40, 29}, {100, 1, 40, 59},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bonus::FoodIndex(c.stage, c.twoPlayers, c.r), c.index)
            << c.stage << " " << c.twoPlayers << " " << c.r;
}

TEST_F(BonusTest, TheTimedItemsComeAtTheirPlaces) {
    OnStage(12);
    stage->Frame = 0;
    stage->ItemPlace = {4, 5};
    stage->FoodPlace = {20, 10};
    // Fifty jumps earn the first item. Scheduling spends them, which is why nothing is due for
    // stage 13 further down.
    session->Counters.jumps = 50;
    Bonus::ScheduleNext(P());
    EXPECT_EQ(stage->FirstItemFrame, 1000);
    EXPECT_EQ(stage->SecondItemFrame, 600);
    EXPECT_EQ(session->Counters.jumps, 0);

    stage->Frame = 600;
    Bonus::SpawnSecond(P());
    const BonusItem& food = stage->BonusItems[0];
    bool inTable = false;
    // The food is drawn at random, so the test asks whether item and score match one table entry.
    // Entries 20 to 50 are the range for one player on this stage.
    for (int i = 20; i < 51; ++i)
        inTable |= food.item == PrizeTable[i].item && food.score == PrizeTable[i].score;
    EXPECT_TRUE(inTable) << food.item;
    EXPECT_EQ(food.action, ACT_PI_STAND);
    EXPECT_EQ(food.x, 20 * 25);
    EXPECT_EQ(food.y, 10 * 25);
    // Made at frame 600 and gone 900 frames later.
    EXPECT_EQ(food.vanishFrame, 1500);

    stage->Frame = 1000;
    Bonus::SpawnFirst(P());
    const BonusItem& award = stage->BonusItems[1];
    EXPECT_EQ(award.item, 83);
    EXPECT_EQ(award.score, 100);
    // Effect 3 is the rapid fire of the effects test, here as the reward for jumping.
    EXPECT_EQ(award.effect, 3);
    // Places are stored in tiles: column 4 and row 5 give 100 and 125.
    EXPECT_EQ(award.x, 100);
    EXPECT_EQ(award.y, 125);

    // Nothing due: no first item; stages 100 and 200 have one at 500.
    for (int n : {13, 100, 200}) {
        OnStage(n);
        stage->Frame = 0;
        Bonus::ScheduleNext(P());
        EXPECT_EQ(stage->FirstItemFrame, n == 13 ? 0 : 500) << n;
    }
    // Stage 200 has no food.
    for (BonusItem& b : stage->BonusItems) b = BonusItem{};
    // The loop above ended on stage 200, and the session still stands there.
    Bonus::SpawnSecond(P());
    EXPECT_EQ(ItemsInPlay(), 0);

    // Before the last stage the food gives special shots, every 1000 frames.
    world->Constants.last_stage = 61;
    OnStage(60);
    stage->Frame = 600;
    Bonus::SpawnSecond(P());
    EXPECT_EQ(ItemsMade(108, 1000), 1);
    // Effect 23 hands out the special shots. The next one is already set for frame 600 + 1000 =
    // 1600.
    EXPECT_EQ(stage->BonusItems[0].effect, 23);
    EXPECT_EQ(stage->SecondItemFrame, 1600);
}

TEST_F(BonusTest, AnItemOverAStageWithoutAFloorStillComesAndFalls) {
    for (int i = 0; i < kLevelTiles; ++i) level->pTiles[i].flags = 0;  // nothing solid
    Creature& m = Put(5, KindTapki, 300, 200);
    // The arguments are score first, then item, the reverse of ItemsMade.
    Bonus::FromMonster(P(), m, 1000, 4);
    EXPECT_EQ(m.kind, KindFree);
    ASSERT_EQ(ItemsMade(4, 1000), 1);
    // The play area is 544 pixels high, so a target beyond it lets the item drop out of view
    // instead of stopping in the air.
    EXPECT_GT(stage->BonusItems[0].targetY, 544);  // past the bottom: it falls through again

    // With a floor it lands on it.
    SolidRow(15);
    Creature& n = Put(6, KindTapki, 300, 200);
    Bonus::FromMonster(P(), n, 1000, 5);
    // Row 15 starts at 375; the item stops at 374. It lies in record 1 because the first item is
    // still in play.
    EXPECT_EQ(stage->BonusItems[1].targetY, 15 * 25 - 1);

    // No record free: the monster goes all the same.
    for (BonusItem& b : stage->BonusItems) b.item = 1;
    Creature& o = Put(7, KindTapki, 300, 200);
    Bonus::FromMonster(P(), o, 1000, 5);
    // Freeing the monster must not depend on finding a record, or a full table would leave it
    // alive.
    EXPECT_EQ(o.kind, KindFree);
}

}  // namespace
