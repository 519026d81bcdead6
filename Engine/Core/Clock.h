#pragma once
// Game time in ms, fixed within a frame, restarted at every stage; and the
// frame timer of processes and interface effects. Both read the platform
// clock, so tests drive them through the null backend.

#include <cstdint>

struct GameClock {
    static uint32_t Latched;
    static uint32_t Base;

    // Program start: game time reads 0.
    static void Start();
    static uint32_t Latch();
    static uint32_t Now() { return Latched - Base; }
    static void Set(uint32_t t) { Base = Latched - t; }
};

// Seconds from the counter reading `previous` (0: from the counter's start)
// to now; `previous` becomes now. The process manager keeps the reading.
double FrameTimer(uint64_t& previous);
