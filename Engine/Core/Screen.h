#pragma once
// Full-display states (the game screen; the loading screen draws itself
// without becoming current). At most one is current; showing another
// releases it and remembers it on a stack of 16, and returning brings the
// remembered one back.

#include <cstdint>

class Screen;

// The screen manager: the current screen and the ones it remembers.
struct ScreenManager {
    static constexpr int kStackSize = 16;
    Screen* Current = nullptr;
    Screen* Stack[kStackSize] = {};  // bottom first; an entry may be none
    int32_t Depth = 0;
    int32_t LastChar = 0;  // the last character received, press or not
};

extern ScreenManager Screens;

class Screen {
public:
    int32_t FrameCount = 0;  // updates since last shown
    int32_t KeyTime = 0;     // game time of the last key press passed on

    static constexpr int kStackSize = ScreenManager::kStackSize;

    Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
    // Only forgets the screen: a current screen must be released before it
    // is destroyed (the shutdown does).
    virtual ~Screen();

    virtual void OnChar(uint8_t ch) = 0;
    virtual const char* GetName() = 0;
    virtual void InitSurface() = 0;
    virtual void Release() = 0;
    virtual int OnDisplay(Screen* previous, int argument) = 0;
    virtual int Update() = 0;

    // 1 when shown; 0 (logged, nothing changed) when the stack is full.
    int Show(int argument);
    // Called on the current screen. 1 when done; 0 (logged, nothing
    // changed) when nothing is remembered.
    int Return(int argument);

    static void SwitchTo(Screen* screen, int argument);
    static int UpdateCurrent();
    static void ActivateCurrent(int active);
    static void ReleaseCurrent();
    // lParam bit 31 set marks a key release: only LastChar changes.
    static void SendChar(int32_t character, int32_t lParam);
};
