#include "play/Bonus.h"

#include <cstdio>

#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Graphics/Particles.h"
#include "Engine/Sound/Music.h"
#include "Engine/Sound/Sound.h"
#include "play/Awards.h"
#include "play/Counts.h"
#include "play/Game.h"
#include "play/ScorePopups.h"
#include "play/Session.h"
#include "play/Stage.h"
#include "play/Tips.h"
#include "play/actors/BubbleHazards.h"
#include "play/actors/Bubbles.h"
#include "play/actors/Creatures.h"
#include "world/World.h"

const Prize PrizeTable[kPrizeEntries] = {
    {8, 10},    {9, 20},    {10, 30},    {11, 40},    {12, 50},   {13, 60},   {14, 70},   {15, 80},
    {16, 90},   {17, 100},  {18, 150},   {19, 200},   {20, 250},  {21, 300},  {22, 350},  {2, 400},
    {3, 450},   {1, 500},   {23, 550},   {4, 600},    {24, 650},  {25, 700},  {26, 750},  {27, 800},
    {28, 850},  {29, 900},  {30, 950},   {31, 1000},  {32, 1000}, {33, 1000}, {37, 2000}, {34, 2000},
    {35, 2000}, {36, 2000}, {38, 3000},  {40, 3000},  {41, 3000}, {39, 3000}, {42, 4000}, {43, 4000},
    {44, 4000}, {45, 4000}, {46, 5000},  {47, 5000},  {48, 5000}, {49, 5000}, {50, 6000}, {51, 6000},
    {52, 6000}, {53, 7000}, {54, 7000},  {55, 7000},  {56, 8000}, {57, 8000}, {58, 8000}, {59, 8000},
    {60, 9000}, {61, 9000}, {62, 10000}, {63, 10000},
};

namespace {

// The prize codes: what the prize is worth and what every bubble becomes.
struct PrizeCode {
    int score, bubbleItem;
};
constexpr int kFirstPrizeCode = 68;
// Indexed by code - kFirstPrizeCode: code 70 is entry 2, worth 20000, and turns the bubbles into
// item 2.
const PrizeCode PrizeCodes[6] = {{10000, 24}, {10000, 25}, {20000, 2}, {20000, 4}, {30000, 38}, {30000, 36}};

// A column drawn this many times without a floor ends the search.
constexpr int kLandingTries = 200;
// Below the bottom edge: an item headed there falls through and again
// from the top.
constexpr int kNoFloorY = 564;

void TriggerItemTip(int item) {
    char name[40];
    std::snprintf(name, sizeof name, "Items.Item_%03d", item);
    Tips::Trigger(name);
}

// Copies a timed item's template into a fresh record at a tile place.
BonusItem* SpawnTemplate(Play p, BonusItem& tpl, const TilePlace& place) {
    // Place and deadline go into the template first, because the whole template is then copied
    // over the new record. Create is called only to find and reset a free record and play the
    // sound; its item 0 would leave that record free if the copy did not follow.
    tpl.action = ACT_PI_STAND;
    tpl.x = int16_t(place.column * kTileSize);
    tpl.y = int16_t(place.row * kTileSize);
    tpl.vanishFrame = int32_t(p.stage.Frame) + 900;
    BonusItem* made = Bonus::Create(p, 0, 0, 0, 0, 0, 0, 0);
    if (made) *made = tpl;
    return made;
}

}  // namespace

