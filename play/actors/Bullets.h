#pragma once
// Bullets: the monsters' weapons and the heroes' fire, ice and lightning,
// eight at a time. The play update moves them, culls them at the edges and
// finds what they hit; the animate pass plays their animations, and their
// effects strike at the hit animation's events.

#include "play/Play.h"

class Surface;
struct ActorBody;
struct Bullet;
struct Creature;

// Bullet kinds by number (the names' order in the constants).
enum BulletKind : int {
    BulletKran = 1,
    BulletVentilator = 2,
    BulletUtug = 3,
    BulletPsos = 4,
    BulletMetla = 5,
    BulletBoss = 6,
    BulletHero = 7,
    BulletFire = 8,
    BulletIce = 9,
    BulletLightning = 10,
};

// The states of a bullet.
enum BulletState : int {
    BulletCreating = 0,
    BulletFlying = 1,
    BulletBlocked = 2,  // a drip landed, an egg arrived
    BulletHitting = 3,
};

namespace Bullets {
// A bullet of kind from the shooter (a creature or a bubble), placed at the
// shooter kind's offsets; flags bit 0 set shoots to the right. flags -1
// takes a creature's facing or a bubble's direction. Null when all eight
// are flying.
Bullet* Fire(Play p, const ActorBody& shooter, int kind, int flags);
// A monster's attack releasing its weapon: the boss's egg is aimed at one
// of the stage's respawn points.
Bullet* FireWeapon(Play p, Creature& shooter, int kind);
// 1 when the bullet kind's target class lets it hit the creature kind.
int MayHit(int targetClass, int creatureKind);
}  // namespace Bullets

namespace Game {
void UpdateBullets(Play p);
// A bullet of kind from the shooter; direction -1 takes the shooter's.
void FireBullet(Play p, ActorBody& shooter, int kind, int direction);
// Each bullet's animation for its state stepped, and what its events do:
// flying once made, gone after a settling flight or a block, the strike on
// its victim. The update moves them.
void AnimateBullets(Play p);
void DrawBullets(const Play& p, Surface* target);
}  // namespace Game
