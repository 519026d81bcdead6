// The per-frame play update: hot keys, the frame count, the hurry-up, the
// level start, then in a fixed order the level machinery, joining heroes,
// the stage end, timed items, pickups, bubbles, hazards and every
// creature's physics, then the secret rain, bullets and fireworks.

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Engine/Core/Clock.h"
#include "Engine/Core/Input.h"
#include "Engine/Graphics/Lights.h"
#include "Engine/Graphics/Particles.h"
#include "Engine/Sound/Sound.h"
#include "play/Bonus.h"
#include "play/Controls.h"
#include "play/Counts.h"
#include "play/Game.h"
#include "play/MenuSlots.h"
#include "play/Messages.h"
#include "play/Session.h"
#include "play/Stage.h"
#include "play/Tips.h"
#include "play/actors/Creatures.h"
#include "play/actors/KindTable.h"
#include "world/World.h"

namespace {

constexpr int kDIK_F1 = 0x3B;
constexpr int kDIK_F10 = 0x44;
constexpr int kDIK_ESCAPE = 0x01;
constexpr int kComboFrames = 20;
constexpr int kHeroBulletKind = 7;  // "bullet_hero": also the bubble's size and speeds

void PlaySound(const char* name) { FXPlaySound(name, 100, 50); }

void HotKeys(Play p) {
    if (Input::KeysPressed[kDIK_F1]) {
        if (!Menus::IsOpen(MenuId::Background)) Menus::Open(MenuId::Background);
        Menus::Open(MenuId::Help);
    }
    if (Input::KeysPressed[kDIK_F10]) {
        if (!Menus::IsOpen(MenuId::Background)) Menus::Open(MenuId::Background);
        Menus::Open(MenuId::Options);
    }
    if (Input::KeysPressed[kDIK_ESCAPE]) {
        Input::ConsumeKeyPresses();
        Menus::Open(MenuId::MainMenu);
    }
    if (Controls::PausePressed() && p.session.GameRunning) {
        Input::ConsumeKeyPresses();
        Menus::Open(MenuId::PauseMenu);
    }
}

void HurryUp(Play p) {
    Stage& s = p.stage;
    const int64_t f = s.Frame, h = s.HurryTime;
    if (h < f && f < h + 600 && !s.HurryShown && s.MonstersAlive != 0 && !s.LevelStarting) {
        s.HurryMessageHandle = Messages::Show(MessageKind::HurryUp, s.HurryMessageHandle);
        s.HurryShown = 1;
    }
    if (s.HurryShown && (f > h + 600 || s.MonstersAlive == 0)) {
        Messages::Kill(s.HurryMessageHandle);
        s.HurryShown = 0;
        if (s.MonstersAlive != 0) Creatures::MakeAngry(s);
    }
}

void JoiningHeroes(Play p) {
    Session& session = p.session;
    Stage& stage = p.stage;
    const bool hero1 = stage.Creatures[0].kind != KindFree, hero2 = stage.Creatures[1].kind != KindFree;
    if (session.SharedLivesMode && (!hero1 || !hero2) && session.SharedLives > 1 &&
        !Messages::Running(session.GameMessageHandle))
        session.GameMessageHandle = Messages::Show(
            !hero2 ? MessageKind::JoinPlayer2 : MessageKind::JoinPlayer1, session.GameMessageHandle);
    if (Controls::FirePressed(2) && !session.TwoPlayers) {
        Game::SpawnHero(p, 2);
        session.TwoPlayers = 1;
        Messages::Kill(session.GameMessageHandle);
    }
    if (Messages::Running(session.GameMessageHandle) && session.SharedLivesMode) {
        if (stage.Creatures[0].kind == KindFree && Controls::FirePressed(1)) {
            Game::SpawnHero(p, 1);
            Messages::Kill(session.GameMessageHandle);
        }
        if (stage.Creatures[1].kind == KindFree && Controls::FirePressed(2)) {
            Game::SpawnHero(p, 2);
            Messages::Kill(session.GameMessageHandle);
        }
    }
}

struct Box {
    int left, top, right, bottom;
};

Box ItemBox(const World& world, float x, float y) {
    const int s = int(world.Constants.item_pickup_size);
    const int half = s / 2;
    return {int(x - float(half)), int(y - float(s)), int(x + float(half)), int(y)};
}

Box HeroBox(const Creature& c) {
    return {int(c.x - c.w * 0.5f), int(c.y - c.h), int(c.x + c.w * 0.5f), int(c.y)};
}

bool Touch(const Box& a, const Box& b) {
    return Game::BoxesTouch(a.left, a.top, a.right, a.bottom, b.left, b.top, b.right, b.bottom);
}

}  // namespace

