#pragma once
// The bare SDL peer, the usual shape of an SDL port of a 16-bit game: one
// window (800x600, or the desktop's size in full screen), SDL's default
// renderer, an XRGB8888 streaming texture, the 565 frame converted on the CPU
// through a table, copied with letterboxing and presented. The presenter
// benchmark and the whole-program measure's peer program run this same one.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sdlpeer {

constexpr int kW = 800, kH = 600;

struct Peer {
    SDL_Window* win = nullptr;
    SDL_Renderer* ren = nullptr;
    SDL_Texture* tex = nullptr;
    std::vector<uint32_t> table;

    // False when the window, renderer or texture could not be made (SDL's
    // error says why; Close releases what was made).
    bool Open(const char* title, bool full) {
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
        win = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
        ren = win ? SDL_CreateRenderer(win, -1, 0) : nullptr;
        tex = ren ? SDL_CreateTexture(ren, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING, kW, kH)
                  : nullptr;
        if (!tex) return false;
        SDL_RenderSetLogicalSize(ren, kW, kH);
        table.resize(65536);
        for (uint32_t p = 0; p < 65536; ++p) {
            uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
            table[p] = 0xFF000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) |
                       ((b << 3) | (b >> 2));
        }
        return true;
    }

    // One kW x kH frame converted, copied and presented.
    void Present(const uint16_t* frame) {
        void* dst = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(tex, nullptr, &dst, &pitch) == 0) {
            for (int y = 0; y < kH; ++y) {
                const uint16_t* s = frame + size_t(y) * kW;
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

    void Close() {
        if (tex) SDL_DestroyTexture(tex);
        if (ren) SDL_DestroyRenderer(ren);
        if (win) SDL_DestroyWindow(win);
        tex = nullptr;
        ren = nullptr;
        win = nullptr;
    }
};

}  // namespace sdlpeer
