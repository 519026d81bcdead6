// The creature step of the play update: the physics every creature shares,
// in a fixed order, with the kind's own step and its decision step.

#include "play/actors/CreaturePhysics.h"

#include <cmath>
#include <cstdio>

#include "Engine/Sound/Sound.h"
#include "play/Counts.h"
#include "play/Session.h"
#include "play/Stage.h"
#include "play/actors/Creatures.h"
#include "play/actors/KindTable.h"
#include "world/World.h"

namespace {

// One call of CreatureStep advances one creature by a frame: wrap and lift first, then gravity,
// footing, landing and pushing, then the kind's own step, the move its action allows, and last the
// decision step. Positions are at the feet, with y growing downwards. Footing, lift and landing
// state is kept on the creature between frames, so the order of the steps matters. Contact with
// blocks and frozen creatures can change those others too.
bool IsOther(const Creature& c, const Creature& o) { return &o != &c && o.kind != KindFree; }

// The edge of a pushed block is held by a solid tile just above its feet.
bool EdgeBlocked(const World& world, const Creature& b, bool right) {
    // With w 50 and x 300 the right edge is 325 and the left 275.
    const int ex = right ? int(float(int(b.w * 0.5f)) + b.x) : int(float(int(b.w * -0.5f)) + b.x);
    const int ey = int(b.y - 1);
    // Beyond the level nothing counts as holding the block; the caller limits the push to 0 to
    // 799.
    if (ex < 0 || ex > kLevelWidth || ey < 0 || ey > kLevelHeight) return false;
    int column, row;
    if (!PixelToTile(ex, ey, column, row)) return false;
    return TileSolidAt(world, row, column) != 0;
}

}  // namespace

namespace Game {

void CreatureStep(Play p, Creature& c) {
    World& world = p.world;
    Stage& stage = p.stage;
    const EngineConstants& k = world.Constants;
    const CreatureParams& params = k.creatures[c.kind < kCreatureKinds ? c.kind : 0];
    // The first flag stops the fall in this frame and may be replaced by the kind's own step; the
    // second records real footing and drives landing and pushing.
    int standing = 0, supported = 0;

    if (c.cooldown != 0) --c.cooldown;
    if (c.x < 0)
        c.x = 799;
    else if (c.x >= 800)
        c.x = 0;

    Lift* under = Lifts::FindUnder(world, c.x, c.y);
    if (!under && c.onLift == 1 && c.lift) {
        // On stepping off, the lift's latest sideways movement becomes the creature's own speed,
        // divided by the coefficient to turn pixels into speed units.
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
        // Speeds near the top of the arc are skipped. With speedy 10 and a band from -0.2 to 0.2,
        // a vy of -1 jumps straight to 2, so the creature does not hang in the air.
        if (k.skippar_low < r && r < k.skippar_hi) c.vy = params.speedy * k.skippar_hi;
    }
    c.vy = std::fmin(c.vy, k.max_fall_speed);
    int dy = c.vy < 0 ? int(c.vy * k.yvy_coef_up) : int(c.vy * k.yvy_coef_dn);

    bool resting = true;
    if (Creatures::GroundBelow(world, c, 0, 1)) standing = supported = 1;
    // Ground already at the feet, not just below them, cancels the footing found above.
    if (Creatures::GroundBelow(world, c, 0, 0)) {
        standing = supported = 0;
    } else {
        // The fall is shortened a pixel at a time until its end is clear: if offsets 4 to 6 hit
        // ground, a dy of 6 becomes 3.
        if (dy >= 0)
            while (dy >= 0 && Creatures::GroundBelow(world, c, 0, dy)) --dy;
        // Despite its name, the flag stays true for a creature without ground footing; only such a
        // creature is tested against blocks and ice.
        if (supported) resting = false;
    }
    if (resting)
        for (Creature& o : stage.Creatures) {
            if (!IsOther(c, o)) continue;
            if (o.kind == KindVedro && o.action == ACT_BLOCK) {
                c.onVedro = 0;
                // A falling creature whose feet are inside the block's height is set on its top:
                // with o.y 500 and o.h 30, feet from 470 to 499 are lifted to 470.
                if (std::fabs(c.x - o.x) < o.w * 0.5f && o.y - o.h <= c.y && c.y < o.y && c.vy > 0) {
                    c.y = o.y - o.h;
                    standing = supported = 1;
                    if (c.wasOnVedro != 1) FXPlaySound("Creatures.LandOnVedro");
                    c.onVedro = 1;
                    break;
                }
            } else if (o.action == ACT_FREEZE) {
                // Frozen creatures give no footing. One shatters when feet come down within about
                // 5 pixels of its top, and a frozen creature landing on it shatters as well.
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
        // This must come before fallDistance is cleared below, or no frozen fall would ever count
        // as long enough.
        if (c.action == ACT_FREEZE && c.fallDistance > 50) {
            CountUp(p.session.Counters.smashed);
            c.action = ACT_SMASH;
        }
        char name[64];
        std::snprintf(name, sizeof name, "Creatures.%sLanding", CreatureKindNames[c.kind]);
        FXPlaySound(name);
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
            // The block is placed exactly touching the pusher: at c.x 300 with half 40 it goes to
            // 260. The 15 pixels let a push work even when the centres have slightly crossed.
            if (c.x + 15 > b.x && !facesRight && !EdgeBlocked(world, b, false))
                b.x = std::fmax(0.0f, c.x - float(half));
            if (c.x - 15 < b.x && facesRight && !EdgeBlocked(world, b, true))
                b.x = std::fmin(799.0f, c.x + float(half));
            if (std::fabs(b.x - before) > 1)
                FXPlaySound(b.action == ACT_FREEZE ? "Creatures.MoveIceberg" : "Creatures.MoveVedro");
        }
    }

    // It runs after the ground tests and before the move, so the value it returns decides whether
    // the creature falls.
    if (auto own = KindRules(c.kind).OwnStep) standing = own(p, c, dy, standing);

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
            // Flying kinds hold their height without footing, except when frozen or burning.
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
                    // A creature falling out of the bottom comes back near the top, 25 pixels
                    // nearer the middle: x 600 becomes 575.
                    c.x = c.x > 400 ? c.x - 25 : c.x + 25;
                    if (IsHero(c)) CountUp(p.session.Counters.wraps);
                }
            }
            break;
        case ACT_JUMP:
        case ACT_JUMPFRONT:
        case ACT_JUMPUP:
        case ACT_SPRUNG:
            // Jumps ignore dy and the footing. Once vy turns downwards the action becomes a walk,
            // and the next step applies the ground rules again.
            c.y += k.yvy_coef_up * c.vy;
            if (c.vy > 0) c.action = ACT_WALK;
            break;
        default:
            break;
    }
    // Riding a lift counts as footing for the decision step, even when no ground was found.
    CreatureThink(p, c, (c.onLift == 1 || standing == 1) ? 1 : 0);
}

}  // namespace Game
