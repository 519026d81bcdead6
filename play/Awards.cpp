#include "play/Awards.h"

#include <cstdint>

#include "play/Session.h"

namespace {

// What an award asks of the session. The table holds no pointers but
// member offsets, so it is read-only data.
enum class Test : uint8_t {
    AtLeast,                // the counter at or past its mark
    WalkedAtLeast,          // the distance walked at or past its mark
    LetterAtLeast5,         // five of letter `mark`
    LightningWithoutRings,  // lightning pops at their mark while no hero wears a ring
    StagesWithoutDeath,     // every ten stages from the twentieth without a death
};

using C = PlayCounters;

struct Award {
    Test test;
    uint16_t C::*counter;
    uint16_t mark;
    uint16_t item, score;
    int32_t effect;
};

// A counter at or past its mark is consumed.
template <typename T>
int Consume(T& v, int mark) {
    if (v < mark) return 0;
    v = 0;
    return 1;
}

int Holds(const Award& a, Session& s) {
    switch (a.test) {
        case Test::AtLeast:
            return Consume(s.Counters.*a.counter, a.mark);
        case Test::WalkedAtLeast:
            return Consume(s.Counters.walked, a.mark);
        case Test::LetterAtLeast5:
            return Consume(s.Counters.letterCount[a.mark], 5);
        case Test::LightningWithoutRings:
            for (const HeroStats& h : s.Heroes)
                if (h.powerUps.ringJump || h.powerUps.ringRun || h.powerUps.ringShot) return 0;
            return Consume(s.Counters.lightningPops, a.mark);
        case Test::StagesWithoutDeath: {
            // Nothing is reset: the next stage's difference is no longer a multiple.
            const int d = s.LevelNumber.Get() - int(s.Counters.deathStage);
            return d >= 20 && d <= 80 && d % 10 == 0;
        }
    }
    return 0;
}

constexpr Award AtLeast(uint16_t C::*counter, uint16_t mark, uint16_t item, uint16_t score, int32_t effect) {
    return Award{Test::AtLeast, counter, mark, item, score, effect};
}

constexpr Award Letter(uint16_t letter, uint16_t item, int32_t effect) {
    return Award{Test::LetterAtLeast5, nullptr, letter, item, 500, effect};
}

constexpr Award AwardTable[kAwardEntries] = {
    AtLeast(&C::shots, 50, 85, 100, 2),
    AtLeast(&C::emptyPops, 30, 84, 100, 1),
    AtLeast(&C::jumps, 50, 83, 100, 3),
    Award{Test::WalkedAtLeast, nullptr, 9600, 86, 100, 4},
    AtLeast(&C::rapidFireItems, 3, 88, 1000, 5),
    AtLeast(&C::fastShotItems, 3, 87, 1000, 6),
    AtLeast(&C::longShotItems, 3, 89, 1000, 7),
    Letter(0, 93, 8),
    Letter(1, 95, 9),
    Letter(2, 92, 10),
    Letter(3, 91, 11),
    Letter(4, 90, 12),
    Letter(5, 94, 13),
    AtLeast(&C::waterPops, 15, 96, 200, 14),
    AtLeast(&C::waterPops, 20, 97, 200, 15),
    AtLeast(&C::waterPops, 25, 98, 200, 16),
    AtLeast(&C::warps, 2, 102, 2000, 17),
    AtLeast(&C::respawns1, 5, 103, 2000, 18),
    AtLeast(&C::stopItems, 1, 104, 2000, 19),
    AtLeast(&C::respawns2, 5, 105, 2000, 20),
    AtLeast(&C::drowned, 7, 101, 3000, 24),
    AtLeast(&C::letters, 14, 100, 3000, 25),
    AtLeast(&C::smashed, 14, 99, 3000, 26),
    Award{Test::LightningWithoutRings, nullptr, 12, 106, 200, 21},
    AtLeast(&C::firePops, 12, 107, 200, 22),
    AtLeast(&C::effectItems, 10, 109, 1000, 27),
    Award{Test::StagesWithoutDeath, nullptr, 0, 110, 10000, 110},
};

}  // namespace

namespace Awards {

int Find(Session& session, int* item, int* score, int* effect) {
    // The later conditions go first; those after the one that holds keep
    // counting toward a later stage.
    for (int i = kAwardEntries - 1; i >= 0; --i) {
        const Award& a = AwardTable[i];
        if (!Holds(a, session)) continue;
        *item = a.item;
        *score = a.score;
        *effect = int16_t(a.effect);
        return 1;
    }
    return 0;
}

}  // namespace Awards
