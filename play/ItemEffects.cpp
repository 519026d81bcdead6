// What a picked item does, by its effect id (one function each, in one
// table), and the six letters with their bonus.

#include <cstdio>

#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Sound/Music.h"
#include "play/Bonus.h"
#include "play/Game.h"
#include "play/Session.h"
#include "play/Stage.h"
#include "play/actors/BubbleHazards.h"
#include "play/actors/Heroes.h"

namespace {

// Start value of all four timed powers below. By the panel's rule of blinking in the last 600
// frames, an attack icon is steady for the first 3000.
constexpr int kAttackFrames = 3600;
constexpr int kLetters = 6;

// The accessors are const yet hand out writable references, because Play itself holds references.
// hero - 1 is used as an index unchecked, so hero must be 1 or 2 before one of these is built;
// ApplyItemEffect sees to that.
struct EffectCall {
    Play p;
    int hero;  // 1 or 2
    int id;
    HeroStats& stats() const { return p.session.Heroes[hero - 1]; }
    PowerUps& up() const { return stats().powerUps; }
    PlayCounters& counters() const { return p.session.Counters; }
    const Creature& creature() const { return p.stage.Creatures[hero - 1]; }
};

using Effect = void (*)(const EffectCall&);

void FastShot(const EffectCall& e) {
    e.up().fastShot = 1;
    ++e.counters().fastShotItems;
}
void LongShot(const EffectCall& e) {
    e.up().longShot = 1;
    ++e.counters().longShotItems;
}
void RapidFire(const EffectCall& e) {
    e.up().rapidFire = 1;
    ++e.counters().rapidFireItems;
}
void FastRun(const EffectCall& e) { e.up().fastRun = 1; }
void RingJump(const EffectCall& e) { e.up().ringJump = 1; }
void RingShot(const EffectCall& e) { e.up().ringShot = 1; }
void RingRun(const EffectCall& e) { e.up().ringRun = 1; }
// 8..13: a prize paid when the stage is cleared.
void Prize(const EffectCall& e) { e.p.session.PendingPrize = e.id + 60; }
// 14, 15, 16: three, five or seven stages on.
void Warp(const EffectCall& e) {
    ++e.counters().warps;
    // Id 14 gives 3, 15 gives 5 and 16 gives 7.
    Game::WarpLevels(e.p, 3 + 2 * (e.id - 14));
}
void MonstersTo6000(const EffectCall& e) {
    Game::MonstersToItems(e.p, int(e.creature().x), int(e.creature().y), 6000, 50);
}
void AllRings(const EffectCall& e) { e.up().ringJump = e.up().ringShot = e.up().ringRun = 1; }
void AllShots(const EffectCall& e) { e.up().rapidFire = e.up().fastShot = e.up().longShot = 1; }
void RingsAndShots(const EffectCall& e) {
    AllRings(e);
    AllShots(e);
}
// Every monster stands still for ten seconds.
void StopAll(const EffectCall& e) {
    ++e.counters().stopItems;
    // Starting at the first monster slot leaves the heroes free to move, and free slots are left
    // untouched.
    for (int i = kFirstMonsterSlot; i < kMaxCreatures; ++i) {
        Creature& c = e.p.stage.Creatures[i];
        if (c.kind == KindFree) continue;
        c.action = ACT_STOP;
        c.counter = 10;
    }
}
void MonstersTo10000(const EffectCall& e) {
    Game::MonstersToItems(e.p, int(e.creature().x), int(e.creature().y), 10000, 50);
}
void SpecialShots(const EffectCall& e) {
    e.up().specialShots = 7;
    e.stats().specialTimer = kAttackFrames;
}
void FireAttack(const EffectCall& e) {
    e.up().fireAttack = 1;
    e.stats().fireTimer = kAttackFrames;
}
void IceAttack(const EffectCall& e) {
    e.up().iceAttack = 1;
    e.stats().iceTimer = kAttackFrames;
}
void LightningAttack(const EffectCall& e) {
    e.up().lightningAttack = 1;
    e.stats().lightningTimer = kAttackFrames;
}
void Shield(const EffectCall& e) { e.stats().shield = 1000; }
// A secret stage follows this one.
void SecretWarp(const EffectCall& e) { e.p.session.SecretWarp = 1; }

// by starts out all null, so an id without an entry, such as 0, stays null and ApplyItemEffect
// skips it. The ids come from the item data, so a function must keep its place here.
struct EffectTable {
    Effect by[kItemEffects] = {};
    constexpr EffectTable() {
        by[1] = FastShot;
        by[2] = LongShot;
        by[3] = RapidFire;
        by[4] = FastRun;
        by[5] = RingJump;
        by[6] = RingShot;
        by[7] = RingRun;
        // One function serves six ids and tells them apart by e.id: 8 stores prize 68, 13 stores
        // 73.
        for (int id = 8; id <= 13; ++id) by[id] = Prize;
        by[14] = by[15] = by[16] = Warp;
        by[17] = MonstersTo6000;
        by[18] = AllRings;
        by[19] = AllShots;
        by[20] = RingsAndShots;
        by[21] = StopAll;
        by[22] = MonstersTo10000;
        by[23] = SpecialShots;
        by[24] = FireAttack;
        by[25] = IceAttack;
        by[26] = LightningAttack;
        by[27] = Shield;
        by[kSecretWarpEffect] = SecretWarp;
    }
};

// 1 or 2 for the session's own heroes, else 0.
int HeroOf(const Session& s, const HeroStats& stats) {
    // Compares addresses, not contents: a copy of a hero's stats yields 0.
    for (int i = 0; i < 2; ++i)
        if (&s.Heroes[i] == &stats) return i + 1;
    return 0;
}

// Made when the program is built: no guard, nothing written at run time.
constexpr EffectTable kEffects;

}  // namespace

