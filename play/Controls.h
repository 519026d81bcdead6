#pragma once
// The five questions the rules ask of each player (1 or 2): pause, left,
// right, jump and fire, from the keyboard or that player's joystick as the
// settings choose.

namespace Controls {
int PausePressed();
int LeftHeld(int player);
int RightHeld(int player);
int UpHeld(int player);
int FirePressed(int player);
}  // namespace Controls
