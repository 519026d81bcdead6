#pragma once
// What every menu screen shares: it loads its menu file into an interface,
// hands it to a menu runner (ControlMenu) on the active list and reads the
// runner's command in its own update, one frame later. A menu is its
// constructor (which prepares its controls) and OnCommand, one switch over
// the command numbers of its file.
//
// The runner keeps a pointer to the menu's command slot. The menu leaves
// the runner's writes behind in one place: when it ends, or when it is
// killed with everything else, it detaches itself from the runner and asks
// it to close, so nothing is ever written into a menu that has gone.

#include <cstdint>

#include "Engine/Core/Process.h"

class Control;
class Interface;

// What a menu does after acting on a command.
enum class MenuAfter { Stay, End };
// What a menu's own step of the frame leaves to do.
enum class MenuStep { ReadCommand, Stay, End };

class Menu : public Process {
public:
    ~Menu() override;
    int Update() final;

    // The slot the runner writes; 0 when nothing fired.
    int32_t CommandSlot() const { return command_; }
    ProcessHandle RunnerHandle() const { return runner_; }

protected:
    // Priority 50 and the process name (the class name).
    explicit Menu(const char* name);

    // Loads the menu file into a new interface and sets the slot to 0; the
    // interface is the menu's until Run hands it to the runner.
    void Load(const char* path);
    // Pushes the runner on the active list; from here on the runner owns the
    // interface.
    void Run();
    // Load then Run, for menus with nothing to prepare.
    void LoadAndRun(const char* path) {
        Load(path);
        Run();
    }
    // Detaches from the runner and lets it take the controls away. A later
    // Load and Run start a new page.
    void CloseInterface();

    // The interface being prepared or run; null once its runner has gone.
    Interface* Ui() const;
    // The named control of the interface, or null (a control the file lacks
    // is skipped by every step that looks it up).
    Control* Find(const char* name) const;
    void Show(const char* name, int show) const;

    // Acts on a fired command (never 0). The menu ends on End.
    virtual MenuAfter OnCommand(int command) = 0;
    // Runs each frame before the command is read: ReadCommand goes on to
    // the command, Stay keeps the menu without reading it this frame, End
    // ends it. Menus that read no command never return ReadCommand.
    virtual MenuStep Step() { return MenuStep::ReadCommand; }

    int32_t command_ = 0;

private:
    Interface* pending_ = nullptr;  // loaded, not yet run
    ProcessHandle runner_;
};

// Pushes a process on the active list with its own priority.
ProcessHandle PushOnActiveList(Process* process);
