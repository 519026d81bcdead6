#include "menus/MenuHooks.h"

#include <cstdio>

#include "Engine/Core/StringTable.h"
#include "Engine/Interface/Control.h"
#include "Engine/Interface/ControlMenu.h"
#include "Engine/Shell/Hooks.h"
#include "menus/MenuFactory.h"
#include "menus/MenuProcesses.h"
#include "play/Controls.h"
#include "play/Game.h"
#include "play/MenuSlots.h"
#include "play/Session.h"

namespace {

// The shell's first activity: the main menu on the active list, with the
// cursor.
void StartMainMenuStep() {
    OpenMenuOnActiveList(MenuId::MainMenu);
    OpenMenu(MenuId::Cursor);
}

ProcessHandle OpenSlot(MenuId id) { return OpenMenu(id); }

// An in-game message: a blinking text of the text table.
ProcessHandle ShowMessageSlot(const MessageLook& message) {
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

void RegisterMenuHooks() {
    RegisterMenus();
    Hooks.StartMainMenu = StartMainMenuStep;
    PlayMenus.Open = OpenSlot;
    PlayMenus.IsOpen = IsMenuOpen;
    PlayMenus.Close = CloseMenu;
    PlayMenus.ShowMessage = ShowMessageSlot;
    // The runner's game slots get play's pause and controls; a slot already
    // filled (a test's own) is left as it is.
    if (!MenuGame.SetPaused) MenuGame.SetPaused = PauseGameSlot;
    if (!MenuGame.RightHeld) MenuGame.RightHeld = RightHeldSlot;
    if (!MenuGame.LeftHeld) MenuGame.LeftHeld = LeftHeldSlot;
    if (!MenuGame.FirePressed) MenuGame.FirePressed = FirePressedSlot;
}
