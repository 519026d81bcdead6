/*
 * Applies the effect of each placed element to the creatures on or in it. RegisterElementRules
 * fills the world's table with wrappers that bundle the world with the global session and stage,
 * then call one rule for one element. The rules find their creatures with StandsOn or IsInside and
 * change them directly, or pass deaths and items on to Game and Bonus. Springboards and respawn
 * points also keep state between calls: a bound creature on the element, an armed element on the
 * stage.
 */
#include "play/ElementRules.h"

#include "Engine/Core/Convert.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Sound/Sound.h"
#include "play/Bonus.h"
#include "play/Counts.h"
#include "play/Session.h"
#include "play/Stage.h"
#include "play/actors/Creatures.h"
#include "play/actors/Heroes.h"
#include "world/World.h"

namespace {

// Enough for any push a level designer means (a few hundred pixels); a
// huge or negative one stops here instead of spinning.
constexpr int kMaxLaunchSteps = 1000;
constexpr int kRespawnCooldown = 100;

const CreatureParams& ParamsOf(const World& world, int kind) {
    // Kinds outside the table read entry 0 instead of running past the array.
    return world.Constants.creatures[kind > 0 && kind < kCreatureKinds ? kind : 0];
}

// The springboard's and the crumbling block's own animation: the
// definition's, bound at the prerender (the view's tinted copy has the same
// script, so its frames and events are these).
Animation* AnimationOf(const World& world, const PlacedElement& e) {
    if (e.pAnimation) return e.pAnimation;
    const ElementDef* def = ElementDefs::Get(world, ElementDefs::FindByName(world, e.name));
    return def ? def->pAnimation.get() : nullptr;
}

void Convey(Play p, PlacedElement& e, float direction) {
    // PARAM is in hundredths of a pixel a call: 150 moves a creature by 1.5.
    const float speed = float(uint32_t(e.PARAM)) * 0.01f;
    for (Creature& c : p.stage.Creatures) {
        if (c.kind == KindFree || c.action == ACT_RETORT) continue;
        if (ElementControl::StandsOn(p.world, c, e)) c.x += direction * speed;
    }
}

void Launch(Play p, PlacedElement& e, Creature& c) {
    // Letting go here tells Jump that the rider has left, so the board can play on to its end and
    // be released.
    c.springboard = nullptr;
    c.vy = ElementControl::LaunchSpeed(p.world.Constants, c.kind, uint32_t(e.PARAM));
    if (IsHero(c)) {
        c.action = ACT_SPRUNG;
        CountUp(p.session.Counters.jumps);
        // A hero's kind is 1 or 2, one more than its index in Heroes.
        HeroStats& stats = p.session.Heroes[c.kind - 1];
        if (stats.powerUps.ringJump) AddScore(stats.score, 500);
    } else {
        c.action = ACT_JUMPFRONT;
    }
    FXPlaySound("Effects.Jumper", 100, 50);
}

}  // namespace

