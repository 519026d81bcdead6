/*
 * Reads the item kinds from items.ini and runs the items placed in a level. ParseItem appends a
 * kind to world.ItemDefTable; Place looks one up by name and fills a free slot in the caller's
 * array, and from then on Move, UpdateEvents and BobOffset work on that slot or its index. A kind
 * is the definition's index in the table, and kind 0 also marks a free slot, so the first item in
 * the file cannot be placed. The animation is shared through the definition's NUMBER, while each
 * slot keeps its own playing state in animState.
 */
#include "world/Items.h"

#include <strings.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Engine/Core/Clock.h"
#include "Engine/Core/Convert.h"
#include "Engine/Core/DataFile.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Script.h"
#include "world/ScriptValues.h"
#include "world/World.h"

namespace {

// A position truncated toward zero; values no level can hold are clamped
// (and NaN reads 0) rather than left to the conversion.
int32_t TruncPos(float v) {
    if (!(v == v)) return 0;
    if (v > 1e9f) return 1000000000;
    if (v < -1e9f) return -1000000000;
    return int32_t(v);
}

Animation* KindAnimation(const World& world, int kind) {
    const ItemDef* def = ItemDefs::Get(world, kind);
    if (!def || def->NUMBER < 0 || def->NUMBER >= kItemAnimations) return nullptr;
    return world.ItemAnimations[def->NUMBER].get();
}

// "Name, 1, 2": the name, then up to four numbers (missing ones 0).
void ParsePickupEffect(const char* value, PickupEffect& out) {
    out = PickupEffect();
    const char* p = value;
    auto isSep = [](char c) { return c == ' ' || c == ',' || c == '\t'; };
    while (isSep(*p)) ++p;
    const char* e = p;
    while (*e && !isSep(*e)) ++e;
    size_t n = size_t(e - p);
    if (n > sizeof out.name - 1) n = sizeof out.name - 1;
    std::memcpy(out.name, p, n);
    out.name[n] = 0;
    p = e;
    for (int i = 0; i < 4; ++i) {
        while (isSep(*p)) ++p;
        if (!*p) break;
        const char* stop;
        out.params[i] = WorldScript::ParseInt(p, &stop);
        if (stop == p) {
            // Not a number: skip the token, it reads as 0.
            while (*stop && !isSep(*stop)) ++stop;
        }
        p = stop;
    }
}

}  // namespace

void ItemInstance::Move(const Level* level, ItemSolidFn solidAt) {
    switch (motion) {
        case ItemStill:
            if (x < 0 || x >= 800 || y < 0 || y >= 544) kind = 0;
            break;
        case ItemFlying: {
            // Within one step on both axes the item snaps to the target, since a full step could
            // carry it past and back again. The 64-bit difference cannot overflow for targets and
            // positions far apart.
            if (std::abs(int64_t(targetX) - TruncPos(x)) < kItemFlySpeed &&
                std::abs(int64_t(targetY) - TruncPos(y)) < kItemFlySpeed) {
                x = float(targetX);
                y = float(targetY);
                motion = ItemStill;
                break;
            }
            Vector2 v{float(targetX) - x, float(targetY) - y};
            v.Normalize();
            x += v.x * kItemFlySpeed;
            y += v.y * kItemFlySpeed;
            break;
        }
        case ItemFalling: {
            x += float(dx);
            y += float(fallSpeed);
            if (fallSpeed < kItemMaxFallSpeed) ++fallSpeed;
            // The map is not looked at until the speed passes 10. Starting from 0, the first ten
            // calls move 0 + 1 + ... + 9 = 45 pixels freely; the eleventh moves 10 more and is the
            // first to test, if kItemMaxFallSpeed is above 10.
            if (fallSpeed <= 10) break;
            // 0.04 is 1/25, so a cell is 25 pixels and the map 32 columns by 22 rows; y 550 gives
            // row 22, just below it.
            const double cx = x * 0.04, cy = y * 0.04;
            // Below the map nothing can stop it any more: free the slot
            // instead of letting it fall for the rest of its life.
            if (cy >= 22) {
                kind = 0;
                break;
            }
            if (!(cx > -1 && cx < 32 && cy > -1)) break;  // also catches NaN
            const int column = int(cx);
            const int row = int(cy);
            const int solid = solidAt ? solidAt(level, row, column) : 0;
            // An item with inSolid set falls through solid cells until it has been in an open one;
            // only after that can a solid cell stop it. A null solidAt counts as open everywhere.
            if (!solid) {
                inSolid = 0;
            } else if (!inSolid) {
                // The item comes to rest 16 pixels above the top of the cell: row 10 starts at 250
                // and gives y 234.
                y = float(row * 25 - 16);
                motion = ItemStill;
            }
            break;
        }
        default:
            break;
    }
}

