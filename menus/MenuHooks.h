#pragma once
// The menus' start-up: every menu registered with the factory
// (RegisterMenus), the shell's first menu, and the menu slots play opens
// menus through.

// Called by main before the shell starts.
void RegisterMenuHooks();
