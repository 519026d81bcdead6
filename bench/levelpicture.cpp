// The level picture: a level of 500 elements of 25 x 25 (each resampled
// from a 64 x 64 picture with see-through corners; every third one tinted
// through its mask in one of eight colours) over the tiled background.
//  - the full prerender with the picture cache cold (emptied before each
//    run) and warm, and with the cache off;
//  - a partial redraw of one 25 x 25 block (what a broken block costs);
//  - the light map's rebuild and the software lighting that follow a
//    redraw (Lights::BuildStatic, Lights::ApplySoftware at cell 4);
//  - the peer: SDL composing the same picture in the same run, each element
//    SDL_BlitScaled into an ARGB8888 work surface with SDL_BLENDMODE_BLEND
//    (tinted ones with a colour mod), the background blitted, then the
//    work surface converted to 565.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/BenchMain.h"
#include "Engine/Core/Log.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Graphics/Lights.h"
#include "world/World.h"

namespace {

constexpr int kDefs = 9;  // 0..2 have masks
constexpr uint32_t kTints[8] = {0xFF8080, 0x80FF80, 0x8080FF, 0xFFFF80,
                                0x80FFFF, 0xFF80FF, 0xC0A060, 0x60A0C0};

// A 64 x 64 picture: a shaded block with its corners clear and a soft rim.
std::unique_ptr<Bitmap> BlockPicture(int seed) {
    auto b = std::make_unique<Bitmap>(64, 64, 32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = b->pixels + (size_t(y) * 64 + size_t(x)) * 4;
            p[0] = uint8_t(40 + (x * 3 + seed * 17) % 200);
            p[1] = uint8_t(60 + (y * 2 + seed * 29) % 180);
            p[2] = uint8_t(80 + ((x ^ y) + seed * 41) % 170);
            const int dx = x < 32 ? 31 - x : x - 32, dy = y < 32 ? 31 - y : y - 32;
            const int d = dx * dx + dy * dy;
            p[3] = d > 1500 ? 0 : d > 1100 ? 128 : 255;
        }
    return b;
}

std::unique_ptr<Bitmap> MaskPicture() {
    auto b = std::make_unique<Bitmap>(64, 64, 32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            std::memset(b->pixels + (size_t(y) * 64 + size_t(x)) * 4, y < 40 ? 255 : 0, 4);
    return b;
}

struct Scene {
    std::unique_ptr<World> world = std::make_unique<World>();
    std::unique_ptr<Level> level;
    std::vector<uint16_t> picture = std::vector<uint16_t>(800 * 544, 0);

    // The peer's copies of the same pictures.
    SDL_Surface* sdlBack = nullptr;
    SDL_Surface* sdlDefs[kDefs] = {};
    SDL_Surface* work = nullptr;
    std::vector<uint16_t> sdlPicture = std::vector<uint16_t>(800 * 544, 0);

    Scene() {
        LogSetMirror(false);
        Graphics::Display.b555 = 0;
        Graphics::BuildColorTables();
        ElementDefs::ParseGroupText(*world, "*ELEMENT Back000\n{\n}\n");
        for (int d = 0; d < kDefs; ++d) {
            char text[64];
            std::snprintf(text, sizeof text, "*ELEMENT Block%d\n{\n}\n", d);
            ElementDefs::ParseGroupText(*world, text);
        }
        ElementDef& back = world->ElementDefTable[ElementDefs::FindByName(*world, "Back000")];
        back.pPicture = BlockPicture(99);
        for (size_t i = 3; i < back.pPicture->size; i += 4) back.pPicture->pixels[i] = 255;
        // The background is 100 x 100.
        auto tile = std::make_unique<Bitmap>(100, 100, 32);
        tile->ConvertFrom(*back.pPicture);
        for (size_t i = 3; i < tile->size; i += 4) tile->pixels[i] = 255;
        back.pPicture = std::move(tile);
        back.loaded = 1;
        for (int d = 0; d < kDefs; ++d) {
            char name[16];
            std::snprintf(name, sizeof name, "Block%d", d);
            ElementDef& def = world->ElementDefTable[ElementDefs::FindByName(*world, name)];
            def.pPicture = BlockPicture(d);
            if (d < 3) def.pMask = MaskPicture();
            def.loaded = 1;
        }
        level = std::make_unique<Level>(0);
        std::snprintf(level->backgroundName, sizeof level->backgroundName, "Back000");
        for (int i = 0; i < 500; ++i) {
            // Every third element is of a masked definition, with a tint.
            const int d = i % 3 == 0 ? (i / 3) % 3 : 3 + i % 6;
            char name[16];
            std::snprintf(name, sizeof name, "Block%d", d);
            PlacedElement* e = level->AddElement(*world, (i % 32) * 25, (i / 32) * 25 + 12, name);
            e->w = e->h = 25;
            e->sortPriority = i % 7;
            if (i % 3 == 0) e->colour = int32_t(kTints[(i / 3) % 8]);
        }
        world->CurrentLevel = level.get();

        // The peer's pictures: the same pixels as ARGB8888 surfaces.
        auto ToSdl = [](const Bitmap& b) {
            SDL_Surface* s =
                SDL_CreateRGBSurfaceWithFormat(0, int(b.width), int(b.height), 32, SDL_PIXELFORMAT_ARGB8888);
            for (uint32_t y = 0; y < b.height; ++y)
                std::memcpy(static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch),
                            b.pixels + size_t(y) * b.width * 4, size_t(b.width) * 4);
            return s;
        };
        sdlBack = ToSdl(*back.pPicture);
        SDL_SetSurfaceBlendMode(sdlBack, SDL_BLENDMODE_NONE);
        for (int d = 0; d < kDefs; ++d) {
            char name[16];
            std::snprintf(name, sizeof name, "Block%d", d);
            sdlDefs[d] = ToSdl(*world->ElementDefTable[ElementDefs::FindByName(*world, name)].pPicture);
            SDL_SetSurfaceBlendMode(sdlDefs[d], SDL_BLENDMODE_BLEND);
        }
        work = SDL_CreateRGBSurfaceWithFormat(0, 800, 544, 32, SDL_PIXELFORMAT_ARGB8888);
    }
    ~Scene() {
        SDL_FreeSurface(sdlBack);
        for (SDL_Surface* s : sdlDefs) SDL_FreeSurface(s);
        SDL_FreeSurface(work);
    }
    void Full() {
        world->PartialRedraw = 0;
        world->PrerenderLevel(picture.data(), 800);
    }
};

Scene& TheScene() {
    static Scene s;
    return s;
}

void BM_PrerenderCold(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) {
        state.PauseTiming();
        s.world->ElementPictures.Clear();
        state.ResumeTiming();
        s.Full();
        benchmark::DoNotOptimize(s.picture.data());
    }
    state.counters["cached"] = double(s.world->ElementPictures.Count());
}
BENCHMARK(BM_PrerenderCold)->Unit(benchmark::kMillisecond);

