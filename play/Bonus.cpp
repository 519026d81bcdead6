#include "play/Bonus.h"

#include <cstdio>

#include "Engine/Core/Random.h"
#include "Engine/Sound/Sound.h"
#include "play/Creatures.h"
#include "play/Tips.h"
#include "play/actors/ActorRules.h"
#include "world/World.h"

#include "play/Game.h"
#include "play/ScorePopups.h"
#include "play/Session.h"
#include "play/Stage.h"

namespace Bonus {

void RecordLevelState(Play p) {
    p.session.HeroPresent[0] = p.stage.Creatures[0].kind != KindFree;
    p.session.HeroPresent[1] = p.stage.Creatures[1].kind != KindFree;
    // The first stage of a game has no heroes yet: both come.
    if (!p.session.HeroPresent[0] && !p.session.HeroPresent[1])
        p.session.HeroPresent[0] = p.session.HeroPresent[1] = 1;
    p.session.SecretWarp = 0;
}

void ScheduleNext(Play p) {
    p.stage.FirstItemFrame = -1;
    p.stage.SecondItemFrame = -1;
}

void SpawnFirst(Play) {}
void SpawnSecond(Play) {}

BonusItem* Create(Play p, int item, int source, int score, int x, int y, int targetX, int targetY) {
    for (BonusItem& b : p.stage.BonusItems) {
        if (b.item != 0) continue;
        b = BonusItem{};
        b.item = uint16_t(item);
        b.source = uint16_t(source);
        b.score = score;
        b.targetX = int16_t(targetX);
        b.targetY = int16_t(targetY);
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
            b.vx = int16_t(RandomDraw(RandomCursor) % 4 + (x <= 400 ? 2 : -6));
        }
        b.vanishFrame = int32_t(p.stage.Frame) + 900;
        char name[40];
        std::snprintf(name, sizeof name, "Items.Item_%03d", item);
        Tips::Trigger(name);
        std::snprintf(name, sizeof name, "Effects.CreateItem%d", PortableRand() % 3);
        FXPlaySound(name, 100, 50);
        return &b;
    }
    return nullptr;
}

// The floor under a column: the first solid tile (rows 2..21) with a free
// one above it; -1 when the column has none.
int LandingRow(const World& world, int column) {
    for (int row = 2; row < kLevelRows; ++row)
        if (TileSolidAt(world, row, column) && !TileSolidAt(world, row - 1, column)) return row;
    return -1;
}

void FromMonster(Play p, ActorBody& body, int score, int item) {
    // A stage without a floor anywhere must not stall the draw: after a
    // bound the item lands on the bottom edge.
    int landX = 400, landY = kLevelHeight - 1;
    for (int tries = 0; tries < 200; ++tries) {
        const int x = RandomDraw(RandomCursor3) % 700 + 50;
        const int row = LandingRow(p.world, x / kTileSize);
        if (row < 0) continue;
        landX = x;
        landY = row * kTileSize - 1;
        break;
    }
    Create(p, item, body.kind, score, int(body.x), int(body.y), landX, landY);
    Stage& stage = p.stage;
    for (Creature& c : stage.Creatures)
        if (static_cast<ActorBody*>(&c) == &body) {
            FreeCreature(stage, c);  // references to it go stale
            return;
        }
    body.kind = 0;
}

void BubblesToItems(Play p, int item, int score) {
    for (Bubble& b : p.stage.Bubbles) {
        if (!b.active || b.special == 4 || b.action == ACT_BUBBLE_POP || b.action == ACT_BUBBLE_POP_ALONE)
            continue;
        const int row = LandingRow(p.world, int(b.x) / kTileSize);
        const int landY = row < 0 ? 564 : row * kTileSize - 1;
        Game::PopBubble(p, b, 0, 0);
        if (BonusItem* it = Create(p, item, 0, score, 0, 0, 0, 0)) {
            it->x = it->targetX = int16_t(int(b.x));
            it->y = int16_t(int(b.y));
            it->targetY = int16_t(landY);
            it->action = ACT_PI_FALLDOWN;
        }
    }
}

}  // namespace Bonus

namespace Game {

void OnLevelCleared(Play p) {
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
    for (const auto& e : kStageItems)
        if (stageNumber % 100 == e[0]) item = e[1];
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

void PickupItem(Play p, int hero, BonusItem& item) {
    char name[40];
    std::snprintf(name, sizeof name, "Effects.PickupItem%d", PortableRand() % 3);
    FXPlaySound(name, 100, 50);
    if (item.effect != 0)
        ++p.session.Counters.effectItems;
    else
        ++p.session.Counters.plainItems;
    if (hero == 1 || hero == 2) p.session.Heroes[hero - 1].score += item.score;
    ScorePopups::Add(p.stage, item.x, item.y, item.score);
    item.item = 0;
}

}  // namespace Game
