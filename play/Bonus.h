#pragma once
// Bonus items, pickups and item effects: what the stage flow and the play
// update need of them so far. Their full rules come later.

#include <cstdint>

#include "play/Play.h"

struct BonusItem;
struct HeroStats;

namespace Bonus {
// Who was in play when the stage ended; a pending secret warp is dropped.
void RecordLevelState(Play p);
// Plans the stage's two timed items.
void ScheduleNext(Play p);
void SpawnFirst(Play p);
void SpawnSecond(Play p);
// A bonus item that falls or flies to (targetX, targetY); null when full.
BonusItem* Create(Play p, int item, int source, int score, int x, int y, int targetX, int targetY);
}  // namespace Bonus

namespace Game {
// The stage is clear: its deadline is set.
void OnLevelCleared(Play p);
// The hero (1 or 2) takes an item: its score is added.
void PickupItem(Play p, int hero, BonusItem& item);
}  // namespace Game
