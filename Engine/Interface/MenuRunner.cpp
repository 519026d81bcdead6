/*
 * Takes one interface through appearing, input and disappearing, as a process whose Update is a
 * small state machine. The constructor pushes a renderer for each control and the appear sequence;
 * Update waits for that sequence, then passes input to the controls until Close pushes the
 * disappear sequence, and deletes the interface once that has ended. Menus hold a handle, which
 * the static methods resolve again at each call. Renderers are killed before the interface is
 * deleted, both in Update and in the destructor.
 */
#include "Engine/Interface/MenuRunner.h"

#include "Engine/Interface/Control.h"
#include "Engine/Interface/ControlMenu.h"
#include "Engine/Interface/InterfaceEffects.h"
#include "Engine/Interface/Tooltip.h"

ControlMenu::ControlMenu(Interface* ui, int32_t* command) : ControlMenu(ui, command, KeepPlaying{}) {
    if (MenuGame.SetPaused) MenuGame.SetPaused(1);
}

ControlMenu::ControlMenu(Interface* ui, int32_t* command, KeepPlaying)
    : Ui(ui), CommandOut(command ? command : &Command) {
    SetName("ControlMenu");
    *CommandOut = 0;
    if (Ui) {
        for (int i = 0; i < Ui->Count && i < kMaxInterfaceControls; ++i)
            if (Control* c = Ui->Controls[i]) RenderHandles[i] = PushProcess(new RenderInterface(c), 0, -1);
    }
    SequenceHandle = PushProcess(new AppearMenu(Ui), 0, -1);
}

ControlMenu::~ControlMenu() {
    if (SequenceHandle.Id) KillProcess(SequenceHandle);
    if (AnimateHandle.Id) KillProcess(AnimateHandle);
    KillRenderers();
    DeleteInterface();  // its controls, and whatever still moves them, go with it
}

void ControlMenu::KillRenderers() {
    for (ProcessHandle& h : RenderHandles) {
        if (h.Id) KillProcess(h);
        // Clearing the handle lets Update's last pass and the destructor both come through here
        // without killing a process twice.
        h = {};
    }
}

void ControlMenu::DeleteInterface() {
    if (!Ui) return;
    // The focus is a raw pointer shared through TheMenuRunner, so it is dropped while the control
    // list still exists; after the delete it would point at a freed control.
    for (int i = 0; i < Ui->Count && i < kMaxInterfaceControls; ++i)
        if (TheMenuRunner.focused && Ui->Controls[i] == TheMenuRunner.focused)
            TheMenuRunner.focused = nullptr;
    delete Ui;
    Ui = nullptr;
}

namespace {

// The runner behind a handle, or null when it is gone (or none was given).
ControlMenu* RunnerOf(ProcessHandle runner) {
    return runner.Id ? dynamic_cast<ControlMenu*>(FindProcess(runner)) : nullptr;
}

}  // namespace

Interface* ControlMenu::InterfaceOf(ProcessHandle runner) {
    auto* menu = RunnerOf(runner);
    return menu ? menu->Ui : nullptr;
}

void ControlMenu::Detach(ProcessHandle runner) {
    auto* menu = RunnerOf(runner);
    if (!menu) return;
    // The value is copied before the pointer turns to the runner's own slot, so CommandOf reads
    // the same command after the switch.
    menu->Command = *menu->CommandOut;
    menu->CommandOut = &menu->Command;
    menu->Close();
}

int32_t ControlMenu::CommandOf(ProcessHandle runner) {
    auto* menu = RunnerOf(runner);
    return menu ? *menu->CommandOut : 0;
}

void ControlMenu::Close() {
    if (MenuState == 0) {
        // Remembered for later: Update acts on it in its first running pass, before any control
        // gets input.
        CloseRequested = 1;
        return;
    }
    if (MenuState != 1) return;
    ShowTooltip(nullptr);
    SequenceHandle = PushProcess(new DisappearMenu(Ui), 0, -1);
    MenuState = 2;
}

Control* ControlMenu::FindFocusable(int direction) {
    if (!Ui) return nullptr;
    const int count = Ui->Count < kMaxInterfaceControls ? Ui->Count : kMaxInterfaceControls;
    if (count <= 0) return nullptr;
    int start = 0;
    for (int i = 0; i < count; ++i)
        if (Ui->Controls[i] && Ui->Controls[i]->IsMouseOver()) {
            start = i;
            break;
        }
    // Going back is a step of count - 1 modulo count: with 5 controls and the mouse over index 1,
    // the search visits 0, 4, 3, 2 and last 1 itself. With the mouse over none, start is 0, so a
    // forward search begins at index 1.
    const int step = direction ? 1 : count - 1;
    for (int n = 1, i = start; n <= count; ++n) {
        i = (i + step) % count;
        Control* c = Ui->Controls[i];
        if (c && c->Focusable && c->Active && c->Shown) return c;
    }
    return nullptr;
}

namespace {

// Whether a key or joy control holds the focus to take a key or button.
bool CaptureRuns() {
    if (auto* k = dynamic_cast<KeyControl*>(TheMenuRunner.focused)) return k->Capturing != 0;
    if (auto* j = dynamic_cast<JoyControl*>(TheMenuRunner.focused)) return j->Capturing != 0;
    return false;
}

}  // namespace

void ControlMenu::Navigate() {
    // Both are read every frame, also when a captured key keeps the focus
    // where it is: a player's edge left stale would move it a frame later.
    const int prev = MenuInputPrev();
    const int next = MenuInputNext();
    if (!TheMenuRunner.navigationEnabled) return;
    if (prev) {
        TheMenuRunner.focused = FindFocusable(0);
        if (TheMenuRunner.focused) {
            TheMenuRunner.focused->MoveMouseOnto();
            TheMenuRunner.focused->TipClosesOnPickOff = 0;
        }
    }
    if (next) {
        TheMenuRunner.focused = FindFocusable(1);
        if (TheMenuRunner.focused) TheMenuRunner.focused->MoveMouseOnto();
    }
}

int ControlMenu::Update() {
    if (Ui) Ui->MenuHandle = {ListFlag, Id};
    switch (MenuState) {
        case 0:
            if (!FindProcess(SequenceHandle)) MenuState = 1;
            return 1;
        case 1: {
            if (CloseRequested) {
                Close();
                return 1;
            }
            AnimateHandle = PushProcess(new AnimateMenu(Ui), 0, -1);
            *CommandOut = 0;
            TheMenuRunner.navigationEnabled = 1;
            TheMenuRunner.hotkeysEnabled = CaptureRuns() ? 0 : 1;
            for (int i = 0; Ui && i < Ui->Count && i < kMaxInterfaceControls; ++i) {
                Control* c = Ui->Controls[i];
                if (!c) continue;
                // Closing needs both a 0 from HandleInput and Terminate. Breaking off keeps later
                // controls from overwriting the command, which then stays in the slot while the
                // menu disappears, because the zeroing above belongs to the running state.
                if (c->HandleInput(CommandOut) == 0 && c->Terminate) {
                    Close();
                    break;
                }
            }
            TheMenuRunner.hotkeysEnabled = 1;
            Navigate();
            return 1;
        }
        default:
            if (FindProcess(SequenceHandle)) return 1;
            SequenceHandle = {};
            if (AnimateHandle.Id) KillProcess(AnimateHandle);
            AnimateHandle = {};
            KillRenderers();
            DeleteInterface();
            return 0;
    }
}
