#pragma once
// Behaviour by creature kind: one table of functions indexed by kind, each
// family filling its own entries from its own file.

#include "play/Actors.h"
#include "play/Play.h"

struct CreatureKindRules {
    // The kind's decision step, after the physics of the frame; supported
    // is 1 when the creature stands on something.
    void (*Think)(Play p, Creature& c, int supported) = nullptr;
};

// Index = CreatureKind; filled on first use.
const CreatureKindRules& KindRules(int kind);

// The families' entries.
void FillHeroRules(CreatureKindRules* table);
void FillMonsterRules(CreatureKindRules* table);

namespace Game {
// Puts hero 1 or 2 into its slot at its start place.
void SpawnHero(Play p, int hero);
// One frame of a hero's own rules (controls, jumping).
void UpdateHero(Play p, Creature& c, int supported);
void UpdateLostHearts(Play p);
// The decision step of any creature, through its kind's rules.
void CreatureThink(Play p, Creature& c, int supported);

void UpdateBubbles(Play p);
// A bubble popped by a creature of that kind.
void PopBubble(Play p, Bubble& bubble, int byKind, int alone);

void UpdateSpecialBubbleSpawns(Play p);
void UpdateWaterFlood(Play p);
void UpdateFireHazards(Play p);
void UpdateIceHazards(Play p);
void BonusFireworks(Play p);

void UpdateBullets(Play p);
}  // namespace Game
