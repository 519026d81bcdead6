#pragma once
// The animation of creatures and bubbles, and the drawing of creatures,
// bubbles and hazards. The animate pass steps the animations and fires the
// rules tied to their events; the drawing pass only draws what it left into
// target.

#include "play/Play.h"

class Animation;
class Surface;
struct Creature;

namespace Game {
void AnimateCreatures(Play p);
void DrawCreatures(const Play& p, Surface* target);
void AnimateBubbles(Play p);
void DrawBubbles(const Play& p, Surface* target);
void DrawHazards(const Play& p, Surface* target);
}  // namespace Game

// The animate entries of the kind table.
namespace ActorAnim {
// The walking state: a hero stands, idles or walks; a monster walks; the
// boss turns a readied egg into its attack at the end of a step.
void HeroWalk(Play p, Creature& c, Animation& anim);
void MonsterWalk(Play p, Creature& c, Animation& anim);
void BossWalk(Play p, Creature& c, Animation& anim);
// A hero's shot while its cooldown runs: its "Fire" event releases the
// bubble or the power-up's bullet once per attack.
bool HeroShot(Play p, Creature& c, Animation& anim);
// A monster's attack: its "Fire" releases the kind's weapon once.
void MonsterAttack(Play p, Creature& c, Animation& anim);
}  // namespace ActorAnim
