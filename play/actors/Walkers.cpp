// The walkers ("vedro", "tapki", "utug", "psos", "metla"): they walk the
// floors, turn at walls and gaps (or jump them when they can), jump at
// heroes higher up and attack by kind. The kinds' own attacks and chances
// stand in their entries of the kind table.

#include <cmath>

#include "Engine/Core/Random.h"
#include "Engine/Graphics/Particles.h"
#include "play/Stage.h"
#include "play/actors/Creatures.h"
#include "play/actors/KindTable.h"
#include "play/actors/MonsterFamilies.h"
#include "world/World.h"

namespace monsters {

namespace {

// The hero ahead when it stands within the kind's reach.
Creature* HeroInReach(Play p, const Creature& c, float reach) {
    Creature* hero = Creatures::FindHero(p, c, c.facing & kFacingRight);
    return hero && std::fabs(hero->x - c.x) < reach ? hero : nullptr;
}

bool MayStartAttack(Play p, const Creature& c) {
    return c.cooldown == 0 && HeroInReach(p, c, Params(p, c).atk_dist);
}

void Attack(Play p, Creature& c) {
    c.cooldown = int(Params(p, c).fire);
    c.action = ACT_ATTACK;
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

void WalkOnGround(Play p, Creature& c, const CreatureKindRules& rules) {
    const CreatureParams& k = Params(p, c);
    const int facing = c.facing & kFacingRight;
    const bool gap = Creatures::IsFree(p.world, c, facing | kMovingDown, 0);
    const bool blocked = !Creatures::IsFree(p.world, c, facing, 0);
    if (gap) {
        Creature* hero = Creatures::FindHero(p, c, facing);
        if (hero && k.can_jump) {
            Jump(p, c, ACT_JUMPFRONT);
            return;
        }
        // Without a hero to jump at, a jumper walks off the edge.
        if (!k.can_jump) Turn(c);
        Creatures::WalkStep(p, c);
        return;
    }
    if (blocked) {
        if (Creatures::FindHero(p, c, 64) && k.can_jump)
            Jump(p, c, Creatures::PlatformAbove(p, c) ? ACT_JUMPUP : ACT_JUMPFRONT);
        else
            Turn(c);
        return;
    }
    Creatures::WalkStep(p, c);
    if (rules.StartAttack) rules.StartAttack(p, c);
    if (RandomBelow2(1000) < rules.jumpAtHeroChance && Creatures::FindHero(p, c, 64) && k.can_jump &&
        Creatures::PlatformAbove(p, c))
        Jump(p, c, ACT_JUMPUP);
    if (RandomBelow2(1000) < 7 && k.can_jump) Jump(p, c, ACT_JUMPFRONT);
}

}  // namespace

// "tapki": a kick.
void TapkiAttack(Play p, Creature& c) {
    if (MayStartAttack(p, c)) Attack(p, c);
}

// "utug": a throw, not while it still blinks.
void UtugAttack(Play p, Creature& c) {
    if (!MayStartAttack(p, c) || c.invulnerable) return;
    Attack(p, c);
    c.shotDone = 0;
}

// "psos": pulls the hero in or spits, as a coin falls.
void PsosAttack(Play p, Creature& c) {
    if (!MayStartAttack(p, c) || c.invulnerable) return;
    Attack(p, c);
    c.attackMode = PortableRand() % 2;
}

// "metla": sweeps for up to 80 frames.
void MetlaAttack(Play p, Creature& c) {
    if (!MayStartAttack(p, c)) return;
    Attack(p, c);
    c.counter = 80;
    c.shotDone = 0;
}

void MetlaSweep(Play p, Creature& c) {
    if (HeroInReach(p, c, float(int(Params(p, c).atk_dist))) && c.counter != 0 && c.invulnerable == 0) {
        --c.counter;
        MetlaDust(p, c);
    } else {
        c.action = ACT_WALK;
    }
}

void PsosPull(Play p, Creature& c) {
    Creature* hero = HeroInReach(p, c, float(int(Params(p, c).atk_dist)));
    if (!hero || hero->action == ACT_PAIN || c.invulnerable != 0) {
        c.action = ACT_WALK;
        return;
    }
    if (c.attackMode == 1) {
        const bool right = c.facing & kFacingRight;
        if (hero->x < c.x && !right) hero->vx += 0.32f;
        if (hero->x > c.x && right) hero->vx -= 0.32f;
        PsosSuction(p, c);
    } else {
        // Every "Fire" of the attack animation spits again.
        c.shotDone = 0;
    }
}

void WalkerThink(Play p, Creature& c, int onGround) {
    const CreatureKindRules& rules = KindRules(c.kind);
    if (c.action == ACT_BLOCK) {
        if (EveryMinute(p)) --c.counter;
        return;
    }
    if (rules.blockChance && onGround && RandomBelow2(1000) < rules.blockChance) {
        c.action = ACT_BLOCK;
        c.counter = 5;
        return;
    }
    if (c.action == ACT_WALK && onGround) {
        WalkOnGround(p, c, rules);
        return;
    }
    if (c.action == ACT_ATTACK) {
        if (rules.HoldAttack) rules.HoldAttack(p, c);
        return;
    }
    if (c.action == ACT_JUMPFRONT) {
        if (Creatures::IsFree(p.world, c, c.facing & kFacingRight, 0))
            Creatures::WalkStep(p, c);
        else if (onGround)
            Turn(c);
    }
}

}  // namespace monsters
