// The heroes: their start places, the per-frame update (extra lives,
// power-up timers, walking, jumping, firing, monster contact), death, the
// end of the pain and the lost hearts that can win a life back.

#include "play/actors/Heroes.h"

#include <cmath>

#include "Engine/Core/Random.h"
#include "Engine/Graphics/Lights.h"
#include "Engine/Graphics/Particles.h"
#include "Engine/Sound/Sound.h"
#include "play/Controls.h"
#include "play/Counts.h"
#include "play/MenuSlots.h"
#include "play/Session.h"
#include "play/Stage.h"
#include "play/actors/Bubbles.h"
#include "play/actors/Bullets.h"
#include "play/actors/Creatures.h"
#include "world/World.h"

namespace {

// The walked distance as the float sum gives it, held below the top of its
// range (a float that large does not convert).
int32_t WalkedAfter(int32_t walked, float step) {
    // The fraction is lost at each call: 100 and a step of 2.7 give 102, so the total runs a
    // little short of the true distance.
    const float sum = float(walked) + step;
    // 2147483520 is the largest float below 2 to the power of 31.
    return sum < 2147483520.0f ? int32_t(sum) : INT32_MAX;
}

// Pushed once: a hero without lives stays in its pain until the menu ends
// the game.
void OpenGameOver() {
    if (!Menus::IsOpen(MenuId::GameOver)) Menus::Open(MenuId::GameOver);
}

}  // namespace

namespace HeroLives {

int Get(const Session& s, int hero) { return s.SharedLivesMode ? s.SharedLives : s.Heroes[hero - 1].lives; }
// n may be negative: HeroDie takes a life with -1. In shared mode the hero number plays no part.
void Add(Session& s, int hero, int n) {
    if (s.SharedLivesMode)
        s.SharedLives = SaturatingAdd(s.SharedLives, n);
    else
        s.Heroes[hero - 1].lives = SaturatingAdd(s.Heroes[hero - 1].lives, n);
}
int Hearts(const Session& s, int hero) {
    return s.SharedLivesMode ? s.SharedHearts : s.Heroes[hero - 1].hearts;
}
void SetHearts(Session& s, int hero, int n) {
    if (s.SharedLivesMode)
        s.SharedHearts = n;
    else
        s.Heroes[hero - 1].hearts = n;
}

}  // namespace HeroLives

