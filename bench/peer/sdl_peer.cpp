// The bare SDL program the whole-program measure runs beside the game: the
// peer (SdlPeer.h), in full screen with "full", at most one frame per 16 ms
// like the game.
// SIGINT/SIGTERM end it through SDL's quit event.

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "SdlPeer.h"

int main(int argc, char** argv) {
    using sdlpeer::kH;
    using sdlpeer::kW;
    const bool full = argc > 1 && std::strcmp(argv[1], "full") == 0;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return 1;
    sdlpeer::Peer peer;
    if (!peer.Open("SDL peer", full)) {
        SDL_Log("peer: %s", SDL_GetError());
        return 1;
    }
    std::vector<uint16_t> frame(size_t(kW) * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            frame[size_t(y) * kW + x] = uint16_t((((x * 31) / kW) << 11) | (((y * 63) / kH) << 5) | 8);

    bool quit = false;
    Uint32 last = SDL_GetTicks() - 16;
    while (!quit) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) quit = true;
        Uint32 now = SDL_GetTicks();
        if (now - last < 16) {
            SDL_Delay(16 - (now - last));
            continue;
        }
        last = now;
        peer.Present(frame.data());
    }
    peer.Close();
    SDL_Quit();
    return 0;
}
