// The light effects against SDL's software renderer doing the same work in
// the same run:
//  - coronas (kind 3, 96 x 96) and flames (kind 2, 64 x 64) as additive
//    textured quads, ours vs SDL_RenderGeometry with SDL_BLENDMODE_ADD:
//    warm (drawn as last frame), cold (a new colour every frame) and pulsing
//    kind-5 coronas (a new size every frame, each in its own colour);
//  - the light map's multiply over the 800 x 544 play field at cells of 32,
//    16 and 8, on a lit level and on an all-white grid, ours vs the same
//    triangles through SDL_RenderGeometry with SDL_BLENDMODE_MOD, and vs one
//    SDL_RenderCopy of a light picture with SDL_BLENDMODE_MOD;
//  - the per-frame light update (UpdateD3D) with temporary lights of radius
//    50 over the lit grid: its table full (63), and 330 through the same
//    colour pass (FrameColours);
//  - Lights::BuildStatic at cell 4 with 31 lights and shadows.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "bench/BenchMain.h"
#include "Engine/Core/Random.h"
#include "Engine/Graphics/D3DEffects.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Graphics/Lights.h"

namespace {

constexpr int kW = 800, kH = 600;

// Every case draws in the game's 565 layout.
void Use565() {
    Graphics::Display.b555 = 0;
    Graphics::BuildColorTables();
}

// A frame that looks like a level: dusky gradients and some noise.
void PaintBackground(uint16_t* px, int pitch) {
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const uint32_t r = uint32_t(40 + (x * 120) / kW), g = uint32_t(30 + (y * 90) / kH),
                           b = uint32_t(60 + ((x ^ y) & 63));
            px[size_t(y) * size_t(pitch) + size_t(x)] = Graphics::RGBTo16((r << 16) | (g << 8) | b);
        }
}

// A 256 x 256 sheet with a soft glow in each frame rectangle, and a 64 x 64
// fire-like texture: made here so that the benchmark needs no data files.
std::vector<uint16_t> GlowSheet() {
    std::vector<uint16_t> px(256 * 256, 0);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const float d = std::hypot(x - 191.5f, y - 63.5f) / 62.f;
            const float v = d < 1.f ? (1.f - d) * (1.f - d) : 0.f;
            const uint32_t c = uint32_t(v * 255.f);
            px[size_t(y * 256 + x)] = Graphics::RGBTo16((c << 16) | (c << 8) | (c * 3 / 4));
        }
    return px;
}
std::vector<uint16_t> FireTexture() {
    std::vector<uint16_t> px(64 * 64, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float heat = std::max(0.f, 1.f - std::fabs(x - 31.5f) / 20.f) * (y / 63.f);
            const uint32_t r = uint32_t(std::min(255.f, heat * 400.f)),
                           g = uint32_t(std::min(255.f, heat * 200.f));
            px[size_t(y * 64 + x)] = Graphics::RGBTo16((r << 16) | (g << 8));
        }
    return px;
}

std::vector<EffectQuad> CoronaQuads(int n) {
    std::vector<EffectQuad> q;
    for (int i = 0; i < n; ++i) {
        const int x = 60 + (i % 8) * 95, y = 60 + (i / 8) * 120;
        q.push_back({x - 48, y - 48, x + 48, y + 48, 128 / 256.f, 0.f, 1.f, 128 / 256.f, 0xFFFFB070});
    }
    return q;
}
std::vector<EffectQuad> FlameQuads(int n) {
    std::vector<EffectQuad> q;
    for (int i = 0; i < n; ++i) {
        const int x = 50 + (i % 8) * 98, y = 100 + (i / 8) * 130;
        q.push_back({x - 32, y - 64, x + 32, y, 0.f, 0.f, 1.f, 0.96875f, 0xFFFFFFFF});
    }
    return q;
}

// One pass as both sides draw it: n coronas over the glow sheet, or n
// flames over the fire texture.
struct QuadPass {
    bool flames;
    int side;
    std::vector<uint16_t> texels;
    std::vector<EffectQuad> quads;
    QuadPass(bool flames, int n)
        : flames(flames),
          side(flames ? 64 : 256),
          texels(flames ? FireTexture() : GlowSheet()),
          quads(flames ? FlameQuads(n) : CoronaQuads(n)) {}
};

// ---- ours --------------------------------------------------------------------

struct OurFrame {
    std::vector<uint16_t> px = std::vector<uint16_t>(size_t(kW * kH));
    OurFrame() { PaintBackground(px.data(), kW); }
};

