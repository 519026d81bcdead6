#pragma once
// Drawing helpers shared by the game screen, the HUD, the actors and the
// interface: placing a rectangle by an anchor, splitting a sprite that wraps
// around the screen's sides, drawing an animation's current frame (opaque
// and keyed, or translucent in software), and sprite sheets cut by frame
// lists. Each draws into the target it is given and changes nothing else.
//
// Anchors name a place of the rectangle that (x, y) stands for:
//   0 top-left (and any code above 8)  1 top centre     2 top-right
//   3 middle left                       4 centre         5 middle right
//   6 bottom-left                       7 bottom centre  8 bottom-right

#include "Engine/Graphics/Animation.h"
#include "Engine/Graphics/FramesHolder.h"
#include "Engine/Graphics/Surface.h"

constexpr int kSpriteSlots = 100;  // slot 0 is never filled

// The sprite sheets loaded by Blit::LoadSprite, slot by slot, until
// Blit::ReleaseSprites.
struct SpriteSheetTable {
    Surface* SpriteSurfaces[kSpriteSlots] = {};
    FramesHolder SpriteFrames[kSpriteSlots];
    int NextSpriteSlot = 1;
};
extern SpriteSheetTable SpriteSheets;

namespace Blit {

void Anchor(int* x, int* y, const RECT* rect, unsigned anchor);

// The rectangle at (x, y), then at x + screen width, then at x - screen
// width: each placement that Graphics::ClipBlit leaves visible goes, clipped,
// into the next out slot. Returns how many (0..3).
int WrapClip(int x, int y, const RECT& rect, int outX[3], int outY[3], RECT outRect[3]);

// Draws the state's current frame in the state's direction. Without wrap it
// is one keyed blit (blend is not used); with wrap the pieces around the
// screen's sides are drawn, and a blend of 1..255 mixes each non-key pixel
// as D + (S - D) * blend / 256.
void DrawAnimFrame(Surface* target, const Animation* anim, const AnimState* state, int x, int y,
                   unsigned anchor, int wrap, int blend);

// Frame f of a slot draws frame-list entry (f + 1) mod count.
void DrawSpriteFrame(Surface* target, int x, int y, int slot, int frame, unsigned anchor);

// "Sprites\<name>.bmp" with "Sprites\<name>.frm" into the next slot, keyed
// on black. The slot (1..99), or 0 when the picture or the frame list is
// missing or every slot is taken (nothing is kept then).
int LoadSprite(const char* name);

// Releases every sprite sheet and starts the slots again at 1.
void ReleaseSprites();

}  // namespace Blit
