/*
 * Defines these HUD calls with empty bodies, so they do nothing.
 */
#include "play/Hud.h"

namespace Hud {
void Load() {}
void Release() {}
void DrawNumber(Surface*, int, int, int, const char*) {}
}  // namespace Hud
