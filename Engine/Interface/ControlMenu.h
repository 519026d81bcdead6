#pragma once
// The menu runner's shared navigation state, its three inputs, and the
// slots through which it reaches a game in progress.

#include <cstdint>

class Control;

// What the menu runners share for as long as the program runs: where the
// focus is and whether this frame's keys may move it or fire hotkeys.
struct MenuRunnerState {
    // The control reached by keyboard or joystick navigation, or the key,
    // joy or list control that took the focus; null when none.
    Control* focused = nullptr;
    // 1 at the start of each running frame; a key or joy control clears it
    // in the frame it stores a key, so that key does not also move the focus.
    int32_t navigationEnabled = 1;
    // 1 unless a key or joy control was capturing when the running frame
    // began: the keys pressed then answer the capture, so they fire no
    // hotkey (Escape gives the capture up and must not also press Cancel).
    int32_t hotkeysEnabled = 1;
    // The previous results of the player inputs: next for players 2 and 1,
    // previous for players 2 and 1, select for players 2 and 1.
    int32_t inputEdge[6] = {};
};
extern MenuRunnerState TheMenuRunner;

// The game and its players' controls belong to play; the menus layer fills
// these at start-up with play's pause and controls (a test may fill them
// first). Players are 0 (the first) and 1. An empty slot reads as "not
// held" and pauses nothing.
struct MenuGameSlots {
    void (*SetPaused)(int paused) = nullptr;
    int (*RightHeld)(int player) = nullptr;
    int (*LeftHeld)(int player) = nullptr;
    int (*FirePressed)(int player) = nullptr;
};
extern MenuGameSlots MenuGame;

// Each is 0 while a text entry runs. A player's input counts on the call
// where it comes on, not while it stays on.
int MenuInputNext();
int MenuInputPrev();
// SPACE, RETURN, a mouse click or a player's fire.
int MenuInputSelect();
