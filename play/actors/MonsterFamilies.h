#pragma once
// What the monster families share: the timed states every monster counts
// down before its family decides, turning, jumping, bouncing off the level
// and the vertical drift of the dripper and the flyers. Each family lives in
// its own file and fills its kinds' entries of the kind table.

#include "play/Play.h"
#include "play/actors/KindTable.h"
#include "world/Constants.h"

namespace monsters {

const CreatureParams& Params(Play p, const Creature& c);
// A turn: facing 0 becomes 1, anything else 0 (which also drops the
// vertical bits; the next step picks a new one).
void Turn(Creature& c);
// True on frames whose number is a multiple of 60.
bool EveryMinute(Play p);
void Jump(Play p, Creature& c, uint8_t action);
// Off what lies above or below (by the vertical bit) while the side is
// free; off the side otherwise.
void Bounce(Play p, Creature& c);
// A creature moving neither up nor down picks one at random.
void PickVertical(Creature& c);
// Up when its feet are below bottom, down when its head reaches the top.
void KeepInside(Creature& c, float bottom);
void VerticalStep(Play p, Creature& c);

// The states every monster shares; false when the family does nothing
// more this frame.
bool SharedStates(Play p, Creature& c);

using FamilyThink = void (*)(Play, Creature&, int);
template <FamilyThink family>
void Think(Play p, Creature& c, int onGround) {
    if (SharedStates(p, c)) family(p, c, onGround);
}

void FillWalkerRules(CreatureKindRules* table);
void FillDripperRules(CreatureKindRules* table);
void FillHopperRules(CreatureKindRules* table);
void FillFlyerRules(CreatureKindRules* table);

}  // namespace monsters
