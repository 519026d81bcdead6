// The per-frame play update: hot keys, the frame count, the hurry-up, the
// level start, then in a fixed order the level machinery, joining heroes,
// the stage end, timed items, pickups, bubbles, hazards and every
// creature's physics, then the secret rain, bullets and fireworks.

#include <cmath>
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
#include "play/actors/BubbleHazards.h"
#include "play/actors/Bubbles.h"
#include "play/actors/Bullets.h"
#include "play/actors/CreaturePhysics.h"
#include "play/actors/Creatures.h"
#include "play/actors/Heroes.h"
#include "world/World.h"

namespace {

// DirectInput scan codes, used as indexes into Input::KeysPressed.
constexpr int kDIK_F1 = 0x3B;
constexpr int kDIK_F10 = 0x44;
constexpr int kDIK_ESCAPE = 0x01;
constexpr int kComboFrames = 20;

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
        // The presses are consumed before the menu opens, so that the key that opened it is not
        // read a second time.
        Input::ConsumeKeyPresses();
        Menus::Open(MenuId::MainMenu);
    }
    if (Controls::PausePressed() && p.session.GameRunning) {
        Input::ConsumeKeyPresses();
        Menus::Open(MenuId::PauseMenu);
    }
}

// Shows the warning once HurryTime has passed and makes the remaining monsters angry when it ends.
// With HurryTime 3000 the message comes at frame 3001 and goes at frame 3601, when MakeAngry is
// called. If the last monster dies first, the message goes and nobody gets angry.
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

// In shared lives mode a free hero slot and more than one life left bring up the join message, for
// player 2 first when both slots are free. The message is also the permission: the last block lets
// a hero back in just while it runs.
void JoiningHeroes(Play p) {
    Session& session = p.session;
    Stage& stage = p.stage;
    const bool hero1 = stage.Creatures[0].kind != KindFree, hero2 = stage.Creatures[1].kind != KindFree;
    if (session.SharedLivesMode && (!hero1 || !hero2) && session.SharedLives > 1 &&
        !Messages::Running(session.GameMessageHandle))
        session.GameMessageHandle = Messages::Show(
            !hero2 ? MessageKind::JoinPlayer2 : MessageKind::JoinPlayer1, session.GameMessageHandle);
    // This way in does not depend on the message or on shared lives. TwoPlayers is set here, so
    // the branch runs for player 2's first entry and later returns go through the block below.
    if (Controls::FirePressed(2) && !session.TwoPlayers) {
        Game::SpawnHero(p, 2);
        session.TwoPlayers = 1;
        Messages::Kill(session.GameMessageHandle);
    }
    // The slots are read again instead of using hero1 and hero2, because a hero may have been
    // spawned just above.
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

// The position is the middle of the item's bottom edge: size 40 at (100, 200) gives left 80, top
// 160, right 120, bottom 200. HeroBox is anchored the same way, so the two can be compared
// directly.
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
// Hands the items placed in the level to the heroes that touch them. Hero slot 0 is tested first
// and the loop stops at the first hit, so one item never goes to both heroes.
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
            // Pickups less than 20 frames apart build a combo. Items taken at frames 100 and 110
            // score 500 and 1000; one at frame 130 is exactly 20 frames later and starts at 500
            // again.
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
        // An item still flying cannot be taken; it has to be falling or standing.
        if (b.action != ACT_PI_FLY)
            for (int hero = 0; hero < 2; ++hero) {
                Creature& c = stage.Creatures[hero];
                if (c.kind == KindFree || !Touch(HeroBox(c), box)) continue;
                const int frame = int(stage.Frame);
                if (frame - c.lastPickupFrame < kComboFrames) {
                    // The combo grows by the item's own score, and the sum is written back so that
                    // PickupItem sees it: a combo of 500 and an item of 1000 score 1500.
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
                // A slow pull downwards: the vertical speed grows by one pixel per frame every 32
                // frames.
                if (stage.Frame % 32 == 0) ++b.vy;
                // Once out of view, the item starts again at the top of the screen above its
                // target column and falls from there.
                if (b.x < -50 || b.x >= 850 || b.y < -50 || b.y >= 594) {
                    b.action = ACT_PI_FALLDOWN;
                    b.x = b.targetX;
                    b.y = 0;
                }
                break;
            case ACT_PI_FALLDOWN:
                b.y = int16_t(b.y + 5);
                // Steps of 5 with a window of less than 5 cannot jump over the target. For a
                // target of 303 the item passes 295, is 3 away at 300, and is then set to exactly
                // 303. Widening the step without the window could make it miss.
                if (std::abs(b.y - b.targetY) < 5) {
                    b.action = ACT_PI_STAND;
                    b.y = b.targetY;
                }
                // An item that got below its target without landing comes round from the top for
                // another pass.
                if (b.y > 544) b.y = 10;
                break;
            case ACT_PI_STAND:
                if (int64_t(stage.Frame) > b.vanishFrame) {
                    FXPlaySound("Effects.VanishItem");
                    b.item = 0;
                }
                break;
            default:
                break;
        }
    }
}

// Looks for an edge of one box inside the other's range on both axes, then with the boxes swapped,
// since a small box inside a large one has its corners inside in one direction only. The
// comparisons are strict: boxes that share just an edge, such as 10 to 20 and 20 to 30, do not
// touch.
bool BoxesTouch(int l1, int t1, int r1, int b1, int l2, int t2, int r2, int b2) {
    auto between = [](int v, int lo, int hi) { return lo < v && v < hi; };
    auto cornerIn = [&](int l, int t, int r, int b, int L, int T, int R, int B) {
        return (between(l, L, R) || between(r, L, R)) && (between(t, T, B) || between(b, T, B));
    };
    return cornerIn(l1, t1, r1, b1, l2, t2, r2, b2) || cornerIn(l2, t2, r2, b2, l1, t1, r1, b1);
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
    // Counted once, before the rules that read it. HurryUp and the last-monster rule below both
    // work with the number from the start of the frame.
    stage.MonstersAlive = Creatures::CountAlive(stage);
    HurryUp(p);
    // While the level starts, the frame count still advances but the rules below, the tip
    // scheduler among them, stand still. A warning left on screen is taken down first, because
    // HurryUp would not end it early.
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
    // Cleared before the water runs, so a hero does not keep last frame's flag.
    stage.Creatures[0].inWater = stage.Creatures[1].inWater = 0;
    UpdateWaterFlood(p);
    UpdateFireHazards(p);
    UpdateIceHazards(p);
    // Repeated on each frame with a single monster left, whatever the hurry time says.
    if (stage.MonstersAlive == 1) Creatures::MakeAngry(stage);
    for (Creature& c : stage.Creatures) {
        if (c.kind == KindFree) continue;
        CreatureStep(p, c);
        // Checked after every creature, since one creature's step can ask for another stage and
        // the rest must then be left alone.
        if (stageAsked()) return;
    }
    if (IsSecretLevel(session.LevelNumber.Get())) SecretLevelItemRain(p);
    UpdateBullets(p);
    BonusFireworks(p);
}

}  // namespace

namespace Game {

// Rules has several early returns, so the loading stands out here: it is reached whichever way the
// rules ended, even when no game is running.
int Update(Play p) {
    Rules(p);
    // The stage a rule asked for replaces the old one only now, so no rule
    // ever holds a part of a stage that is gone.
    LoadRequestedStage(p);
    return 1;
}

}  // namespace Game
