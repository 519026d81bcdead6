#pragma once
// Keyboard, mouse and up to two joysticks, polled once per frame before
// anything reads them. Keys are indexed by the game's key codes
// (platform/KeyCodes.h). Everything is immediate state: a key pressed and
// released between two polls is not seen.

#include <cstdint>

#include "platform/Platform.h"

struct JoystickSlot {
    bool Present = false;
    int32_t ButtonCount = 0;
    int32_t Buttons[plat::kJoyButtons] = {};  // 1 = down
    int16_t X = 0, Y = 0;                     // -10..10
};

struct Input {
    static uint8_t Keys[256];         // bit 7 set = down
    static uint8_t KeysPressed[256];  // 1 = went down in this frame

    // The cursor in frame pixels, built from the mouse's motion and kept
    // within 0..800 and 0..600, both ends included: x == 800 is a valid
    // position, never a valid pixel index.
    static int32_t MouseX, MouseY;
    static int32_t MouseDown[3];  // left, right, middle
    static int32_t MouseClicked[3];
    static int32_t MouseDoubleClicked[3];
    // A press less than this after the button's previous one is a double click.
    static constexpr uint32_t kDoubleClickMs = 300;

    // The characters typed in this frame (ISO-8859-1, control characters
    // included), in the order they came; a key held down repeats its
    // character only as the platform repeats it.
    static constexpr int kTypedCharsSize = 64;
    static uint8_t TypedChars[kTypedCharsSize];
    static int32_t TypedCount;
    // A character message: kept for the next Poll, which makes it this
    // frame's. Beyond the room of one frame it is dropped.
    static void QueueChar(uint8_t ch);

    static JoystickSlot Joysticks[plat::kMaxJoysticks];
    static uint32_t JoystickCount;

    // 1 on success; 0 (with a log line and a message) when the devices
    // cannot be read. `exclusive` has no meaning without DirectInput's
    // cooperative levels and is kept for the callers.
    static int Init(int exclusive);
    static void Poll();
    static void SetActive(int active);
    static void Release();

    // The lowest key code pressed in this frame, or 256.
    static int FirstKeyPressed();
    // This frame's key presses are taken: nothing after sees them.
    static void ConsumeKeyPresses();
    static void GetJoystickAxes(int joystick, int& x, int& y);
    static int GetJoystickButton(int joystick, int button);
    // The lowest button down, or 255.
    static int FirstJoystickButton(int joystick);
    static void ClearJoystickButtons();

    // A raw axis (-32768..32767) as the game reads it: -10..10 with a dead
    // zone of a tenth of the range around the centre.
    static int ScaleAxis(int32_t raw);

    // Back to the state before Init (tests).
    static void Reset();
};
