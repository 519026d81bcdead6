#pragma once
// The world's steps in the shell's start-up and shutdown (Engine/Shell/Hooks.h).

// Fills the world's slots in Hooks; called by main before the shell starts.
void RegisterWorldHooks();
