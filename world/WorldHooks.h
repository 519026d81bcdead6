#pragma once
// The world's steps in the shell's start-up, activation and shutdown
// (Engine/Shell/Hooks.h).

struct World;

// Fills the world's slots in Hooks and gives the light map the current
// level; called by main before the shell starts.
void RegisterWorldHooks();

// The application switched to (1) or away (0): item definitions, the lifts
// of a loaded world, the element animations and the current level's
// elements bound to them again; the level picture is drawn anew.
void ActivateWorld(World& world, int active);