// Our side of a pass: its texture expanded and its quads added onto a frame.
struct OurPass : QuadPass {
    OurFrame frame;
    EffectTexture tex;
    EffectRaster raster;
    OurPass(bool flames, int n) : QuadPass(flames, n) { FillTexture(); }
    void FillTexture() { tex.FromPixels(texels.data(), side, side, side); }
    void Draw() {
        for (const EffectQuad& e : quads) raster.Draw(frame.px.data(), kW, kW, kH, tex, e, flames);
        benchmark::DoNotOptimize(frame.px.data());
        benchmark::ClobberMemory();
    }
};

void BM_Ours_Quads(benchmark::State& state, bool flames) {
    Use565();
    OurPass pass(flames, int(state.range(0)));
    for (auto _ : state) pass.Draw();
    state.SetItemsProcessed(state.iterations() * int64_t(pass.quads.size()));
}
void BM_Ours_Coronas(benchmark::State& s) { BM_Ours_Quads(s, false); }

// Coronas as on their first frame: a new colour every time, so each quad is
// shaded afresh instead of coming from the cache of drawn quads.
void BM_Ours_CoronasCold(benchmark::State& state) {
    Use565();
    OurPass pass(false, int(state.range(0)));
    uint32_t colour = 0xFF000001;
    for (auto _ : state) {
        for (EffectQuad& e : pass.quads) e.diffuse = colour++;
        pass.Draw();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(pass.quads.size()));
}
BENCHMARK(BM_Ours_CoronasCold)->Arg(1)->Arg(32)->Unit(benchmark::kMicrosecond);

// The flames as on a frame right after a fire step: the texture is new, so
// the quads are shaded afresh (the step itself not counted). One texel
// changes each time, as the fire's do: a texture alike to one drawn before
// would come from the cache.
void BM_Ours_FlamesAfterStep(benchmark::State& state) {
    Use565();
    OurPass pass(true, int(state.range(0)));
    uint16_t step = 0;
    for (auto _ : state) {
        pass.texels[0] = ++step;
        pass.FillTexture();
        pass.Draw();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(pass.quads.size()));
}
BENCHMARK(BM_Ours_FlamesAfterStep)->Arg(32)->Unit(benchmark::kMicrosecond);
void BM_Ours_Flames(benchmark::State& s) { BM_Ours_Quads(s, true); }
BENCHMARK(BM_Ours_Coronas)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ours_Flames)->Arg(32)->Unit(benchmark::kMicrosecond);

// Kind-5 coronas as the draw makes them: each pulses over 64 frames, slot i
// half a period from slot i - 1, every one in its own colour, so no drawn
// quad comes back from the cache before its size does 64 frames later.
std::vector<EffectQuad> PulsingQuads(int n, uint32_t pulse) {
    std::vector<EffectQuad> q;
    for (int i = 0; i < n; ++i) {
        const uint32_t t = pulse + 32u * uint32_t(i);
        const int h = (t & 32) ? int(t % 32) : int(32 - t % 32);
        if (h == 0) continue;
        const int x = 60 + (i % 8) * 95, y = 60 + (i / 8) * 120;
        const uint32_t colour =
            0xFF000000u | ((0x40u + 6u * uint32_t(i)) << 16) | (0x90u << 8) | (0xF0u - 5u * uint32_t(i));
        q.push_back({x - h, y - h, x + h, y + h, 128 / 256.f, 0.f, 1.f, 128 / 256.f, colour});
    }
    return q;
}

void BM_Ours_CoronasPulsing(benchmark::State& state) {
    Use565();
    OurPass pass(false, 0);
    uint32_t pulse = 0;
    for (auto _ : state) {
        pass.quads = PulsingQuads(int(state.range(0)), pulse++);
        pass.Draw();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Ours_CoronasPulsing)->Arg(1)->Arg(32)->Unit(benchmark::kMicrosecond);

// ---- SDL's software renderer -----------------------------------------------------

struct SdlTarget {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SdlTarget() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 16, SDL_PIXELFORMAT_RGB565);
        if (surface) {
            PaintBackground(static_cast<uint16_t*>(surface->pixels), surface->pitch / 2);
            renderer = SDL_CreateSoftwareRenderer(surface);
        }
    }
    ~SdlTarget() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    bool Usable(benchmark::State& state) {
        if (!renderer) state.SkipWithError("no SDL software renderer");
        return renderer != nullptr;
    }
    SDL_Texture* Texture(const std::vector<uint16_t>& px, int side, SDL_BlendMode mode) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint16_t*>(px.data()), side, side, 16,
                                                            side * 2, SDL_PIXELFORMAT_RGB565);
        if (!s) return nullptr;
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
        SDL_FreeSurface(s);
        if (t) {
            SDL_SetTextureBlendMode(t, mode);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        }
        return t;
    }
};

