#pragma once
// Item kinds ("Items\items.ini": *ITEM blocks; kind = position in the file,
// so the first kind, 0, can never be placed) and the items placed in a
// level: still, flying to a target or falling until they land.

#include <cstdint>

#include "Engine/Graphics/Animation.h"

struct World;
class Level;

constexpr int kMaxItemDefs = 128;
constexpr int kItemNameSize = 32;     // 31 characters and a zero
constexpr int kItemPathSize = 256;    // ANIMATION_FILE, ANIMATION_PATH
constexpr int kItemAnimations = 111;  // "Animation\Items\Item_000.ANM" .. "Item_110.ANM"
constexpr int kMaxLevelItems = 256;
constexpr int kItemLevelLifetime = 86400000;  // ms: items of a level file last a day
constexpr int kItemFlySpeed = 8;              // px per frame toward the target
constexpr int kItemMaxFallSpeed = 24;

struct PickupEffect {
    char name[kItemNameSize] = {};
    int32_t params[4] = {};
};

// The kind keeps no animation of its own: its pictures are the item
// animation NUMBER (World::ItemAnimations).
struct ItemDef {
    int32_t kind = 0;
    char name[kItemNameSize] = {};
    char ANIMATION_FILE[kItemPathSize] = {};  // kept, not used
    char ANIMATION_PATH[kItemPathSize] = {};  // kept, not used
    char SOUND[kItemNameSize] = {};
    int32_t SCORE = 0;
    int32_t FLY = 0;    // bobbing; 0 = still
    int32_t SHINE = 0;  // sparkle interval in frames
    int32_t NOT_TOUCH = 0;
    int32_t RESPAWNTIME = 0;
    int32_t NUMBER = 0;  // 0..110
    PickupEffect PICKUP_EFFECT;
};

enum ItemMotion : int32_t { ItemStill = 0, ItemFlying = 1, ItemFalling = 2 };

// 1 when the tile at row 0..21, column 0..31 of the level is solid.
using ItemSolidFn = int (*)(const Level* level, int row, int column);

struct ItemInstance {
    Level* pLevel = nullptr;  // the owner
    int32_t visible = 0;
    int32_t concealed = 0;
    int32_t kind = 0;  // 0 = free slot
    int32_t value = 0;
    float x = 0, y = 0;  // centre, level pixels
    int32_t levelX = 0, levelY = 0;
    int32_t reserved = 0;
    int32_t appearTime = 0;  // ms; 0 = none
    int32_t expireTime = 0;  // ms
    AnimState animState;
    char event[kItemNameSize] = {};  // the event of the frame just entered
    int32_t motion = ItemStill;
    int32_t targetX = 0, targetY = 0;
    int32_t dx = 0;
    int32_t fallSpeed = 0;
    int32_t inSolid = 0;
    int32_t bobPhase = 0;  // 0..15

    // One frame of motion. A still item outside the play area, or one that
    // leaves it, is freed (kind 0).
    void Move(const Level* level, ItemSolidFn solidAt);
    // Advances the "Rotation" sequence of the kind's item animation on the
    // game clock and notes the event of a frame just entered.
    void StepAnimation(World& world);
    // The sheet and cell to draw; null and an empty rectangle without one.
    void GetFrame(const World& world, Surface** surface, RECT* rect) const;
};

struct Vector2 {
    float x = 0, y = 0;
    // Divides by the length; a zero vector stays as it is.
    void Normalize();
};

namespace ItemDefs {
// Logs "Loading items...\n", empties the table and reads "Items\items.ini".
// Always 1 (a missing file leaves the table empty).
int Load(World& world);
// Parses every *ITEM of a script already in memory (what Load does).
void ParseText(World& world, const char* text);
// One definition from its block (block .. end); stored at index count.
// 0 when the table is full (the block is dropped).
int ParseItem(World& world, const char* name, const char* block, const char* end);
// Empties the table; the count becomes 1.
void Release(World& world);
int LoadOrRelease(World& world, int active);
// The first definition of that name (any case), or null.
const ItemDef* FindByName(const World& world, const char* name);
// Kind 0..127, else null.
const ItemDef* Get(const World& world, int kind);
}  // namespace ItemDefs

namespace ItemInstances {
// What Level::PlaceItem does for a level: the first free of the level's
// kMaxLevelItems slots gets an item of that kind, or null (unknown name,
// kind 0, or no free slot). expireTime = now + lifetime on the game clock;
// bobPhase from RandomCursor.
ItemInstance* Place(const World& world, ItemInstance* slots, Level* owner, int levelX, int levelY, float x,
                    float y, const char* name, int value, int lifetime);
// Once per frame on the current level's items (levelX, levelY): steps the
// visible ones' animations and opens or closes the teleport under an item
// whose frame fired "OpenTeleport" / "CloseTeleport"; shows a hidden item
// whose appearTime has come.
void UpdateEvents(World& world, ItemInstance* slots, int levelX, int levelY);
// How many pixels higher the item in slot is drawn at frame n (FLY bobbing).
int BobOffset(int slot, int fly, int32_t frame);
}  // namespace ItemInstances
