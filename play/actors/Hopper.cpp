// The hopper ("ventilator"): it hops without pause, turns at walls, wraps
// from the bottom of the screen to the top and blows at a hero ahead.

#include <cmath>

#include "play/Stage.h"
#include "play/actors/Creatures.h"
#include "play/actors/MonsterFamilies.h"
#include "world/World.h"

namespace monsters {

void HopperThink(Play p, Creature& c, int onGround) {
    const CreatureParams& k = Params(p, c);
    const int facing = c.facing & kFacingRight;
    if (!Creatures::IsFree(p.world, c, facing, 0) && Creatures::IsFree(p.world, c, facing ^ kFacingRight, 0))
        Turn(c);
    // Every landing is the next hop.
    if (c.action == ACT_WALK && onGround) Jump(p, c, ACT_JUMPFRONT);
    Creatures::WalkStep(p, c);
    if (c.y > 544)
        c.y = 1;
    else if (c.y <= 0)
        c.y = 543;
    Creature* hero = Creatures::FindHero(p, c, c.facing & kFacingRight);
    if (hero && c.cooldown == 0 && std::fabs(c.y - hero->y) < k.atk_dist && c.invulnerable == 0) {
        c.cooldown = int(k.fire);
        c.action = ACT_ATTACK;
        c.shotDone = 0;
    }
}

}  // namespace monsters