namespace Game {
void PickupLevelItems(Play p) {
    Level* level = p.world.CurrentLevel;
    if (!level) return;
    for (int i = 0; i < 256 && i < kMaxLevelItems; ++i) {
        ItemInstance& item = level->items[i];
        if (!item.visible || item.kind == 0) continue;
        Lights::AddTemporary(int(item.x), int(item.y), 50, 0xFFFFFF, 1);
        const Box box = ItemBox(p.world, item.x, item.y);
        for (int hero = 0; hero < 2; ++hero) {
            Creature& c = p.stage.Creatures[hero];
            if (c.kind == KindFree || !Touch(HeroBox(c), box)) continue;
            item.visible = 0;
            const int frame = int(p.stage.Frame);
            if (frame - c.lastPickupFrame < kComboFrames)
                c.pickupCombo += 500;
            else
                c.pickupCombo = 500;
            BonusItem taken;
            taken.item = uint16_t(item.kind);
            taken.effect = 0;
            taken.score = c.pickupCombo;
            taken.x = int16_t(int(item.x));
            taken.y = int16_t(int(item.y + 20));
            Game::PickupItem(p, hero + 1, taken);
            // A warp ends this frame's rules.
            if (Game::StageRequested(p.session)) return;
            c.lastPickupFrame = frame;
            break;
        }
    }
}

void UpdateBonusItems(Play p) {
    Stage& stage = p.stage;
    for (BonusItem& b : stage.BonusItems) {
        if (b.item == 0) continue;
        Lights::AddTemporary(b.x, b.y, 50, 0xFFFFFF, 1);
        const Box box = ItemBox(p.world, float(b.x), float(b.y));
        if (b.action != ACT_PI_FLY)
            for (int hero = 0; hero < 2; ++hero) {
                Creature& c = stage.Creatures[hero];
                if (c.kind == KindFree || !Touch(HeroBox(c), box)) continue;
                const int frame = int(stage.Frame);
                if (frame - c.lastPickupFrame < kComboFrames) {
                    c.pickupCombo += b.score;
                    b.score = c.pickupCombo;
                } else {
                    c.pickupCombo = b.score;
                }
                Game::PickupItem(p, hero + 1, b);
                if (Game::StageRequested(p.session)) return;  // a warp ends this frame's rules
                c.lastPickupFrame = frame;
                break;
            }
        switch (b.action) {
            case ACT_PI_FLY:
                b.x = int16_t(b.x + b.vx);
                b.y = int16_t(b.y + b.vy);
                if (stage.Frame % 32 == 0) ++b.vy;
                if (b.x < -50 || b.x >= 850 || b.y < -50 || b.y >= 594) {
                    b.action = ACT_PI_FALLDOWN;
                    b.x = b.targetX;
                    b.y = 0;
                }
                break;
            case ACT_PI_FALLDOWN:
                b.y = int16_t(b.y + 5);
                if (std::abs(b.y - b.targetY) < 5) {
                    b.action = ACT_PI_STAND;
                    b.y = b.targetY;
                }
                if (b.y > 544) b.y = 10;
                break;
            case ACT_PI_STAND:
                if (int64_t(stage.Frame) > b.vanishFrame) {
                    PlaySound("Effects.VanishItem");
                    b.item = 0;
                }
                break;
            default:
                break;
        }
    }
}

}  // namespace Game

namespace {

bool IsOther(const Creature& c, const Creature& o) { return &o != &c && o.kind != KindFree; }

// The edge of a pushed block is held by a solid tile just above its feet.
bool EdgeBlocked(const World& world, const Creature& b, bool right) {
    const int ex = right ? int(float(int(b.w * 0.5f)) + b.x) : int(float(int(b.w * -0.5f)) + b.x);
    const int ey = int(b.y - 1);
    if (ex < 0 || ex > kLevelWidth || ey < 0 || ey > kLevelHeight) return false;
    int column, row;
    if (!PixelToTile(ex, ey, column, row)) return false;
    return TileSolidAt(world, row, column) != 0;
}

}  // namespace

