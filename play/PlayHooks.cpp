#include "play/PlayHooks.h"

#include <string>

#include "Engine/Core/Log.h"
#include "Engine/Core/StringTable.h"
#include "Engine/Graphics/LoadScreen.h"
#include "Engine/Shell/Hooks.h"
#include "platform/Platform.h"
#include "play/ElementRules.h"
#include "play/Game.h"
#include "play/GameScreen.h"
#include "play/Hud.h"
#include "play/MenuSlots.h"
#include "play/ScorePopups.h"
#include "play/Session.h"
#include "play/Stage.h"
#include "play/actors/Creatures.h"
#include "world/World.h"
#include "world/WorldSlots.h"

namespace {

// No settings file: a two-player game with shared lives in the first
// episode, at once.
// When the episode cannot be loaded the terminal hears why and the main
// menu opens (it says why too), so the game stays usable.
void StartGameDirectlyStep() {
    Play p = ThePlay();
    p.session.TwoPlayers = 1;
    p.session.SharedLivesMode = 1;
    std::string why;
    if (Game::CheckEpisode(p.world, 0, &why) && Game::LoadEpisode(p, 0, 1)) return;
    if (why.empty()) why = "the first episode's world cannot be read";
    LogPrintf("The first episode cannot be loaded: %s\n", why.c_str());
    plat::ShowMessage("Wobblemunk", ("The first episode cannot be loaded: " + why).c_str());
    Menus::Open(MenuId::MainMenu);
    Menus::Open(MenuId::Cursor);
}

// Switched away, the pictures of the game in progress go; switched back,
// they are read again under the loading screen (the world's own come back
// through its activation step) and the level picture is drawn anew, so
// the first frame back shows the level.
void ActivateGameStep(int active) {
    Play p = ThePlay();
    if (!p.session.GameStarted) return;
    if (!active) {
        Hud::Release();
        Game::ReleaseAnimations();
        return;
    }
    BeginLoading(nullptr, Texts.GetText("Loading_Please_wait"));
    Hud::Load();
    for (auto& a : PlayAnims.Creatures) a.reset();
    for (auto& a : PlayAnims.Bullets) a.reset();
    Game::LoadAnimations();
    Creatures::LoadAnimations(p.world, p.stage);
    if (p.world.CurrentLevel) ElementDefs::ReleaseUnused(p.world, *p.world.CurrentLevel);
    TheGameScreen().Prerender(p);
    EndLoading(nullptr);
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
