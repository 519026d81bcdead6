/*
 * Keeps game time as the last latched tick minus a base, so it stands still between latches, and
 * times frames separately from the previous counter reading.
 */
#include "Engine/Core/Clock.h"

#include "platform/Platform.h"

uint32_t GameClock::Latched = 0;
uint32_t GameClock::Base = 0;

void GameClock::Start() {
    Latched = plat::TicksMs();
    Base = Latched;
}

uint32_t GameClock::Latch() {
    Latched = plat::TicksMs();
    return Latched;
}

namespace {
uint64_t g_prevCounter = 0;
}

double FrameTimer() {
    uint64_t now = plat::PerfCounter();
    uint64_t freq = plat::PerfFrequency();
    // A zero frequency yields 0 instead of a division by zero.
    double dt = freq ? double(now - g_prevCounter) / double(freq) : 0.0;
    g_prevCounter = now;
    return dt;
}

void FrameTimerReset() { g_prevCounter = 0; }
