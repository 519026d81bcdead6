#include "Engine/Interface/ControlMenu.h"

#include "Engine/Core/Input.h"
#include "Engine/Interface/TextEntry.h"
#include "platform/KeyCodes.h"

Control* FocusedControl = nullptr;
int32_t MenuNavigationEnabled = 1;
int32_t MenuInputEdgeState[6] = {};

// The players' own controls join these with the menu runner.
int MenuInputNext() {
    if (StringEditorCount) return 0;
    const bool shift = Input::Keys[DIK_LSHIFT] & 0x80;
    return Input::KeysPressed[DIK_RIGHT] || Input::KeysPressed[DIK_DOWN] ||
           (Input::KeysPressed[DIK_TAB] && !shift);
}

int MenuInputPrev() {
    if (StringEditorCount) return 0;
    const bool shift = Input::Keys[DIK_LSHIFT] & 0x80;
    return Input::KeysPressed[DIK_LEFT] || Input::KeysPressed[DIK_UP] ||
           (Input::KeysPressed[DIK_TAB] && shift);
}

int MenuInputSelect() {
    if (StringEditorCount) return 0;
    return Input::KeysPressed[DIK_SPACE] || Input::KeysPressed[DIK_RETURN] || Input::MouseClicked[0];
}
