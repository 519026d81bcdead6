#pragma once
// Element groups and element definitions: an episode names its groups in
// "groups.ini"; each group's file "Elements\<group>.ini" holds *GROUP and
// *ELEMENT blocks. Both tables keep slot 0 empty; an element's number
// anywhere in the game is its index, 0 meaning none.

#include <cstdint>
#include <memory>

#include "Engine/Graphics/Animation.h"
#include "Engine/Graphics/Bitmap.h"

struct World;

constexpr int kMaxElementGroups = 128;  // 1..127 used
constexpr int kMaxElementDefs = 512;    // 1..511 used
constexpr int kElementNameSize = 32;    // 31 characters and a zero

enum ElementControlKind : int32_t {
    ControlNone = 0,
    ControlConveerLeft = 1,
    ControlConveerRight = 2,
    ControlKnopka = 3,
    ControlSkolzko = 4,
    ControlWater = 5,
    ControlJump = 6,
    ControlBreakBlock = 7,
    ControlRespawnMonster = 8,
};
constexpr int kElementControlKinds = 9;
constexpr int kElementControlNameSize = 16;
extern const char ElementControlNames[kElementControlKinds][kElementControlNameSize];

struct ElementGroup {
    char name[kElementNameSize] = {};  // free while name[0] is 0
    char PATH[kElementNameSize] = {};  // subdirectory of "Elements"
    int16_t SORT_PRIORITY = 0;
    int16_t WATER = 0;
    int32_t OBTACLE = 0;
    int32_t LADDER = 0;
    int32_t GEM_INSIDE = 0;
};

// A definition owns its picture, mask and animations. They stay null until
// the element's graphics are loaded for a level (an empty animation costs
// as much memory as a full one, and most definitions never get one).
// Copying copies every field: the pictures as pictures, the animations by
// Animation::Assign, which shares their sheets.
struct ElementDef {
    char name[kElementNameSize] = {};
    char group[kElementNameSize] = {};
    std::unique_ptr<Bitmap> pPicture;       // 32-bit with alpha
    std::unique_ptr<Bitmap> pMask;          // 32-bit tint mask, or null
    std::unique_ptr<Animation> pAnimation;  // the element's own animation
    std::unique_ptr<Animation> pMaskAnimation;
    int32_t COLOR = 0;    // 0xRRGGBB
    int32_t CONTROL = 0;  // ElementControlKind
    int32_t PARAM = 0;
    int32_t hasAnimation = 0;
    int32_t registered = 0;  // free while 0
    int32_t loaded = 0;
    int32_t notInLevel = 0;
    int32_t OBTACLE = 0;
    int32_t LADDER = 0;
    int32_t WATER = 0;
    int32_t SORT_PRIORITY = 0;
    int32_t HOSTILE = 0;
    int32_t GEM_INSIDE = 0;
    int32_t TERRIFIC = 0;
    int32_t WIND_UP = 0, WIND_RIGHT = 0, WIND_DOWN = 0, WIND_LEFT = 0;

    ElementDef() = default;
    ElementDef(const ElementDef& other);
    ElementDef& operator=(const ElementDef& other);
    ElementDef(ElementDef&&) = default;
    ElementDef& operator=(ElementDef&&) = default;
    ~ElementDef() = default;

    // Frees the picture, mask and both animations.
    void ReleaseGraphics();
};

// Kind 1..8 whose name equals name without regard to case; 0 otherwise.
int ElementControlByName(const char* name);

namespace ElementDefs {
// Clears both tables, then reads "<Path>\groups.ini" of the episode and the
// element file of every group it names. 0 when groups.ini is missing.
int LoadGroups(World& world);
// Reads one element file ("Elements\<group>.ini"). 0 when it is missing.
int LoadGroupFile(World& world, const char* path, int clearFirst);
// Parses an element file already in memory (what LoadGroupFile does with it).
void ParseGroupText(World& world, const char* text);
// Index 1..511 of the first registered definition of that name (any case);
// 0 for null, "" or no match.
int FindByName(const World& world, const char* name);
// The definition at index, or null outside 1..511 or when it is free.
const ElementDef* Get(const World& world, int index);
// Releases every definition's graphics and empties both tables.
void Clear(World& world);
}  // namespace ElementDefs

namespace ElementGroups {
// Index 1..127 of the first group of that name (any case); "" matches the
// first free record; 0 when nothing matches.
int FindByName(const World& world, const char* name);
}  // namespace ElementGroups