namespace Game {

bool BoxesTouch(int l1, int t1, int r1, int b1, int l2, int t2, int r2, int b2) {
    auto between = [](int v, int lo, int hi) { return lo < v && v < hi; };
    auto cornerIn = [&](int l, int t, int r, int b, int L, int T, int R, int B) {
        return (between(l, L, R) || between(r, L, R)) && (between(t, T, B) || between(b, T, B));
    };
    return cornerIn(l1, t1, r1, b1, l2, t2, r2, b2) || cornerIn(l2, t2, r2, b2, l1, t1, r1, b1);
}

void CreatureStep(Play p, Creature& c) {
    World& world = p.world;
    Stage& stage = p.stage;
    const EngineConstants& k = world.Constants;
    const CreatureParams& params = k.creatures[c.kind < kCreatureKinds ? c.kind : 0];
    int standing = 0, supported = 0;

    if (c.cooldown != 0) --c.cooldown;
    if (c.x < 0)
        c.x = 799;
    else if (c.x >= 800)
        c.x = 0;

    Lift* under = Lifts::FindUnder(world, c.x, c.y);
    if (!under && c.onLift == 1 && c.lift) {
        if (k.xvx_coef_fl != 0) c.vx += (c.lift->x - c.liftX) / k.xvx_coef_fl;
        c.onLift = 0;
    }
    if (c.onLift == 1 && c.lift) {
        c.x += c.lift->x - c.liftX;
        c.y += c.lift->y - c.liftY;
        Lifts::Carry(world, *c.lift, c.y, c.liftX, c.liftY);
    }

    c.vy += k.gravity;
    if (params.speedy != 0) {
        const float r = c.vy / params.speedy;
        if (k.skippar_low < r && r < k.skippar_hi) c.vy = params.speedy * k.skippar_hi;
    }
    c.vy = std::fmin(c.vy, k.max_fall_speed);
    int dy = c.vy < 0 ? int(c.vy * k.yvy_coef_up) : int(c.vy * k.yvy_coef_dn);

    bool resting = true;
    if (Creatures::GroundBelow(world, c, 0, 1)) standing = supported = 1;
    if (Creatures::GroundBelow(world, c, 0, 0)) {
        standing = supported = 0;
    } else {
        if (dy >= 0)
            while (dy >= 0 && Creatures::GroundBelow(world, c, 0, dy)) --dy;
        if (supported) resting = false;
    }
    if (resting)
        for (Creature& o : stage.Creatures) {
            if (!IsOther(c, o)) continue;
            if (o.kind == KindVedro && o.action == ACT_BLOCK) {
                c.onVedro = 0;
                if (std::fabs(c.x - o.x) < o.w * 0.5f && o.y - o.h <= c.y && c.y < o.y && c.vy > 0) {
                    c.y = o.y - o.h;
                    standing = supported = 1;
                    if (c.wasOnVedro != 1) PlaySound("Creatures.LandOnVedro");
                    c.onVedro = 1;
                    break;
                }
            } else if (o.action == ACT_FREEZE) {
                if (std::fabs(c.x - o.x) < o.w * 0.5f && o.y - o.h - 5 <= c.y && c.y < o.y - o.h + 5 &&
                    c.vy > 0) {
                    o.action = ACT_SMASH;
                    if (c.action == ACT_FREEZE) c.action = ACT_SMASH;
                    break;
                }
            }
        }
    if (c.springboard) {
        standing = supported = 0;
        dy = 0;
    }

    c.onGround = uint8_t(supported);
    if (supported && !c.wasOnGround) {
        if (c.action == ACT_FREEZE && c.fallDistance > 50) {
            CountUp(p.session.Counters.smashed);
            c.action = ACT_SMASH;
        }
        char name[64];
        std::snprintf(name, sizeof name, "Creatures.%sLanding", CreatureKindNames[c.kind]);
        PlaySound(name);
    }
    c.wasOnGround = uint8_t(supported);
    c.wasOnVedro = c.onVedro;

    if (supported) {
        c.fallDistance = 0;
        for (Creature& b : stage.Creatures) {
            if (!IsOther(c, b) || (b.action != ACT_FREEZE && b.action != ACT_BLOCK)) continue;
            const int half = int((b.w + c.w) * 0.5f);
            if (!(std::fabs(c.x - b.x) < float(half) && std::fabs(c.y - b.y) < 5 && b.onGround && c.onGround))
                continue;
            const float before = b.x;
            const bool facesRight = c.facing & kFacingRight;
            if (c.x + 15 > b.x && !facesRight && !EdgeBlocked(world, b, false))
                b.x = std::fmax(0.0f, c.x - float(half));
            if (c.x - 15 < b.x && facesRight && !EdgeBlocked(world, b, true))
                b.x = std::fmin(799.0f, c.x + float(half));
            if (std::fabs(b.x - before) > 1)
                PlaySound(b.action == ACT_FREEZE ? "Creatures.MoveIceberg" : "Creatures.MoveVedro");
        }
    }

    if (c.kind == KindHero1 || c.kind == KindHero2) {
        const BulletParams& bubble = k.bullets[kHeroBulletKind];
        const float b = bubble.w;
        for (Bubble& bb : stage.Bubbles) {
            if (!bb.active || bb.action != ACT_BUBBLE_FLY_UP) continue;
            if (bb.kind == 0) {
                const float rel = (bb.y - b * 0.5f) - c.y;
                if (std::fabs(bb.x - c.x) <= 20 && float(-dy) <= rel && rel < float(dy) &&
                    Controls::UpHeld(c.kind)) {
                    if (c.action == ACT_WALK) {
                        standing = 1;
                        bb.y += bubble.dy * 0.5f;
                        c.y = bb.y - b * 0.5f;
                    }
                    break;
                }
            }
            const float rel = (c.y - c.h * 0.5f) - bb.y;
            if (std::fabs(bb.x - c.x) <= b * 0.5f && -(b * 0.5f) <= rel && rel < b)
                PopBubble(p, bb, c.kind, 0);
        }
        UpdateHero(p, c, (c.onLift == 1 || standing == 1) ? 1 : 0);
    }

    if (c.action == ACT_IN_DROP) --c.counter;
    switch (c.action) {
        case ACT_WALK:
        case ACT_BLOCK:
        case ACT_FREEZE:
        case ACT_SMASH:
        case ACT_BURN:
        case ACT_ATTACK:
        case ACT_PAIN:
        case ACT_IN_DROP:
            if (standing == 1 || (params.flying != 0 && c.action != ACT_FREEZE && c.action != ACT_BURN)) {
                c.vy = 0;
            } else {
                c.y += float(dy);
                c.fallDistance += dy;
                if (under) {
                    c.lift = under;
                    Lifts::Carry(world, *under, c.y, c.liftX, c.liftY);
                    c.onLift = 1;
                }
                if (c.y > 544) {
                    c.y = 25;
                    c.x = c.x > 400 ? c.x - 25 : c.x + 25;
                    if (c.kind == KindHero1 || c.kind == KindHero2) CountUp(p.session.Counters.wraps);
                }
            }
            break;
        case ACT_JUMP:
        case ACT_JUMPFRONT:
        case ACT_JUMPUP:
        case ACT_SPRUNG:
            c.y += k.yvy_coef_up * c.vy;
            if (c.vy > 0) c.action = ACT_WALK;
            break;
        default:
            break;
    }
    CreatureThink(p, c, (c.onLift == 1 || standing == 1) ? 1 : 0);
}

}  // namespace Game

