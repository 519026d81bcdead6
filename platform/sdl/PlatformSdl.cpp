// The SDL2 backend's life: bringing SDL up and down, the clock and the
// message box. The window, presenting, the GPU probe, events, joysticks,
// audio and signals each have a file of their own beside this one.

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/sdl/SdlBackend.h"

namespace sdlback {

Sdl& G() {
    static Sdl g;
    return g;
}

}  // namespace sdlback

namespace plat {

using namespace sdlback;

bool Init() {
    Sdl& g = G();
    if (g.inited) return true;
    StartProbe();
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "0");
    // The pointer is never held by the window, not even while a button is down.
    SDL_SetHint("SDL_MOUSE_AUTO_CAPTURE", "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return false;
    }
    InstallSignals();
    // Joysticks and audio are optional: a machine without them still plays.
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    SDL_InitSubSystem(SDL_INIT_AUDIO);
    const char* drv = SDL_GetCurrentVideoDriver();
    g.dummyVideo = drv && std::strcmp(drv, "dummy") == 0;
    g.inited = true;
    SyncJoysticks();
    return true;
}

void Shutdown() {
    Sdl& g = G();
    if (!g.inited) return;
    std::string unused, unusedGl;
    ProbeAnswer(unused, unusedGl);  // a probe never asked still ends here
    CloseAudio();
    CloseWindow();
    for (auto& j : g.joys) {
        if (j) SDL_JoystickClose(j);
        j = nullptr;
    }
    SDL_Quit();
    g.inited = false;
    g.scripted = false;
}

uint32_t TicksMs() {
    if (G().scripted) return G().scriptTicks;
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint32_t(uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u);
}
uint64_t PerfCounter() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1000000000u + uint64_t(ts.tv_nsec);
}
uint64_t PerfFrequency() { return 1000000000u; }
void SleepMs(uint32_t ms) {
    timespec ts{time_t(ms / 1000), long(ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0) {
    }
}

void ShowMessage(const char* title, const char* text) {
    std::fprintf(stderr, "%s: %s\n", title ? title : "", text ? text : "");
}

}  // namespace plat
