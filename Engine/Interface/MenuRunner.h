#pragma once
// The menu runner: one process per shown interface. It starts a renderer
// for every control, lets the controls appear, gives each its input once a
// frame, writes the command of a fired control into its menu's variable,
// lets the controls disappear and deletes the interface.
//
// Menus keep only the runner's handle and reach the interface through
// InterfaceOf, so a menu that outlives its runner finds null instead of a
// deleted interface.

#include <cstdint>

#include "Engine/Core/Process.h"
#include "Engine/Interface/Interface.h"

class Control;

class ControlMenu : public Process {
public:
    Interface* Ui;
    int32_t* CommandOut;
    int32_t MenuState = 0;  // 0 appearing, 1 running, 2 disappearing
    int32_t CloseRequested = 0;
    ProcessHandle SequenceHandle;
    ProcessHandle AnimateHandle;
    ProcessHandle RenderHandles[kMaxInterfaceControls];

    // Takes the interface. Pushes the renderers and the appear sequence, so
    // it is made where processes may be pushed (during an update or before
    // the first one).
    ControlMenu(Interface* ui, int32_t* command);
    ~ControlMenu() override;

    int Update() override;
    // While appearing: closes when appearing has ended. While running: the
    // disappear sequence starts. While disappearing: nothing.
    void Close();

    // The interface run by the runner of that handle; null when no runner
    // has that handle (it ended, or was never pushed).
    static Interface* InterfaceOf(ProcessHandle runner);

private:
    void KillRenderers();
};
