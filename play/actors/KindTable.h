#pragma once
// Behaviour by creature kind: one table of functions indexed by kind, each
// family filling its own entries from its own file. The rules of heroes,
// bubbles and monsters and the drawing that fires their animation events.

#include "play/Play.h"
#include "play/actors/Actors.h"

class Animation;
class Surface;

struct CreatureKindRules {
    // The kind's decision step, after the physics of the frame; supported
    // is 1 when the creature stands on something.
    void (*Think)(Play p, Creature& c, int supported) = nullptr;
    // The animation of the walking state and its events (animate pass).
    void (*AnimateWalk)(Play p, Creature& c, Animation& anim) = nullptr;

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

// Index = CreatureKind; filled on first use.
const CreatureKindRules& KindRules(int kind);

// The families' entries.
void FillHeroRules(CreatureKindRules* table);
void FillMonsterRules(CreatureKindRules* table);
void FillAnimateRules(CreatureKindRules* table);

// The chain-pop tables, by popChain; a longer chain keeps the last entry.
constexpr int kPopChainEntries = 8;
extern const int PopKinds[kPopChainEntries];
extern const int PopScores[kPopChainEntries];
// The particle kind the boss's burst shows: the warm (amber) spark, the
// reddest of the kinds that fall as a burst does.
constexpr int kBossBurstKind = 4;

namespace HeroLives {
// The lives and hearts in use: the shared pool in shared mode, else the
// hero's own (hero 1 or 2).
int Get(const Session& s, int hero);
void Add(Session& s, int hero, int n);
int Hearts(const Session& s, int hero);
void SetHearts(Session& s, int hero, int n);
}  // namespace HeroLives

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

namespace Game {
// Puts hero 1 or 2 into its slot at its start place.
void SpawnHero(Play p, int hero);
// One frame of a hero's own rules; canJump when on the ground or a lift.
void UpdateHero(Play p, Creature& c, int canJump);
// A hero (only a hero) loses a life and goes into pain.
void HeroDie(Play p, Creature& c);
// The pain is over (timer 0): play on, respawn, leave or game over.
void HeroPainEnd(Play p, Creature& c);
void AddLostHeart(Stage& stage, float x, float y);
// The lost hearts rise, and heroes touching them win a life back.
void UpdateLostHearts(Play p);
// The decision step of any creature, through its kind's rules.
void CreatureThink(Play p, Creature& c, int supported);

// The hero's bubble shot from (x, y).
void ShootBubble(Play p, Creature& hero, float x, float y);
void UpdateBubbles(Play p);
// A bubble popped by hero 1 or 2 (0: no score, no effect).
void PopBubble(Play p, Bubble& bubble, int hero, int alone);
// A closing bubble's "ToRetort" has ended: its monster is inside, or breaks it.
void FinishCapture(Play p, Bubble& bubble);

// Letter bubbles by their chances, hazard bubbles by the stage's
// frequencies or their keys (V, M, O, L), while monsters remain.
void UpdateSpecialBubbleSpawns(Play p);
void UpdateWaterFlood(Play p);
void UpdateFireHazards(Play p);
void UpdateIceHazards(Play p);
// A lightning bolt hits the creature: the boss is hurt, others leave as items.
void LightningKill(Play p, Creature& c);
// While the letters' bonus runs, bursts of sparks over the level.
void BonusFireworks(Play p);
// Up to count particles of kind flying out from (x, y), slower by divisor.
void ParticleBurst(int x, int y, int count, int kind, float divisor);

void UpdateBullets(Play p);
// A bullet of kind from the shooter; direction -1 takes the shooter's.
void FireBullet(Play p, ActorBody& shooter, int kind, int direction);

}  // namespace Game

namespace Bubbles {
// A special bubble (1 water, 2 lightning, 3 fire, 4 letter, 5 ice) comes in
// through a vent, or at one of the stage's special places.
void SpawnSpecial(Play p, int kind, int letter);
// An empty bubble popped by hero 1 or 2: its sound, count and hazard.
void ReleaseSpecial(Play p, Bubble& bubble, int hero);
}  // namespace Bubbles

namespace WaterStreams {
// The move of a stream whose head falls a row.
constexpr int kStreamFalls = 128;
// A stream from the pixel (x, y) flowing right (direction 1) or left.
void Start(Stage& stage, int x, int y, int direction, int heroKind);
// The trail follows the head, which moves 0 left, 1 right or falls.
void Step(WaterStream& stream, int move);
}  // namespace WaterStreams

// A cell at (column, row) that spreads toward direction (1 right) spread
// more times, for life frames.
namespace FireHazards {
void Add(Stage& stage, int column, int row, int direction, int spread, int life);
}
namespace IceHazards {
void Add(Stage& stage, int column, int row, int direction, int spread, int life);
}

namespace Game {
// The animate pass steps the animations and fires the rules tied to their
// events; the drawing pass only draws what it left into target.
void AnimateCreatures(Play p);
void DrawCreatures(const Play& p, Surface* target);
void AnimateBubbles(Play p);
void DrawBubbles(const Play& p, Surface* target);
void DrawHazards(const Play& p, Surface* target);
// The bullets' flight along their animations.
void AnimateBullets(Play p);
void DrawBullets(const Play& p, Surface* target);
}  // namespace Game
