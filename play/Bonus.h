#pragma once
// Bonus items, pickups and item effects: what the stage flow and the play
// update need of them so far. Their full rules come later.

#include <cstdint>

#include "play/Play.h"

struct BonusItem;
struct ActorBody;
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
// The monster (a creature, or the one a bubble holds) leaves as a thrown
// item landing on a floor; its slot or the bubble's content is freed, also
// when no item record was free.
void FromMonster(Play p, ActorBody& body, int score, int item);
// Every floating or flying bubble but letters becomes a falling item.
void BubblesToItems(Play p, int item, int score);
}  // namespace Bonus

namespace Game {
// The stage is clear: the remaining bubbles may become items; the
// stage's deadline is set.
void OnLevelCleared(Play p);
// The hero (1 or 2) takes an item: its sound, counters and score.
void PickupItem(Play p, int hero, BonusItem& item);
}  // namespace Game
