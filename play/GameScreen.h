#pragma once
// The game screen: each frame the play update, then the world and its
// actors drawn. The full drawing (HUD, effects, light) comes later; this
// draws the level, its animated elements and lifts, the creatures and the
// score pop-ups.

#include <cstdint>
#include <vector>

#include "Engine/Core/Screen.h"

class Surface;

class GameScreen : public Screen {
public:
    void OnChar(uint8_t) override {}
    const char* GetName() override { return "GameScreen"; }
    void InitSurface() override {}
    void Release() override { picture_.clear(); }
    int OnDisplay(Screen*, int) override { return 1; }
    int Update() override;
    // The drawing pass of one frame into target.
    void Draw(Surface* target);

private:
    std::vector<uint16_t> picture_;
};

GameScreen& TheGameScreen();

namespace Game {
// The pictures of a game in progress that do not change with the stage
// (the bubbles, the level start).
void LoadAnimations();
void ReleaseAnimations();
}  // namespace Game