namespace ElementControl {

bool StandsOn(const World& world, const Creature& c, const PlacedElement& e) {
    const CreatureParams& k = ParamsOf(world, c.kind);
    // The sums are made in 64 bits, so an element placed near the end of int cannot overflow
    // before the conversion to float.
    const float left = float(int64_t(e.x) + k.left), right = float(int64_t(e.x) + e.w + k.right);
    if (!(left <= c.x && c.x < right)) return false;
    // The factor 0.04 counts rows of 25 pixels, and feet rest one pixel above the floor: y 499
    // gives 500 * 0.04 = row 20, while y 498 gives 19.96, cut to row 19.
    return int64_t((double(c.y) + 1) * 0.04) == e.y / kTileSize;
}

bool IsInside(const Creature& c, const PlacedElement& e) {
    return float(e.x) <= c.x && c.x < float(int64_t(e.x) + e.w) && float(e.y) <= c.y &&
           c.y < float(int64_t(e.y) + e.h);
}

// Works the climb out backwards, from the slow top down to the start. Each step takes the distance
// covered off the push and adds gravity to the speed, so a larger push gives a faster launch. With
// h at 2, and coefficient and gravity both 1, a push of 5 leaves 3, then 0; h ends at 4 and the
// result is -4. A push of 0 skips the loop.
float LaunchSpeed(const EngineConstants& k, int kind, uint32_t push) {
    const CreatureParams& params = k.creatures[kind > 0 && kind < kCreatureKinds ? kind : 0];
    float h = -(k.skippar_low * params.speedy);
    // What is left of the push, whole pixels, cut toward zero each step.
    int64_t g = push;
    for (int step = 0; g > 0 && step < kMaxLaunchSteps; ++step) {
        g = int64_t(float(g) - k.yvy_coef_up * h);
        h = h + k.gravity;
    }
    return -h;
}

void ConveerLeft(Play p, Level&, PlacedElement& e) { Convey(p, e, -1); }
void ConveerRight(Play p, Level&, PlacedElement& e) { Convey(p, e, 1); }

void Skolzko(Play p, Level&, PlacedElement& e) {
    for (int i = 0; i < kFirstMonsterSlot; ++i) {
        Creature& c = p.stage.Creatures[i];
        // The flag is only set here, never cleared, so leaving the ice does not reset it in this
        // rule.
        if (IsHero(c) && StandsOn(p.world, c, e)) c.slippery = 1;
    }
}

void Water(Play p, Level&, PlacedElement& e) {
    const float left = float(e.x), right = float(int64_t(e.x) + e.w);
    const float top = float(e.y), bottom = float(int64_t(e.y) + e.h);
    for (Creature& c : p.stage.Creatures) {
        if (c.kind == KindFree) continue;
        // The test point lies 5 pixels below the creature's y, so it is caught slightly before y
        // itself reaches the water's top edge.
        if (!(left <= c.x && c.x < right && top <= c.y + 5 && c.y + 5 < bottom)) continue;
        if (IsHero(c))
            Game::HeroDie(p, c);
        else
            Bonus::FromMonster(p, c, 9000, 53);
    }
}

// A springboard serves one creature at a time. The first that qualifies advances the animation,
// whose events drive the rest: "dy" binds the creature and moves it with the board, "Jump" throws
// it. Once the rider is gone the animation runs on to "End", which frees the board for the next
// one.
void Jump(Play p, Level&, PlacedElement& e) {
    Animation* anim = AnimationOf(p.world, e);
    if (!anim) return;
    Creature* bound = static_cast<Creature*>(e.pBoundCreature);
    bool stepped = false;
    for (Creature& c : p.stage.Creatures) {
        if (c.kind == KindFree || c.action == ACT_RETORT) continue;
        // The springboard pointer keeps a rider on the board even when "dy" has moved it out of
        // the element's rectangle.
        if (!IsInside(c, e) && c.springboard != &e) continue;
        if (c.action == ACT_PAIN || (bound && bound != &c)) continue;
        anim->Update(&e.animState, "Jump", 1);
        stepped = true;
        const char* event = anim->GetEventName(&e.animState);
        if (Is(event, "dy")) {
            e.pBoundCreature = &c;
            c.springboard = &e;
            c.y = float(int64_t(e.y) + anim->GetEventParam(&e.animState, 0));
        }
        if (Is(event, "Jump")) Launch(p, e, c);
        break;
    }
    // Read again, because a "dy" event in the loop may just have bound a creature.
    bound = static_cast<Creature*>(e.pBoundCreature);
    // The binding outlasts the ride. A rider whose slot was freed counts as gone too, or the board
    // would stay taken by it.
    if (!bound || (bound->springboard && bound->kind != KindFree)) return;
    // One step a frame: a second one now would find no time passed and
    // lose the event the first entered.
    if (!stepped) anim->Update(&e.animState, "Jump", 1);
    if (Is(anim->GetEventName(&e.animState), "End")) {
        e.pBoundCreature = nullptr;
        anim->Update(&e.animState, "Stay", 1);
    }
}

// The animation advances only while a hero stands on the block; when the hero steps off it stays
// where it is and goes on from there next time.
void BreakBlock(Play p, Level&, PlacedElement& e) {
    Animation* anim = AnimationOf(p.world, e);
    if (!anim) return;
    for (int i = 0; i < kFirstMonsterSlot; ++i) {
        Creature& c = p.stage.Creatures[i];
        if (!IsHero(c) || !StandsOn(p.world, c, e)) continue;
        anim->Update(&e.animState, "break", 1);
        if (!Is(anim->GetEventName(&e.animState), "End")) continue;
        // Clearing the flag takes the block out, and the redraw request covers its rectangle so
        // the picture follows. The return keeps a second hero from stepping a block already gone.
        e.flags &= ~PlacedPresent;
        const RECT r{e.x, e.y, int(int64_t(e.x) + e.w), int(int64_t(e.y) + e.h)};
        p.world.RequestPartialRedraw(r);
        return;
    }
}

void RespawnMonster(Play p, Level&, PlacedElement& e) {
    Stage& stage = p.stage;
    if (stage.ArmedRespawnElement != &e) return;
    // Disarmed before the checks, so one arming is one attempt: a bad kind or a failed spawn is
    // not tried again on the next call.
    stage.ArmedRespawnElement = nullptr;
    const uint32_t kind = uint32_t(e.PARAM);
    // The parameter names the monster; anything else would spawn a hero or
    // index past the kinds.
    if (kind < KindVedro || kind > KindBoss) {
        LogPrintf("RespawnMonster at %d, %d: %u is no monster kind\n", e.x, e.y, kind);
        return;
    }
    const float x = float(int64_t(e.x) + e.w / 2), y = float(int64_t(e.y) + e.h / 2);
    Creature* c = Creatures::Spawn(p.world, stage, int(kind), x, y);
    if (!c) return;
    c->cooldown = kRespawnCooldown;
    c->facing = uint8_t(RandomDraw(RandomCursor2) % 2);
    // The draw above gives 0 or 1 for the side; these two kinds get the upward bit on top of it.
    if (kind == KindKran || kind == KindBoss) c->facing |= kMovingUp;
}

// The stage holds a single armed element, so arming a second before the first has acted replaces
// it.
void ArmRespawnElement(Stage& stage, PlacedElement* e) { stage.ArmedRespawnElement = e; }

}  // namespace ElementControl

namespace {

// The rule is a template argument, so each instance is a plain function that fits the table, while
// the rules themselves can be called with any Play.
template <void (*Rule)(Play, Level&, PlacedElement&)>
void OnTheGame(World& world, Level& level, PlacedElement& e) {
    Rule(Play{world, TheSession, TheStage}, level, e);
}

}  // namespace

void RegisterElementRules() {
    WorldPlay.ElementControls[ControlConveerLeft] = OnTheGame<ElementControl::ConveerLeft>;
    WorldPlay.ElementControls[ControlConveerRight] = OnTheGame<ElementControl::ConveerRight>;
    WorldPlay.ElementControls[ControlSkolzko] = OnTheGame<ElementControl::Skolzko>;
    WorldPlay.ElementControls[ControlWater] = OnTheGame<ElementControl::Water>;
    WorldPlay.ElementControls[ControlJump] = OnTheGame<ElementControl::Jump>;
    WorldPlay.ElementControls[ControlBreakBlock] = OnTheGame<ElementControl::BreakBlock>;
    WorldPlay.ElementControls[ControlRespawnMonster] = OnTheGame<ElementControl::RespawnMonster>;
}
