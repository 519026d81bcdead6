#include "play/Awards.h"

#include <cstdint>

#include "play/Session.h"

namespace {

using Condition = int (*)(Session&);

// A counter at or past its mark is consumed.
template <auto Field, int Mark>
int AtLeast(Session& s) {
    auto& v = s.Counters.*Field;
    if (v < Mark) return 0;
    v = 0;
    return 1;
}

template <int Letter>
int LetterAtLeast5(Session& s) {
    uint16_t& v = s.Counters.letterCount[Letter];
    if (v < 5) return 0;
    v = 0;
    return 1;
}

// Lightning pops count only while neither hero wears a ring.
int LightningWithoutRings(Session& s) {
    for (const HeroStats& h : s.Heroes)
        if (h.powerUps.ringJump || h.powerUps.ringRun || h.powerUps.ringShot) return 0;
    return AtLeast<&PlayCounters::lightningPops, 12>(s);
}

// Every ten stages from the twentieth without a death; nothing is reset,
// the next stage's difference is no longer a multiple.
int StagesWithoutDeath(Session& s) {
    const int d = s.LevelNumber.Get() - int(s.Counters.deathStage);
    return d >= 20 && d <= 80 && d % 10 == 0;
}

struct Award {
    Condition condition;
    uint16_t item, score;
    int32_t effect;
};

using C = PlayCounters;
const Award AwardTable[kAwardEntries] = {
    {AtLeast<&C::shots, 50>, 85, 100, 2},
    {AtLeast<&C::emptyPops, 30>, 84, 100, 1},
    {AtLeast<&C::jumps, 50>, 83, 100, 3},
    {AtLeast<&C::walked, 9600>, 86, 100, 4},
    {AtLeast<&C::rapidFireItems, 3>, 88, 1000, 5},
    {AtLeast<&C::fastShotItems, 3>, 87, 1000, 6},
    {AtLeast<&C::longShotItems, 3>, 89, 1000, 7},
    {LetterAtLeast5<0>, 93, 500, 8},
    {LetterAtLeast5<1>, 95, 500, 9},
    {LetterAtLeast5<2>, 92, 500, 10},
    {LetterAtLeast5<3>, 91, 500, 11},
    {LetterAtLeast5<4>, 90, 500, 12},
    {LetterAtLeast5<5>, 94, 500, 13},
    {AtLeast<&C::waterPops, 15>, 96, 200, 14},
    {AtLeast<&C::waterPops, 20>, 97, 200, 15},
    {AtLeast<&C::waterPops, 25>, 98, 200, 16},
    {AtLeast<&C::warps, 2>, 102, 2000, 17},
    {AtLeast<&C::respawns1, 5>, 103, 2000, 18},
    {AtLeast<&C::stopItems, 1>, 104, 2000, 19},
    {AtLeast<&C::respawns2, 5>, 105, 2000, 20},
    {AtLeast<&C::drowned, 7>, 101, 3000, 24},
    {AtLeast<&C::letters, 14>, 100, 3000, 25},
    {AtLeast<&C::smashed, 14>, 99, 3000, 26},
    {LightningWithoutRings, 106, 200, 21},
    {AtLeast<&C::firePops, 12>, 107, 200, 22},
    {AtLeast<&C::effectItems, 10>, 109, 1000, 27},
    {StagesWithoutDeath, 110, 10000, 110},
};

}  // namespace

namespace Awards {

int Find(Session& session, int* item, int* score, int* effect) {
    // The later conditions go first; those after the one that holds keep
    // counting toward a later stage.
    for (int i = kAwardEntries - 1; i >= 0; --i) {
        const Award& a = AwardTable[i];
        if (!a.condition(session)) continue;
        *item = a.item;
        *score = a.score;
        *effect = int16_t(a.effect);
        return 1;
    }
    return 0;
}

}  // namespace Awards
