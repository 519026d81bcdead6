#pragma once
// A level: one 800 x 544 screen of the world, 32 x 22 tiles of 25 pixels,
// with everything placed on it (elements, items, lights, ambient sounds,
// messages), the tile map made from its elements and the bubble wind map.
// A level is read from its binary file "Level_%03d_%03d" and the message
// script beside it ("%s.txt").

#include <cstdint>
#include <memory>

#include "Engine/Graphics/Animation.h"
#include "Engine/Graphics/Lights.h"
#include "Engine/Graphics/Particles.h"
#include "world/Elements.h"
#include "world/Items.h"
#include "world/WorldSlots.h"

struct World;
class ElementPictureCache;
class ElementTints;

constexpr int kLevelColumns = 32;
constexpr int kLevelRows = 22;
constexpr int kLevelTiles = kLevelColumns * kLevelRows;  // 704
constexpr int kTileSize = 25;
constexpr int kLevelWidth = 800;
constexpr int kLevelHeight = 544;
constexpr int kWorldColumns = 80;  // grid index = x + 80 y

constexpr int kMaxPlacedElements = 500;
constexpr int kMaxSwitches = 128;
constexpr int kMaxLevelMessages = 5;
constexpr int kMaxLevelSounds = 8;
constexpr int kMaxMutedSounds = 8;
constexpr int kLevelSoundNameSize = 64;
constexpr int kMaxMessageText = 511;
constexpr int kGemNames = 5;
constexpr int kGemNameSize = 12;
extern const char GemNames[kGemNames][kGemNameSize];

// PlacedElement flags.
enum PlacedFlags : int32_t {
    PlacedRetint = 0x4,  // the animation is not bound yet
    PlacedPresent = 0x8,
    PlacedSolid = 0x20,
    PlacedShown = 0x40,
    PlacedExtra = 0x80,  // kept from the level file
    PlacedLadder = 0x100,
    PlacedLadderMark = 0x200,
    PlacedMirrorX = 0x400,
    PlacedMirrorY = 0x800,
    PlacedSwitchOn = 0x1000,
    PlacedSwitchOff = 0x2000,
    PlacedTerrific = 0x4000,
    PlacedAnimated = 0x8000,
};
// The flags a level file's record decides (the rest come from the definition).
constexpr int32_t kPlacedFileFlags = PlacedSolid | PlacedShown | PlacedExtra | PlacedLadderMark |
                                     PlacedMirrorX | PlacedMirrorY | PlacedSwitchOn | PlacedSwitchOff |
                                     PlacedAnimated;
constexpr int32_t kDefaultElementColour = 0x808080;

// One element of a level; free while PlacedPresent is clear.
struct PlacedElement {
    char name[kElementNameSize] = {};
    int32_t x = 0, y = 0;  // top-left, level pixels
    int32_t w = 0, h = 0;  // drawn size
    // Null until bound, then the definition's animation (the view draws a
    // tinted element from its own copy).
    Animation* pAnimation = nullptr;
    AnimState animState;
    int32_t colour = kDefaultElementColour;   // tint, 0xRRGGBB
    int32_t CONTROL = 0;                      // ElementControlKind
    int32_t PARAM = 0;                        // used as unsigned
    CreatureHandle pBoundCreature = nullptr;  // what a springboard holds
    int32_t sortPriority = 0;                 // higher is drawn first
    int32_t WATER = 0;                        // particle kind of its tiles
    int16_t HOSTILE = 0;
    int32_t flags = 0;  // PlacedFlags
};

// An element whose file record makes it switchable; nothing reads these yet.
struct SwitchRecord {
    int32_t state = 0;  // 1 on
    int32_t kind = 0;   // 0 free, 1 initially on, 2 initially off
    int32_t x = 0, y = 0, w = 0, h = 0;
    int32_t element = 0;  // its number among the file's element records
    int32_t count = 0;    // 5 for kind 1
};

// 4 bytes: what creatures, bubbles and particles read of a tile.
struct Tile {
    enum : uint8_t { Solid = 1, Ladder = 2, LadderMark = 4 };
    uint8_t flags = 0;
    uint8_t emitter = 0;  // the WATER of the element over it
    int16_t hostile = 0;  // the HOSTILE of that element
};
static_assert(sizeof(Tile) == 4);

struct LevelMessage {
    std::unique_ptr<char[]> text;  // owned copy, or null
    int32_t levelX = 0, levelY = 0;
    int32_t x = 0, y = 0;
    int32_t used = 0;
    // Replaces the text with a copy; used = 1.
    void SetText(const char* t);
};

// A positioned ambient sound (the global sounds use the same record).
struct LevelSound {
    int32_t volume = 0;  // 0 = empty slot
    int32_t x = 0, y = 0;
    char name[kLevelSoundNameSize] = {};   // "Group.Name"
    int32_t periodMin = 0, periodMax = 0;  // ms
    int32_t enabled = 0;
    int32_t id = 0;
    int64_t nextTime = 0;  // game clock ms
};

