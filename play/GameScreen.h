#pragma once
// The game screen: each frame the play update, then the whole frame drawn
// in a fixed order: the prerendered level, its animated elements and
// lifts, the boss bar, hazards, bonus items, creatures, bullets, bubbles,
// lost hearts, the light map, particles and score pop-ups.

#include <cstdint>

#include "Engine/Core/Screen.h"
#include "Engine/Graphics/LoadScreen.h"
#include "play/Play.h"

class Surface;

class GameScreen : public Screen {
public:
    ~GameScreen() override;
    void OnChar(uint8_t) override {}
    const char* GetName() override { return "GameScreen"; }
    void InitSurface() override;
    void Release() override;
    int OnDisplay(Screen*, int) override;
    int Update() override;
    // The drawing pass of one frame into target.
    void Draw(Play p, Surface* target);
    // Renders the level picture and copies it to the background.
    void Prerender(Play p);

    Surface* background = nullptr;
    Surface* levelPicture = nullptr;
    Surface* explode = nullptr;
    Surface* particles = nullptr;
    Surface* stars[8] = {};
    ProgressBar bossBar;  // the boss's health
    int prerenders = 0;   // how many times the level picture was rebuilt
};

GameScreen& TheGameScreen();

namespace Game {
// The pictures of a game in progress that do not change with the stage
// (the bubbles, the heroes, the hazards' sprites).
void LoadAnimations();
void ReleaseAnimations();
void DrawBossHealth(Play p, ProgressBar& bar, Surface* target);
// The particles from their sheets by type.
void DrawParticles(Surface* target, Surface* particles, Surface* explode, Surface* const stars[8]);
void DrawLostHearts(Play p);
void DrawBonusItems(Play p);
}  // namespace Game