void AppendQuad(std::vector<SDL_Vertex>& v, std::vector<int>& idx, const EffectQuad& q) {
    const SDL_Color c{uint8_t(q.diffuse >> 16), uint8_t(q.diffuse >> 8), uint8_t(q.diffuse), 255};
    const int base = int(v.size());
    v.push_back({{float(q.x0), float(q.y0)}, c, {q.u0, q.v0}});
    v.push_back({{float(q.x1), float(q.y0)}, c, {q.u1, q.v0}});
    v.push_back({{float(q.x0), float(q.y1)}, c, {q.u0, q.v1}});
    v.push_back({{float(q.x1), float(q.y1)}, c, {q.u1, q.v1}});
    for (int i : {0, 1, 2, 1, 3, 2}) idx.push_back(base + i);
}

void BM_Sdl_Quads(benchmark::State& state, bool flames) {
    Use565();
    SdlTarget t;
    if (!t.Usable(state)) return;
    const QuadPass pass(flames, int(state.range(0)));
    SDL_Texture* tex = t.Texture(pass.texels, pass.side, SDL_BLENDMODE_ADD);
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    for (const EffectQuad& e : pass.quads) AppendQuad(v, idx, e);
    for (auto _ : state) {
        SDL_RenderGeometry(t.renderer, tex, v.data(), int(v.size()), idx.data(), int(idx.size()));
        SDL_RenderFlush(t.renderer);
        benchmark::DoNotOptimize(t.surface->pixels);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(pass.quads.size()));
    SDL_DestroyTexture(tex);
}
void BM_Sdl_Coronas(benchmark::State& s) { BM_Sdl_Quads(s, false); }
void BM_Sdl_Flames(benchmark::State& s) { BM_Sdl_Quads(s, true); }
BENCHMARK(BM_Sdl_Coronas)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sdl_Flames)->Arg(32)->Unit(benchmark::kMicrosecond);

void BM_Sdl_CoronasPulsing(benchmark::State& state) {
    Use565();
    SdlTarget t;
    if (!t.Usable(state)) return;
    const QuadPass pass(false, 0);
    SDL_Texture* tex = t.Texture(pass.texels, pass.side, SDL_BLENDMODE_ADD);
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    uint32_t pulse = 0;
    for (auto _ : state) {
        v.clear();
        idx.clear();
        for (const EffectQuad& e : PulsingQuads(int(state.range(0)), pulse++)) AppendQuad(v, idx, e);
        SDL_RenderGeometry(t.renderer, tex, v.data(), int(v.size()), idx.data(), int(idx.size()));
        SDL_RenderFlush(t.renderer);
        benchmark::DoNotOptimize(t.surface->pixels);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    SDL_DestroyTexture(tex);
}
BENCHMARK(BM_Sdl_CoronasPulsing)->Arg(1)->Arg(32)->Unit(benchmark::kMicrosecond);

// ---- the light map -------------------------------------------------------------

// A level with platforms, walls and 31 coloured lights.
class BenchLevel : public LightLevel {
public:
    Light lights[kLevelLights] = {};
    bool solid[22][32] = {};
    BenchLevel() {
        for (int c = 0; c < 32; ++c) solid[21][c] = true;  // floor
        for (int r = 0; r < 22; ++r) solid[r][0] = solid[r][31] = true;
        for (int p = 0; p < 6; ++p)  // platforms
            for (int c = 3 + p * 4; c < 3 + p * 4 + 6 && c < 31; ++c) solid[4 + p * 3][c] = true;
        RandomSeed(4711);
        for (int i = 1; i < kLevelLights; ++i) {
            Light& l = lights[i];
            l.used = 1;
            l.x = 40 + RandomBelow(720);
            l.y = 30 + RandomBelow(480);
            l.radius = 60 + RandomBelow(140);
            l.red = 120 + RandomBelow(136);
            l.green = 80 + RandomBelow(176);
            l.blue = 40 + RandomBelow(216);
        }
    }
    Light* LevelLights() override { return lights; }
    int AmbientRed() const override { return 70; }
    int AmbientGreen() const override { return 60; }
    int AmbientBlue() const override { return 90; }
    int LightMode() const override { return 1; }
    bool TileSolid(int row, int column) const override {
        return row >= 0 && row < 22 && column >= 0 && column < 32 && solid[row][column];
    }
};
BenchLevel* g_level = nullptr;
LightLevel* LevelHook() { return g_level; }

// Makes the bench level the one the light map reads.
void UseBenchLevel() {
    static BenchLevel level;
    g_level = &level;
    Lights::SetLevelHook(&LevelHook);
}

// Times draw on a clean frame every iteration: drawing over the same frame
// again would darken it to black, which is not the work of a real frame.
template <class Draw>
void TimeOnCleanFrames(benchmark::State& state, Draw draw) {
    OurFrame frame;
    const OurFrame clean;
    for (auto _ : state) {
        state.PauseTiming();
        frame.px = clean.px;
        state.ResumeTiming();
        draw(frame.px.data());
        benchmark::DoNotOptimize(frame.px.data());
        benchmark::ClobberMemory();
    }
}

// Grids as the game would have them at a cell size: lit (the level above),
// or white everywhere.
void PrepareGrid(int cell, bool lit) {
    UseBenchLevel();
    Lights::Init(cell, 1);
    if (lit) {
        Lights::BuildStatic();
    } else {
        Lights::Map.StaticGrid.Fill(255, 255, 255);
    }
    std::memset(TempLights, 0, sizeof TempLights);
    Lights::UpdateD3D();
}

// The multiply benchmarks run at each cell size over a lit and a white
// grid: state.range(0) is the cell size, range(1) whether it is lit.
void MultiplyCases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"cell", "lit"});
    for (int lit : {1, 0})
        for (int cell : {32, 16, 8}) b->Args({cell, lit});
    b->Unit(benchmark::kMicrosecond);
}

