// Bullets: firing, the per-frame flight with its hit test, lights and
// trails, and the animate pass in which each bullet's animation runs its
// states and its effect strikes.

#include "play/actors/Bullets.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "Engine/Core/Convert.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Graphics/Blit.h"
#include "Engine/Graphics/Lights.h"
#include "Engine/Graphics/Particles.h"
#include "Engine/Sound/Sound.h"
#include "play/ElementRules.h"
#include "play/Session.h"
#include "play/Stage.h"
#include "play/actors/BubbleHazards.h"
#include "play/actors/Creatures.h"
#include "play/actors/Heroes.h"
#include "world/World.h"

namespace {

// Length of the velocity given to a boss's shot, in pixels per frame.
constexpr float kEggSpeed = 5.0f;

// Clears the used mark along with the rest, which hands the slot back to Bullets::Fire.
void Free(Bullet& b) { b = Bullet{}; }

void KindSound(const Bullet& b, const char* what) {
    char name[64];
    std::snprintf(name, sizeof name, "Bullets.%s_%s", BulletKindNames[b.kind], what);
    FXPlaySound(name);
}

// The facing a shooter fires with when the caller names none.
int FacingOf(const Stage& stage, const ActorBody& shooter) {
    // The shooter is found by address, since the facing is kept under different names in creatures
    // and bubbles and is not read through ActorBody.
    for (const Creature& c : stage.Creatures)
        if (static_cast<const ActorBody*>(&c) == &shooter) return c.facing;
    for (const Bubble& b : stage.Bubbles)
        if (static_cast<const ActorBody*>(&b) == &shooter) return b.direction;
    // A shooter found in neither table fires to the left.
    return 0;
}

// The centre of a respawn point, halves truncated as the element's own
// rules take it.
bool RespawnCentre(const Stage& stage, int index, float& x, float& y) {
    // Also false for an empty entry. The outputs are written on success alone, so callers must
    // test the result before reading them.
    if (index < 0 || index >= stage.RespawnPointCount || index >= kMaxRespawnPoints) return false;
    const PlacedElement* e = stage.RespawnPoints[index];
    if (!e) return false;
    x = float(e->x + e->w / 2);
    y = float(e->y + e->h / 2);
    return true;
}

// The bullets' effects on their victims, by kind.

// "bullet_kran": the drip stuns a creature that is not in pain.
void Drip(Play p, Bullet&, Creature& v) {
    if (v.action == ACT_PAIN) return;
    v.action = ACT_IN_DROP;
    v.counter = p.world.Constants.bullet_kran_time;
}

// The monsters' other weapons: a target class of "any creature" lets them
// hit monsters too; only a hero can die of them.
void Kill(Play p, Bullet&, Creature& v) {
    if (IsHero(v)) Game::HeroDie(p, v);
}

void Burn(Play p, Bullet&, Creature& v) { Creatures::Burn(p.world, p.stage, p.session, v); }

void Freeze(Play p, Bullet&, Creature& v) {
    if (v.action == ACT_FREEZE)
        Creatures::Smash(p.session, v);
    else
        Creatures::Freeze(p.world, p.stage, p.session, v);
}

void Lightning(Play p, Bullet& b, Creature& v) {
    Game::LightningKill(p, v);
    // The bolt flies on from here in a record of its own; this one stays to
    // finish its hit animation.
    if (Bullet* next = Bullets::Fire(p, v, BulletLightning, -1)) {
        *next = b;
        next->state = BulletFlying;
    }
    b.vx = b.vy = 0;
}

// The animation of a state; a missing picture or sequence counts as ended at
// once, so that a bullet never holds its slot for good.
const char* Step(Animation* anim, Bullet& b, const char* seq) {
    if (!anim || anim->FindSequence(seq) == 0) {
        const int kind = b.kind < kBulletKinds ? b.kind : 0;
        bool& told = PlayAnims.BulletAnimationMissing[kind][b.state & 3];
        if (!told) {
            LogPrintf("Bullet %s: no animation \"%s\"\n", BulletKindNames[kind], seq);
            told = true;
        }
        return "End";
    }
    anim->Update(&b.anim, seq, 1);
    return anim->GetEventName(&b.anim);
}

// Trails and arrivals by kind, every frame of a bullet's flight.

// The drip leaves a still trail and stops on the first solid tile under it.
void DripFlight(Play p, Bullet& b) {
    if (int(p.stage.Frame) % 4 == 0) {
        const int px = int(b.x + float(RandomSigned(10)) - 5);
        const int py = int(b.y + float(RandomSigned(10)) - 5);
        if (Particle* q = AddParticle(px, py, 8, 0)) q->vx = q->vy = 0;
    }
    if (b.state == BulletFlying && TileSolidAt(p.world, int((b.y + 24) * 0.04f), int(b.x * 0.04f))) {
        b.vx = b.vy = 0;
        b.state = BulletBlocked;
    }
}

void Sparks(Play p, const Bullet& b, int particleKind) {
    if (int(p.stage.Frame) % 3 != 0) return;
    const int px = int(b.x + float(RandomSigned(10)));
    const int py = int(b.y + float(RandomSigned(10)));
    AddParticle(px, py, particleKind, 0);
}

// The warm (amber) sparks of the iron and the fire, the cold ones of the ice.
void WarmSparks(Play p, Bullet& b) { Sparks(p, b, 4); }
void ColdSparks(Play p, Bullet& b) { Sparks(p, b, 5); }

// The boss's egg stops at the respawn point it is aimed at, and glitters.
void EggFlight(Play p, Bullet& b) {
    float tx, ty;
    if (b.state == BulletFlying && RespawnCentre(p.stage, b.target, tx, ty) &&
        std::fabs(b.x - tx) < b.w / 2 && std::fabs(b.y - ty) < b.h / 2) {
        b.vx = b.vy = 0;
        b.state = BulletBlocked;
    }
    const int sx = int(b.x + float(RandomBelow(32)) - 16);
    const int sy = int(b.y + float(RandomBelow(32)) - 16);
    AddSparkle(sx, sy);
}

// An egg that has arrived arms its respawn point.
void EggArrived(Stage& stage, const Bullet& b) {
    if (b.target >= 0 && b.target < stage.RespawnPointCount && b.target < kMaxRespawnPoints)
        ElementControl::ArmRespawnElement(stage, stage.RespawnPoints[b.target]);
}

struct BulletKindRules {
    // Every frame of its flight (the play update): trails and arrivals.
    void (*Fly)(Play p, Bullet& b) = nullptr;
    // Its effect on the victim, at the hit animation's "Hit" or "End".
    void (*Strike)(Play p, Bullet& b, Creature& victim) = nullptr;
    // The end of its "Block" animation, before the bullet is freed.
    void (*Arrived)(Stage& stage, const Bullet& b) = nullptr;
    // The flight ends with the "Fly" animation (the dust puff settles).
    bool settlesInFlight = false;
};

// By BulletKind.
constexpr BulletKindRules kBulletRules[] = {
    {},                                                         // none
    {.Fly = DripFlight, .Strike = Drip},                        // "bullet_kran"
    {.Strike = Kill},                                           // "bullet_ventilator"
    {.Fly = WarmSparks, .Strike = Kill},                        // "bullet_utug"
    {.Strike = Kill},                                           // "bullet_psos"
    {.Strike = Kill, .settlesInFlight = true},                  // "bullet_metla"
    {.Fly = EggFlight, .Strike = Kill, .Arrived = EggArrived},  // "bullet_boss"
    {},                                                         // "bullet_hero": the bubble's parameters
    {.Fly = WarmSparks, .Strike = Burn},                        // "bullet_fire"
    {.Fly = ColdSparks, .Strike = Freeze},                      // "bullet_ice"
    {.Strike = Lightning},                                      // "bullet_lightning"
};
static_assert(std::size(kBulletRules) == kBulletKinds, "one entry per bullet kind");

const BulletKindRules& RulesOf(const Bullet& b) { return kBulletRules[b.kind < kBulletKinds ? b.kind : 0]; }

// The bullet's effect on its victim. The victim was found frames ago: it is
// struck only when its slot still holds the same creature.
void Strike(Play p, Bullet& b) {
    const CreatureRef ref{b.victimSlot, b.victimGeneration};
    b.victimSlot = -1;
    b.victimGeneration = 0;
    Creature* victim = ResolveCreature(p.stage, ref);
    if (!victim) return;
    if (auto strike = RulesOf(b).Strike) strike(p, b, *victim);
}

}  // namespace

