#pragma once
// The menus' start-up: every menu screen registered with the factory, the
// shell's first menu, and the menu slots play opens menus through.

// Called by main before the shell starts.
void RegisterMenuHooks();
// The menus of this layer registered with the factory (tests).
void RegisterMenus();
