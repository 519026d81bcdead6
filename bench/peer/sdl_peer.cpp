// The bare SDL program the whole-program measure runs beside the game: the
// usual shape of an SDL port of a 16-bit game. One window (800x600, or the
// desktop's size with "full"), SDL's default renderer, an XRGB8888 streaming
// texture, the 565 frame converted on the CPU every frame, copied with
// letterboxing and presented, at most one frame per 16 ms like the game.
// SIGINT/SIGTERM end it through SDL's quit event.

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    const bool full = argc > 1 && std::strcmp(argv[1], "full") == 0;
    const int kW = 800, kH = 600;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return 1;
    int w = kW, h = kH;
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (full) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            w = mode.w;
            h = mode.h;
        }
    }
    SDL_Window* win =
        SDL_CreateWindow("SDL peer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    SDL_Renderer* ren = win ? SDL_CreateRenderer(win, -1, 0) : nullptr;
    SDL_Texture* tex =
        ren ? SDL_CreateTexture(ren, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING, kW, kH) : nullptr;
    if (!tex) {
        SDL_Log("peer: %s", SDL_GetError());
        return 1;
    }
    SDL_RenderSetLogicalSize(ren, kW, kH);
    std::vector<uint32_t> table(65536);
    for (uint32_t p = 0; p < 65536; ++p) {
        uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
        table[p] = 0xFF000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) |
                   ((b << 3) | (b >> 2));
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
        void* dst = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(tex, nullptr, &dst, &pitch) == 0) {
            for (int y = 0; y < kH; ++y) {
                const uint16_t* s = frame.data() + size_t(y) * kW;
                uint32_t* d =
                    reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst) + size_t(y) * size_t(pitch));
                for (int x = 0; x < kW; ++x) d[x] = table[s[x]];
            }
            SDL_UnlockTexture(tex);
        }
        SDL_RenderClear(ren);
        SDL_RenderCopy(ren, tex, nullptr, nullptr);
        SDL_RenderPresent(ren);
    }
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(ren);
    SDL_DestroyWindow(win);
    SDL_Quit();
    return 0;
}
