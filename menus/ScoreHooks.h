#pragma once
// The save games', score table's and score post's start-up: their menus
// registered with the factory, and the shell's slot that stops the score
// post's worker at the start of the shutdown.

// Called by main before the shell starts.
void RegisterScoreHooks();
// The save, load, score table and posting menus with the factory (tests).
void RegisterScoreMenus();