void ItemInstance::StepAnimation(World& world) {
    // Cleared first, so an event lasts for one step and an item without an animation has none.
    event[0] = 0;
    Animation* anim = KindAnimation(world, kind);
    if (!anim) return;
    anim->Update(&animState, "Rotation", 1);
    const char* e = anim->GetEventName(&animState);
    if (e) {
        size_t n = strnlen(e, sizeof event - 1);
        std::memcpy(event, e, n);
        event[n] = 0;
    }
}

void ItemInstance::GetFrame(const World& world, Surface** surface, RECT* rect) const {
    *surface = nullptr;
    *rect = RECT{};
    Animation* anim = KindAnimation(world, kind);
    if (anim) anim->GetFrame(&animState, surface, rect);
}

void Vector2::Normalize() {
    const float len = std::sqrt(x * x + y * y);
    // A zero or non-finite length leaves the vector as it is and avoids dividing by it; 3,4 has
    // length 5 and becomes 0.6,0.8.
    if (len == 0 || !std::isfinite(len)) return;
    x /= len;
    y /= len;
}

namespace ItemDefs {

int ParseItem(World& world, const char* name, const char* block, const char* end) {
    if (world.ItemDefCount >= kMaxItemDefs) return 0;  // counted by the caller
    ItemDef d;
    WorldScript::Value(name, d.name, sizeof d.name);
    char key[64];
    for (const char* p = block; (p = Script::NextKeyword(p, end, key, sizeof key));) {
        if (Is(key, "ANIMATION_FILE")) {
            WorldScript::Value(p, d.ANIMATION_FILE, sizeof d.ANIMATION_FILE);
        } else if (Is(key, "ANIMATION_PATH")) {
            WorldScript::Value(p, d.ANIMATION_PATH, sizeof d.ANIMATION_PATH);
        } else if (Is(key, "SOUND")) {
            WorldScript::Value(p, d.SOUND, sizeof d.SOUND);
        } else if (Is(key, "SCORE")) {
            d.SCORE = WorldScript::Number(p);
        } else if (Is(key, "FLY")) {
            d.FLY = WorldScript::Number(p);
        } else if (Is(key, "NUMBER")) {
            int n = WorldScript::Number(p);
            if (n < 0 || n >= kItemAnimations) {
                LogPrintf("Items: item %s has NUMBER %d outside 0..%d, 0 used\n", d.name, n,
                          kItemAnimations - 1);
                n = 0;
            }
            d.NUMBER = n;
        } else if (Is(key, "SHINE")) {
            d.SHINE = WorldScript::Number(p);
        } else if (Is(key, "NOT_TOUCH")) {
            d.NOT_TOUCH = WorldScript::Number(p);
        } else if (Is(key, "RESPAWNTIME")) {
            d.RESPAWNTIME = WorldScript::Number(p);
        } else if (Is(key, "PICKUP_EFFECT")) {
            char v[256];
            WorldScript::Value(p, v, sizeof v);
            ParsePickupEffect(v, d.PICKUP_EFFECT);
        }
    }
    d.kind = world.ItemDefCount;
    world.ItemDefTable[world.ItemDefCount++] = d;
    return 1;
}

void ParseText(World& world, const char* text) {
    if (!text) return;
    char key[64];
    // A full table drops the rest with one summary line, not one per item.
    int dropped = 0;
    auto summary = [&] {
        if (dropped) LogPrintf("Items: table full (%d items), %d more dropped\n", kMaxItemDefs, dropped);
    };
    for (const char* p = text; (p = Script::NextKeyword(p, nullptr, key, sizeof key));) {
        const char *begin, *end;
        if (!WorldScript::BlockOf(p, key, &begin, &end)) {
            LogPrintf("Items: *%s without a block ends the file\n", key);
            summary();
            return;
        }
        if (Is(key, "ITEM") && !ParseItem(world, p, begin, end)) ++dropped;
        p = end;
        if (!*p) break;
    }
    summary();
}

int Load(World& world) {
    LogPrintf("Loading items...\n");
    // The old kinds go before the file is looked for, so a missing items.ini leaves an empty table
    // and still returns 1.
    for (ItemDef& d : world.ItemDefTable) d = ItemDef();
    world.ItemDefCount = 0;
    FileBuffer text = DataLoadFile("Items\\items.ini");
    if (!text) return 1;
    ParseText(world, text);
    DataFreeFile(text);
    return 1;
}

void Release(World& world) {
    for (ItemDef& d : world.ItemDefTable) d = ItemDef();
    // Load starts counting at 0, but here slot 0 counts as taken, so an item parsed without
    // another Load would become kind 1.
    world.ItemDefCount = 1;
}

int LoadOrRelease(World& world, int active) {
    if (active == 1) return Load(world);
    Release(world);
    return 1;
}

const ItemDef* FindByName(const World& world, const char* name) {
    if (!name) return nullptr;
    for (const ItemDef& d : world.ItemDefTable)
        if (strcasecmp(d.name, name) == 0) return &d;
    return nullptr;
}

const ItemDef* Get(const World& world, int kind) {
    // Only the range is tested: a kind beyond ItemDefCount yields a blank definition, not null.
    if (kind < 0 || kind >= kMaxItemDefs) return nullptr;
    return &world.ItemDefTable[kind];
}

}  // namespace ItemDefs