namespace Game {

// Hero 1 goes into slot 0 and hero 2 into slot 1; other numbers are ignored. Without an entry in
// the stage's list the places set here are used, and with several the first one counts.
void SpawnHero(Play p, int hero) {
    if (hero != 1 && hero != 2) return;
    float x = hero == 1 ? 100.0f : 700.0f, y = 300.0f;
    uint8_t facing = hero == 1 ? kFacingRight : 0;
    // The stage's "hero1"/"hero2" entry gives the start place.
    for (int i = 0; i < p.stage.MonsterCount && i < kMaxMonsterEntries; ++i) {
        const MonsterEntry& e = p.stage.MonsterList[i];
        if (e.kind != hero) continue;
        x = e.x;
        y = e.y;
        facing = e.facing;
        break;
    }
    Creature& c = Creatures::Place(p.world, p.stage, hero - 1, hero, x, y);
    c.facing = facing;
    c.counter = 1;
    // In shared mode this refills the one pool both heroes use.
    HeroLives::SetHearts(p.session, hero, int(p.world.Constants.hearts_at_start));
}

void HeroDie(Play p, Creature& c) {
    // The pain test keeps a second contact during the same pain from costing another life.
    if (!IsHero(c) || c.invulnerable != 0 || c.action == ACT_PAIN) return;
    const int hero = c.kind;
    Session& s = p.session;
    s.Counters.deathStage = uint16_t(s.LevelNumber.Get());
    AddLostHeart(p.stage, c.x, c.y);
    HeroLives::Add(s, hero, -1);
    // Zero hearts send HeroPainEnd to its check for remaining lives when the timer runs out.
    HeroLives::SetHearts(s, hero, 0);
    c.action = ACT_PAIN;
    c.timer = 120;
    c.counter = 0;
    c.cooldown = 0;
    if (hero == 1)
        CountUp(s.Counters.deaths1);
    else
        CountUp(s.Counters.deaths2);
    // Only the marks are cleared. The timers in stats keep their values, but do not count while
    // their mark is off.
    s.Heroes[hero - 1].powerUps = PowerUps{};
}

// The end of the pain: play on, respawn, leave, or the game is over.
void HeroPainEnd(Play p, Creature& c) {
    Session& s = p.session;
    const int hero = c.kind;
    HeroStats& stats = s.Heroes[hero - 1];
    // UpdateHero counts this down only outside the pain, so the protection lasts about 255 frames
    // from the moment the hero walks again.
    c.invulnerable = 255;
    if (HeroLives::Hearts(s, hero) > 0) {
        c.action = ACT_WALK;
        return;
    }
    // HeroDie has already taken the life. A hero's own count goes on with 1 left, while the shared
    // pool needs at least 2.
    const bool lifeLeft = s.SharedLivesMode ? s.SharedLives > 1 : stats.lives != 0;
    if (lifeLeft) {
        // The action stays ACT_PAIN and the timer 0, so the next frame calls this again, finds
        // hearts and lets the hero walk. It goes on from where it fell, not from its start place.
        HeroLives::SetHearts(s, hero, int(p.world.Constants.hearts_at_start));
        stats.shield = 0;
        if (hero == 1)
            CountUp(s.Counters.respawns1);
        else
            CountUp(s.Counters.respawns2);
        return;
    }
    if (!s.TwoPlayers) {
        OpenGameOver();
        return;
    }
    // In a two-player game the hero leaves its slot, and the game ends only when both slots are
    // free. This has to come before the test, which reads this slot too.
    FreeCreature(p.stage, c);
    if (p.stage.Creatures[0].kind == KindFree && p.stage.Creatures[1].kind == KindFree) OpenGameOver();
}

// The order matters: power-up timers, shield and extra lives run even in pain, then pain ends the
// call, then come the controls, and monster contact is tested last, at the place the hero has
// moved to.
void UpdateHero(Play p, Creature& c, int canJump) {
    if (!IsHero(c)) return;
    const int hero = c.kind;
    Session& s = p.session;
    HeroStats& stats = s.Heroes[hero - 1];
    const EngineConstants& k = p.world.Constants;
    const CreatureParams& params = k.creatures[hero];
    PowerUps& pu = stats.powerUps;

    stats.hudLives = HeroLives::Get(s, hero);
    stats.hudScore = stats.score;

    // The mark goes off in the frame the timer reaches zero. A mark that is on with a timer of 0
    // goes off at its first count.
    auto countDown = [](uint8_t& on, int32_t& timer) {
        if (!on) return;
        if (--timer <= 0) {
            timer = 0;
            on = 0;
        }
    };
    countDown(pu.fireAttack, stats.fireTimer);
    countDown(pu.iceAttack, stats.iceTimer);
    countDown(pu.lightningAttack, stats.lightningTimer);
    if (stats.shield) --stats.shield;

    // One extra life a frame at most, however far the score jumped.
    // A mark held at the top of its range gives no more lives.
    if (stats.score >= stats.nextLife && stats.nextLife < INT32_MAX) {
        FXPlaySound("Effects.AddLife");
        HeroLives::Add(s, hero, 1);
        // A score of 250000 with the mark at 50000 gives three lives in three frames, as the mark
        // moves to 100000, 200000 and 300000.
        stats.nextLife = stats.nextLife < 100000 ? 100000 : SaturatingAdd(stats.nextLife, 100000);
    }

    if (c.action == ACT_PAIN) {
        if (c.timer == 0) HeroPainEnd(p, c);
        return;
    }
    if (c.invulnerable) --c.invulnerable;

    if (c.action != ACT_IN_DROP) {
        const bool left = Controls::LeftHeld(hero), right = Controls::RightHeld(hero);
        const float acc = c.slippery ? k.hero_accslide : k.hero_acc;
        if (left && !right) {
            c.facing &= uint8_t(~kFacingRight);
            c.vx -= acc;
            if (c.vx < -params.speedx) c.vx = -params.speedx;
        } else if (right && !left) {
            c.facing |= kFacingRight;
            c.vx += acc;
            if (c.vx > params.speedx) c.vx = params.speedx;
        }
        // dir is also the probe for IsFree: 0 tests the left edge, 1 the right. A wall stops the
        // move but leaves vx, which then fades with the slowing below.
        for (int dir = 0; dir < 2; ++dir) {
            if (dir == 0 ? !(c.vx < 0) : !(c.vx > 0)) continue;
            if (!Creatures::IsFree(p.world, c, dir, 0)) continue;
            float d = (c.onGround ? k.xvx_coef_gr : k.xvx_coef_fl) * c.vx;
            if (pu.fastRun) d *= k.fast_run_coef;
            s.Counters.walked = WalkedAfter(s.Counters.walked, std::fabs(d));
            c.x += d;
            if (pu.ringRun) AddScore(stats.score, 10);
        }
        // The spray flies against the facing and upward at 45 degrees, as both speeds have the
        // same size. AddParticle may give none.
        if (c.slippery && std::fabs(c.vx) > 0.2f)
            if (Particle* q = AddParticle(int(c.x) + RandomRange(-5, 5), int(c.y), 9, 0)) {
                q->vx = (c.facing & kFacingRight) ? float(-2 - RandomBelow(3)) : float(2 + RandomBelow(3));
                q->vy = -std::fabs(q->vx);
            }
        c.vx *= c.slippery ? k.hero_deaccslide : k.hero_deacc;
        // Holds for one frame only, so slippery ground has to set it again before the next update.
        c.slippery = 0;

        if (Controls::UpHeld(hero)) {
            // Needs ACT_WALK, so holding the input through a jump does not start a second one in
            // the air.
            if (c.action == ACT_WALK && canJump) {
                c.action = ACT_JUMP;
                c.vy = -params.speedy;
                CountUp(s.Counters.jumps);
                if (pu.ringJump) AddScore(stats.score, 500);
            }
        } else {
            // Letting go stops the rise at once, so a short press gives a low jump. The action
            // then returns to ACT_WALK, which the next jump needs.
            if (c.action == ACT_JUMP) c.vy = 0;
            c.action = ACT_WALK;
        }

        // Creates no bullet here: it starts the cooldown and clears shotDone for the animate pass.
        // Rapid fire cuts the wait by a quarter, so 20 becomes 15.
        if (Controls::FirePressed(hero) && c.cooldown == 0) {
            c.cooldown = int(params.fire);
            if (pu.rapidFire) c.cooldown = int(float(c.cooldown) * 0.75f);
            c.shotDone = 0;
        }
    }

    if (c.invulnerable != 0 || stats.shield != 0 || c.inWater) return;
    // y is the feet, so half the height is taken off to compare the middles of both bodies.
    const int hx = int(c.x), hy = int(c.y - c.h / 2);
    for (int i = kFirstMonsterSlot; i < kMaxCreatures; ++i) {
        Creature& m = p.stage.Creatures[i];
        if (m.kind == KindFree || m.inWater || m.invulnerable) continue;
        if (m.action == ACT_FREEZE || m.action == ACT_SMASH || m.action == ACT_BURN || m.action == ACT_RETORT)
            continue;
        if (m.kind == KindVedro && m.action == ACT_BLOCK) continue;
        // The boxes overlap when the middles are nearer than half the summed sizes: widths of 30
        // and 40 touch below 35 pixels, not at 35. Both directions must overlap.
        if (std::fabs(float(hx) - m.x) < (m.w + c.w) / 2 &&
            std::fabs(float(hy) - (m.y - m.h / 2)) < (m.h + c.h) / 2) {
            HeroDie(p, c);
            return;
        }
    }
}

// Takes the first unused entry; when all are in use the heart is dropped and cannot be won back.
void AddLostHeart(Stage& stage, float x, float y) {
    for (LostHeart& h : stage.LostHearts) {
        if (h.used) continue;
        h = LostHeart{};
        h.used = 1;
        h.x = x;
        h.y = y - 25;
        h.vy = -0.1f;
        return;
    }
}

void UpdateLostHearts(Play p) {
    Stage& stage = p.stage;
    const int frame = int(stage.Frame);
    for (LostHeart& h : stage.LostHearts) {
        if (!h.used) continue;
        const int f = frame % 80, q = frame / 80;
        // A sideways speed that runs evenly from 4 down to about -4 over 80 frames and back over
        // the next 80. It comes from the stage's frame number, so all hearts sway together.
        h.sway = float(((q & 1) ? f : 80 - f) - 40) * 0.1f;
        // Up is negative, so the heart rises a little faster each frame until it leaves at the
        // top.
        h.vy -= 0.005f;
        h.x += h.sway;
        h.y += h.vy;
        if (h.y < 0) h.used = 0;
        Lights::AddTemporary(int(h.x), int(h.y), 150, 0xFF4040, 1);
        const int r = RandomDraw(RandomCursor);
        RandomDraw(RandomCursor);
        AddSparkle(int(h.x) - 16 + r % 32, int(h.y) - 16 + r % 32);
    }
    // A hero (not in pain) touching a heart wins a life back.
    const float size = p.world.Constants.heart_pickup_size;
    // Both heroes are tested on the same heart: touching it together gives
    // each a life.
    for (LostHeart& h : stage.LostHearts) {
        if (!h.used) continue;
        for (int hero = 1; hero <= 2; ++hero) {
            Creature& c = stage.Creatures[hero - 1];
            // Keeps a hero from picking up the heart it has just lost, which appears right beside
            // it.
            if (c.kind == KindFree || c.action == ACT_PAIN) continue;
            if (std::fabs(c.x - h.x) < size && std::fabs(c.y - h.y) < size) {
                HeroLives::Add(p.session, hero, 1);
                h.used = 0;
            }
        }
    }
}

}  // namespace Game

