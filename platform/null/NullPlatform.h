#pragma once
// Test controls of the null backend: tests set the clock, script input and
// events frame by frame, read back every presented frame and pull audio.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace nullplat {

// Forget all scripted state; the clock goes back to `ticks`.
void Reset(uint32_t ticks = 0);

void SetTicks(uint32_t ms);
void AdvanceTicks(uint32_t ms);
// SleepMs advances the fake clock by its argument.

void SetKey(int dik, bool down);

void SetMouse(int dx, int dy, bool left, bool right, bool middle);
void SetMouseFails(bool fails);
// Calls of plat::WarpMouse and the last position asked for.
int WarpCount();
int LastWarpX();
int LastWarpY();

void SetJoystickCount(int n);
void SetJoystick(int index, const plat::JoystickState& s);

void PushEvent(const plat::Event& e);
void PushChar(uint8_t ch);

// Window state as the game left it.
bool WindowOpen();

// Every Present call is counted; the last frame is kept (tightly packed).
int PresentCount();
bool LastPresentVsync();
const std::vector<uint16_t>& LastFrame();
int LastFrameWidth();
int LastFrameHeight();

// Runs the audio callback for `frames` frames; returns frames produced
// (0 when no device is open or it is paused).
int PullAudio(int16_t* out, int frames);
bool AudioOpen();
// Make the next OpenAudio fail (as a machine without sound would).
void SetAudioFails(bool fails);

std::vector<std::string> Messages();

}  // namespace nullplat