void BM_PrerenderWarm(benchmark::State& state) {
    Scene& s = TheScene();
    s.Full();
    for (auto _ : state) {
        s.Full();
        benchmark::DoNotOptimize(s.picture.data());
    }
}
BENCHMARK(BM_PrerenderWarm)->Unit(benchmark::kMillisecond);

void BM_PrerenderCacheOff(benchmark::State& state) {
    Scene& s = TheScene();
    s.world->ElementPictures.enabled = false;
    for (auto _ : state) {
        s.Full();
        benchmark::DoNotOptimize(s.picture.data());
    }
    s.world->ElementPictures.enabled = true;
}
BENCHMARK(BM_PrerenderCacheOff)->Unit(benchmark::kMillisecond);

// A broken block's redraw: 25 x 25 in the middle of the level, cache warm.
void BM_PartialRedraw25(benchmark::State& state) {
    Scene& s = TheScene();
    s.Full();
    for (auto _ : state) {
        s.world->RequestPartialRedraw(RECT{400, 262, 425, 287});
        s.world->PrerenderLevel(s.picture.data(), 800);
        s.world->RedrawLevel = s.world->PartialRedraw = 0;
        benchmark::DoNotOptimize(s.picture.data());
    }
}
BENCHMARK(BM_PartialRedraw25)->Unit(benchmark::kMicrosecond);

// What follows a redraw with effects off: the static light grid rebuilt
// and the level picture lit in software (cell 4, 31 lights with shadows).
void BM_LightsAfterRedraw(benchmark::State& state) {
    Scene& s = TheScene();
    static Level* lit = s.level.get();
    Lights::SetLevelHook([]() -> LightLevel* { return lit; });
    for (int i = 1; i < kLevelLights; ++i)
        s.level->AddStaticLight(25 + (i * 97) % 750, 25 + (i * 61) % 500, 120 + (i * 13) % 100, 0xFFE0C0);
    s.level->ambientRed = s.level->ambientGreen = s.level->ambientBlue = 90;
    s.level->lightMode = int(state.range(0));
    Lights::Init(4, 0);
    s.Full();
    for (auto _ : state) {
        Lights::BuildStatic();
        Lights::ApplySoftware(s.picture.data(), 800);
        benchmark::DoNotOptimize(s.picture.data());
    }
    Lights::Release();
    Lights::SetLevelHook(nullptr);
}
BENCHMARK(BM_LightsAfterRedraw)->Arg(1)->Unit(benchmark::kMillisecond);

