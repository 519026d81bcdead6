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

#include "bench/BenchMain.h"
#include "bench/peer/SdlPeer.h"
#include "platform/Platform.h"

namespace {

using sdlpeer::kH;
using sdlpeer::kW;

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

// The frame as play changes it: sprites over a still background, a small
// span near the left of most rows different in every other frame.
const std::vector<uint16_t>& PlayFrame() {
    static const std::vector<uint16_t> f = [] {
        std::vector<uint16_t> px = Frame();
        for (int y = 40; y < kH - 40; ++y)
            for (int x = 24; x < 56; ++x) px[size_t(y) * kW + x] = uint16_t(px[size_t(y) * kW + x] ^ 0x7BEF);
        return px;
    }();
    return f;
}

enum Change { kIdle, kAllNew, kPlay };

// Arguments: full screen (0/1), what changes from frame to frame (kIdle:
// nothing, as on an idle screen; kAllNew: every pixel; kPlay: as in play).
void BM_PresentOurs(benchmark::State& state) {
    const bool full = state.range(0) != 0;
    const int change = int(state.range(1));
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
    const uint16_t* frames[2] = {TheFrame().data(), change == kAllNew ? OtherFrame().data()
                                                    : change == kPlay ? PlayFrame().data()
                                                                      : TheFrame().data()};
    plat::Event e;
    int n = 0;
    for (auto _ : state) {
        plat::Present(frames[n++ & 1], kW, kH, kW, false);
        while (plat::PollEvent(e)) {
        }
    }
    const char* what[] = {"idle, ", "all new, ", "play, "};
    state.SetLabel(std::string(full ? "full screen, " : "windowed, ") + what[change] + plat::PresenterInfo());
    plat::CloseWindow();
}
BENCHMARK(BM_PresentOurs)
    ->Args({0, kIdle})
    ->Args({0, kAllNew})
    ->Args({0, kPlay})
    ->Args({1, kIdle})
    ->Args({1, kAllNew})
    ->Args({1, kPlay})
    ->Unit(benchmark::kMillisecond);

void BM_PresentSdlPeer(benchmark::State& state) {
    const bool full = state.range(0) != 0;
    if (!plat::Init()) {
        state.SkipWithError("no SDL");
        return;
    }
    sdlpeer::Peer peer;
    if (!peer.Open("peer", full)) {
        state.SkipWithError(SDL_GetError());
        peer.Close();
        return;
    }
    const auto& f = TheFrame();
    SDL_Event e;
    for (auto _ : state) {
        peer.Present(f.data());
        while (SDL_PollEvent(&e)) {
        }
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(peer.ren, &info);
    state.SetLabel(std::string(full ? "full screen, " : "windowed, ") + "SDL renderer " +
                   (info.name ? info.name : "?"));
    peer.Close();
}
BENCHMARK(BM_PresentSdlPeer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const int status = benchmain::Run(argc, argv);
    plat::Shutdown();
    return status;
}
