#include "Engine/Core/Screen.h"

#include "Engine/Core/Clock.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/Log.h"

Screen* Screen::Current = nullptr;
Screen* Screen::Stack[Screen::kStackSize] = {};
int32_t Screen::Depth = 0;
int32_t Screen::LastChar = 0;

Screen::Screen() { Depth = 0; }

Screen::~Screen() {
    // No virtual call from here: the derived part is already gone.
    if (Current == this) Current = nullptr;
    for (auto& s : Stack)
        if (s == this) s = nullptr;
}

int Screen::Show(int argument) {
    if (Depth >= kStackSize) {
        LogPrintf("Screen stack full: %s not shown\n", GetName());
        return 0;
    }
    FrameCount = 0;
    KeyTime = 0;
    Screen* previous = Current;
    Stack[Depth++] = previous;
    if (previous) previous->Release();
    Current = this;
    LogPrintf("Call %s::OnDisplay()\n", GetName());
    OnDisplay(previous, argument);
    LogPrintf("Call %s::InitSurface()\n", GetName());
    InitSurface();
    LogPrintf("Screen switched to %s\n\n", GetName());
    return 1;
}

int Screen::Return(int argument) {
    if (Depth <= 0) {
        LogPrintf("Screen::Return from %s with no screen to return to\n", GetName());
        return 0;
    }
    FrameCount = 0;
    KeyTime = 0;
    Release();
    Current = Stack[--Depth];
    Stack[Depth] = nullptr;
    if (Depth == 0 || !Current) return 1;
    LogPrintf("%s::OnDisplay()\n", Current->GetName());
    Current->OnDisplay(this, argument);
    LogPrintf("%s::InitSurface()\n", Current->GetName());
    Current->InitSurface();
    LogPrintf("Screen switched to %s\n", Current->GetName());
    return 1;
}

void Screen::SwitchTo(Screen* screen, int argument) {
    Input::ConsumeKeyPresses();
    Input::ClearJoystickButtons();
    if (screen && screen != Current) screen->Show(argument);
}

int Screen::UpdateCurrent() {
    if (!Current) return 0;
    ++Current->FrameCount;
    return Current->Update() ? 1 : 0;
}

void Screen::ActivateCurrent(int active) {
    if (!Current) return;
    if (active)
        Current->InitSurface();
    else
        Current->Release();
}

void Screen::ReleaseCurrent() {
    if (Current) Current->Release();
    Current = nullptr;
}

void Screen::SendChar(int32_t character, int32_t lParam) {
    LastChar = character;
    if (lParam >= 0) Input::QueueChar(uint8_t(character & 0xFF));
    if (Current && lParam >= 0) {
        Current->KeyTime = int32_t(GameClock::Now());
        Current->OnChar(uint8_t(character & 0xFF));
    }
}
