// The monsters' decision steps by kind. For now every monster walks its
// floor and turns at walls and gaps; the kinds' own manners come with the
// monsters' rules.

#include "play/Creatures.h"
#include "play/Stage.h"
#include "play/actors/ActorRules.h"
#include "world/World.h"

namespace {

void WalkThink(Play p, Creature& c, int supported) {
    if (c.invulnerable > 0) --c.invulnerable;
    if (c.action != ACT_WALK || !supported) return;
    const CreatureParams& params = p.world.Constants.creatures[c.kind];
    float speed = params.speedx > 0 ? params.speedx : 1.0f;
    if (c.angry) speed *= 1.5f;
    const int right = c.facing & kFacingRight;
    // A wall ahead or a gap below the leading edge turns it round.
    if (!Creatures::IsFree(p.world, c, right, 0) || Creatures::IsFree(p.world, c, right | 0x80, 0)) {
        c.facing ^= kFacingRight;
        c.walked = 0;
        return;
    }
    c.x += right ? speed : -speed;
    ++c.walked;
}

}  // namespace

void FillMonsterRules(CreatureKindRules* table) {
    for (int k = KindVedro; k <= KindBoss; ++k) table[k].Think = WalkThink;
}