void PrepareMultiply(const benchmark::State& state) {
    Use565();
    PrepareGrid(int(state.range(0)), state.range(1) != 0);
}

void BM_Ours_Multiply(benchmark::State& state) {
    PrepareMultiply(state);
    TimeOnCleanFrames(state,
                      [](uint16_t* px) { Lights::Multiply(px, kW, kPlayFieldWidth, kPlayFieldHeight); });
    state.SetItemsProcessed(state.iterations() * kPlayFieldWidth * kPlayFieldHeight);
}
BENCHMARK(BM_Ours_Multiply)->Apply(MultiplyCases);

// The same mesh of Gouraud triangles, multiplied by SDL.
void BM_Sdl_MultiplyGeometry(benchmark::State& state) {
    PrepareMultiply(state);
    SdlTarget t;
    if (!t.Usable(state)) return;
    SDL_SetRenderDrawBlendMode(t.renderer, SDL_BLENDMODE_MOD);
    const int s = Lights::Map.nCellSize, across = Lights::Map.nVerticesAcross;
    std::vector<SDL_Vertex> v;
    for (int r = 0; r < Lights::Map.nVerticesDown; ++r)
        for (int c = 0; c < across; ++c) {
            const size_t i = size_t(r * across + c);
            v.push_back(
                {{float(c * s), float(r * s)},
                 {Lights::Map.aFrameRed[i], Lights::Map.aFrameGreen[i], Lights::Map.aFrameBlue[i], 255},
                 {0.f, 0.f}});
        }
    std::vector<int> idx;
    for (int d = 0; d < Lights::Map.nCellsDown; ++d)
        for (int j = 0; j < Lights::Map.nCellsAcross; ++j) {
            const int tl = d * across + j, tr = tl + 1, bl = tl + across, br = bl + 1;
            if ((j + d) & 1) {
                for (int k : {tl, tr, bl, tr, br, bl}) idx.push_back(k);
            } else {
                for (int k : {tl, br, bl, tl, tr, br}) idx.push_back(k);
            }
        }
    // SDL takes the blend of untextured geometry from the draw blend mode.
    for (auto _ : state) {
        SDL_RenderGeometry(t.renderer, nullptr, v.data(), int(v.size()), idx.data(), int(idx.size()));
        SDL_RenderFlush(t.renderer);
        benchmark::DoNotOptimize(t.surface->pixels);
    }
    state.SetItemsProcessed(state.iterations() * kPlayFieldWidth * kPlayFieldHeight);
}
BENCHMARK(BM_Sdl_MultiplyGeometry)->Apply(MultiplyCases);

