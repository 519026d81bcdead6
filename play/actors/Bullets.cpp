// Bullets: the play update's and the drawing's calls, empty until the
// bullets' rules come.

#include "play/actors/ActorRules.h"

namespace Game {
void UpdateBullets(Play) {}
void UpdateDrawBullets(Play, Surface*) {}
void FireBullet(Play, ActorBody&, int, int) {}
}  // namespace Game
