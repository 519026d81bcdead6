#pragma once
// The save games', score table's and score post's start-up: the shell's
// slots that stop the score post's worker at the start of the shutdown and
// remove what a killed write left.

// Called by main before the shell starts.
void RegisterScoreHooks();