class Level : public LightLevel {
public:
    int32_t used = 1;
    int32_t soundsArmed = 0;
    int32_t changed = 1;
    int32_t gridIndex = 0;
    int32_t levelX = 0, levelY = 0;
    PlacedElement elements[kMaxPlacedElements];
    // The order elements are drawn and run in: slots sorted by priority.
    // Elements never move between slots, so a slot held elsewhere (a
    // springboard's creature, a respawn point) keeps naming its element.
    int16_t drawOrder[kMaxPlacedElements];
    SwitchRecord switches[kMaxSwitches];
    char backgroundName[kElementNameSize] = {};
    std::unique_ptr<Tile[]> pTiles;  // null while the level is not among the recent ones
    // The tiles that give off particles, as the tile map last made them.
    ParticleEmitter emitters[kMaxParticleEmitters] = {};
    int emitterCount = 0;
    uint8_t windMap[kLevelTiles] = {};
    int32_t lightMode = 1;
    Light lights[kLevelLights] = {};  // slot 0 stays empty
    int32_t ambientRed = 255, ambientGreen = 255, ambientBlue = 255;
    LevelMessage messages[kMaxLevelMessages];
    ItemInstance items[kMaxLevelItems];
    ItemInstance concealedItems[kMaxLevelItems];
    LevelSound sounds[kMaxLevelSounds];
    int32_t mutedGlobalSounds[kMaxMutedSounds] = {};  // 0 = empty

    // gridIndex = x + 80 y; levelX and levelY follow from it.
    explicit Level(int gridIndex);
    ~Level() override;
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    // Reads the level file at path and then its message script path + ".txt"
    // into this level. 0 when the level file is missing, else 1 (a damaged
    // file keeps what it held whole, logged once). A GEM_INSIDE element
    // hides the world's next gem.
    int Load(World& world, const char* path);

    // The tile at row 0..21, column 0..31; outside, or without a tile map, a
    // static empty tile.
    const Tile& GetTile(int row, int column) const;
    // Remakes the tile map and the emitters from the present elements.
    void BuildTileMap();

    // Places an element of that definition at x, y in this level, sized and
    // flagged from the definition; null when the name is unknown, the level
    // is not in use or all 500 slots are taken.
    PlacedElement* AddElement(const World& world, int x, int y, const char* name);
    // An item of that kind in this level's items; null when none can be placed.
    ItemInstance* PlaceItem(const World& world, int x, int y, const char* name, int value, int lifetime);
    // A hidden gem (concealed, not visible) in concealedItems.
    ItemInstance* AddConcealedItem(const World& world, int x, int y, const char* name);
    // The first empty level sound, when name is a loaded sample.
    void AddSound(const char* name, int x, int y, int volume, int periodMin, int periodMax);
    // The first message slot without a text, or not used; null when all
    // five are taken.
    LevelMessage* AddMessage(int x, int y, const char* text);
    // The first free static light slot 1..31 (0 when full), as the light
    // map's AddStatic does for the current level.
    int AddStaticLight(int x, int y, int radius, uint32_t rgb);

    // What the light map reads.
    Light* LevelLights() override { return lights; }
    int AmbientRed() const override { return ambientRed; }
    int AmbientGreen() const override { return ambientGreen; }
    int AmbientBlue() const override { return ambientBlue; }
    int LightMode() const override { return lightMode; }
    bool TileSolid(int row, int column) const override { return GetTile(row, column).flags & Tile::Solid; }
    void RedrawRectangle(int& left, int& top, int& right, int& bottom) const override {
        left = lastRedraw.left;
        top = lastRedraw.top;
        right = lastRedraw.right;
        bottom = lastRedraw.bottom;
    }

    // drawOrder by sortPriority, higher first, compared unsigned (so a
    // negative one comes first); free slots count as 0; stable.
    void SortElements();
    // Every present element whose definition is animated steps on (and the
    // rules read) that animation from now on.
    void BindAnimations(const World& world);
    // The level picture: background tiled, static elements blended, inside
    // the world's redraw rectangle (the whole level unless a partial redraw
    // is pending). Resampled pictures are kept in pictures.
    void DrawBackground(const World& world, ElementPictureCache& pictures, uint16_t* pixels, int pitch);
    // One frame of the animated elements' own animations.
    void AnimateElements(World& world);
    // The animated elements' current frames, keyed, onto surface; a tinted
    // one from its copy in tints.
    void DrawAnimatedElements(const World& world, const ElementTints& tints, Surface* surface) const;
    void DrawLifts(const World& world, Surface* surface) const;
    // The visible items' current frames, centred and keyed, bobbing by FLY
    // at the stage's frame.
    void DrawItems(const World& world, Surface* surface, uint32_t frame) const;
    // One frame: the current level's item events and element behaviours,
    // then every level's item motion and expiry.
    void Update(World& world);
    // Schedules the level's ambient sounds from now (arm 1).
    void ArmSounds(int arm);

    // What the last DrawBackground redrew.
    RECT lastRedraw{0, 0, kLevelWidth, kLevelHeight};

private:
    // AddElement with the definition found already; the free slot is looked
    // for from `from` on, which moves to the slot taken.
    PlacedElement* Place(const ElementDef* def, int x, int y, const char* name, int& from);
    void LoadMessages(const char* path);
    void AddSwitch(int kind, const PlacedElement& e, int index);
};

// w and h of a placed element from its definition's picture: the picture's
// size for an animated definition, else 0.4 of it snapped to 25 pixels
// (never above the picture); 0 without a picture.
void PlacedElementSizeFromDefinition(const World& world, PlacedElement& placed);