namespace Bonus {

void RecordLevelState(Play p) {
    p.session.SecretWarp = 0;
    const int n = p.session.LevelNumber.Get();
    // A new or loaded game's first stage: both heroes come, as the fresh
    // session has them.
    if (n == 0) return;
    // A stage a warp passed through had no hero on it: who was there stays.
    const bool first = p.stage.Creatures[0].kind != KindFree, second = p.stage.Creatures[1].kind != KindFree;
    if (first || second) {
        p.session.HeroPresent[0] = first;
        p.session.HeroPresent[1] = second;
    }
    p.session.Counters.lastStage = uint16_t(n);
}

// Draws start at 20, so the cheaper entries before it are not picked here. On stages 1, 101 and so
// on the index is 21..36; otherwise it is 20..50 for one player and 20..60 for two. With two
// players r = 40 gives 60, which is cut to 59. r must not be negative.
int FoodIndex(int stageNumber, int twoPlayers, int r) {
    int index;
    if (stageNumber % 100 == 1)
        index = 21 + r % 16;
    else
        index = 20 + r % (twoPlayers ? 41 : 31);
    // Two players may draw one past the table: the last entry.
    return index < kPrizeEntries ? index : kPrizeEntries - 1;
}

void ScheduleNext(Play p) {
    Session& s = p.session;
    Stage& stage = p.stage;
    const int n = s.LevelNumber.Get();
    int item = 0, score = 0, effect = 0;
    BonusItem& first = s.ScheduledItems[0];
    if (Awards::Find(s, &item, &score, &effect)) {
        // Due frames are absolute. The award comes 1000 frames from now and the food 600, so the
        // food appears first.
        stage.FirstItemFrame = int(stage.Frame) + 1000;
        first.item = uint16_t(item);
        first.score = score;
        first.effect = uint16_t(effect);
        first.source = 0;
    } else {
        // Zero switches the first item off, as SpawnFirst checks.
        stage.FirstItemFrame = (n == 100 || n == 200) ? 500 : 0;
    }
    const int r = RandomDraw(RandomCursor3);
    const Prize& food = PrizeTable[FoodIndex(n, s.TwoPlayers, r)];
    BonusItem& second = s.ScheduledItems[1];
    second.item = uint16_t(food.item);
    second.score = food.score;
    second.source = 0;
    second.effect = 0;
    stage.SecondItemFrame = int(stage.Frame) + 600;
}

void SpawnFirst(Play p) {
    if (p.stage.FirstItemFrame == 0) return;
    BonusItem& tpl = p.session.ScheduledItems[0];
    SpawnTemplate(p, tpl, p.stage.ItemPlace);
    TriggerItemTip(tpl.item);
}

void SpawnSecond(Play p) {
    BonusItem& tpl = p.session.ScheduledItems[1];
    if (BonusItem* made = SpawnTemplate(p, tpl, p.stage.FoodPlace)) {
        // The changes below go to the spawned record only; the template keeps its food for the
        // next spawn.
        const int n = p.session.LevelNumber.Get();
        if (n == p.world.Constants.last_stage - 1) {
            // Before the last stage: special shots, again and again.
            made->item = 108;
            made->effect = 23;
            made->score = 1000;
            // The spawned record is given 900 frames, so the next one is due after this one's time
            // is over.
            p.stage.SecondItemFrame = int(p.stage.Frame) + 1000;
        } else if (n == 200) {
            // Item 0 hands the record back as free, so no food appears on stage 200.
            made->item = 0;
        }
    }
    TriggerItemTip(tpl.item);
}

BonusItem* Create(Play p, int item, int source, int score, int x, int y, int targetX, int targetY) {
    for (BonusItem& b : p.stage.BonusItems) {
        if (b.item != 0) continue;
        b = BonusItem{};
        b.item = uint16_t(item);
        b.source = uint16_t(source);
        b.score = score;
        b.targetX = int16_t(targetX);
        b.targetY = int16_t(targetY);
        // With source 0 the arguments x and y are ignored and the item drops at targetX.
        if (source == 0) {
            // It falls from the top edge.
            b.action = ACT_PI_FALLDOWN;
            b.x = int16_t(targetX);
            b.y = 0;
        } else {
            // Thrown from the monster's place toward the middle.
            b.action = ACT_PI_FLY;
            b.x = int16_t(x);
            b.y = int16_t(y);
            b.vy = -4;
            // The left half throws right at 2..5, the right half throws left at -6..-3. A draw of
            // 7 gives 7 % 4 + 2 = 5 at x 300, and 3 - 6 = -3 at x 500.
            b.vx = int16_t(RandomDraw(RandomCursor) % 4 + (x <= 400 ? 2 : -6));
        }
        b.vanishFrame = int32_t(p.stage.Frame) + 900;
        TriggerItemTip(item);
        char name[40];
        std::snprintf(name, sizeof name, "Effects.CreateItem%d", PortableRand() % 3);
        FXPlaySound(name, 100, 50);
        return &b;
    }
    return nullptr;
}

// The floor under a column: the first solid tile (rows 2..21) with a free
// one above it; -1 when the column has none.
int LandingRow(const World& world, int column) {
    // Scanning downward means that a column with several floors gives the topmost one.
    for (int row = 2; row < kLevelRows; ++row)
        if (TileSolidAt(world, row, column) && !TileSolidAt(world, row - 1, column)) return row;
    return -1;
}

void FromMonster(Play p, ActorBody& body, int score, int item) {
    // A stage without a floor anywhere must not stall the draw: after a
    // bound the item falls through, as a bubble's item over no floor does.
    int landX = 400, landY = kNoFloorY;
    for (int tries = 0; tries < kLandingTries; ++tries) {
        // x falls in 50..749. If every try fails, the last x drawn is kept together with
        // kNoFloorY.
        const int x = RandomDraw(RandomCursor3) % 700 + 50;
        landX = x;
        const int row = LandingRow(p.world, x / kTileSize);
        if (row < 0) continue;
        // One pixel above the floor tile's top: with 25-pixel tiles, row 10 gives 249.
        landY = row * kTileSize - 1;
        break;
    }
    // Place and kind are read before the body is freed below. The kind is passed as the source, so
    // a body of kind 0 would drop from the top edge instead of being thrown.
    Create(p, item, body.kind, score, int(body.x), int(body.y), landX, landY);
    Stage& stage = p.stage;
    // The address tells a creature from a bubble's content: a match frees that creature slot,
    // anything else just loses its kind.
    for (Creature& c : stage.Creatures)
        if (static_cast<ActorBody*>(&c) == &body) {
            FreeCreature(stage, c);  // references to it go stale
            return;
        }
    body.kind = 0;
}

void BubblesToItems(Play p, int item, int score) {
    for (Bubble& b : p.stage.Bubbles) {
        if (!b.active || b.special == SpecialLetter || b.action == ACT_BUBBLE_POP ||
            b.action == ACT_BUBBLE_POP_ALONE)
            continue;
        const int row = LandingRow(p.world, int(b.x) / kTileSize);
        const int landY = row < 0 ? kNoFloorY : row * kTileSize - 1;
        Game::PopBubble(p, b, 0, 0);
        if (BonusItem* it = Create(p, item, 0, score, 0, 0, 0, 0)) {
            it->x = it->targetX = int16_t(int(b.x));
            it->y = int16_t(int(b.y));
            it->targetY = int16_t(landY);
            it->action = ACT_PI_FALLDOWN;
        }
    }
}

void AwardPendingPrize(Play p, int code) {
    if (code < kFirstPrizeCode || code >= kFirstPrizeCode + 6) {
        LogPrintf("Prize %d is no prize\n", code);
        return;
    }
    const PrizeCode& prize = PrizeCodes[code - kFirstPrizeCode];
    constexpr int kCentreColumn = 16;
    // The first solid tile from row 2 down is the landing place. If the centre column has none, no
    // prize item falls, yet the bubbles are still converted.
    for (int row = 2; row < kLevelRows; ++row)
        if (TileSolidAt(p.world, row, kCentreColumn)) {
            Create(p, code, 0, prize.score, 400, 0, 400, row * kTileSize);
            break;
        }
    BubblesToItems(p, prize.bubbleItem, 700);
}

}  // namespace Bonus

