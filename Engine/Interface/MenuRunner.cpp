#include "Engine/Interface/MenuRunner.h"

#include "Engine/Interface/Control.h"
#include "Engine/Interface/ControlMenu.h"
#include "Engine/Interface/InterfaceEffects.h"
#include "Engine/Interface/Tooltip.h"

ControlMenu::ControlMenu(Interface* ui, int32_t* command) : Ui(ui), CommandOut(command) {
    SetName("ControlMenu");
    if (CommandOut) *CommandOut = 0;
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
    delete Ui;  // its controls, and whatever still moves them, go with it
    Ui = nullptr;
}

void ControlMenu::KillRenderers() {
    for (ProcessHandle& h : RenderHandles) {
        if (h.Id) KillProcess(h);
        h = {};
    }
}

Interface* ControlMenu::InterfaceOf(ProcessHandle runner) {
    if (runner.Id == 0) return nullptr;
    auto* menu = dynamic_cast<ControlMenu*>(FindProcess(runner));
    return menu ? menu->Ui : nullptr;
}

void ControlMenu::Close() {
    if (MenuState == 0) {
        CloseRequested = 1;
        return;
    }
    if (MenuState != 1) return;
    ShowTooltip(nullptr);
    SequenceHandle = PushProcess(new DisappearMenu(Ui), 0, -1);
    MenuState = 2;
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
            int32_t scratch = 0;
            int32_t* command = CommandOut ? CommandOut : &scratch;
            *command = 0;
            MenuNavigationEnabled = 1;
            for (int i = 0; Ui && i < Ui->Count && i < kMaxInterfaceControls; ++i) {
                Control* c = Ui->Controls[i];
                if (!c) continue;
                if (c->HandleInput(command) == 0 && c->Terminate) {
                    Close();
                    break;
                }
            }
            return 1;
        }
        default:
            if (FindProcess(SequenceHandle)) return 1;
            SequenceHandle = {};
            if (AnimateHandle.Id) KillProcess(AnimateHandle);
            AnimateHandle = {};
            KillRenderers();
            delete Ui;
            Ui = nullptr;
            return 0;
    }
}
