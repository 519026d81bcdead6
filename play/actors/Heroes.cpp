// The heroes: spawning at their start places and their controls. The
// hero's fire, pain, death and power-ups come with the heroes' own rules.

#include "play/Controls.h"
#include "play/Session.h"
#include "play/Stage.h"
#include "play/actors/ActorRules.h"
#include "world/World.h"

namespace {

void HeroThink(Play, Creature& c, int) {
    if (c.invulnerable > 0) --c.invulnerable;
}

}  // namespace

void FillHeroRules(CreatureKindRules* table) {
    table[KindHero1].Think = HeroThink;
    table[KindHero2].Think = HeroThink;
}

namespace Game {

void SpawnHero(Play p, int hero) {
    if (hero != 1 && hero != 2) return;
    // The stage's "hero1"/"hero2" entry gives the start place.
    float x = hero == 1 ? 100.0f : 700.0f, y = 525.0f;
    uint8_t facing = hero == 1 ? kFacingRight : 0;
    for (int i = 0; i < p.stage.MonsterCount && i < kMaxMonsterEntries; ++i) {
        const MonsterEntry& e = p.stage.MonsterList[i];
        if (e.kind != hero) continue;
        x = e.x;
        y = e.y;
        facing = e.facing;
        break;
    }
    const int slot = hero - 1;
    Creature& c = p.stage.Creatures[slot];
    c = Creature{};
    ++p.stage.CreatureGenerations[slot];
    const CreatureParams& params = p.world.Constants.creatures[hero];
    c.kind = uint8_t(hero);
    c.x = x;
    c.y = y;
    c.w = params.w;
    c.h = params.h;
    c.hitPoints = params.hit;
    c.facing = facing;
    c.action = ACT_WALK;
}

void UpdateHero(Play p, Creature& c, int supported) {
    const int player = c.kind;
    const CreatureParams& params = p.world.Constants.creatures[c.kind];
    const float speed = params.speedx > 0 ? params.speedx : 2.0f;
    if (Controls::LeftHeld(player)) {
        c.vx = -speed;
        c.facing &= uint8_t(~kFacingRight);
    } else if (Controls::RightHeld(player)) {
        c.vx = speed;
        c.facing |= kFacingRight;
    } else {
        c.vx *= p.world.Constants.hero_deacc;
    }
    c.x += c.vx;
    if (supported && Controls::UpHeld(player) && c.action == ACT_WALK) {
        c.vy = -(params.speedy > 0 ? params.speedy : 1.0f);
        c.action = ACT_JUMP;
        ++p.session.Counters.jumps;
    }
}

void UpdateLostHearts(Play) {}

}  // namespace Game
