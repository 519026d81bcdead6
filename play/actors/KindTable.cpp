#include "play/actors/KindTable.h"

#include <iterator>

#include "play/actors/ActorDraw.h"
#include "play/actors/Actors.h"
#include "play/actors/Heroes.h"
#include "play/actors/MonsterFamilies.h"
#include "world/Constants.h"

namespace {

using namespace ActorAnim;
using namespace monsters;

constexpr CreatureKindRules kHero{
    .OwnStep = HeroRules::OwnStep,
    .AnimateShot = HeroShot,
    .AnimateWalk = HeroWalk,
};

// A walker of its kind's attack, and its chance of a jump up at a hero.
constexpr CreatureKindRules Walker(void (*start)(Play, Creature&), void (*hold)(Play, Creature&),
                                   int jumpAtHeroChance) {
    return {.Think = Think<WalkerThink>,
            .AnimateWalk = MonsterWalk,
            .AnimateAttack = MonsterAttack,
            .StartAttack = start,
            .HoldAttack = hold,
            .jumpAtHeroChance = jumpAtHeroChance};
}

// By kind, in the order of CreatureKindNames.
constexpr CreatureKindRules kRules[] = {
    {},     // a free slot
    kHero,  // "hero1"
    kHero,  // "hero2"
    // "vedro" never attacks; it hides under itself now and then.
    {.Think = Think<WalkerThink>,
     .AnimateWalk = MonsterWalk,
     .AnimateAttack = MonsterAttack,
     .blockChance = 1},
    Walker(TapkiAttack, nullptr, 50),  // "tapki"
    // "kran"
    {.Think = Think<DripperThink>, .AnimateWalk = MonsterWalk, .AnimateAttack = MonsterAttack},
    // "ventilator"
    {.Think = Think<HopperThink>, .AnimateWalk = MonsterWalk, .AnimateAttack = MonsterAttack},
    Walker(UtugAttack, nullptr, 10),       // "utug"
    Walker(PsosAttack, PsosPull, 10),      // "psos"
    Walker(MetlaAttack, MetlaSweep, 150),  // "metla"
    // "ufo"
    {.Think = Think<FlyerThink>, .AnimateWalk = MonsterWalk, .AnimateAttack = MonsterAttack},
    // "boss": its eggs arm the stage's respawn points.
    {.Think = Think<FlyerThink>,
     .AnimateWalk = BossWalk,
     .AnimateAttack = MonsterAttack,
     .armsRespawnPoints = true},
};
static_assert(std::size(kRules) == kCreatureKinds, "one entry per creature kind");
static_assert(KindBoss == kCreatureKinds - 1);

}  // namespace

const CreatureKindRules& KindRules(int kind) {
    return (kind >= 0 && kind < kCreatureKinds) ? kRules[kind] : kRules[KindFree];
}

namespace Game {
void CreatureThink(Play p, Creature& c, int supported) {
    if (auto think = KindRules(c.kind).Think) think(p, c, supported);
}
}  // namespace Game
