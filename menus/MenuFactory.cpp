/*
 * Turns a menu kind into a running menu through a table of maker functions indexed by the kind.
 * Registration fills the table, and OpenMenu looks the maker up, calls it and pushes the result.
 */
#include "menus/MenuFactory.h"

#include "Engine/Core/Log.h"

namespace {

constexpr int kKinds = int(MenuKind::Count);
MenuMaker Makers[kKinds] = {};

// The names follow the order of MenuKind, so a new kind needs its name at the same position.
const char* const kNames[kKinds] = {
    "MainMenu", "NewGame",      "PauseMenu", "Help",         "Exit",           "ToMainMenu",
    "WinMenu",  "GameOverMenu", "Options",   "RedefineMenu", "ParentalMenu",   "PasswordMenu",
    "SaveMenu", "LoadMenu",     "Hiscores",  "PostScores",   "PostingProcess",
};

// Count itself is refused, which keeps every index inside both tables.
bool Valid(MenuKind kind) { return int(kind) >= 0 && int(kind) < kKinds; }

}  // namespace

void RegisterMenu(MenuKind kind, MenuMaker maker) {
    if (Valid(kind)) Makers[int(kind)] = maker;
}

void ClearMenuRegistry() {
    for (MenuMaker& m : Makers) m = nullptr;
}

int IsMenuRegistered(MenuKind kind) { return Valid(kind) && Makers[int(kind)] ? 1 : 0; }

const char* MenuKindName(MenuKind kind) { return Valid(kind) ? kNames[int(kind)] : "?"; }

ProcessHandle OpenMenu(MenuKind kind, const MenuArgs& args) {
    if (!IsMenuRegistered(kind)) {
        LogPrintf("Menu %s is not available\n", MenuKindName(kind));
        return {};
    }
    Process* menu = Makers[int(kind)](args);
    // A maker may decline by returning null; the caller then gets the same empty handle as for an
    // unregistered kind.
    if (!menu) return {};
    return PushProcess(menu, 1, -1);
}
