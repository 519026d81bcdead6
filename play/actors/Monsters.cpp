// The monsters' decision steps by family: walkers turn at walls and gaps,
// jump toward heroes and attack by kind; the dripper drifts and drips on
// heroes below; the hopper hops and wraps; the flyers bounce.

#include <cmath>
#include <cstdlib>

#include "Engine/Core/Random.h"
#include "Engine/Graphics/Particles.h"
#include "play/Creatures.h"
#include "play/Session.h"
#include "play/Stage.h"
#include "play/actors/ActorRules.h"
#include "world/World.h"

namespace {

const CreatureParams& Params(Play p, const Creature& c) { return p.world.Constants.creatures[c.kind]; }

void Turn(Creature& c) { c.facing = (c.facing & kFacingRight) ? 0 : kFacingRight; }

bool EveryMinute(Play p) { return p.stage.Frame % 60 == 0; }

// A hero higher up than the creature (hero 2 only in two-player games).
Creature* HeroAbove(Play p, const Creature& c) { return Game::FindHero(p, c, 64); }

void Jump(Play p, Creature& c, uint8_t action) {
    c.action = action;
    c.vy = -Params(p, c).speedy;
}

void MetlaDust(Play p, Creature& c) {
    const CreatureParams& k = Params(p, c);
    const bool right = c.facing & kFacingRight;
    for (int i = 0; i < 6; ++i) {
        const int d = RandomBelow2(104);
        const float t = std::tan(float(d) * 0.01f);
        const int b = RandomBelow2(10);
        const float x = c.x + (right ? float(b) - k.bul_ofsx : k.bul_ofsx - float(b));
        const float y = c.y + k.bul_ofsy - t * float(b);
        Particle* q = AddParticle(int(x), int(y), 9, 0);
        if (!q) continue;
        q->vx = right ? float(2 + RandomBelow(3)) : float(-2 - RandomBelow(3));
        q->vy = -std::fabs(q->vx) * t;
    }
}

void PsosSuction(Play p, Creature& c) {
    const CreatureParams& k = Params(p, c);
    const bool right = c.facing & kFacingRight;
    const int a = int(k.atk_dist), reach = int(float(a) * 0.8f);
    for (int i = 0; i < 5; ++i) {
        const float t = std::tan(float(RandomBelow2(78)) * 0.01f);
        const float b = float(RandomBelow2(reach)) + float(a) * 0.2f;
        const float x = c.x + (right ? b - k.bul_ofsx : k.bul_ofsx - b);
        const float y = c.y + k.bul_ofsy + t * b;
        Particle* q = AddParticle(int(x), int(y), 7, 0);
        if (!q) continue;
        q->vx = right ? -4.0f : 4.0f;
        q->vy = -std::fabs(q->vx) * t;
    }
}

void StartAttack(Play p, Creature& c, Creature& hero) {
    const CreatureParams& k = Params(p, c);
    if (std::fabs(hero.x - c.x) >= k.atk_dist || c.cooldown != 0) return;
    switch (c.kind) {
        case KindMetla:
            c.cooldown = int(k.fire);
            c.action = ACT_ATTACK;
            c.counter = 80;
            c.shotDone = 0;
            break;
        case KindTapki:
            c.cooldown = int(k.fire);
            c.action = ACT_ATTACK;
            break;
        case KindUtug:
            if (c.invulnerable) break;
            c.cooldown = int(k.fire);
            c.action = ACT_ATTACK;
            c.shotDone = 0;
            break;
        case KindPsos:
            if (c.invulnerable) break;
            c.cooldown = int(k.fire);
            c.attackMode = PortableRand() % 2;
            c.action = ACT_ATTACK;
            break;
        default:
            break;
    }
}

void WalkerThink(Play p, Creature& c, int onGround) {
    const CreatureParams& k = Params(p, c);
    const uint8_t facing = c.facing & kFacingRight;
    if (c.action == ACT_BLOCK) {
        if (EveryMinute(p)) --c.counter;
        return;
    }
    if (c.kind == KindVedro && onGround && RandomBelow2(1000) < 1) {
        c.action = ACT_BLOCK;
        c.counter = 5;
        return;
    }
    if (c.action == ACT_WALK && onGround) {
        const bool gap = Creatures::IsFree(p.world, c, facing | 0x80, 0);
        const bool blocked = !Creatures::IsFree(p.world, c, facing, 0);
        if (gap) {
            Creature* hero = Game::FindHero(p, c, facing);
            if (hero && k.can_jump) {
                Jump(p, c, ACT_JUMPFRONT);
            } else if (!hero && k.can_jump) {
                Game::WalkStep(p, c);
            } else {
                Turn(c);
                Game::WalkStep(p, c);
            }
            return;
        }
        if (blocked) {
            if (HeroAbove(p, c) && k.can_jump)
                Jump(p, c, Game::PlatformAbove(p, c) ? ACT_JUMPUP : ACT_JUMPFRONT);
            else
                Turn(c);
            return;
        }
        Game::WalkStep(p, c);
        if (Creature* hero = Game::FindHero(p, c, c.facing & kFacingRight)) StartAttack(p, c, *hero);
        const int chance = c.kind == KindTapki ? 50 : c.kind == KindMetla ? 150 : 10;
        if (RandomBelow2(1000) < chance && HeroAbove(p, c) && k.can_jump && Game::PlatformAbove(p, c))
            Jump(p, c, ACT_JUMPUP);
        if (RandomBelow2(1000) < 7 && k.can_jump) Jump(p, c, ACT_JUMPFRONT);
        return;
    }
    if (c.action == ACT_ATTACK && c.kind == KindMetla) {
        Creature* hero = Game::FindHero(p, c, facing);
        if (hero && std::fabs(hero->x - c.x) < float(int(k.atk_dist)) && c.counter != 0 &&
            c.invulnerable == 0) {
            --c.counter;
            MetlaDust(p, c);
        } else {
            c.action = ACT_WALK;
        }
        return;
    }
    if (c.action == ACT_ATTACK && c.kind == KindPsos) {
        Creature* hero = Game::FindHero(p, c, facing);
        if (hero && std::fabs(hero->x - c.x) < float(int(k.atk_dist)) && hero->action != ACT_PAIN &&
            c.invulnerable == 0) {
            if (c.attackMode == 1) {
                if (hero->x < c.x && !facing) hero->vx += 0.32f;
                if (hero->x > c.x && facing) hero->vx -= 0.32f;
                PsosSuction(p, c);
            } else {
                c.shotDone = 0;
            }
        } else {
            c.action = ACT_WALK;
        }
        return;
    }
    if (c.action == ACT_JUMPFRONT) {
        if (Creatures::IsFree(p.world, c, facing, 0))
            Game::WalkStep(p, c);
        else if (onGround)
            Turn(c);
    }
}

// Bounces off what lies above or below and to the side (dripper, flyers).
void Bounce(Play p, Creature& c) {
    if (Creatures::IsFree(p.world, c, c.facing & kFacingRight, 0)) {
        if (!Creatures::IsFree(p.world, c, c.facing, 1)) c.facing ^= kMovingUp | kMovingDown;
    } else {
        c.facing ^= kFacingRight;
    }
}

void PickVertical(Creature& c) {
    if (!(c.facing & (kMovingUp | kMovingDown))) c.facing = (PortableRand() % 2) ? kMovingUp : kMovingDown;
}

void KeepInside(Creature& c, float bottom) {
    if (c.y > bottom) c.facing = uint8_t((c.facing & kFacingRight) | kMovingUp);
    if (c.y - c.h <= 0) c.facing = uint8_t((c.facing & kFacingRight) | kMovingDown);
}

void VerticalStep(Play p, Creature& c) {
    const float s = Params(p, c).speedy;
    if (c.facing & kMovingUp)
        c.y -= s;
    else if (c.facing & kMovingDown)
        c.y += s;
}

void DripperThink(Play p, Creature& c, int) {
    const CreatureParams& k = Params(p, c);
    PickVertical(c);
    for (int i = 0; i < 2; ++i) {
        if (i == 1 && !p.session.TwoPlayers) break;
        Creature& hero = p.stage.Creatures[i];
        if (hero.kind == KindFree || !(c.y < hero.y)) continue;
        if (c.cooldown == 0 && c.invulnerable == 0 && std::fabs(c.x - hero.x) < 50 &&
            std::fabs(c.y - hero.y) < k.atk_dist) {
            c.cooldown = int(k.fire);
            c.action = ACT_ATTACK;
            c.shotDone = 0;
        }
        break;
    }
    Bounce(p, c);
    KeepInside(c, 544 - c.h);
    if (c.action == ACT_ATTACK) return;
    Game::WalkStep(p, c);
    VerticalStep(p, c);
}

void HopperThink(Play p, Creature& c, int onGround) {
    const CreatureParams& k = Params(p, c);
    const uint8_t facing = c.facing & kFacingRight;
    if (!Creatures::IsFree(p.world, c, facing, 0) && Creatures::IsFree(p.world, c, facing ^ 1, 0)) Turn(c);
    if (c.action == ACT_WALK && onGround) Jump(p, c, ACT_JUMPFRONT);
    Game::WalkStep(p, c);
    if (c.y > 544)
        c.y = 1;
    else if (c.y <= 0)
        c.y = 543;
    Creature* hero = Game::FindHero(p, c, c.facing & kFacingRight);
    if (hero && c.cooldown == 0 && std::fabs(c.y - hero->y) < k.atk_dist && c.invulnerable == 0) {
        c.cooldown = int(k.fire);
        c.action = ACT_ATTACK;
        c.shotDone = 0;
    }
}

void FlyerThink(Play p, Creature& c, int) {
    PickVertical(c);
    if (c.kind == KindBoss && c.cooldown == 0 && p.stage.RespawnPointCount > 0) {
        c.cooldown = int(Params(p, c).fire);
        c.shotDone = 0;
    }
    Bounce(p, c);
    Game::WalkStep(p, c);
    KeepInside(c, 544);
    VerticalStep(p, c);
}

using ThinkFn = void (*)(Play, Creature&, int);

// The timed states every monster shares, then its family's step.
template <ThinkFn family>
void MonsterThink(Play p, Creature& c, int onGround) {
    if (p.stage.Frame < 120) return;
    if (c.invulnerable) --c.invulnerable;
    switch (c.action) {
        case ACT_BURN:
        case ACT_RETORT:
            return;
        case ACT_FREEZE:
            if (EveryMinute(p)) --c.counter;
            return;
        case ACT_STOP:
            if (c.counter != 0) {
                if (EveryMinute(p)) --c.counter;
                return;
            }
            c.action = ACT_WALK;
            break;
        default:
            break;
    }
    family(p, c, onGround);
}

}  // namespace