namespace {

// The rules of one frame, in their fixed order. A rule that asks for
// another stage ends them: nothing more of the stage left is touched.
void Rules(Play p) {
    using namespace Game;
    Session& session = p.session;
    Stage& stage = p.stage;
    if (!session.GameRunning) return;
    HotKeys(p);
    auto stageAsked = [&] { return StageRequested(session); };

    ++stage.Frame;
    stage.MonstersAlive = Creatures::CountAlive(stage);
    HurryUp(p);
    if (stage.LevelStarting) {
        if (stage.HurryShown) {
            Messages::Kill(stage.HurryMessageHandle);
            stage.HurryShown = 0;
        }
        LevelStartSequence(p);
        return;
    }
    Tips::Update();
    Lifts::Update(p.world);
    p.world.UpdateRecentLevels();
    const Level* level = p.world.CurrentLevel;
    UpdateParticles(level ? level->emitters : nullptr, level ? level->emitterCount : 0, stage.Frame);
    p.world.UpdateSounds();
    JoiningHeroes(p);
    stage.PlayNow = int(GameClock::Now());
    StageEndRule(p);
    if (stageAsked()) return;
    if (int64_t(stage.Frame) == stage.FirstItemFrame) Bonus::SpawnFirst(p);
    if (int64_t(stage.Frame) == stage.SecondItemFrame) Bonus::SpawnSecond(p);
    UpdateSpecialBubbleSpawns(p);
    PickupLevelItems(p);
    if (stageAsked()) return;
    UpdateBonusItems(p);
    if (stageAsked()) return;
    UpdateBubbles(p);
    UpdateLostHearts(p);
    stage.Creatures[0].inWater = stage.Creatures[1].inWater = 0;
    UpdateWaterFlood(p);
    UpdateFireHazards(p);
    UpdateIceHazards(p);
    if (stage.MonstersAlive == 1) Creatures::MakeAngry(stage);
    for (Creature& c : stage.Creatures) {
        if (c.kind == KindFree) continue;
        CreatureStep(p, c);
        if (stageAsked()) return;
    }
    if (IsSecretLevel(session.LevelNumber.Get())) SecretLevelItemRain(p);
    UpdateBullets(p);
    BonusFireworks(p);
}

}  // namespace

namespace Game {

int Update(Play p) {
    Rules(p);
    // The stage a rule asked for replaces the old one only now, so no rule
    // ever holds a part of a stage that is gone.
    LoadRequestedStage(p);
    return 1;
}

}  // namespace Game
