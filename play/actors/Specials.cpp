// Special bubbles, water, fire and ice, fireworks: the play update's
// calls, empty until those rules come.

#include "play/actors/ActorRules.h"

namespace Game {
void UpdateSpecialBubbleSpawns(Play) {}
void UpdateWaterFlood(Play) {}
void UpdateFireHazards(Play) {}
void UpdateIceHazards(Play) {}
void BonusFireworks(Play) {}
}  // namespace Game
