#pragma once
// The menu runner's shared navigation state and its three inputs.

#include <cstdint>

class Control;

// The control reached by keyboard or joystick navigation, or the key, joy
// or list control that took the focus; null when none.
extern Control* FocusedControl;
// 1 at the start of each running frame; a key or joy control clears it in
// the frame it stores a key, so that key does not also move the focus.
extern int32_t MenuNavigationEnabled;
// The previous results of the player inputs: next for players 2 and 1,
// previous for players 2 and 1, select for players 2 and 1.
extern int32_t MenuInputEdgeState[6];

// Each is 0 while a text entry runs.
int MenuInputNext();
int MenuInputPrev();
// SPACE, RETURN or a mouse click this frame.
int MenuInputSelect();
