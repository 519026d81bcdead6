#pragma once
// The game in progress: the episode played, the players, their lives and
// scores, the stage number and the flow between stages. One instance,
// TheSession; a new game starts by assigning a fresh record (keeping the
// episode it runs in).

#include <cstdint>
#include <memory>

#include "Engine/Core/Process.h"
#include "Engine/Graphics/Animation.h"
#include "play/actors/Actors.h"

constexpr int kEpisodeDirSize = 256;
constexpr int kSecretLevels = 5;
extern const int SecretLevels[kSecretLevels];  // 111..115

// The stage number is never held in plain form.
constexpr uint32_t kStageMask = 0x5A3C96E1u;
struct MaskedStage {
    uint32_t value = kStageMask;  // stage 0
    int Get() const { return int(value ^ kStageMask); }
    void Set(int n) { value = uint32_t(n) ^ kStageMask; }
};

struct Session {
    // The game in progress.
    int GameStarted = 0;
    int CurrentEpisode = 0;
    char EpisodeDir[kEpisodeDirSize] = {};

    // This game.
    int GameRunning = 0;
    int TwoPlayers = 0;
    int SharedLivesMode = 0;
    int SharedLives = 0, SharedHearts = 0;
    MaskedStage LevelNumber;
    int WarpsQueued = 0;
    uint8_t HeroPresent[2] = {1, 1};
    int SecretWarp = 0;
    int ReturnLevel = 0;
    int StashedScores[2] = {};
    int ScoresStashed = 0;  // 1 while StashedScores wait to be given back
    // A stage a rule asked for; it loads when the frame's update ends.
    int StageAsked = 0;
    int StageAskedNumber = 0;
    int LetterBonus = 0;
    int PendingPrize = 0;
    // The stage's two timed items as they will come: the award or stage
    // item, then the food. They outlive a stage.
    BonusItem ScheduledItems[2];
    int LetterCycle = 0;  // the letter whose chance the next combo pop raises
    uint32_t SnapshotReserved = 0;
    HeroStats Heroes[2];
    PlayCounters Counters;

    ProcessHandle PressKeyHandle;
    ProcessHandle GameMessageHandle;
};

extern Session TheSession;

// The pictures of a game in progress: the creatures of the stage, their
// bullets, and the bubbles (also the level-start animation).
struct PlayAnimations {
    std::unique_ptr<Animation> Creatures[12];
    std::unique_ptr<Animation> Bullets[11];
    std::unique_ptr<Animation> Retort;
    // The hazards' sprite slots; 0 when not loaded.
    int FireSprite = 0, IceSprite = 0, WaterStreamSprite = 0;
    // A bullet kind's state (by BulletState) found without its animation,
    // logged once.
    bool BulletAnimationMissing[11][4] = {};
};
extern PlayAnimations PlayAnims;
