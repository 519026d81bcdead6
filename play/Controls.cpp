/*
 * Answers per-player input questions from the keyboard or a joystick, chosen anew on each call
 * from the settings. A player number becomes an index 0 or 1, which selects the device, its
 * bindings and the joystick slot. Only pause on a joystick keeps state between calls, as its press
 * must be told from a held button.
 */
#include "play/Controls.h"

#include "Engine/Core/Input.h"
#include "Engine/Core/Settings.h"

namespace {

int PauseButtonWasDown[2] = {};

// The player's index 0/1, or -1 for anything else.
int Index(int player) { return (player == 1 || player == 2) ? player - 1 : -1; }

bool UsesJoystick(int i) { return Settings.InputDevice[i] == 1; }

// The player's joystick slot, or -1 when it names none that is plugged in.
int Joystick(int i) {
    const int j = Settings.PlayerJoystick[i];
    // The unsigned cast makes one compare do for both ends: -1 becomes 4294967295 and fails like a
    // slot past the count.
    return uint32_t(j) < Input::JoystickCount ? j : -1;
}

int Button(int i, int slot) {
    const int j = Joystick(i);
    return j < 0 ? 0 : Input::GetJoystickButton(j, Settings.JoyBindings[i][slot]);
}

int AxisX(int i) {
    const int j = Joystick(i);
    if (j < 0) return 0;
    int x = 0, y = 0;
    Input::GetJoystickAxes(j, x, y);
    return x;
}

int PauseOf(int i) {
    if (!UsesJoystick(i)) return Input::KeysPressed[Settings.KeyBindings[i][kBindPause]] != 0;
    const int b = Button(i, kBindPause);
    // Only the change from up to down counts: button states 0, 1, 1, 0, 1 give 0, 1, 0, 0, 1.
    const int edge = b == 1 && PauseButtonWasDown[i] == 0;
    PauseButtonWasDown[i] = b;
    return edge;
}

}  // namespace

namespace Controls {

int PausePressed() {
    // Both are asked every time, so each joystick keeps its own edge.
    const int first = PauseOf(0);
    const int second = PauseOf(1);
    return first || second;
}

int LeftHeld(int player) {
    const int i = Index(player);
    if (i < 0) return 0;
    if (!UsesJoystick(i)) return (Input::Keys[Settings.KeyBindings[i][kBindLeft]] & 0x80) != 0;
    // Readings from -2 to 2 count as centred, for left and right alike.
    return AxisX(i) < -2;
}

int RightHeld(int player) {
    const int i = Index(player);
    if (i < 0) return 0;
    if (!UsesJoystick(i)) return (Input::Keys[Settings.KeyBindings[i][kBindRight]] & 0x80) != 0;
    return AxisX(i) > 2;
}

int UpHeld(int player) {
    const int i = Index(player);
    if (i < 0) return 0;
    if (!UsesJoystick(i)) return (Input::Keys[Settings.KeyBindings[i][kBindUp]] & 0x80) != 0;
    return Button(i, kBindUp) != 0;
}

int FirePressed(int player) {
    const int i = Index(player);
    if (i < 0) return 0;
    if (!UsesJoystick(i)) return Input::KeysPressed[Settings.KeyBindings[i][kBindFire]] != 0;
    return Button(i, kBindFire) != 0;
}

// A button still held after this counts as a new press at the next PausePressed.
void ResetPauseEdges() { PauseButtonWasDown[0] = PauseButtonWasDown[1] = 0; }

}  // namespace Controls
