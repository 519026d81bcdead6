#pragma once
// The one place menus are made: every menu screen has an id (MenuId, which
// play opens them by), and opening one (by play, by the shell or by another
// menu) goes through here. Every menu registers its maker once, in
// MenuRegistry.cpp; opening an id nobody registered logs a line and opens
// nothing.
//
// "Opens" means: made and pushed with its own priority, a menu screen on
// the stack list above the menu that is running, the cursor and the
// background on the active list.

#include "Engine/Core/Process.h"
#include "play/MenuSlots.h"

// What a menu may be opened with: the score table takes a new score and
// the player who made it (score 0: the table is only shown).
struct MenuArgs {
    int score = 0;
    int player = 1;
};

using MenuMaker = Process* (*)(const MenuArgs& args);

// Every menu of this layer with its maker (MenuRegistry.cpp).
void RegisterMenus();
void RegisterMenu(MenuId id, MenuMaker maker);
// Forgets every maker (tests).
void ClearMenuRegistry();
int IsMenuRegistered(MenuId id);
// The process name of the id ("MainMenu", "Hiscores", "RenderCursor", ...).
const char* MenuName(MenuId id);

// Opens the menu; its handle, or an empty one when the id has no maker.
ProcessHandle OpenMenu(MenuId id, const MenuArgs& args = {});
// The same on the active list: the shell's first menu, which stands there
// while the menus it opens go on the stack list.
ProcessHandle OpenMenuOnActiveList(MenuId id);
// The first process of the id's name on its list, or null: the process
// lists are where an open menu lives, so nothing else keeps its handle.
Process* FindOpenMenu(MenuId id);
int IsMenuOpen(MenuId id);
// Kills every process of the id's name on its list.
void CloseMenu(MenuId id);
