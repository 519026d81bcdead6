#pragma once
// The menu runner: one process per shown interface. It starts a renderer
// for every control, lets the controls appear, gives each its input once a
// frame, writes the command of a fired control into its menu's variable,
// lets the controls disappear and deletes the interface.
//
// Menus keep only the runner's handle and reach the interface through
// InterfaceOf, so a menu that outlives its runner finds null instead of a
// deleted interface.
//
// The command slot: the runner writes each frame's command into its own
// Command and, while a menu is attached, into the menu's variable. A menu
// that ends while its runner still runs calls Detach first, so the runner
// never writes into a menu that is gone; a menu that would rather not hold
// a variable reads CommandOf its runner.

#include <cstdint>

#include "Engine/Core/Process.h"
#include "Engine/Interface/Interface.h"

class Control;

class ControlMenu : public Process {
public:
    Interface* Ui;
    int32_t Command = 0;
    int32_t* CommandOut;    // the menu's variable, or &Command
    int32_t MenuState = 0;  // 0 appearing, 1 running, 2 disappearing
    int32_t CloseRequested = 0;
    ProcessHandle SequenceHandle;
    ProcessHandle AnimateHandle;
    ProcessHandle RenderHandles[kMaxInterfaceControls];

    // Takes the interface. Pushes the renderers and the appear sequence, so
    // it is made where processes may be pushed (during an update or before
    // the first one).
    // Pauses a running game.
    ControlMenu(Interface* ui, int32_t* command = nullptr);
    // The same without pausing: for panels shown over a game that goes on.
    struct KeepPlaying {};
    ControlMenu(Interface* ui, int32_t* command, KeepPlaying);
    ~ControlMenu() override;

    int Update() override;
    // While appearing: closes when appearing has ended. While running: the
    // disappear sequence starts. While disappearing: nothing.
    void Close();

    // direction 1 next, 0 previous: the first control after (before) the
    // one under the mouse, going round, that is focusable, active and
    // shown; null when none is.
    Control* FindFocusable(int direction);

    // For a menu that ends: the runner stops writing into its variable and
    // starts to close. Nothing when no runner has that handle.
    static void Detach(ProcessHandle runner);
    // This frame's command of that runner; 0 when it has gone.
    static int32_t CommandOf(ProcessHandle runner);

    // The interface run by the runner of that handle; null when no runner
    // has that handle (it ended, or was never pushed).
    static Interface* InterfaceOf(ProcessHandle runner);

private:
    void KillRenderers();
    // The interface goes, and with it the focus when it is one of its
    // controls.
    void DeleteInterface();
    void Navigate();
};
