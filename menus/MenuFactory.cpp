/*
 * Turns a menu id into a running process: the id picks a maker from a table, the maker builds the
 * menu, and the result is pushed on the list that belongs to the id. Makers must be registered
 * before the first opening. Open menus are not remembered here; they are found again by searching
 * the process lists for the id's name.
 */
#include "menus/MenuFactory.h"

#include <cstring>

#include "Engine/Core/Log.h"

namespace {

// Both tables are indexed by MenuId, so the names must stand in the order of the enum.
constexpr int kIds = int(MenuId::Count);
// Filled once at start-up by RegisterMenus; a test may register its own.
MenuMaker Makers[kIds] = {};

// The process names, held as characters so the table stays read-only.
constexpr char kNames[kIds][20] = {
    "MainMenu",         "NewGame",      "PauseMenu", "Help",         "Exit",           "ToMainMenu",
    "WinMenu",          "GameOverMenu", "Options",   "RedefineMenu", "ParentalMenu",   "PasswordMenu",
    "SaveMenu",         "LoadMenu",     "Hiscores",  "PostScores",   "PostingProcess", "RenderCursor",
    "RenderBackground",
};

bool Valid(MenuId id) { return int(id) >= 0 && int(id) < kIds; }

// The cursor and the background run beside the menus; every screen goes
// on the stack list.
int ListOf(MenuId id) { return id == MenuId::Cursor || id == MenuId::Background ? 0 : 1; }

}  // namespace

void RegisterMenu(MenuId id, MenuMaker maker) {
    if (Valid(id)) Makers[int(id)] = maker;
}

void ClearMenuRegistry() {
    for (MenuMaker& m : Makers) m = nullptr;
}

int IsMenuRegistered(MenuId id) { return Valid(id) && Makers[int(id)] ? 1 : 0; }

const char* MenuName(MenuId id) { return Valid(id) ? kNames[int(id)] : "?"; }

namespace {

ProcessHandle Open(MenuId id, const MenuArgs& args, int list) {
    if (!IsMenuRegistered(id)) {
        LogPrintf("Menu %s is not available\n", MenuName(id));
        // An empty handle, with Id 0, tells the caller that nothing opened; OpenScoreTable relies
        // on it to fall back to the main menu.
        return {};
    }
    Process* menu = Makers[int(id)](args);
    if (!menu) return {};
    return PushProcess(menu, list, -1);
}

}  // namespace

ProcessHandle OpenMenu(MenuId id, const MenuArgs& args) { return Open(id, args, ListOf(id)); }

ProcessHandle OpenMenuOnActiveList(MenuId id) { return Open(id, {}, 0); }

// Matches by text, so the name a menu gives its process must equal its entry in kNames. Only the
// id's usual list is searched: a main menu opened with OpenMenuOnActiveList is not found.
Process* FindOpenMenu(MenuId id) {
    if (!Valid(id)) return nullptr;
    const int list = ListOf(id);
    Process* const* processes = list ? Processes.StackProcesses : Processes.ActiveProcesses;
    const int count = list ? Processes.StackProcessCount : Processes.ActiveProcessCount;
    for (int i = 0; i < count; ++i)
        if (std::strcmp(processes[i]->Name, kNames[int(id)]) == 0) return processes[i];
    return nullptr;
}

int IsMenuOpen(MenuId id) { return FindOpenMenu(id) ? 1 : 0; }

// The search starts again after each kill, because the list may have changed. The loop ends only
// if KillProcess takes the process off its list at once.
void CloseMenu(MenuId id) {
    while (Process* p = FindOpenMenu(id)) KillProcess(p->ListFlag, p->Id);
}
