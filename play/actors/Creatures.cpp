/*
 * Keeps the rules that hold for creatures of any kind: how a pixel maps to a tile and whether that
 * tile blocks, which pictures a stage needs, and how a creature enters a slot, is counted and is
 * hurt. Creatures and bubbles live in fixed arrays of the stage, and a slot is taken or given back
 * by its kind or active mark, with no allocation. Sizes, hit points and weapons come from the
 * world's constants, looked up by kind. The hurting functions change the creature in place, and a
 * fatal hit frees its slot.
 */
#include "play/actors/Creatures.h"

#include <algorithm>
#include <cstdio>

#include "Engine/Core/Log.h"
#include "play/Counts.h"
#include "play/Session.h"
#include "play/Stage.h"
#include "play/Tips.h"
#include "world/World.h"

// Each name has 24 bytes including the closing zero, so 23 characters is the limit. A missing name
// would compile and leave an empty string at the end.
const char ActionNames[kNamedActions][24] = {
    "ACT_NONE",
    "ACT_STAY",
    "ACT_BONUS",
    "ACT_WALK",
    "ACT_JUMP",
    "ACT_JUMPFRONT",
    "ACT_JUMPUP",
    "ACT_BLOCK",
    "ACT_FREEZE",
    "ACT_SMASH",
    "ACT_BURN",
    "ACT_ATTACK",
    "ACT_PAIN",
    "ACT_FLY",
    "ACT_IN_DROP",
    "ACT_STOP",
    "ACT_RETORT",
    "ACT_SCARE",
    "ACT_RUNAWAY",
    "ACT_BUBBLE_STRIKE",
    "ACT_BUBBLE_FLY_UP",
    "ACT_BUBBLE_POP",
    "ACT_BUBBLE_POP_ALONE",
    "ACT_BUBBLE_TORETORT",
    "ACT_PI_STAND",
    "ACT_PI_FALLDOWN",
    "ACT_PI_FLY",
};

void TileToPixel(int column, int row, int& x, int& y) {
    x = column * kTileSize;
    y = row * kTileSize;
}

// Because of the truncation, x = -1 gives column 0 and counts as inside. A caller that must tell
// it apart tests the pixel first, as IsFree does.
int PixelToTile(int x, int y, int& column, int& row) {
    column = x / kTileSize;
    row = y / kTileSize;
    return column >= 0 && column < kLevelColumns && row >= 0 && row < kLevelRows;
}

// Takes the row first, while PixelToTile gives the column first. The result is the masked flag, to
// be read as zero or non-zero.
int TileSolidAt(const World& world, int row, int column) {
    if (!world.CurrentLevel) return 0;
    return world.CurrentLevel->GetTile(row, column).flags & Tile::Solid;
}

