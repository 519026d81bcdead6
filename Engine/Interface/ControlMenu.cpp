/*
 * Turns keys, the mouse and both players' controls into the menu inputs next, previous and select,
 * each with its own pair of slots in the shared edge array.
 */
#include "Engine/Interface/ControlMenu.h"

#include "Engine/Core/Input.h"
#include "Engine/Interface/TextEntry.h"
#include "platform/KeyCodes.h"

MenuRunnerState TheMenuRunner;
MenuGameSlots MenuGame;

namespace {

// Both players read, player 2 first; edge[0] and edge[1] keep their last
// results. 1 when either came on since the previous call.
int PlayersCameOn(int (*read)(int), int32_t* edge) {
    int on = 0;
    for (int k = 0; k < 2; ++k) {
        const int player = 1 - k;
        // An empty slot reads as 0. A control held for three calls reads 1, 1, 1 and so reports 1,
        // 0, 0.
        const int32_t now = read && read(player) ? 1 : 0;
        if (now && !edge[k]) on = 1;
        edge[k] = now;
    }
    return on;
}

bool LeftShiftHeld() { return Input::Keys[DIK_LSHIFT] & 0x80; }

}  // namespace

int MenuInputNext() {
    if (TheTextEntry.editors) return 0;
    const int keys = Input::KeysPressed[DIK_RIGHT] || Input::KeysPressed[DIK_DOWN] ||
                     (Input::KeysPressed[DIK_TAB] && !LeftShiftHeld());
    // Called even when a key has already answered: skipping it would leave the edges stale, and a
    // control already held could count as new on a later call.
    const int players = PlayersCameOn(MenuGame.RightHeld, &TheMenuRunner.inputEdge[0]);
    return keys || players;
}

int MenuInputPrev() {
    if (TheTextEntry.editors) return 0;
    const int keys = Input::KeysPressed[DIK_LEFT] || Input::KeysPressed[DIK_UP] ||
                     (Input::KeysPressed[DIK_TAB] && LeftShiftHeld());
    const int players = PlayersCameOn(MenuGame.LeftHeld, &TheMenuRunner.inputEdge[2]);
    return keys || players;
}

int MenuInputSelect() {
    if (TheTextEntry.editors) return 0;
    const int keys =
        Input::KeysPressed[DIK_SPACE] || Input::KeysPressed[DIK_RETURN] || Input::MouseClicked[0];
    const int players = PlayersCameOn(MenuGame.FirePressed, &TheMenuRunner.inputEdge[4]);
    return keys || players;
}