namespace ItemInstances {

ItemInstance* Place(const World& world, ItemInstance* slots, Level* owner, int levelX, int levelY, float x,
                    float y, const char* name, int value, int lifetime) {
    const ItemDef* def = ItemDefs::FindByName(world, name);
    // Kind 0 marks a free slot: that kind can never be placed.
    if (!def || def->kind == 0) return nullptr;
    for (int i = 0; i < kMaxLevelItems; ++i) {
        ItemInstance& it = slots[i];
        if (it.kind) continue;
        it = ItemInstance();
        it.visible = 1;
        it.concealed = 0;
        it.kind = def->kind;
        it.x = x;
        it.y = y;
        it.levelX = levelX;
        it.levelY = levelY;
        it.value = value;
        // Added as unsigned so that a clock near the 32-bit limit wraps round, where signed
        // overflow would be undefined.
        it.expireTime = int32_t(uint32_t(GameClock::Now()) + uint32_t(lifetime));
        it.motion = ItemStill;
        it.reserved = 0;
        it.pLevel = owner;
        it.bobPhase = std::abs(int(RandomDraw(RandomCursor))) % 16;
        return &it;
    }
    return nullptr;
}

void UpdateEvents(World& world, ItemInstance* slots, int levelX, int levelY) {
    const int64_t now = int64_t(GameClock::Now());
    for (int i = 0; i < kMaxLevelItems; ++i) {
        ItemInstance& it = slots[i];
        if (!it.kind) continue;
        if (it.visible) {
            it.StepAnimation(world);
            const bool open = std::strcmp(it.event, "OpenTeleport") == 0;
            const bool close = std::strcmp(it.event, "CloseTeleport") == 0;
            if (open || close) {
                Teleport* t = Teleports::FindAt(world, levelX, levelY, TruncPos(it.x), TruncPos(it.y));
                // The item's animation opens and closes the teleport at the item's own position;
                // one marked kTeleportAlwaysClosed is left alone.
                if (t && t->activationType != kTeleportAlwaysClosed) t->closed = close ? 1 : 0;
            }
        } else if (it.appearTime && now >= int64_t(it.appearTime)) {
            it.appearTime = 0;
            it.visible = 1;
        }
    }
}

// A triangle wave: the offset falls from f / fly to 0 over f frames and climbs back over the next
// f. Slot 0 with fly 2 has f = 20: frame 0 gives 10, frame 10 gives 5, frame 20 gives 0, frame 30
// gives 5 and frame 40 gives 10 again. The slot's share in f gives neighbouring slots different
// periods, so they drift out of step. 64 bits keep 10 * fly from overflowing.
int BobOffset(int slot, int fly, int32_t frame) {
    if (fly <= 0 || frame < 0) return 0;
    const int64_t f = int64_t(slot % 16) + 10 * int64_t(fly);
    const int64_t n = frame;
    const int64_t e = ((n / f) % 2 == 1) ? n % f : f - n % f;
    return int(e / fly);
}

}  // namespace ItemInstances
