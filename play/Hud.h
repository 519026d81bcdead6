#pragma once
// The HUD panel. Only what the stage rules call so far: the panel, its
// digits and faces come later.

class Surface;

namespace Hud {
void Load();
void Release();
// A number in a digit font, its top-left corner at x, y.
void DrawNumber(Surface* target, int x, int y, int value, const char* font);
}  // namespace Hud
