// Bubbles: the shot and its arc, the capture of a monster, floating on the
// level's wind, the escape of a held monster, popping with the combo score
// and the chain pops between floating bubbles.

#include "play/actors/Bubbles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Engine/Graphics/Lights.h"
#include "Engine/Sound/Sound.h"
#include "play/Bonus.h"
#include "play/Counts.h"
#include "play/ScorePopups.h"
#include "play/Session.h"
#include "play/Stage.h"
#include "play/actors/BubbleHazards.h"
#include "play/actors/Bullets.h"
#include "play/actors/Creatures.h"
#include "world/World.h"

// Each bubble is a slot in the stage that moves through a chain of actions. ShootBubble starts it
// on an arc, and UpdateBubbles steps that arc until CaptureTest finds a monster or the bubble
// stops and floats. A capture is settled later by FinishCapture, which works from the slot and
// generation noted at contact. The timer changes meaning with the state: a PlayNow stamp when shot
// or popped, a countdown while floating empty, and an absolute Frame deadline while holding a
// monster. A kind of 0 marks an empty bubble.
const int PopKinds[kPopChainEntries] = {1, 2, 3, 4, 5, 6, 67, 7};
// These go to the bonus, not to the hero's score, which grows from popValue. On the third pop of a
// chain the bonus gets 2000 while the hero scores 4000.
const int PopScores[kPopChainEntries] = {500, 1000, 2000, 3000, 4000, 5000, 6000, 7000};

namespace {

constexpr int kEmptyBubbleFrames = 1500;
constexpr int kMaxPopValue = 1 << 30;  // the doubling stops here

// "bullet_hero": the bubble's size, speeds and range.
const BulletParams& BubbleParams(Play p) { return p.world.Constants.bullets[BulletHero]; }

void StartFloating(Bubble& b) {
    b.action = ACT_BUBBLE_FLY_UP;
    b.timer = kEmptyBubbleFrames;
}

// UpdateBubbles neither moves a bubble in this state nor lets it set off its neighbours, since the
// chain looks only for ACT_BUBBLE_POP.
void PopAlone(Play p, Bubble& b) {
    b.action = ACT_BUBBLE_POP_ALONE;
    b.timer = p.stage.PlayNow;
}

// The first match in slot order ends the search, so a bubble affects one monster at most. A frozen
// monster is smashed and uses up the bubble.
void CaptureTest(Play p, Bubble& b) {
    const float bw = BubbleParams(p).w;
    for (int i = kFirstMonsterSlot; i < kMaxCreatures; ++i) {
        Creature& m = p.stage.Creatures[i];
        // Skipping ACT_RETORT keeps a second bubble from taking a monster that is already being
        // captured.
        if (m.kind == KindFree || m.invulnerable != 0 || m.action == ACT_BLOCK || m.action == ACT_RETORT)
            continue;
        // A creature's y is at its feet, so its middle is y - h/2. With m.h 48 and bw 32, centres
        // up to 40 pixels apart vertically still touch.
        if (std::fabs(b.x - m.x) > (m.w + bw) / 2 || std::fabs(b.y - (m.y - m.h / 2)) > m.h / 2 + bw / 2)
            continue;
        if (m.action == ACT_FREEZE) {
            Creatures::Smash(p.session, m);
            b.active = 0;
            return;
        }
        // The hit point is taken at contact; FinishCapture later reads what is left to decide
        // between holding and breaking.
        --m.hitPoints;
        b.action = ACT_BUBBLE_TORETORT;
        b.x = m.x;
        b.y = m.y - m.h / 2;
        const CreatureRef ref = RefOf(p.stage, m);
        b.targetSlot = ref.slot;
        b.targetGeneration = ref.generation;
        m.action = ACT_RETORT;
        FXPlaySound("Effects.CastOnMonster");
        return;
    }
}

void StrikeStep(Play p, Bubble& b) {
    const EngineConstants& k = p.world.Constants;
    bool stop = false;
    // The shot leaves with a negative vy and gravity is added each step, so walls are tested only
    // once it falls at retort_vely or faster. Until then it passes through them.
    if (b.vy >= k.retort_vely && !Creatures::IsFree(p.world, b, b.direction & kFacingRight, 0)) {
        stop = true;
    } else if (b.w / 2 <= b.x && b.x < 800 - b.w / 2 && -b.h / 2 <= b.y && b.y < 544 - b.h / 2) {
        b.x += k.xvx_coef_rt * b.vx;
        b.y += k.yvy_coef_rt * b.vy;
        b.vy += k.gravity;
    } else {
        stop = true;
    }
    if (stop) {
        // The last step may have carried the bubble over the side. With w 32, x is brought back to
        // between 16 and 783.
        b.x = std::fmin(std::fmax(b.x, b.w / 2), 799 - b.w / 2);
        StartFloating(b);
    }
    // This also runs in the frame the arc ends, so a capture can still replace the floating state
    // just set.
    CaptureTest(p, b);
}

void FloatStep(Play p, Bubble& b) {
    Stage& stage = p.stage;
    const float s = BubbleParams(p).dy, bw = BubbleParams(p).w;
    if (b.kind != 0) {
        if (int64_t(stage.Frame) > int64_t(b.timer)) {
            // The monster breaks free, angry; with every slot taken it is lost.
            if (Creature* m = Creatures::Spawn(p.world, stage, b.kind, float(int(b.x)), float(int(b.y)))) {
                // With one hit point left, the next capture brings it to 0 and FinishCapture holds
                // it at once.
                m->angry = 1;
                m->action = ACT_WALK;
                m->timer = int32_t(stage.Frame);
                m->hitPoints = 1;
                if (m->kind == KindKran) m->facing |= kMovingUp;
            }
            b.active = 0;
            FXPlaySound("Effects.MonsterFreedom");
            return;
        }
    } else if (b.timer != 0) {
        // The bubble popping by itself still drifts in this frame.
        if (--b.timer == 0) PopAlone(p, b);
    }
    // Tiles are 25 pixels, so x 130 gives column 5. The cast truncates towards zero, so a y just
    // above the top edge still reads row 0.
    const int column = int(b.x * 0.04f), row = int(b.y * 0.04f);
    if (column >= 0 && column < kLevelColumns && row >= 0 && row < kLevelRows && p.world.CurrentLevel) {
        switch (p.world.CurrentLevel->windMap[row * kLevelColumns + column]) {
            case 0:
                // The vertical drift is remembered because a bubble outside the wind map has no
                // cell to read and goes on with it.
                b.floatSpeed = -s;
                b.y -= s;
                break;
            case 1:
                b.x += s;
                break;
            case 2:
                b.floatSpeed = s;
                b.y += s;
                break;
            case 3:
                b.x -= s;
                break;
            case 4:
                PopAlone(p, b);
                break;
            default:
                break;
        }
    } else {
        // Off the map the bubble keeps its last vertical drift and wraps between bottom and top.
        b.y += b.floatSpeed;
        if (b.y > 544)
            b.y = -bw / 2;
        else if (b.y + bw / 2 < 0)
            b.y = 544;
    }
}

}  // namespace

