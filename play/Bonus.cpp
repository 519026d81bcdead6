#include "play/Bonus.h"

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
    if (item <= 0) return nullptr;  // item 0 is a free slot
    for (BonusItem& b : p.stage.BonusItems) {
        if (b.item != 0) continue;
        b = BonusItem{};
        b.item = uint16_t(item);
        b.source = uint16_t(source);
        b.score = score;
        b.x = int16_t(x);
        b.y = int16_t(y);
        b.targetX = int16_t(targetX);
        b.targetY = int16_t(targetY);
        b.action = ACT_PI_FALLDOWN;
        b.vanishFrame = int32_t(p.stage.Frame) + 900;
        return &b;
    }
    return nullptr;
}

}  // namespace Bonus

namespace Game {

void OnLevelCleared(Play p) {
    p.stage.LevelEndFrame = p.stage.Frame + (IsSecretLevel(p.session.LevelNumber.Get()) ? 1500 : 800);
}

void PickupItem(Play p, int hero, BonusItem& item) {
    if (hero == 1 || hero == 2) p.session.Heroes[hero - 1].score += item.score;
    ScorePopups::Add(p.stage, item.x, item.y, item.score);
    item.item = 0;
}

}  // namespace Game
