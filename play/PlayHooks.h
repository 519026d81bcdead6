#pragma once
// Play's steps in the shell (Engine/Shell/Hooks.h) and its fill of the
// world's slots (world/WorldSlots.h).

// Called by main before the shell starts.
void RegisterPlayHooks();
