#pragma once
// The actors of a stage as plain records: creatures (the two heroes and up
// to eighteen monsters), bubbles, bonus items, bullets, lost hearts, water
// streams and floor hazards; the heroes' statistics and the play counters.

#include <cstdint>

#include "Engine/Graphics/Animation.h"

struct Lift;
struct PlacedElement;

constexpr int kMaxCreatures = 20;  // slot 0 hero 1, slot 1 hero 2, 2..19 monsters
constexpr int kFirstMonsterSlot = 2;
constexpr int kMaxBubbles = 30;
constexpr int kMaxBonusItems = 40;
constexpr int kMaxBullets = 8;
constexpr int kMaxLostHearts = 4;
constexpr int kMaxWaterStreams = 6;
constexpr int kWaterStreamCells = 8;
constexpr int kMaxFloorHazards = 30;

enum CreatureKind : uint8_t {
    KindFree = 0,
    KindHero1 = 1,
    KindHero2 = 2,
    KindVedro = 3,
    KindTapki = 4,
    KindKran = 5,
    KindVentilator = 6,
    KindUtug = 7,
    KindPsos = 8,
    KindMetla = 9,
    KindUfo = 10,
    KindBoss = 11,
};

// Kinds 1 and 2 are the heroes; every other kind is a monster.
constexpr bool IsHeroKind(int kind) { return kind == KindHero1 || kind == KindHero2; }

enum Action : uint8_t {
    ACT_NONE,
    ACT_STAY,
    ACT_BONUS,
    ACT_WALK,
    ACT_JUMP,
    ACT_JUMPFRONT,
    ACT_JUMPUP,
    ACT_BLOCK,
    ACT_FREEZE,
    ACT_SMASH,
    ACT_BURN,
    ACT_ATTACK,
    ACT_PAIN,
    ACT_FLY,
    ACT_IN_DROP,
    ACT_STOP,
    ACT_RETORT,
    ACT_SCARE,
    ACT_RUNAWAY,
    ACT_BUBBLE_STRIKE,
    ACT_BUBBLE_FLY_UP,
    ACT_BUBBLE_POP,
    ACT_BUBBLE_POP_ALONE,
    ACT_BUBBLE_TORETORT,
    ACT_PI_STAND,
    ACT_PI_FALLDOWN,
    ACT_PI_FLY,
    ACT_SPRUNG,  // launched by a springboard; no name of its own
};
constexpr int kNamedActions = 27;
extern const char ActionNames[kNamedActions][24];

// Facing bits.
constexpr uint8_t kFacingRight = 0x01;
constexpr uint8_t kMovingUp = 0x40;
constexpr uint8_t kMovingDown = 0x80;

// What creatures and bubbles share, so that the tile tests, bullets and
// bonus items can take either.
struct ActorBody {
    uint8_t kind = 0;  // CreatureKind; for a bubble the monster it holds
    float x = 0;       // centre
    float y = 0;       // a creature's feet; a bubble's centre
    float w = 0, h = 0;
    int32_t timer = 0;
    float vx = 0, vy = 0;
    uint8_t action = ACT_NONE;
};

struct Creature : ActorBody {
    int32_t invulnerable = 0;
    uint8_t facing = 0;
    int32_t counter = 0;
    int32_t hitPoints = 0;
    int32_t walked = 0;
    int32_t cooldown = 0;
    uint8_t angry = 0;
    uint8_t inWater = 0;
    uint8_t slippery = 0;
    int32_t attackMode = 0;
    PlacedElement* springboard = nullptr;
    uint8_t onGround = 0, wasOnGround = 0, onVedro = 0, wasOnVedro = 0;
    int32_t fallDistance = 0;
    uint8_t shotDone = 0;
    int32_t lastPickupFrame = 0;
    int32_t pickupCombo = 0;
    AnimState anim;
    int32_t onLift = 0;
    Lift* lift = nullptr;
    float liftX = 0, liftY = 0;
};

