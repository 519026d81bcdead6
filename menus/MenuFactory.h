#pragma once
// The one place menus are made: every menu screen has an id, and opening
// one (by play, by the shell or by another menu) goes through here. A menu
// registers its maker at start-up; opening an id nobody registered logs a
// line and opens nothing.
//
// "Opens" means: made and pushed on the stack list with its own priority,
// above the menu that is running.

#include "Engine/Core/Process.h"

enum class MenuKind : int {
    MainMenu,
    NewGame,
    PauseMenu,
    Help,
    Exit,
    ToMainMenu,
    WinMenu,
    GameOverMenu,
    Options,
    RedefineMenu,
    ParentalMenu,
    PasswordMenu,
    // Registered by the save games and the score table.
    SaveMenu,
    LoadMenu,
    Hiscores,
    PostScores,
    Posting,
    Count
};

// What a menu may be opened with: the score table takes a new score and
// the player who made it (score 0: the table is only shown).
struct MenuArgs {
    int score = 0;
    int player = 1;
};

using MenuMaker = Process* (*)(const MenuArgs& args);

void RegisterMenu(MenuKind kind, MenuMaker maker);
// Forgets every maker (tests).
void ClearMenuRegistry();
int IsMenuRegistered(MenuKind kind);
// The process name of the kind ("MainMenu", "Hiscores", ...).
const char* MenuKindName(MenuKind kind);

// Opens the menu; its handle, or an empty one when the kind has no maker.
ProcessHandle OpenMenu(MenuKind kind, const MenuArgs& args = {});
