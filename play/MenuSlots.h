#pragma once
// How play opens what the menus layer owns: menus, the in-game messages,
// the menu cursor and background. Menus fill this at start-up; until then
// every slot is empty and play goes on without them.

#include "Engine/Core/Process.h"

// Every screen of the menus layer and the two processes that go with them.
// Play opens them by id; the menus' factory (menus/MenuFactory.h) maps each
// id to its maker, and menus open one another by the same ids.
enum class MenuId : int {
    MainMenu,
    NewGame,
    PauseMenu,
    Help,
    Exit,
    ToMainMenu,
    WinMenu,
    GameOver,
    Options,
    RedefineMenu,
    ParentalMenu,
    PasswordMenu,
    SaveMenu,
    LoadMenu,
    Hiscores,
    PostScores,
    Posting,
    Cursor,      // the menu mouse cursor, on the active list
    Background,  // the menu background behind help and options, on the active list
    Count
};

// An in-game message: a blinking centred text of the text table.
struct MessageLook {
    const char* key;
    int textSize;
    int x, y;
    const char* appearEffect;
    const char* disappearEffect;
};

struct PlayMenuSlots {
    // Pushes the menu (stack list) or process (active list) with its own
    // priority; returns its handle.
    ProcessHandle (*Open)(MenuId id) = nullptr;
    // 1 while a process of that id runs.
    int (*IsOpen)(MenuId id) = nullptr;
    void (*Close)(MenuId id) = nullptr;
    // Pushes a message process on the active list; returns its handle.
    ProcessHandle (*ShowMessage)(const MessageLook& message) = nullptr;
};
extern PlayMenuSlots PlayMenus;

namespace Menus {
// The slots' calls, each doing nothing when its slot is empty.
ProcessHandle Open(MenuId id);
int IsOpen(MenuId id);
void Close(MenuId id);
ProcessHandle ShowMessage(const MessageLook& message);
}  // namespace Menus
