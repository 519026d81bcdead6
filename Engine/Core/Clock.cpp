/*
 * Stores platform millisecond readings as game time and turns counter differences into seconds.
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

double FrameTimer(uint64_t& previous) {
    uint64_t now = plat::PerfCounter();
    uint64_t freq = plat::PerfFrequency();
    // A zero frequency gives 0.0 instead of a division by zero.
    double dt = freq ? double(now - previous) / double(freq) : 0.0;
    previous = now;
    return dt;
}
