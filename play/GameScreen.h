#pragma once
// The game screen: each frame the play update, the animate pass, then the
// whole frame drawn in a fixed order: the prerendered level, the flames and
// coronas, the level's animated elements, items and lifts, the boss bar,
// hazards, bonus items, creatures, bullets, bubbles, lost hearts, the light
// map, particles, score pop-ups and the HUD; the level picture is made again
// after the drawing when the world asks. It holds the view: the surfaces and
// caches it draws the world with.

#include <cstdint>

#include "Engine/Core/Screen.h"
#include "Engine/Graphics/LoadScreen.h"
#include "play/Play.h"
#include "world/ElementGraphics.h"

class Surface;

// What the game screen keeps to draw the world from: the resampled element
// pictures and the tinted copies of the animated elements. Nothing of it is
// read by the rules.
struct LevelView {
    ElementPictureCache pictures;
    ElementTints tints;
    // The current level's picture into an 800 x 544 16-bit buffer. First
    // what the picture is made from, which the rules read from then on: the
    // elements sorted, the tile map made from them, the animated ones bound
    // to their animations; then the tinted copies made, and the background
    // and the static elements drawn.
    void Prerender(World& world, uint16_t* pixels, int pitch);
};

class GameScreen : public Screen {
public:
    ~GameScreen() override;
    void OnChar(uint8_t) override {}
    const char* GetName() override { return "GameScreen"; }
    void InitSurface() override;
    void Release() override;
    int OnDisplay(Screen*, int) override;
    int Update() override;
    // The drawing pass of one frame into target: it only draws.
    void Draw(const Play& p, Surface* target);
    // Renders the level picture and copies it to the background.
    void Prerender(Play p);

    Surface* background = nullptr;
    Surface* levelPicture = nullptr;
    Surface* explode = nullptr;
    Surface* particles = nullptr;
    Surface* stars[8] = {};
    ProgressBar bossBar;  // the boss's health
    LevelView view;
    int prerenders = 0;   // how many times the level picture was rebuilt
    bool drawing = true;  // off, a frame is its update and animate pass only
};

GameScreen& TheGameScreen();

namespace Game {
// The pictures of a game in progress that do not change with the stage
// (the bubbles, the heroes, the hazards' sprites).
void LoadAnimations();
void ReleaseAnimations();
// The animate pass of one frame, after the update and before the drawing:
// every animation stepped and the rules its events fire (the bullets'
// strikes too), the pop-ups' motion, the HUD's faces, flames and the light
// map.
void Animate(Play p);
void DrawBossHealth(const Play& p, ProgressBar& bar, Surface* target);
// The particles from their sheets by type.
void DrawParticles(Surface* target, Surface* particles, Surface* explode, Surface* const stars[8]);
void AnimateLostHearts(Play p);
void DrawLostHearts(const Play& p, Surface* target);
// The bonus items' turning and their sparks.
void AnimateBonusItems(Play p);
void DrawBonusItems(const Play& p, Surface* target);
}  // namespace Game