namespace Bullets {

// Class 0 stands for heroes, 1 for kinds from KindVedro up, 2 for any creature; other classes hit
// nothing.
int MayHit(int targetClass, int creatureKind) {
    switch (targetClass) {
        case 0:
            return IsHeroKind(creatureKind);
        case 1:
            return creatureKind >= KindVedro;
        case 2:
            return creatureKind != KindFree;
        default:
            return 0;
    }
}

Bullet* Fire(Play p, const ActorBody& shooter, int kind, int flags) {
    // Kind 0 is refused, so valid kinds run from 1 to kBulletKinds - 1.
    if (kind <= 0 || kind >= kBulletKinds) return nullptr;
    Bullet* b = nullptr;
    for (Bullet& slot : p.stage.Bullets)
        if (!slot.used) {
            b = &slot;
            break;
        }
    // With the table full there is no bullet, so callers must be ready for null.
    if (!b) return nullptr;
    // Must come before the low bit is read: -1 has that bit set and would otherwise mean a shot to
    // the right.
    if (flags == -1) flags = FacingOf(p.stage, shooter);
    const bool right = flags & 1;
    // Supplies the muzzle offsets. A bubble without a monster has kind 0 and so uses the first
    // entry.
    const CreatureParams& k = p.world.Constants.creatures[shooter.kind < kCreatureKinds ? shooter.kind : 0];
    const BulletParams& bp = p.world.Constants.bullets[kind];
    *b = Bullet{};
    b->used = 1;
    // The sideways offset is mirrored with the facing, so one value serves both directions.
    b->x = right ? shooter.x - k.bul_ofsx : shooter.x + k.bul_ofsx;
    b->y = shooter.y + k.bul_ofsy;
    b->w = bp.w;
    b->h = bp.h;
    b->target = 0;
    // A new bullet stays in place and hits nothing until its "Create" animation has ended.
    b->state = BulletCreating;
    b->kind = uint8_t(kind);
    b->vx = right ? bp.dx : -bp.dx;
    b->vy = bp.dy;
    return b;
}

Bullet* FireWeapon(Play p, Creature& shooter, int kind) {
    Bullet* b = Fire(p, shooter, kind, -1);
    if (!b) return nullptr;
    if (shooter.kind == KindBoss) {
        // The boss aims at a random respawn point and not at a hero; KindFrame uses the same index
        // to notice the arrival.
        b->target = RandomBelow2(p.stage.RespawnPointCount);
        float tx, ty;
        // If there is no such point, the shot keeps the straight flight Fire gave it.
        if (RespawnCentre(p.stage, b->target, tx, ty)) {
            const float dx = tx - b->x, dy = ty - b->y;
            const float length = std::sqrt(dx * dx + dy * dy);
            // The offset is scaled to kEggSpeed: dx = 30 and dy = 40 have length 50 and give a
            // velocity of 3 and 4. The length test avoids dividing by zero when the shot starts on
            // the point.
            b->vx = length > 0 ? kEggSpeed * (dx / length) : 0;
            b->vy = length > 0 ? kEggSpeed * (dy / length) : 0;
        }
    } else if (shooter.kind == KindKran) {
        b->vy = p.world.Constants.bullets[kind].dy;
    }
    return b;
}

}  // namespace Bullets