namespace Game {

void OnLevelCleared(Play p) {
    // The prize runs first, so it claims the bubbles before the stage's own item or a lucky score
    // can.
    if (p.session.PendingPrize != 0) Bonus::AwardPendingPrize(p, p.session.PendingPrize);
    // What the remaining bubbles turn into: the stage's own item, or one
    // for a lucky score.
    static const int kStageItems[][2] = {{1, 79},  {5, 26},  {10, 24}, {15, 82}, {20, 32}, {25, 35},
                                         {30, 18}, {35, 28}, {40, 45}, {45, 33}, {50, 27}, {55, 30},
                                         {60, 41}, {65, 48}, {70, 80}, {75, 81}, {80, 1},  {85, 6}};
    static const int kLucky[10] = {33, 31, 34, 35, 36, 38, 45, 37, 30, 25};
    static const int kTwin[10] = {8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    const int stageNumber = p.session.LevelNumber.Get();
    const int s1 = p.session.Heroes[0].score, s2 = p.session.Heroes[1].score;
    auto hundreds = [](int s) { return s / 100 % 10; };
    auto tens = [](int s) { return s / 10 % 10; };
    int item = 0;
    // Only the last two digits are compared, so stage 105 gives item 26 just as stage 5 does.
    for (const auto& e : kStageItems)
        if (stageNumber % 100 == e[0]) item = e[1];
    // Scores under 110 are left out, since 0 to 9 would match with two zero digits. Score 4770 has
    // hundreds 7 and tens 7 and so picks kLucky[7], item 37. A set stage item takes precedence
    // over any score.
    if (item == 0 && s1 >= 110) {
        if (hundreds(s1) == tens(s1))
            item = kLucky[tens(s1)];
        else if (p.session.TwoPlayers) {
            if (s2 >= 110 && hundreds(s2) == tens(s2))
                item = kLucky[tens(s2)];
            else if (s2 < 110 && s1 % 1000 == s2 % 1000)
                item = kTwin[tens(s1)];
        }
    }
    if (item != 0) Bonus::BubblesToItems(p, item, 700);
    p.stage.LevelEndFrame = p.stage.Frame + (IsSecretLevel(stageNumber) ? 1500 : 800);
}

void MonstersToItems(Play p, int x, int y, int score, int item) {
    Stage& stage = p.stage;
    // The hero slots lie below kFirstMonsterSlot and are passed over. FromMonster frees each slot
    // even when the item records have run out.
    for (int i = kFirstMonsterSlot; i < kMaxCreatures; ++i)
        if (stage.Creatures[i].kind != KindFree) Bonus::FromMonster(p, stage.Creatures[i], score, item);
    for (Bubble& b : stage.Bubbles) {
        if (!b.active) continue;
        b.action = ACT_BUBBLE_POP;
        b.timer = stage.PlayNow;
        b.kind = 0;  // what it held is gone
    }
    ClearParticles();
    ParticleBurst(x, y - 30, 1000, 4, 3.0f);
}

void PickupItem(Play p, int hero, BonusItem& item) {
    char name[40];
    std::snprintf(name, sizeof name, "Effects.PickupItem%d", PortableRand() % 3);
    FXPlaySound(name, 100, 50);
    if (item.effect != 0)
        CountUp(p.session.Counters.effectItems);
    else
        CountUp(p.session.Counters.plainItems);
    if (hero == 1 || hero == 2) AddScore(p.session.Heroes[hero - 1].score, item.score);
    ScorePopups::Add(p.stage, item.x, item.y, item.score);
    ApplyItemEffect(p, hero, item.effect);
    item.item = 0;
}

}  // namespace Game
