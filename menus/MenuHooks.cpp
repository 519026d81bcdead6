#include "menus/MenuHooks.h"

#include <cstdio>
#include <cstring>

#include "Engine/Core/StringTable.h"
#include "Engine/Interface/Control.h"
#include "Engine/Interface/ControlMenu.h"
#include "Engine/Shell/Hooks.h"
#include "menus/MenuFactory.h"
#include "menus/MenuProcesses.h"
#include "menus/MenuScreens.h"
#include "play/Controls.h"
#include "play/Game.h"
#include "play/MenuSlots.h"
#include "play/Session.h"

namespace {

template <class T>
Process* Make(const MenuArgs&) {
    return new T;
}

// The shell's first activity: the main menu on the active list, with the
// cursor.
void StartMainMenuStep() {
    PushProcess(new MainMenu, 0, -1);
    StartCursor();
}

MenuKind KindOf(MenuId id) {
    switch (id) {
        case MenuId::PauseMenu:
            return MenuKind::PauseMenu;
        case MenuId::Help:
            return MenuKind::Help;
        case MenuId::Options:
            return MenuKind::Options;
        case MenuId::WinMenu:
            return MenuKind::WinMenu;
        case MenuId::GameOver:
            return MenuKind::GameOverMenu;
        default:
            return MenuKind::MainMenu;
    }
}

ProcessHandle OpenSlot(MenuId id) {
    switch (id) {
        case MenuId::Cursor:
            return StartCursor();
        case MenuId::Background:
            return StartBackground();
        default:
            return OpenMenu(KindOf(id));
    }
}

// A menu counts as open while a process of its name stands on the stack
// list.
Process* FindMenu(MenuKind kind) {
    const char* name = MenuKindName(kind);
    for (int i = 0; i < Processes.StackProcessCount; ++i)
        if (std::strcmp(Processes.StackProcesses[i]->Name, name) == 0) return Processes.StackProcesses[i];
    return nullptr;
}

int IsOpenSlot(MenuId id) {
    switch (id) {
        case MenuId::Cursor:
            return FindProcess(CursorHandle) ? 1 : 0;
        case MenuId::Background:
            return FindProcess(BackgroundHandle) ? 1 : 0;
        default:
            return FindMenu(KindOf(id)) ? 1 : 0;
    }
}

void CloseSlot(MenuId id) {
    switch (id) {
        case MenuId::Cursor:
            if (CursorHandle.Id) KillProcess(CursorHandle);
            CursorHandle = {};
            break;
        case MenuId::Background:
            if (BackgroundHandle.Id) KillProcess(BackgroundHandle);
            BackgroundHandle = {};
            break;
        default:
            while (Process* p = FindMenu(KindOf(id))) KillProcess(p->ListFlag, p->Id);
            break;
    }
}

// An in-game message: a blinking text of the text table.
ProcessHandle ShowMessageSlot(const MessageSpec& message) {
    auto* text = new TextControl;
    text->SetName(message.key);
    text->SetText(Texts.GetText(message.key));
    text->TextSize = message.textSize;
    text->X = message.x;
    text->Y = message.y;
    text->Align = 4;
    text->Font = 0;
    text->Blinking = 1;
    text->Shadow = 0;
    text->ColorNormal = 0xFFFFFF;
    text->ColorSelect = 0xFF4040;
    std::snprintf(text->AppearEffect, sizeof text->AppearEffect, "%s",
                  message.appearEffect ? message.appearEffect : "None");
    std::snprintf(text->DisappearEffect, sizeof text->DisappearEffect, "%s",
                  message.disappearEffect ? message.disappearEffect : "None");
    text->BuildSurfaces();
    return PushProcess(new MessageProcess(text), 0, -1);
}

// The menu runner's view of the game: players 0 and 1 are play's 1 and 2.
void PauseGameSlot(int paused) { Game::SetPaused(TheSession, paused); }
int RightHeldSlot(int player) { return Controls::RightHeld(player + 1); }
int LeftHeldSlot(int player) { return Controls::LeftHeld(player + 1); }
int FirePressedSlot(int player) { return Controls::FirePressed(player + 1); }

}  // namespace

void RegisterMenus() {
    RegisterMenu(MenuKind::MainMenu, Make<MainMenu>);
    RegisterMenu(MenuKind::NewGame, Make<NewGame>);
    RegisterMenu(MenuKind::PauseMenu, Make<PauseMenu>);
    RegisterMenu(MenuKind::Help, Make<Help>);
    RegisterMenu(MenuKind::Exit, Make<Exit>);
    RegisterMenu(MenuKind::ToMainMenu, Make<ToMainMenu>);
    RegisterMenu(MenuKind::WinMenu, Make<WinMenu>);
    RegisterMenu(MenuKind::GameOverMenu, Make<GameOverMenu>);
    RegisterMenu(MenuKind::Options, Make<Options>);
    RegisterMenu(MenuKind::RedefineMenu, Make<RedefineMenu>);
    RegisterMenu(MenuKind::ParentalMenu, Make<ParentalMenu>);
    RegisterMenu(MenuKind::PasswordMenu, Make<PasswordMenu>);
}

void RegisterMenuHooks() {
    RegisterMenus();
    Hooks.StartMainMenu = StartMainMenuStep;
    PlayMenus.Open = OpenSlot;
    PlayMenus.IsOpen = IsOpenSlot;
    PlayMenus.Close = CloseSlot;
    PlayMenus.ShowMessage = ShowMessageSlot;
    // The runner's game slots get play's pause and controls; a slot already
    // filled (a test's own) is left as it is.
    if (!MenuGame.SetPaused) MenuGame.SetPaused = PauseGameSlot;
    if (!MenuGame.RightHeld) MenuGame.RightHeld = RightHeldSlot;
    if (!MenuGame.LeftHeld) MenuGame.LeftHeld = LeftHeldSlot;
    if (!MenuGame.FirePressed) MenuGame.FirePressed = FirePressedSlot;
}