inline bool IsHero(const Creature& c) { return IsHeroKind(c.kind); }

// What an empty bubble brings when it is popped.
enum BubbleSpecial : uint8_t {
    SpecialPlain = 0,
    SpecialWater = 1,
    SpecialLightning = 2,
    SpecialFire = 3,
    SpecialLetter = 4,
    SpecialIce = 5,
};
constexpr int kBubbleSpecials = 6;

struct Bubble : ActorBody {
    uint8_t direction = 0;
    int32_t strikeFrames = 0;
    AnimState anim;
    BubbleSpecial special = SpecialPlain;
    uint8_t letter = 0;
    uint8_t hero = 0;
    uint8_t active = 0;
    uint8_t emptyShown = 0;
    // The monster being closed over: its slot and the generation it had.
    int8_t targetSlot = -1;
    uint32_t targetGeneration = 0;
    float floatSpeed = 0;
};

struct BonusItem {
    uint16_t item = 0;  // 0 = free
    uint16_t source = 0;
    uint16_t action = 0;
    uint16_t effect = 0;
    int32_t score = 0;
    int16_t x = 0, y = 0;
    int16_t targetX = 0, targetY = 0;
    int16_t vx = 0, vy = 0;
    int32_t vanishFrame = 0;
    AnimState anim;
};

struct Bullet {
    uint8_t used = 0;
    uint8_t kind = 0;
    uint16_t state = 0;
    int32_t target = 0;
    float x = 0, y = 0, w = 0, h = 0, vx = 0, vy = 0;
    int8_t victimSlot = -1;
    uint32_t victimGeneration = 0;
    AnimState anim;
};

struct PowerUps {
    uint8_t fastShot = 0, rapidFire = 0, longShot = 0, fastRun = 0, ringJump = 0, ringRun = 0, ringShot = 0,
            specialShots = 0, fireAttack = 0, iceAttack = 0, lightningAttack = 0;
};

struct HeroStats {
    int32_t nextLife = 0;
    int32_t lastPopFrame = 0, popValue = 0, popChain = 0;
    int32_t score = 0, lives = 0, hearts = 0;
    PowerUps powerUps;
    int32_t lightningTimer = 0, iceTimer = 0, fireTimer = 0, specialTimer = 0;
    uint16_t shield = 0;
    uint8_t letters[6] = {};
    int32_t hudScore = 0, hudLives = 0;
    // The hero's creature is slot (hero - 1) of the stage's table.
};

struct PlayCounters {
    int32_t walked = 0;
    int32_t wraps = 0;
    uint16_t jumps = 0, shots = 0, emptyPops = 0, monsterPops = 0, rapidFireItems = 0, fastShotItems = 0,
             longShotItems = 0, respawns1 = 0, respawns2 = 0, deaths1 = 0, deaths2 = 0, effectItems = 0,
             plainItems = 0, warps = 0, stopItems = 0, letters = 0, letterCount[6] = {}, waterPops = 0,
             lightningPops = 0, firePops = 0, icePops = 0, drowned = 0, lightningKills = 0, burned = 0,
             frozen = 0, smashed = 0, deathStage = 0, lastStage = 0;
    uint8_t letterChance[6] = {};
};
static_assert(sizeof(PlayCounters) == 80);

struct LostHeart {
    int32_t used = 0;
    float x = 0, y = 0, sway = 0, vy = 0;
    AnimState anim;
};

struct WaterStream {
    uint8_t used = 0;
    uint8_t move = 0;
    uint8_t direction = 0;
    uint8_t heroKind = 0;
    int16_t cells[kWaterStreamCells][2] = {};
};

struct FloorHazard {
    uint16_t life = 0;
    uint8_t column = 0, row = 0;
    uint8_t spread = 0;
    uint8_t tick = 0;
    uint8_t direction = 0;
    uint8_t spare = 0;
};
