#include "play/PlayHooks.h"

#include "Engine/Shell/Hooks.h"
#include "play/Creatures.h"
#include "play/ElementRules.h"
#include "play/Game.h"
#include "play/GameScreen.h"
#include "play/ScorePopups.h"
#include "play/Session.h"
#include "play/Stage.h"
#include "world/World.h"
#include "world/WorldSlots.h"

namespace {

// No settings file: a two-player game with shared lives in the first
// episode, at once.
void StartGameDirectlyStep() {
    Play p = ThePlay();
    p.session.TwoPlayers = 1;
    p.session.SharedLivesMode = 1;
    Game::LoadEpisode(p, 0, 1);
}

// Switched away and back: the pictures of the game in progress are read
// again (the world's own come back through its activation step).
void ActivateGameStep(int active) {
    Play p = ThePlay();
    if (!p.session.GameStarted || !active) return;
    Game::LoadAnimations();
    for (auto& a : PlayAnims.Creatures) a.reset();
    for (auto& a : PlayAnims.Bullets) a.reset();
    Creatures::LoadAnimations(p.world, p.stage);
}

void EndGameStep() { Game::EndGame(ThePlay(), 0); }

void AddScorePopupSlot(int x, int y, int value) { ScorePopups::Add(TheStage, x, y, value); }
void ClearScorePopupsSlot() { ScorePopups::Clear(TheStage); }

}  // namespace

void RegisterPlayHooks() {
    Hooks.StartGameDirectly = StartGameDirectlyStep;
    Hooks.ActivateGame = ActivateGameStep;
    Hooks.EndGame = EndGameStep;
    WorldPlay.AddScorePopup = AddScorePopupSlot;
    WorldPlay.ClearScorePopups = ClearScorePopupsSlot;
    RegisterElementRules();
}
