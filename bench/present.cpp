// Presenting one finished 800x600 RGB565 frame, windowed (1:1) and in desktop
// full screen (scaled into the letterbox): our presenter on the path it
// chooses for this display, against the bare SDL peer of the usual shape
// (renderer, XRGB8888 streaming texture, the frame converted on the CPU,
// copied and presented by the renderer), in the same run and on the same
// display. Run it headless (SDL_VIDEODRIVER=dummy) or on an X display; the
// whole-program measure (scripts/measure.sh) runs it on each.
//
// Linked with the real SDL backend, not the null one.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace {

constexpr int kW = 800, kH = 600;

// A frame with the look of the loading screen: smooth gradients with detail.
std::vector<uint16_t> Frame() {
    std::vector<uint16_t> px(size_t(kW) * kH);
    uint32_t seed = 1;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            seed = seed * 1664525u + 1013904223u;
            uint32_t r = (x * 31) / kW, g = (y * 63) / kH, b = ((x + y) * 31) / (kW + kH);
            if ((seed >> 24) < 8) r = g = b = 0xFF;  // stars
            px[size_t(y) * kW + x] = uint16_t(((r & 31) << 11) | ((g & 63) << 5) | (b & 31));
        }
    }
    return px;
}

const std::vector<uint16_t>& TheFrame() {
    static const std::vector<uint16_t> f = Frame();
    return f;
}

// Two frames that differ in every pixel: presenting them in turn is the
// worst case, every pixel new in every frame.
const std::vector<uint16_t>& OtherFrame() {
    static const std::vector<uint16_t> f = [] {
        std::vector<uint16_t> px = Frame();
        for (auto& p : px) p = uint16_t(~p);
        return px;
    }();
    return f;
}

// Arguments: full screen (0/1), frames changing (0: the same frame again,
// as on an idle screen; 1: every pixel new every frame).
void BM_PresentOurs(benchmark::State& state) {
    const bool full = state.range(0) != 0;
    const bool changing = state.range(1) != 0;
    if (!plat::Init()) {
        state.SkipWithError("no SDL");
        return;
    }
    plat::WindowDesc desc;
    desc.fullscreen = full;
    if (!plat::OpenWindow(desc)) {
        state.SkipWithError("no window");
        return;
    }
    const uint16_t* frames[2] = {TheFrame().data(), changing ? OtherFrame().data() : TheFrame().data()};
    plat::Event e;
    int n = 0;
    for (auto _ : state) {
        plat::Present(frames[n++ & 1], kW, kH, kW, false);
        while (plat::PollEvent(e)) {
        }
    }
    state.SetLabel(std::string(full ? "full screen, " : "windowed, ") + (changing ? "all new, " : "idle, ") +
                   plat::PresenterInfo());
    plat::CloseWindow();
}
BENCHMARK(BM_PresentOurs)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

void BM_PresentSdlPeer(benchmark::State& state) {
    const bool full = state.range(0) != 0;
    if (!plat::Init()) {
        state.SkipWithError("no SDL");
        return;
    }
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
    SDL_Window* win = SDL_CreateWindow("peer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    SDL_Renderer* ren = win ? SDL_CreateRenderer(win, -1, 0) : nullptr;
    SDL_Texture* tex =
        ren ? SDL_CreateTexture(ren, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING, kW, kH) : nullptr;
    if (!tex) {
        state.SkipWithError(SDL_GetError());
        if (ren) SDL_DestroyRenderer(ren);
        if (win) SDL_DestroyWindow(win);
        return;
    }
    SDL_RenderSetLogicalSize(ren, kW, kH);
    std::vector<uint32_t> table(65536);
    for (uint32_t p = 0; p < 65536; ++p) {
        uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
        table[p] = 0xFF000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) |
                   ((b << 3) | (b >> 2));
    }
    const auto& f = TheFrame();
    SDL_Event e;
    for (auto _ : state) {
        void* dst = nullptr;
        int pitch = 0;
        SDL_LockTexture(tex, nullptr, &dst, &pitch);
        for (int y = 0; y < kH; ++y) {
            const uint16_t* s = f.data() + size_t(y) * kW;
            uint32_t* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst) + size_t(y) * size_t(pitch));
            for (int x = 0; x < kW; ++x) d[x] = table[s[x]];
        }
        SDL_UnlockTexture(tex);
        SDL_RenderClear(ren);
        SDL_RenderCopy(ren, tex, nullptr, nullptr);
        SDL_RenderPresent(ren);
        while (SDL_PollEvent(&e)) {
        }
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(ren, &info);
    state.SetLabel(std::string(full ? "full screen, " : "windowed, ") + "SDL renderer " +
                   (info.name ? info.name : "?"));
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(ren);
    SDL_DestroyWindow(win);
}
BENCHMARK(BM_PresentSdlPeer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    plat::Shutdown();
    return 0;
}