namespace Game {

// An id out of range or without a function is ignored silently. A wrong hero is logged, but only
// once the effect is known to exist.
void ApplyItemEffect(Play p, int hero, int effect) {
    if (effect <= 0 || effect >= kItemEffects) return;
    const Effect f = kEffects.by[effect];
    if (!f) return;
    if (hero != 1 && hero != 2) {
        LogPrintf("Item effect %d for hero %d: no such hero\n", effect, hero);
        return;
    }
    f(EffectCall{p, hero, effect});
}

// stats must be one of the session's own two records. A letter the hero already holds still raises
// both counters, while its flag simply stays 1.
void CollectLetter(Play p, HeroStats& stats, int letter) {
    const int hero = HeroOf(p.session, stats);
    if (hero == 0 || letter < 0 || letter >= kLetters) {
        LogPrintf("Letter %d for hero %d refused\n", letter, hero);
        return;
    }
    PlayCounters& counters = p.session.Counters;
    ++counters.letters;
    ++counters.letterCount[letter];
    stats.letters[letter] = 1;
    // The first gap ends the call, so the bonus starts only on the pickup that completes the set.
    for (int i = 0; i < kLetters; ++i)
        if (!stats.letters[i]) return;
    LettersBonus(p, stats);
}

// The order matters: the field is emptied before monsters and bubbles are turned into items, or
// the clearing loops could wipe out the new items too.
void LettersBonus(Play p, HeroStats& stats) {
    const int hero = HeroOf(p.session, stats);
    if (hero == 0) return;
    Session& s = p.session;
    Stage& stage = p.stage;
    FXPlayMusic("Bonus", 0, 0, 2564);
    s.LetterBonus = hero;
    HeroLives::Add(s, hero, 1);
    stage.FirstItemFrame = stage.SecondItemFrame = kNoMoreItemsFrame;
    // The ice stays where it lies; everything else in play goes.
    for (BonusItem& b : stage.BonusItems) b = BonusItem{};
    for (WaterStream& w : stage.WaterStreams) w = WaterStream{};
    for (Bullet& b : stage.Bullets) b = Bullet{};
    for (FloorHazard& f : stage.FireHazards) f = FloorHazard{};
    // Only this hero's set is taken back, so the next bonus needs all six again; the other hero's
    // letters stay.
    for (uint8_t& l : s.Heroes[hero - 1].letters) l = 0;
    for (int i = kFirstMonsterSlot; i < kMaxCreatures; ++i)
        if (stage.Creatures[i].kind >= KindVedro) Bonus::FromMonster(p, stage.Creatures[i], 2000, 66);
    // A remainder of 0 to 28 gives an argument of 21 to 49. The draw moves RandomCursor3 on, which
    // replay digests include.
    Bonus::BubblesToItems(p, 21 + RandomDraw(RandomCursor3) % 29, 500);
    OnLevelCleared(p);
    // Added after OnLevelCleared, so an end frame stored by that call is extended and not
    // overwritten.
    stage.LevelEndFrame += 400;
}

}  // namespace Game