namespace Game {

void ShootBubble(Play p, Creature& hero, float x, float y) {
    FXPlaySound("Creatures.Hero1Attack");
    Bubble* b = Creatures::FindFreeBubble(p.stage);
    // Leaving here, before the counters and power-ups, means a shot with no free slot costs no
    // special shot.
    if (!b) return;
    const EngineConstants& k = p.world.Constants;
    const BulletParams& bp = BubbleParams(p);
    HeroStats& stats = p.session.Heroes[hero.kind == KindHero2 ? 1 : 0];
    const PowerUps& pu = stats.powerUps;
    *b = Bubble{};
    b->active = 1;
    b->x = x;
    b->y = y;
    b->hero = hero.kind;
    b->w = bp.w;
    b->h = bp.h;
    b->vx = k.retort_velx * (pu.fastShot ? 1.5f : 1.0f) * ((hero.facing & kFacingRight) ? 1.0f : -1.0f);
    // Up is negative. A long shot starts 1.5 times faster, while StrikeStep still compares with
    // plain retort_vely, so its wall test begins before it has fallen back to the firing height.
    b->vy = -k.retort_vely * (pu.longShot ? 1.5f : 1.0f);
    b->direction = hero.facing;
    b->action = ACT_BUBBLE_STRIKE;
    b->strikeFrames = int(bp.dist) * (pu.longShot ? 2 : 1);
    b->timer = p.stage.PlayNow;
    CountUp(p.session.Counters.shots);
    if (pu.ringShot) AddScore(stats.score, 100);
    if (stats.powerUps.specialShots > 0) {
        --stats.powerUps.specialShots;
        b->special = SpecialLightning;
    }
}

void FinishCapture(Play p, Bubble& b) {
    // The monster may have been freed, or its slot taken by another, while
    // the bubble closed: then the bubble floats on empty.
    Creature* m = ResolveCreature(p.stage, CreatureRef{b.targetSlot, b.targetGeneration});
    b.targetSlot = -1;
    if (!m) {
        b.kind = 0;
        StartFloating(b);
        return;
    }
    // A monster stopped or frozen meanwhile is still caught; one already
    // dying is not, but keeps the hit point the capture took, or no later
    // bubble could ever hold it.
    if (m->action == ACT_SMASH || m->action == ACT_BURN) {
        ++m->hitPoints;
        b.kind = 0;
        StartFloating(b);
        return;
    }
    // CaptureTest has already taken one point. A monster with 2 breaks this bubble with 1 left and
    // walks off invulnerable for a while; the next capture leaves 0 and holds it.
    if (m->hitPoints > 0) {
        b.active = 0;
        m->action = ACT_WALK;
        m->invulnerable = p.world.Constants.creatures[m->kind].immortal;
        return;
    }
    b.action = ACT_BUBBLE_FLY_UP;
    b.kind = m->kind;
    // An absolute deadline: caught at frame 2000 with BubbledFrames 300, it escapes at frame 2301,
    // as FloatStep tests for strictly later.
    b.timer = int32_t(p.stage.Frame) + p.stage.BubbledFrames;
    // The slot is released last, since the bubble needs the monster's kind first.
    FreeCreature(p.stage, *m);
}

void UpdateBubbles(Play p) {
    Stage& stage = p.stage;
    const BulletParams& bp = BubbleParams(p);
    for (Bubble& b : stage.Bubbles) {
        if (!b.active) continue;
        Lights::AddTemporary(int(b.x), int(b.y), int(bp.r), b.hero == 1 ? 0xFF2020 : 0x2020FF, 1);
        if (b.action == ACT_BUBBLE_STRIKE)
            StrikeStep(p, b);
        else if (b.action == ACT_BUBBLE_FLY_UP)
            FloatStep(p, b);
    }
    // Popping bubbles pop their floating neighbours, until nothing more pops.
    const float reach = 1.25f * bp.w;
    // A bubble popped here may sit in a slot the outer loop has already passed, hence the repeat.
    // It ends because every further pass needs a floating bubble to have turned into a popping
    // one.
    for (bool popped = true; popped;) {
        popped = false;
        for (Bubble& a : stage.Bubbles) {
            if (!a.active || a.action != ACT_BUBBLE_POP) continue;
            for (Bubble& b : stage.Bubbles) {
                if (!b.active || b.action != ACT_BUBBLE_FLY_UP) continue;
                if (std::fabs(b.x - a.x) < reach && std::fabs(b.y - a.y) < reach) {
                    PopBubble(p, b, a.hero, 0);
                    popped = true;
                }
            }
        }
    }
}

void PopBubble(Play p, Bubble& b, int hero, int alone) {
    Stage& stage = p.stage;
    Session& s = p.session;
    b.action = alone ? ACT_BUBBLE_POP_ALONE : ACT_BUBBLE_POP;
    b.timer = stage.PlayNow;
    // Without a scoring hero only the state and the stamp change.
    if (hero != 1 && hero != 2) return;
    HeroStats& stats = s.Heroes[hero - 1];
    int value = 10;
    if (b.kind != 0) {
        // Pops in the same or the next frame continue the chain, so three monsters popped in one
        // frame give 1000, 2000 and 4000. Unsigned subtraction turns a last pop later than now
        // into a huge gap, which starts a new chain.
        if (uint32_t(stage.Frame) - uint32_t(stats.lastPopFrame) <= 1u) {
            // Testing before doubling keeps the int from overflowing: a value below 1 << 30
            // doubles to less than 1 << 31.
            stats.popValue = stats.popValue >= kMaxPopValue ? kMaxPopValue : stats.popValue * 2;
            ++stats.popChain;
            // The cycle runs from 0 to 11 but is folded onto six letters, so 7 counts for letter
            // 1.
            const int letter = s.LetterCycle % 6;
            CountUp(s.Counters.letterChance[letter]);
            s.LetterCycle = (s.LetterCycle + 1) % 12;
        } else {
            stats.popValue = 1000;
            stats.popChain = 0;
        }
        stats.lastPopFrame = int32_t(stage.Frame);
        const int chain = stats.popChain < kPopChainEntries ? stats.popChain : kPopChainEntries - 1;
        // The boss leaves a burst and no bonus, but popValue is still scored below.
        if (b.kind == KindBoss) {
            b.kind = 0;
            ParticleBurst(int(b.x), int(b.y), 1000, kBossBurstKind, 1.0f);
        } else {
            Bonus::FromMonster(p, b, PopScores[chain], PopKinds[chain]);
            CountUp(s.Counters.monsterPops);
        }
        FXPlaySound("Effects.Pop");
        value = stats.popValue;
    } else {
        CountUp(s.Counters.emptyPops);
        Bubbles::ReleaseSpecial(p, b, hero);
    }
    // UpdateBubbles passes this hero on to the neighbours, so a chain is credited to whoever
    // started it, not to those who shot the bubbles.
    b.hero = uint8_t(hero);
    // A long combo must not wrap the score round to a negative one.
    AddScore(stats.score, value);
    if (value != 0) ScorePopups::Add(stage, int(b.x), int(b.y), value);
}

}  // namespace Game
