// The dripper ("kran"): it flies, drifting up and down between what lies
// above and below it, and drips on a hero right under it.

#include <cmath>

#include "play/Stage.h"
#include "play/actors/MonsterFamilies.h"
#include "world/Constants.h"

namespace monsters {

void DripperThink(Play p, Creature& c, int) {
    const CreatureParams& k = Params(p, c);
    PickVertical(c);
    // A hero lower down.
    if (Creature* hero = Creatures::FindHero(p, c, 128)) {
        if (c.cooldown == 0 && c.invulnerable == 0 && std::fabs(c.x - hero->x) < 50 &&
            std::fabs(c.y - hero->y) < k.atk_dist) {
            c.cooldown = int(k.fire);
            c.action = ACT_ATTACK;
            c.shotDone = 0;
        }
    }
    Bounce(p, c);
    KeepInside(c, 544 - c.h);
    // It holds still while it drips.
    if (c.action == ACT_ATTACK) return;
    Creatures::WalkStep(p, c);
    VerticalStep(p, c);
}

}  // namespace monsters