// SDL's cheapest multiply: one copy of a ready 800 x 544 light picture.
void BM_Sdl_MultiplyCopy(benchmark::State& state) {
    Use565();
    SdlTarget t;
    if (!t.Usable(state)) return;
    std::vector<uint32_t> light(size_t(kPlayFieldWidth * kPlayFieldHeight));
    for (int y = 0; y < kPlayFieldHeight; ++y)
        for (int x = 0; x < kPlayFieldWidth; ++x)
            light[size_t(y * kPlayFieldWidth + x)] =
                0xFF000000u | uint32_t((x * 255) / 800) << 16 | 0x8000u | 0x40u;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(light.data(), kPlayFieldWidth, kPlayFieldHeight, 32,
                                                        kPlayFieldWidth * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* tex = SDL_CreateTextureFromSurface(t.renderer, s);
    SDL_FreeSurface(s);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_MOD);
    const SDL_Rect field{0, 0, kPlayFieldWidth, kPlayFieldHeight};
    for (auto _ : state) {
        SDL_RenderCopy(t.renderer, tex, nullptr, &field);
        SDL_RenderFlush(t.renderer);
        benchmark::DoNotOptimize(t.surface->pixels);
    }
    state.SetItemsProcessed(state.iterations() * kPlayFieldWidth * kPlayFieldHeight);
    SDL_DestroyTexture(tex);
}
BENCHMARK(BM_Sdl_MultiplyCopy)->Unit(benchmark::kMicrosecond);

// The per-frame light update over the lit static grid: temporary lights of
// radius 50 spread over the field (long-lived, so none fades out while
// timed). range(0) is the cell size, range(1) the number of lights: 63 fills
// the table UpdateD3D reads; larger counts go through the same colour pass.
void FillLights(std::vector<Light>& lights, int n) {
    lights.assign(size_t(n) + 1, Light{});
    RandomSeed(99);
    for (int i = 1; i <= n; ++i) {
        Light& l = lights[size_t(i)];
        l.used = 1;
        l.x = RandomBelow(800);
        l.y = RandomBelow(544);
        l.radius = 50;
        l.red = 60 + RandomBelow(196);
        l.green = 60 + RandomBelow(196);
        l.blue = 60 + RandomBelow(196);
        l.duration = 1 << 30;
        l.fadeStep = 0;
    }
}

void UpdateCases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"cell", "lights"});
    for (int cell : {32, 16, 8}) b->Args({cell, 63});
    b->Unit(benchmark::kMicrosecond);
}

void BM_Ours_UpdateD3D(benchmark::State& state) {
    PrepareGrid(int(state.range(0)), true);
    std::vector<Light> lights;
    FillLights(lights, int(state.range(1)));
    std::memcpy(TempLights, lights.data(), sizeof(Light) * lights.size());
    for (auto _ : state) {
        Lights::UpdateD3D();
        benchmark::DoNotOptimize(Lights::Map.aFrameRed.data());
        benchmark::ClobberMemory();
    }
    std::memset(TempLights, 0, sizeof TempLights);
}
BENCHMARK(BM_Ours_UpdateD3D)->Apply(UpdateCases);

void BM_Ours_FrameColours(benchmark::State& state) {
    PrepareGrid(int(state.range(0)), true);
    std::vector<Light> lights;
    FillLights(lights, int(state.range(1)));
    for (auto _ : state) {
        Lights::FrameColours(lights.data(), int(lights.size()));
        benchmark::DoNotOptimize(Lights::Map.aFrameRed.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Ours_FrameColours)
    ->ArgNames({"cell", "lights"})
    ->Args({8, 330})
    ->Args({16, 330})
    ->Args({32, 330})
    ->Unit(benchmark::kMicrosecond);

void BM_Ours_BuildStatic(benchmark::State& state) {
    UseBenchLevel();
    Lights::Init(int(state.range(0)), 0);
    for (auto _ : state) {
        Lights::BuildStatic();
        benchmark::DoNotOptimize(Lights::Map.StaticGrid.red.data());
    }
}
BENCHMARK(BM_Ours_BuildStatic)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

// With effects off: the level picture lit once per prerender, at cell 4.
void BM_Ours_ApplySoftware(benchmark::State& state) {
    Use565();
    UseBenchLevel();
    Lights::Init(4, 0);
    Lights::BuildStatic();
    TimeOnCleanFrames(state, [](uint16_t* px) { Lights::ApplySoftware(px, kW); });
}
BENCHMARK(BM_Ours_ApplySoftware)->Unit(benchmark::kMicrosecond);

}  // namespace

WM_BENCH_MAIN()
