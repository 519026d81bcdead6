// Start-up and main loop. For now: a single instance, the log, the window,
// and frames until the player closes it.

#include "Engine/Core/App.h"

#include <cstdint>
#include <vector>

#include "Engine/Core/Clock.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "platform/InstanceLock.h"
#include "platform/Platform.h"

// Runs the program from clock start to shutdown and returns 0 after a quit or when the instance
// lock is not acquired, -1 when the platform or window fails. Each pass drains the events, latches
// the time, then fills and presents one frame.
int AppMain(int /*argc*/, char** /*argv*/) {
    GameClock::Start();
    plat::InstanceLock lock;
    if (!lock.Acquire("Wobblemunk.exe running")) return 0;
    LogStart();
    RandomSeed(uint32_t(time(nullptr)));
    if (!plat::Init()) return -1;
    plat::WindowDesc desc;
    if (!plat::OpenWindow(desc)) {
        plat::Shutdown();
        return -1;
    }
    std::vector<uint16_t> frame(800 * 600);
    bool quit = false;
    while (!quit) {
        plat::Event e;
        while (plat::PollEvent(e))
            if (e.type == plat::EventType::Quit) quit = true;
        uint32_t t = GameClock::Latch();
        // The top five bits grow down the screen from 0 to 30 (599 * 31 / 600); the middle six
        // repeat every 64 pixels and slide left one pixel per 16 ms.
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                frame[y * 800 + x] = uint16_t(((y * 31 / 600) << 11) | (((x + t / 16) % 64) << 5) | 12);
        plat::Present(frame.data(), 800, 600, 800, true);
        plat::SleepMs(16);
    }
    plat::Shutdown();
    LogPrintf("Bye\n");
    return 0;
}
