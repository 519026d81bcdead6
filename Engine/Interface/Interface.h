#pragma once
// The controls of one menu screen (or one in-game tip), in the order of its
// menu-definition file: loaded and parsed from the file, found by name,
// shown, hidden and closed through the menu runner that runs them.
//
// The interface owns its controls. Once a ControlMenu runs it, the runner
// owns the interface and deletes it when the menu has gone; a menu then
// reaches it only through the runner's handle (ControlMenu::InterfaceOf),
// which gives null once it is gone.

#include <cstdint>

#include "Engine/Core/Process.h"

class Control;

constexpr int kMaxInterfaceControls = 100;

class Interface {
public:
    ProcessHandle MenuHandle;  // the runner; written by it each frame
    Control* Controls[kMaxInterfaceControls] = {};
    int32_t Count = 0;

    Interface() = default;
    ~Interface();
    Interface(const Interface&) = delete;
    Interface& operator=(const Interface&) = delete;

    // Count 0, then the file's controls. A missing file leaves it empty.
    Interface& LoadFromFile(const char* path);
    // Appends the controls of the menu-definition text from begin to end,
    // stopping at 100 controls. The text need not be terminated. source
    // names the text in the log.
    void Parse(const char* begin, const char* end, const char* source = "");
    // Deletes every control (and whatever still draws or moves it); Count 0.
    void DeleteControls();
    // The first control of that name without regard to case, or null.
    Control* FindControl(const char* name) const;
    Control* SetActive(const char* name, int on);
    // Show starts an appear sequence unless the control is shown. Hide starts
    // a disappear sequence when it is shown; a control that is not shown
    // (yet) is taken out of the menu's appear sequence.
    void ShowControl(Control* control, int show);
    void ShowControlByName(const char* name, int show);
    // Asks the runner to close the menu; nothing when no runner runs it.
    void Close();
};
