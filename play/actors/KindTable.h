#pragma once
// Behaviour by creature kind: one constant table of functions indexed by
// kind (KindTable.cpp lists every kind's entries in one place). A null
// entry means the kind has no rule of its own there.

#include "play/Play.h"

class Animation;
struct Creature;

struct CreatureKindRules {
    // The kind's own part of the creature step, after the pushing and before
    // the fall: a hero rides and pops bubbles, then runs its update. It is
    // given the frame's vertical step and whether the creature stands, and
    // returns whether it stands.
    int (*OwnStep)(Play p, Creature& c, int dy, int standing) = nullptr;
    // The kind's decision step, after the physics of the frame; supported
    // is 1 when the creature stands on something.
    void (*Think)(Play p, Creature& c, int supported) = nullptr;

    // The animate pass and the rules its events fire.
    // A shot that takes the animation whatever the state (a hero's, while
    // its cooldown runs); true when it took this frame's animation.
    bool (*AnimateShot)(Play p, Creature& c, Animation& anim) = nullptr;
    // The walking state and its events.
    void (*AnimateWalk)(Play p, Creature& c, Animation& anim) = nullptr;
    // ACT_ATTACK, whose "Fire" releases the kind's weapon.
    void (*AnimateAttack)(Play p, Creature& c, Animation& anim) = nullptr;

    // A monster's own ways inside its family's step.
    // Walkers: starts the kind's attack on the hero ahead within reach;
    // null: the kind does not attack.
    void (*StartAttack)(Play p, Creature& c) = nullptr;
    // Walkers: a frame of an attack in progress; null leaves its end to the
    // attack animation.
    void (*HoldAttack)(Play p, Creature& c) = nullptr;
    // Walkers, per mille each frame of walking on the ground: a jump up at a
    // hero higher up; hiding under itself (whatever it does on the ground).
    int jumpAtHeroChance = 10;
    int blockChance = 0;
    // Flyers: readies an egg whenever it may fire and the stage has respawn
    // points for the eggs to arm.
    bool armsRespawnPoints = false;
};

// Index = CreatureKind; a kind outside the table has no rules.
const CreatureKindRules& KindRules(int kind);

namespace Game {
// The decision step of any creature, through its kind's rules.
void CreatureThink(Play p, Creature& c, int supported);
}  // namespace Game
