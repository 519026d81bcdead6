/*
 * Holds the game's global records and the creature references that outlast a frame. Freeing a slot
 * raises its generation: a reference taken at generation 7 no longer resolves at 8, even with a
 * new creature in the slot.
 */
#include "play/Stage.h"

#include "play/Play.h"
#include "play/PlayRun.h"
#include "play/Session.h"
#include "world/World.h"

Stage TheStage;
Session TheSession;
PlayRun ThePlayRun;
PlayAnimations PlayAnims;

Play ThePlay() { return Play{TheWorld, TheSession, TheStage}; }

Creature* ResolveCreature(Stage& stage, const CreatureRef& ref) {
    if (ref.slot < 0 || ref.slot >= kMaxCreatures) return nullptr;
    Creature& c = stage.Creatures[ref.slot];
    if (c.kind == KindFree || stage.CreatureGenerations[ref.slot] != ref.generation) return nullptr;
    return &c;
}

CreatureRef RefOf(const Stage& stage, const Creature& c) {
    const ptrdiff_t slot = &c - stage.Creatures;
    // A creature outside the table gets slot -1, which ResolveCreature turns into null.
    if (slot < 0 || slot >= kMaxCreatures) return CreatureRef{};
    return CreatureRef{int8_t(slot), stage.CreatureGenerations[slot]};
}

void FreeCreature(Stage& stage, Creature& c) {
    const ptrdiff_t slot = &c - stage.Creatures;
    c.kind = KindFree;
    if (slot >= 0 && slot < kMaxCreatures) ++stage.CreatureGenerations[slot];
}