// A broken block from start to end with effects off: the 25 x 25 redraw
// (tile map and static light grid rebuilt with it) and its relighting, at
// the software cell of 4 and at the 16 of effects on.
void BM_BrokenBlockWithLights(benchmark::State& state) {
    Scene& s = TheScene();
    static Level* lit = s.level.get();
    Lights::SetLevelHook([]() -> LightLevel* { return lit; });
    Lights::Init(int(state.range(0)), 0);
    s.Full();
    for (auto _ : state) {
        s.world->RequestPartialRedraw(RECT{400, 262, 425, 287});
        s.world->PrerenderLevel(s.picture.data(), 800);
        Lights::ApplySoftware(s.picture.data(), 800);
        s.world->RedrawLevel = s.world->PartialRedraw = 0;
        benchmark::DoNotOptimize(s.picture.data());
    }
    Lights::Release();
    Lights::SetLevelHook(nullptr);
}
BENCHMARK(BM_BrokenBlockWithLights)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_LightsBuildStaticOnly(benchmark::State& state) {
    Scene& s = TheScene();
    static Level* lit = s.level.get();
    Lights::SetLevelHook([]() -> LightLevel* { return lit; });
    Lights::Init(4, 0);
    s.level->BuildTileMap();
    for (auto _ : state) Lights::BuildStatic();
    Lights::Release();
    Lights::SetLevelHook(nullptr);
}
BENCHMARK(BM_LightsBuildStaticOnly)->Unit(benchmark::kMillisecond);

// The peer: the same composition through SDL.
void SdlCompose(Scene& s, const SDL_Rect* only) {
    SDL_Surface* work = s.work;
    SDL_SetClipRect(work, only);
    for (int ty = 0; ty < 544; ty += 100)
        for (int tx = 0; tx < 800; tx += 100) {
            SDL_Rect at{tx, ty, 100, 100};
            SDL_BlitSurface(s.sdlBack, nullptr, work, &at);
        }
    for (int16_t slot : s.level->drawOrder) {
        const PlacedElement& e = s.level->elements[slot];
        if (!(e.flags & PlacedPresent)) continue;
        const int d = e.name[5] - '0';
        SDL_Surface* src = s.sdlDefs[d];
        if (e.colour != kDefaultElementColour)
            SDL_SetSurfaceColorMod(src, uint8_t(e.colour >> 16), uint8_t(e.colour >> 8), uint8_t(e.colour));
        else
            SDL_SetSurfaceColorMod(src, 255, 255, 255);
        SDL_Rect at{e.x, e.y, e.w, e.h};
        SDL_BlitScaled(src, nullptr, work, &at);
    }
    SDL_SetClipRect(work, nullptr);
    const SDL_Rect all{0, 0, 800, 544};
    const SDL_Rect& r = only ? *only : all;
    SDL_ConvertPixels(
        r.w, r.h, SDL_PIXELFORMAT_ARGB8888,
        static_cast<uint8_t*>(work->pixels) + size_t(r.y) * size_t(work->pitch) + size_t(r.x) * 4,
        work->pitch, SDL_PIXELFORMAT_RGB565, s.sdlPicture.data() + size_t(r.y) * 800 + size_t(r.x), 800 * 2);
}

void BM_SdlComposition(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) {
        SdlCompose(s, nullptr);
        benchmark::DoNotOptimize(s.sdlPicture.data());
    }
}
BENCHMARK(BM_SdlComposition)->Unit(benchmark::kMillisecond);

void BM_SdlPartial25(benchmark::State& state) {
    Scene& s = TheScene();
    const SDL_Rect only{400, 262, 25, 25};
    for (auto _ : state) {
        SdlCompose(s, &only);
        benchmark::DoNotOptimize(s.sdlPicture.data());
    }
}
BENCHMARK(BM_SdlPartial25)->Unit(benchmark::kMicrosecond);

}  // namespace

WM_BENCH_MAIN()
