#pragma once
// A game in progress: starting it on an episode, a new game, the stages
// and the flow between them, the per-frame play update.

#include <cstdint>
#include <string>

#include "play/Play.h"

struct Bubble;
struct BonusItem;
struct HeroStats;

namespace Game {
// The game in progress on the episode; 0 (logged, nothing started) for an
// index the list does not hold or when the world cannot be read.
int LoadEpisode(Play p, int episodeIndex, int newGame);
// Whether episode episodeIndex can be loaded: the list names it (the list is
// read when none was) and its episode.ini can be read. Else 0, with what is
// wrong and in which file in why.
int CheckEpisode(World& world, int episodeIndex, std::string* why);
void NewGame(Play p, int startLevel, int twoPlayers, int sharedLives);
// Starts stage masked ^ mask at once, or ends the game with the win menu.
void StartLevel(Play p, uint32_t masked, uint32_t mask);
// StartLevel of a plain stage number.
void StartStage(Play p, int n);
// What a rule calls to leave the stage: the episode's last stage opens the
// win menu at once, nothing follows stage 255, any other stage is loaded
// when the frame's update ends; the rest of that update is skipped.
void RequestStage(Play p, int n);
bool StageRequested(const Session& session);
// Loads the stage a rule asked for; nothing when none was.
void LoadRequestedStage(Play p);
void LevelStartSequence(Play p);
void WarpLevels(Play p, int n);
int IsSecretLevel(int n);
int NextSecretLevel();
void StashScores(Session& session);
// Scores set aside at a secret stage's entry, added back.
void ReturnStashedScores(Session& session);
void SecretLevelItemRain(Play p);
void SetPaused(Session& session, int on);
// The stage-end rule of one play frame.
void StageEndRule(Play p);

// Loads stage n; 1 when its level data was read whole.
int LoadLevel(Play p, int n);

// Ends the game in progress; safe when none runs.
void EndGame(Play p, int unused);
int IsGameStarted(const Session& session);

// One frame of play; 1.
int Update(Play p);
// The pickups of the current level's items and the bonus items' pickups
// and motion (two steps of the update).
void PickupLevelItems(Play p);
void UpdateBonusItems(Play p);
// Corner-inside test of two integer boxes.
bool BoxesTouch(int l1, int t1, int r1, int b1, int l2, int t2, int r2, int b2);
}  // namespace Game
