#pragma once
// How play opens what the menus layer owns: menus, the in-game messages,
// the menu cursor and background. Menus fill this at start-up; until then
// every slot is empty and play goes on without them.

#include "Engine/Core/Process.h"

enum class MenuId {
    MainMenu,
    PauseMenu,
    Help,
    Options,
    WinMenu,
    GameOver,
    Cursor,      // the menu mouse cursor
    Background,  // the menu background behind help and options
};

// An in-game message: a blinking centred text of the text table.
struct MessageSpec {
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
    ProcessHandle (*ShowMessage)(const MessageSpec& message) = nullptr;
};
extern PlayMenuSlots PlayMenus;

namespace Menus {
// The slots' calls, each doing nothing when its slot is empty.
ProcessHandle Open(MenuId id);
int IsOpen(MenuId id);
void Close(MenuId id);
ProcessHandle ShowMessage(const MessageSpec& message);
}  // namespace Menus