namespace Creatures {

int IsFree(const World& world, const ActorBody& body, int probe, int centred) {
    int offsetX = (probe & 1) ? int(body.w * 0.5f) : int(body.w * -0.5f);
    if (centred) offsetX = 0;
    // y grows downward and body.y is the feet, so 6 is below them and -50 above. With both bits
    // set, 0x80 wins.
    const float offsetY = (probe & 0x80) ? 6.0f : (probe & 0x40) ? -50.0f : 0.0f;
    const int px = int(float(offsetX) + body.x);
    const float fy = offsetY + body.y;
    const int py = int(fy);
    if (px < 0 || px > kLevelWidth || py < 0 || py > kLevelHeight) return 1;
    int column, row;
    // Looks one pixel higher than the probe: feet at 100 on a floor whose top is 100 test 99, the
    // row above the floor. Without this a standing creature would find its own floor in the way.
    if (!PixelToTile(px, int(fy - 1), column, row)) return 1;
    return TileSolidAt(world, row, column) ? 0 : 1;
}

int GroundBelow(const World& world, const Creature& c, int dx, int dy) {
    const CreatureParams& p = world.Constants.creatures[c.kind < kCreatureKinds ? c.kind : 0];
    // In floats: the kind's span comes from const.ini and may be any int.
    const int colA = int((float(p.left) + float(dx) + c.x) * 0.04f);
    // 0.04 is one over 25 pixels. A span of -10 to 10 around x 100 runs from 90 to 110, which is
    // columns 3 to 4.
    const int colB = int((float(p.right) + float(dx) + c.x) * 0.04f);
    const int row = int((float(dy) + c.y) * 0.04f);
    // The top row never counts as ground, nor does a position above the screen.
    if (row <= 0) return 0;
    // Columns outside the grid are never solid: only the grid's are tested,
    // however wide the span.
    const int first = std::max(std::min(colA, colB), 0);
    const int last = std::min(std::max(colA, colB), kLevelColumns - 1);
    for (int col = first; col <= last; ++col)
        if (TileSolidAt(world, row, col)) return 1;
    return 0;
}

// Works as a difference from what is already loaded: kept kinds stay untouched and are not in the
// returned count, so calling it twice for one stage gives 0 the second time.
int LoadAnimations(const World& world, const Stage& stage) {
    bool needed[kCreatureKinds] = {};
    needed[KindHero1] = needed[KindHero2] = true;
    for (int i = 0; i < stage.MonsterCount && i < kMaxMonsterEntries; ++i) {
        const int kind = stage.MonsterList[i].kind;
        if (kind <= 0 || kind >= kCreatureKinds) continue;
        needed[kind] = true;
        // A boss entry asks for all the kinds, so the rest of the list can add nothing.
        if (kind == KindBoss) {
            for (int k = 2; k < kCreatureKinds; ++k) needed[k] = true;
            break;
        }
    }
    // A bullet picture two kinds share stays while either needs it.
    bool bulletNeeded[kBulletKinds] = {};
    // The heroes' fire, ice and lightning stay for the whole game.
    bulletNeeded[8] = bulletNeeded[9] = bulletNeeded[10] = true;
    // Must finish before the loop below frees anything. If kind 5 goes and kind 9 stays with the
    // same weapon, freeing at kind 5 would leave kind 9 without its bullet picture, since an
    // already loaded kind is skipped and does not load it again.
    for (int k = 1; k < kCreatureKinds; ++k) {
        const int weapon = world.Constants.creatures[k].weapon;
        if (needed[k] && weapon > 0 && weapon < kBulletKinds) bulletNeeded[weapon] = true;
    }
    int count = 0;
    for (int k = 1; k < kCreatureKinds; ++k) {
        const int weapon = world.Constants.creatures[k].weapon;
        const bool hasWeapon = weapon > 0 && weapon < kBulletKinds;
        if (needed[k]) {
            if (PlayAnims.Creatures[k]) continue;
            char dir[128], path[160];
            std::snprintf(dir, sizeof dir, "Animation\\Creatures\\%s\\", CreatureKindNames[k]);
            std::snprintf(path, sizeof path, "%sAnimation.anm", dir);
            PlayAnims.Creatures[k] = std::make_unique<Animation>();
            PlayAnims.Creatures[k]->Load(dir, path);
            if (hasWeapon && !PlayAnims.Bullets[weapon]) {
                std::snprintf(path, sizeof path, "Animation\\Bullets\\%s.anm", BulletKindNames[weapon]);
                PlayAnims.Bullets[weapon] = std::make_unique<Animation>();
                PlayAnims.Bullets[weapon]->Load("Animation\\Bullets\\", path);
            }
            ++count;
        } else {
            PlayAnims.Creatures[k].reset();
            if (hasWeapon && !bulletNeeded[weapon]) PlayAnims.Bullets[weapon].reset();
        }
    }
    LogPrintf("Creatures Loaded: %d\n", count);
    return count;
}

// Does not check slot or kind, so the caller must pass valid ones, as Spawn does. Whatever was in
// the slot is overwritten.
Creature& Place(const World& world, Stage& stage, int slot, int kind, float x, float y) {
    Creature& c = stage.Creatures[slot];
    c = Creature{};
    // The generation is kept outside the creature, so the reset above does not clear it, and a new
    // creature in the same slot can be told from the last one.
    ++stage.CreatureGenerations[slot];
    const CreatureParams& p = world.Constants.creatures[kind];
    c.kind = uint8_t(kind);
    c.x = x;
    c.y = y;
    c.w = p.w;
    c.h = p.h;
    c.hitPoints = p.hit;
    c.action = ACT_WALK;
    return c;
}

Creature* Spawn(const World& world, Stage& stage, int kind, float x, float y) {
    if (kind <= 0 || kind >= kCreatureKinds) return nullptr;
    for (int i = kFirstMonsterSlot; i < kMaxCreatures; ++i) {
        if (stage.Creatures[i].kind != KindFree) continue;
        Creature& c = Place(world, stage, i, kind, x, y);
        char tip[40];
        // Kind 5 triggers "Monsters.Monsters_005".
        std::snprintf(tip, sizeof tip, "Monsters.Monsters_%03d", kind);
        Tips::Trigger(tip);
        return &c;
    }
    return nullptr;
}

Bubble* FindFreeBubble(Stage& stage) {
    for (Bubble& b : stage.Bubbles)
        if (!b.active) return &b;
    return nullptr;
}

void MakeAngry(Stage& stage) {
    for (int i = kFirstMonsterSlot; i < kMaxCreatures; ++i) {
        Creature& c = stage.Creatures[i];
        // The boss is left out because its anger comes from lost hit points, in Hit.
        if (c.kind >= KindVedro && c.kind != KindBoss) c.angry = 1;
    }
}

// The boss counts as two and a bubble that is not empty as one: a boss, a "vedro" and one such
// bubble give 4.
int CountAlive(const Stage& stage) {
    int n = 0;
    for (int i = kFirstMonsterSlot; i < kMaxCreatures; ++i) {
        const Creature& c = stage.Creatures[i];
        if (c.kind >= KindVedro) n += c.kind == KindBoss ? 2 : 1;
    }
    for (const Bubble& b : stage.Bubbles)
        if (b.active && b.kind != 0) ++n;
    return n;
}

void Hit(const World& world, Stage& stage, Creature& c) {
    if (c.invulnerable != 0) return;
    const CreatureParams& p = world.Constants.creatures[c.kind < kCreatureKinds ? c.kind : 0];
    --c.hitPoints;
    // With 10 hit points at the start, the boss turns angry on the sixth hit, when 4 are left.
    if (c.kind == KindBoss && c.hitPoints < p.hit / 2) c.angry = 1;
    // After a fatal hit the slot is free, so a caller must not go on using c as a living creature.
    // A survivor ignores further hits while invulnerable is not zero.
    if (c.hitPoints <= 0)
        FreeCreature(stage, c);
    else
        c.invulnerable = p.immortal;
}

void Freeze(const World& world, Stage& stage, Session& session, Creature& c) {
    // The boss cannot be frozen; it loses a hit point instead, and the frozen counter stays as it
    // was. Burn treats it the same way, but Smash makes no exception.
    if (c.kind == KindBoss) return Hit(world, stage, c);
    c.fallDistance = 0;
    c.action = ACT_FREEZE;
    c.counter = 10;
    CountUp(session.Counters.frozen);
}

void Burn(const World& world, Stage& stage, Session& session, Creature& c) {
    if (c.kind == KindBoss) return Hit(world, stage, c);
    c.action = ACT_BURN;
    CountUp(session.Counters.burned);
}

void Smash(Session& session, Creature& c) {
    c.action = ACT_SMASH;
    CountUp(session.Counters.smashed);
}

}  // namespace Creatures
