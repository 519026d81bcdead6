#pragma once
// The physics every creature shares, one slot a frame: wrap-around, lifts,
// gravity, the ground, resting on a blocking "vedro" or a frozen monster,
// landing, pushing blocks, falling and jumping. The kind's own step and its
// decision step run inside it, through the kind table.

#include "play/Play.h"

struct Creature;

namespace Game {
// The creature physics of one slot (the update's creature step).
void CreatureStep(Play p, Creature& c);
}  // namespace Game
