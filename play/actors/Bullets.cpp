// Bullets: the play update's call, empty until the bullets' rules come.

#include "play/actors/ActorRules.h"

namespace Game {
void UpdateBullets(Play) {}
}  // namespace Game