namespace HeroRules {

// Runs through the bubbles before the update, because what it finds decides whether the hero may
// jump in this frame.
int OwnStep(Play p, Creature& c, int dy, int standing) {
    const BulletParams& bubble = p.world.Constants.bullets[BulletHero];
    const float b = bubble.w;
    for (Bubble& bb : p.stage.Bubbles) {
        if (!bb.active || bb.action != ACT_BUBBLE_FLY_UP) continue;
        if (bb.kind == 0) {
            // Distance from the hero's feet to the top of the bubble, whose width also serves as
            // its height. With width 40, a bubble at 300 has its top at 280; feet at 278 give 2,
            // which is close enough for a dy of 5.
            const float rel = (bb.y - b * 0.5f) - c.y;
            if (std::fabs(bb.x - c.x) <= 20 && float(-dy) <= rel && rel < float(dy) &&
                Controls::UpHeld(c.kind)) {
                if (c.action == ACT_WALK) {
                    standing = 1;
                    // The bubble moves first, so that the feet are set on its new top.
                    bb.y += bubble.dy * 0.5f;
                    c.y = bb.y - b * 0.5f;
                }
                // Leaves the loop so that the touch test below cannot pop the bubble underfoot.
                // Later bubbles are not tested in this frame.
                break;
            }
        }
        // The reach is uneven: with a width of 40, the hero's middle may be up to 20 above the
        // bubble's y but almost 40 below it.
        const float rel = (c.y - c.h * 0.5f) - bb.y;
        if (std::fabs(bb.x - c.x) <= b * 0.5f && -(b * 0.5f) <= rel && rel < b)
            Game::PopBubble(p, bb, c.kind, 0);
    }
    // A ridden bubble counts as ground, so UpdateHero can start a jump from it in this same call.
    Game::UpdateHero(p, c, (c.onLift == 1 || standing == 1) ? 1 : 0);
    return standing;
}

}  // namespace HeroRules
