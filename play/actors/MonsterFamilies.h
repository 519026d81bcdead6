#pragma once
// What the monster families share: the timed states every monster counts
// down before its family decides, walking, finding a hero, turning, jumping,
// bouncing off the level and the vertical drift of the dripper and the
// flyers. Each family lives in its own file; its entries of the kind table
// are declared here.

#include <cstdint>

#include "play/Play.h"

struct Creature;
struct CreatureParams;

// Monster helpers the families share.
namespace Creatures {
// One step of walking the way it faces, with a random turn now and then.
void WalkStep(Play p, Creature& c);
// Hero 1 (then hero 2 in a two-player game) by direction: 0 left, 1 right
// (both within 40 pixels of height), 64 higher up, 128 lower down.
Creature* FindHero(Play p, const Creature& c, int direction);
// 1 when a platform with room for the creature lies a jump above it.
int PlatformAbove(Play p, const Creature& c);
}  // namespace Creatures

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

// A family's decision step behind the shared states: the kind table's
// Think of its kinds.
using FamilyThink = void (*)(Play, Creature&, int);
template <FamilyThink family>
void Think(Play p, Creature& c, int onGround) {
    if (SharedStates(p, c)) family(p, c, onGround);
}

// The walkers ("vedro", "tapki", "utug", "psos", "metla") and their kinds'
// attacks: the start of one, and a frame of one in progress.
void WalkerThink(Play p, Creature& c, int onGround);
void TapkiAttack(Play p, Creature& c);
void UtugAttack(Play p, Creature& c);
void PsosAttack(Play p, Creature& c);
void PsosPull(Play p, Creature& c);
void MetlaAttack(Play p, Creature& c);
void MetlaSweep(Play p, Creature& c);
// The dripper ("kran").
void DripperThink(Play p, Creature& c, int onGround);
// The hopper ("ventilator").
void HopperThink(Play p, Creature& c, int onGround);
// The flyers ("ufo", "boss").
void FlyerThink(Play p, Creature& c, int onGround);

}  // namespace monsters
