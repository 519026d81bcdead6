// What every monster shares: the timed states counted down before its
// family decides, the walking step with its random turns, finding a hero
// and looking for a platform to jump up to. The families (walkers, the
// dripper, the hopper, the flyers) are in files of their own.

#include <cmath>
#include <cstdlib>

#include "Engine/Core/Random.h"
#include "play/Session.h"
#include "play/Stage.h"
#include "play/actors/Creatures.h"
#include "play/actors/MonsterFamilies.h"
#include "world/World.h"

namespace monsters {

const CreatureParams& Params(Play p, const Creature& c) { return p.world.Constants.creatures[c.kind]; }

void Turn(Creature& c) { c.facing = c.facing == 0 ? kFacingRight : 0; }

// True on one frame in sixty, by the stage's frame and not by when a state began. A counter set at
// frame 130 first drops at frame 180, after 50 frames, and then every 60.
bool EveryMinute(Play p) { return p.stage.Frame % 60 == 0; }

// A negative vy goes up. The action passed in records which jump it is, so callers choose between
// jumping ahead and jumping up.
void Jump(Play p, Creature& c, uint8_t action) {
    c.action = action;
    c.vy = -Params(p, c).speedy;
}

// Looks sideways first. With the side open, the full facing is tried and, if that is not free, up
// and down swap. The XOR swaps them only while exactly one of the two bits is set; with neither
// set it would set both.
void Bounce(Play p, Creature& c) {
    if (Creatures::IsFree(p.world, c, c.facing & kFacingRight, 0)) {
        if (!Creatures::IsFree(p.world, c, c.facing, 1)) c.facing ^= kMovingUp | kMovingDown;
    } else {
        c.facing ^= kFacingRight;
    }
}

void PickVertical(Creature& c) {
    if (!(c.facing & (kMovingUp | kMovingDown))) c.facing = (PortableRand() % 2) ? kMovingUp : kMovingDown;
}

// Changes only the direction; VerticalStep then brings the creature back. The top test runs last,
// so it wins when both limits are passed.
void KeepInside(Creature& c, float bottom) {
    if (c.y > bottom) c.facing = uint8_t((c.facing & kFacingRight) | kMovingUp);
    if (c.y - c.h <= 0) c.facing = uint8_t((c.facing & kFacingRight) | kMovingDown);
}

void VerticalStep(Play p, Creature& c) {
    const float s = Params(p, c).speedy;
    if (c.facing & kMovingUp)
        c.y -= s;
    else if (c.facing & kMovingDown)
        c.y += s;
}

// Returns true when the family may decide this frame. The blink runs down one per frame, even
// while burning, but a freeze or stop counter loses one per sixty frames. A stop whose counter has
// reached zero turns into walking and lets the family act in that same frame.
bool SharedStates(Play p, Creature& c) {
    // A stage's first two seconds: everyone gets to see where they are.
    if (p.stage.Frame < 120) return false;
    if (c.invulnerable) --c.invulnerable;
    switch (c.action) {
        case ACT_BURN:
        case ACT_RETORT:
            return false;
        case ACT_FREEZE:
            if (EveryMinute(p)) --c.counter;
            return false;
        case ACT_STOP:
            if (c.counter != 0) {
                if (EveryMinute(p)) --c.counter;
                return false;
            }
            c.action = ACT_WALK;
            return true;
        default:
            return true;
    }
}

}  // namespace monsters

namespace Creatures {

void WalkStep(Play p, Creature& c) {
    const EngineConstants& k = p.world.Constants;
    const float speedx = k.creatures[c.kind].speedx;
    const float speed = c.angry ? speedx * 1.5f : speedx;
    // The limit is the calm speed; an angry monster is then set faster.
    if (!(c.facing & kFacingRight)) {
        c.vx -= k.hero_acc;
        if (c.vx < -speedx) c.vx = -speed;
    } else {
        c.vx += k.hero_acc;
        if (c.vx > speedx) c.vx = speed;
    }
    const float coef = c.onGround ? k.xvx_coef_gr : k.xvx_coef_fl;
    // Signed distance, cut to a whole number each step, so walking back takes away from it and
    // fractions are lost: 10 plus a step of 1.5 is stored as 11.
    c.walked = int(coef * c.vx + float(c.walked));
    c.x += coef * c.vx;
    c.vx *= k.hero_deacc;
    // Drawn anew each step. For a non-negative draw the limit lies between 800 and 1199, so from
    // 801 on each step is another chance to turn, and at 1200 the turn is certain.
    const int r = RandomDraw(RandomCursor);
    if (std::abs(c.walked) > r % 400 + 800) {
        monsters::Turn(c);
        c.walked = 0;
    }
}

// Directions 0 and 1 mean left and right, 64 higher and 128 lower. Sideways the hero must be near
// the same height: dy of -40 counts, dy of 40 does not. The vertical searches ignore x and
// distance. The first matching slot is returned, not the nearest hero.
Creature* FindHero(Play p, const Creature& c, int direction) {
    for (int i = 0; i < 2; ++i) {
        if (i == 1 && !p.session.TwoPlayers) break;
        Creature& h = p.stage.Creatures[i];
        if (h.kind == KindFree) continue;
        const float dy = c.y - h.y;
        const bool band = -40 <= dy && dy < 40;
        if ((direction == 0 && band && h.x < c.x) || (direction == 1 && band && h.x > c.x) ||
            (direction == 64 && h.y < c.y) || (direction == 128 && h.y > c.y))
            return &h;
    }
    return nullptr;
}

// Looks at up to four rows over the creature for the lowest solid tile, then needs open rows above
// that tile adding up to the creature's height. From row 10 it checks 9 to 6; with a platform at 8
// and a height of 1.5 tiles, rows 7 and 6 must be open. Row 0 is not looked at, and a position
// outside the level gives 0.
int PlatformAbove(Play p, const Creature& c) {
    const int column = int(c.x) / kTileSize, row = int(c.y) / kTileSize;
    if (column < 0 || column >= kLevelColumns || row < 0 || row >= kLevelRows) return 0;
    int solid = -1;
    for (int r = row - 1, n = 0; r > 0 && n < 4; --r, ++n)
        if (TileSolidAt(p.world, r, column)) {
            solid = r;
            break;
        }
    if (solid < 0) return 0;
    if (c.h <= 0) return 1;
    float room = 0;
    for (int r = solid - 1; r > 0; --r) {
        if (TileSolidAt(p.world, r, column)) return 0;
        room += kTileSize;
        if (room >= c.h) return 1;
    }
    return 0;
}

}  // namespace Creatures
