#pragma once
// Bonus items, pickups and item effects: the items monsters leave, the
// stage's two timed items, the prizes, what the remaining bubbles become
// when a stage is cleared, the pickup with its effect, and the six letters
// with their bonus.

#include <cstdint>

#include "play/Play.h"

struct BonusItem;
struct ActorBody;
struct HeroStats;

// The food table of the second timed item: (item, score) by index.
constexpr int kPrizeEntries = 60;
struct Prize {
    int item, score;
};
extern const Prize PrizeTable[kPrizeEntries];

// The effect ids a pickup knows; others do nothing.
constexpr int kItemEffects = 111;
constexpr int kSecretWarpEffect = 110;
// The frame no timed item reaches once the letters are done.
constexpr int kNoMoreItemsFrame = 1111111;

namespace Bonus {
// Who was in play when the stage ended; a pending secret warp is dropped.
void RecordLevelState(Play p);
// Plans the stage's two timed items: an award when one is due, the food.
void ScheduleNext(Play p);
// The award (or stage) item at the item place; the food at the food place.
void SpawnFirst(Play p);
void SpawnSecond(Play p);
// The food's index into PrizeTable for the stage and a draw r.
int FoodIndex(int stageNumber, int twoPlayers, int r);
// A bonus item that falls or flies to (targetX, targetY); null when full.
BonusItem* Create(Play p, int item, int source, int score, int x, int y, int targetX, int targetY);
// The monster (a creature, or the one a bubble holds) leaves as a thrown
// item landing on a floor; its slot or the bubble's content is freed, also
// when no item record was free.
void FromMonster(Play p, ActorBody& body, int score, int item);
// Every floating or flying bubble but letters becomes a falling item.
void BubblesToItems(Play p, int item, int score);
// A prize code 68..73: its item falls at the centre, every bubble becomes
// the code's item worth 700.
void AwardPendingPrize(Play p, int code);
}  // namespace Bonus

namespace Game {
// The stage is clear: a pending prize is paid, the remaining bubbles may
// become items; the stage's deadline is set.
void OnLevelCleared(Play p);
// Every monster becomes an item worth score; bubbles burst empty.
void MonstersToItems(Play p, int x, int y, int score, int item);
// The hero (1 or 2) takes an item: its sound, counters, score and effect.
// The item may ask for another stage (a warp): callers check StageRequested.
void PickupItem(Play p, int hero, BonusItem& item);
void ApplyItemEffect(Play p, int hero, int effect);
// A hero (its statistics in the session) takes letter 0..5; the sixth
// brings the letters bonus.
void CollectLetter(Play p, HeroStats& stats, int letter);
void LettersBonus(Play p, HeroStats& stats);
}  // namespace Game
