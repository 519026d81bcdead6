#pragma once
// The HUD panel over the bottom of the screen: the panel picture, the stage
// number, and per hero a face, spare-life hearts, score, lives, power-up
// icons and letters; hero 2's half mirrors hero 1's. Every position is a
// named frame of "Panel\panel.frm". It also holds the digit fonts the score
// pop-ups draw with.

#include <cstdint>

#include "Engine/Graphics/Animation.h"
#include "play/Play.h"

class Surface;
struct HeroStats;

constexpr int kHudRow = 507;              // the panel's top row on screen
constexpr int kHudMaxNumber = 999999999;  // nine digits; larger values are drawn as this
constexpr int kHudIcons = 17;

struct HudFace {
    AnimState anim;
    int state = 0;  // 0 stay, 1 pain, 2 speak, 3.. idle tricks
    int timer = 0;  // frames
};

struct HudRecord {
    HudFace faces[2];
    AnimState icons[kHudIcons];
    int HeroSpeaks = 0;  // a tip was queued: the next HUD frame lets a face speak
};

namespace Hud {
void Load();
void Release();
// One frame of the panel's icons and faces (the faces' rules draw random
// numbers), in the animate pass.
void Animate(Play p);
// Draws the panel as it stands (the game screen's last drawing step).
void Draw(const Play& p, Surface* target);
// A number in a digit font ("digits1", "digitsRed"), its top-left corner at
// x, y; nothing for a negative value.
void DrawNumber(Surface* target, int x, int y, int value, const char* font);
// The size DrawNumber fills; 0 x 0 when the font is missing.
void MeasureNumber(int value, const char* font, int* width, int* height);

// The panel's rules, apart from the drawing.
// Hearts shown for L spare lives: at L >= 2, 3, 4 (0..3).
int HeartsShown(int lives);
// The attack icon's sequence ("flower3" fire, "flower1" ice, "flower2"
// lightning) or null: in its last 600 frames an attack blinks.
const char* AttackIcon(const HeroStats& hero);
// An anchor's x in hero 2's half.
inline int MirrorX(int x) { return 800 - x; }
// One frame of a face's rules; creatureInPain from the hero's creature.
// Returns the sequence to play (hero 1 or hero 2 names).
const char* StepFace(HudFace& face, int hero, int twoPlayers, int creatureInPain, Animation* anim);
}  // namespace Hud
