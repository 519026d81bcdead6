/*
 * Keeps one current screen and a stack of those it covered, all in the shared Screens record. Show
 * and Return move between them in the same order: release the old screen, change Current, then
 * call OnDisplay and InitSurface on the new one. The static functions pass frame updates,
 * activation and characters to whichever screen is current, and do little or nothing without one.
 */
#include "Engine/Core/Screen.h"

#include "Engine/Core/Clock.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/Log.h"

ScreenManager Screens;

Screen::Screen() { Screens.Depth = 0; }

Screen::~Screen() {
    // No virtual call from here: the derived part is already gone.
    if (Screens.Current == this) Screens.Current = nullptr;
    // Entries are blanked, not removed, so Depth and the order of the others hold.
    for (auto& s : Screens.Stack)
        if (s == this) s = nullptr;
}

int Screen::Show(int argument) {
    if (Screens.Depth >= kStackSize) {
        LogPrintf("Screen stack full: %s not shown\n", GetName());
        return 0;
    }
    FrameCount = 0;
    KeyTime = 0;
    Screen* previous = Screens.Current;
    // Null is pushed too: the first Show stores null and makes Depth 1, the matching Return brings
    // it back to 0 with no current screen.
    Screens.Stack[Screens.Depth++] = previous;
    if (previous) previous->Release();
    Screens.Current = this;
    LogPrintf("Call %s::OnDisplay()\n", GetName());
    OnDisplay(previous, argument);
    LogPrintf("Call %s::InitSurface()\n", GetName());
    InitSurface();
    LogPrintf("Screen switched to %s\n\n", GetName());
    return 1;
}

int Screen::Return(int argument) {
    if (Screens.Depth <= 0) {
        LogPrintf("Screen::Return from %s with no screen to return to\n", GetName());
        return 0;
    }
    FrameCount = 0;
    KeyTime = 0;
    Release();
    Screens.Current = Screens.Stack[--Screens.Depth];
    Screens.Stack[Screens.Depth] = nullptr;
    // A null entry here may also be a screen destroyed while it was covered; nothing is displayed
    // then.
    if (Screens.Depth == 0 || !Screens.Current) return 1;
    LogPrintf("%s::OnDisplay()\n", Screens.Current->GetName());
    Screens.Current->OnDisplay(this, argument);
    LogPrintf("%s::InitSurface()\n", Screens.Current->GetName());
    Screens.Current->InitSurface();
    LogPrintf("Screen switched to %s\n", Screens.Current->GetName());
    return 1;
}

void Screen::SwitchTo(Screen* screen, int argument) {
    Input::ConsumeKeyPresses();
    Input::ClearJoystickButtons();
    // Showing the current screen again would push it above itself.
    if (screen && screen != Screens.Current) screen->Show(argument);
}

int Screen::UpdateCurrent() {
    if (!Screens.Current) return 0;
    ++Screens.Current->FrameCount;
    return Screens.Current->Update() ? 1 : 0;
}

void Screen::ActivateCurrent(int active) {
    if (!Screens.Current) return;
    if (active)
        Screens.Current->InitSurface();
    else
        Screens.Current->Release();
}

void Screen::ReleaseCurrent() {
    if (Screens.Current) Screens.Current->Release();
    Screens.Current = nullptr;
}

void Screen::SendChar(int32_t character, int32_t lParam) {
    Screens.LastChar = character;
    if (lParam >= 0) Input::QueueChar(uint8_t(character & 0xFF));
    if (Screens.Current && lParam >= 0) {
        // Set before OnChar, so the handler already sees this key's time.
        Screens.Current->KeyTime = int32_t(GameClock::Now());
        Screens.Current->OnChar(uint8_t(character & 0xFF));
    }
}
