#pragma once
// The stage being played: its actor tables, what its level data file set,
// and its frame. One instance, TheStage; a stage load starts it afresh by
// assigning a new record. Rules take the record they work on.

#include <cstdint>

#include "Engine/Core/Process.h"
#include "Engine/Graphics/Animation.h"
#include "play/ScorePopups.h"
#include "play/actors/Actors.h"

constexpr int kMaxMonsterEntries = 20;
constexpr int kMaxSpecialPlaces = 32;
constexpr int kMaxVents = 64;
constexpr int kMaxRespawnPoints = 11;

struct MonsterEntry {
    int16_t kind = 0;
    int16_t x = 0, y = 0;  // centre, feet
    uint8_t facing = 0;
    uint8_t spare = 0;
};

struct TilePlace {
    int16_t column = 0, row = 0;
};

// A creature referred to across frames: its slot and the generation the
// slot had then. A slot freed and filled again has a new generation.
struct CreatureRef {
    int8_t slot = -1;
    uint32_t generation = 0;
};

struct Stage {
    Creature Creatures[kMaxCreatures];
    uint32_t CreatureGenerations[kMaxCreatures] = {};
    Bubble Bubbles[kMaxBubbles];
    BonusItem BonusItems[kMaxBonusItems];
    Bullet Bullets[kMaxBullets];
    LostHeart LostHearts[kMaxLostHearts];
    WaterStream WaterStreams[kMaxWaterStreams];
    FloorHazard FireHazards[kMaxFloorHazards];
    FloorHazard IceHazards[kMaxFloorHazards];
    ScorePopup ScorePopups[kMaxScorePopups];

    // From the level data file.
    MonsterEntry MonsterList[kMaxMonsterEntries];
    int MonsterCount = 0;
    int BubbledFrames = 2700;
    int HurryTime = 1800;
    int SpecialPlaces[kMaxSpecialPlaces][2] = {};
    int SpecialPlaceCount = 0;
    TilePlace ItemPlace{10, 10};
    TilePlace FoodPlace{20, 10};
    int16_t WaterBubbleFreq = 0, LightningBubbleFreq = 0, FireBubbleFreq = 0, IceBubbleFreq = 0;
    int FirstWaterFrame = 0, FirstLightningFrame = 0, FirstFireFrame = 0, FirstIceFrame = 0;
    int WaterBubbleCount = 0, LightningBubbleCount = 0, FireBubbleCount = 0, IceBubbleCount = 0;
    int NextLetterFrame = 0;
    uint16_t Vents[kMaxVents] = {};
    int VentCount = 0;

    // The level-start sequence.
    int LevelStarting = 0;
    int LevelStartReady = 0;
    AnimState LevelStartAnimState;

    // The play update.
    uint32_t Frame = 0;  // handed to the HUD, particles and items that count by it
    int MonstersAlive = 0;
    uint8_t HurryShown = 0;
    ProcessHandle HurryMessageHandle;
    uint32_t LevelEndFrame = 0;
    int PlayNow = 0;
    int FirstItemFrame = -1, SecondItemFrame = -1;

    PlacedElement* RespawnPoints[kMaxRespawnPoints] = {};
    int RespawnPointCount = 0;
    // The respawn point a boss egg reached; its next behaviour step spawns.
    PlacedElement* ArmedRespawnElement = nullptr;
};

extern Stage TheStage;

// The creature a reference names, or null when its slot was freed or
// taken by another since.
Creature* ResolveCreature(Stage& stage, const CreatureRef& ref);
CreatureRef RefOf(const Stage& stage, const Creature& c);
// Empties a creature slot; references to it go stale.
void FreeCreature(Stage& stage, Creature& c);