namespace Game {

void FireBullet(Play p, ActorBody& shooter, int kind, int direction) {
    // The result is dropped, so with the table full the shot is silently lost.
    Bullets::Fire(p, shooter, kind, direction);
}

void UpdateBullets(Play p) {
    Stage& stage = p.stage;
    for (Bullet& b : stage.Bullets) {
        if (!b.used) continue;
        if (b.state != BulletCreating) {
            b.x += b.vx;
            b.y += b.vy;
        }
        if (!(b.x >= b.w / 2 && b.x < kLevelWidth - b.w / 2 && b.y >= b.h / 2 &&
              b.y < kLevelHeight - b.h / 2)) {
            Free(b);
            continue;
        }
        const BulletParams& bp = p.world.Constants.bullets[b.kind < kBulletKinds ? b.kind : 0];
        if (b.state == BulletFlying) {
            // The scan goes on past a hit: the last creature in slot order
            // that qualifies is the victim.
            for (int i = 0; i < kMaxCreatures; ++i) {
                const Creature& c = stage.Creatures[i];
                if (c.kind == KindFree || c.inWater || c.invulnerable || c.action == ACT_IN_DROP ||
                    c.action == ACT_PAIN)
                    continue;
                if (!(std::fabs(c.x - b.x) < (c.w + b.w) / 2 &&
                      std::fabs((c.y - c.h / 2) - b.y) < (b.h + c.h) / 2))
                    continue;
                if (!Bullets::MayHit(bp.target, c.kind)) continue;
                const CreatureRef ref = RefOf(stage, c);
                b.victimSlot = ref.slot;
                b.victimGeneration = ref.generation;
                b.state = BulletHitting;
            }
        }
        if (bp.r > 0) Lights::AddTemporary(int(b.x), int(b.y), int(bp.r), uint32_t(bp.color), 1);
        if (auto fly = RulesOf(b).Fly) fly(p, b);
    }
}

void AnimateBullets(Play p) {
    Stage& stage = p.stage;
    for (Bullet& b : stage.Bullets) {
        if (!b.used) continue;
        Animation* anim = b.kind < kBulletKinds ? PlayAnims.Bullets[b.kind].get() : nullptr;
        switch (b.state) {
            case BulletCreating: {
                const char* event = Step(anim, b, "Create");
                if (Is(event, "Sound")) KindSound(b, "create");
                if (Is(event, "End")) b.state = BulletFlying;
                break;
            }
            case BulletFlying: {
                const char* event = Step(anim, b, "Fly");
                if (Is(event, "Sound")) KindSound(b, "fly");
                // The dust puff settles at the end of its flight.
                if (RulesOf(b).settlesInFlight && Is(event, "End")) {
                    Free(b);
                    continue;
                }
                break;
            }
            case BulletBlocked: {
                const char* event = Step(anim, b, "Block");
                if (Is(event, "Sound")) KindSound(b, "block");
                if (Is(event, "End")) {
                    if (auto arrived = RulesOf(b).Arrived) arrived(stage, b);
                    Free(b);
                    continue;
                }
                break;
            }
            case BulletHitting: {
                const char* event = Step(anim, b, "Creature");
                if (Is(event, "Sound")) KindSound(b, "creature");
                if ((Is(event, "Hit") || Is(event, "End")) && b.victimSlot >= 0) Strike(p, b);
                if (Is(event, "End")) {
                    Free(b);
                    continue;
                }
                break;
            }
            default:
                Free(b);
                continue;
        }
        if (anim) b.anim.direction = b.vx > 0 ? 1 : 0;
    }
}

void DrawBullets(const Play& p, Surface* target) {
    const Stage& stage = p.stage;
    for (const Bullet& b : stage.Bullets) {
        if (!b.used) continue;
        const Animation* anim = b.kind < kBulletKinds ? PlayAnims.Bullets[b.kind].get() : nullptr;
        if (anim) Blit::DrawAnimFrame(target, anim, &b.anim, int(b.x), int(b.y), 4, 0, 0);
    }
}

}  // namespace Game
