// The flyers ("ufo", "boss"): they fly and bounce off walls, floors and
// ceilings and the edges of the screen; the boss lays eggs that arm the
// stage's monster respawners.

#include "play/Stage.h"
#include "play/actors/KindTable.h"
#include "play/actors/MonsterFamilies.h"
#include "world/Constants.h"

namespace monsters {

void FlyerThink(Play p, Creature& c, int) {
    PickVertical(c);
    // The walk animation turns a readied egg into the attack (animate pass).
    if (KindRules(c.kind).armsRespawnPoints && c.cooldown == 0 && p.stage.RespawnPointCount > 0) {
        c.cooldown = int(Params(p, c).fire);
        c.shotDone = 0;
    }
    Bounce(p, c);
    Creatures::WalkStep(p, c);
    KeepInside(c, 544);
    VerticalStep(p, c);
}

}  // namespace monsters
