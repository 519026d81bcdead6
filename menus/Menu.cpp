/*
 * Carries a menu from its loaded file to running controls and on to the command they fire. Between
 * Load and Run the interface is held in pending_; afterwards it is reached through the runner's
 * handle, and Ui hides the difference from Find and Show. Update asks Step first, then passes a
 * waiting command to OnCommand, whose answer decides whether the menu ends.
 */
#include "menus/Menu.h"

#include "Engine/Interface/Control.h"
#include "Engine/Interface/Interface.h"
#include "Engine/Interface/MenuRunner.h"

namespace {

// The runner stops writing into the menu's slot and takes its controls
// away; nothing when it has gone.
void DetachRunner(ProcessHandle runner) {
    if (runner.Id) ControlMenu::Detach(runner);
}

}  // namespace

ProcessHandle PushOnActiveList(Process* process) { return PushProcess(process, 0, -1); }

Menu::Menu(const char* name) {
    Priority = 50;
    SetName(name);
}

Menu::~Menu() {
    delete pending_;
    DetachRunner(runner_);
}

void Menu::Load(const char* path) {
    delete pending_;
    pending_ = new Interface;
    pending_->LoadFromFile(path);
    command_ = 0;
}

void Menu::Run() {
    if (!pending_) return;
    runner_ = PushProcess(new ControlMenu(pending_, &command_), 0, -1);
    // The runner owns the interface now, so clearing this keeps the destructor and a later Load
    // from deleting it.
    pending_ = nullptr;
}

void Menu::CloseInterface() {
    DetachRunner(runner_);
    // With the handle cleared, a second call does nothing; PauseMenu relies on this, as Update
    // closes again after its Step.
    runner_ = {};
    command_ = 0;
}

Interface* Menu::Ui() const { return pending_ ? pending_ : ControlMenu::InterfaceOf(runner_); }

Control* Menu::Find(const char* name) const {
    Interface* ui = Ui();
    return ui ? ui->FindControl(name) : nullptr;
}

void Menu::Show(const char* name, int show) const {
    Interface* ui = Ui();
    Control* c = ui ? ui->FindControl(name) : nullptr;
    if (!c) return;
    // Before the runner runs, a shown control simply comes in with the menu.
    if (pending_ && show)
        c->AppearsWithMenu = 1;
    else
        ui->ShowControl(c, show);
}

int Menu::Update() {
    const MenuStep step = Step();
    if (step == MenuStep::End) {
        CloseInterface();
        return 0;
    }
    if (step == MenuStep::Stay) return 1;
    const int command = command_;
    if (command == 0) return 1;
    // The slot is emptied first, so one command is acted on once.
    command_ = 0;
    if (OnCommand(command) == MenuAfter::Stay) return 1;
    CloseInterface();
    return 0;
}