void FillMonsterRules(CreatureKindRules* table) {
    for (int k : {KindVedro, KindTapki, KindUtug, KindPsos, KindMetla})
        table[k].Think = MonsterThink<WalkerThink>;
    table[KindKran].Think = MonsterThink<DripperThink>;
    table[KindVentilator].Think = MonsterThink<HopperThink>;
    table[KindUfo].Think = MonsterThink<FlyerThink>;
    table[KindBoss].Think = MonsterThink<FlyerThink>;
}

namespace Game {

void WalkStep(Play p, Creature& c) {
    const EngineConstants& k = p.world.Constants;
    const float speedx = k.creatures[c.kind].speedx;
    const float speed = c.angry ? speedx * 1.5f : speedx;
    if (!(c.facing & kFacingRight)) {
        c.vx -= k.hero_acc;
        if (c.vx < -speedx) c.vx = -speed;
    } else {
        c.vx += k.hero_acc;
        if (c.vx > speedx) c.vx = speed;
    }
    const float coef = c.onGround ? k.xvx_coef_gr : k.xvx_coef_fl;
    c.walked = int(coef * c.vx + float(c.walked));
    c.x += coef * c.vx;
    c.vx *= k.hero_deacc;
    const int r = RandomDraw(RandomCursor);
    if (std::abs(c.walked) > r % 400 + 800) {
        Turn(c);
        c.walked = 0;
    }
}

Creature* FindHero(Play p, const Creature& c, int direction) {
    for (int i = 0; i < 2; ++i) {
        if (i == 1 && !p.session.TwoPlayers) break;
        Creature& h = p.stage.Creatures[i];
        if (h.kind == KindFree) continue;
        const float dy = c.y - h.y;
        const bool band = -40 <= dy && dy < 40;
        if ((direction == 0 && band && h.x < c.x) || (direction == 1 && band && h.x > c.x) ||
            (direction == 64 && h.y < c.y) || (direction == 128 && h.y > c.y))
            return &h;
    }
    return nullptr;
}

int PlatformAbove(Play p, const Creature& c) {
    const int column = int(c.x) / kTileSize, row = int(c.y) / kTileSize;
    if (column < 0 || column >= kLevelColumns || row < 0 || row >= kLevelRows) return 0;
    int solid = -1;
    for (int r = row - 1, n = 0; r > 0 && n < 4; --r, ++n)
        if (TileSolidAt(p.world, r, column)) {
            solid = r;
            break;
        }
    if (solid < 0) return 0;
    if (c.h <= 0) return 1;
    float room = 0;
    for (int r = solid - 1; r > 0; --r) {
        if (TileSolidAt(p.world, r, column)) return 0;
        room += kTileSize;
        if (room >= c.h) return 1;
    }
    return 0;
}

}  // namespace Game
