// What a level costs every frame at the most it can hold: 500 animated
// elements of 25 x 25 stepped and drawn with a keyed blit, and 127 lifts of
// 80 x 25 moved and drawn. The peer is SDL blitting the same keyed 565
// surfaces (SDL_SetColorKey, SDL_BlitSurface) onto an 800 x 600 565
// surface in the same run.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "bench/BenchMain.h"
#include "Engine/Core/Log.h"
#include "Engine/Graphics/Graphics.h"
#include "world/World.h"

namespace {

// The sheet is one row of four 25 x 25 cells, 100 x 25 pixels in all, and the four *FRAME lines
// take its cells in turn.
constexpr char kScript[] =
    "*SURFACE Main\n{\n*SIZE 4, 1\n*BITMAP_SIZE 25, 25\n}\n*ANIMATION animation\n{\n*DELAY 100\n*FRAME Main, "
    "0\n*FRAME Main, 1\n*FRAME Main, 2\n*FRAME Main, 3\n}\n";

// One scene serves all four benchmarks. The elements and the world keep plain pointers to anim and
// level, so both must stay in place while anything is drawn.
struct Frame {
    std::unique_ptr<World> world = std::make_unique<World>();
    std::unique_ptr<Level> level;
    Animation anim;
    Surface* target = nullptr;
    SDL_Surface* sdlTarget = nullptr;
    SDL_Surface* sdlCell = nullptr;
    SDL_Surface* sdlLift = nullptr;

    Frame() {
        LogSetMirror(false);
        // The pixel format is settled before the tables are built and before the first RGBTo16:
        // the SDL surfaces are RGB565 and are given the same raw 16-bit values.
        Graphics::Display.b555 = 0;
        Graphics::BuildColorTables();
        anim.LoadText("", "Bench.anm", kScript, sizeof kScript - 1);
        // Cells with a keyed (see-through) corner, as element frames have.
        Surface* cells = anim.surfaces[0].surface;
        // Each cell gets the key in a triangle at its top left: 8 pixels in row 0, 7 in row 1,
        // down to 1 in row 7, 36 in all. x % 25 restarts the triangle at each cell.
        for (int y = 0; y < cells->Height(); ++y)
            for (int x = 0; x < cells->Width(); ++x)
                cells->Row(y)[x] = (x % 25) + y < 8 ? cells->ColorKey() : uint16_t(0x39E7 + x);
        level = std::make_unique<Level>(0);
        ElementDefs::ParseGroupText(*world, "*ELEMENT Cog\n{\n}\n");
        // 32 columns of 25 fill the width of 800. Element 499 falls in column 19 of row 15, at
        // 475, 387, so the grid stays inside the 800 x 600 target.
        for (int i = 0; i < kMaxPlacedElements; ++i) {
            PlacedElement* e = level->AddElement(*world, (i % 32) * 25, (i / 32) * 25 + 12, "Cog");
            e->w = e->h = 25;
            e->flags |= PlacedAnimated | PlacedShown;
            e->pAnimation = &anim;
        }
        world->CurrentLevel = level.get();
        // 127 lifts between two waypoints each, all in this level.
        for (int i = 1; i < kMaxLifts; ++i) {
            // The numbers 2i and 2i + 1 keep the pairs apart: lift 1 runs between waypoints 2 and
            // 3, at 77, 73 and 97, 103.
            Waypoint* a = Waypoints::Add(*world, 0, 0, 40 + (i * 37) % 700, 20 + (i * 53) % 480, 2 * i);
            Waypoints::Add(*world, 0, 0, a->x + 20, a->y + 30, 2 * i + 1);
            Lift* l = Lifts::Add(*world, "L", 2 * i);
            l->route[l->routeCount++] = 2 * i + 1;
            l->SizeX = 80;
            l->SizeY = 25;
            Surface* s = Surface::Create(80, 25);
            // The full fill has to come first, or it would paint over the keyed corner.
            s->ColorFill(nullptr, 0x7BEF);
            RECT corner{0, 0, 6, 6};
            s->ColorFill(&corner, Graphics::RGBTo16(0xFF00FF));
            s->SetColorKey(Graphics::RGBTo16(0xFF00FF));
            l->surface.reset(s);
        }
        target = Surface::Create(800, 600);
        sdlTarget = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 16, SDL_PIXELFORMAT_RGB565);
        sdlCell = SDL_CreateRGBSurfaceWithFormat(0, 100, 25, 16, SDL_PIXELFORMAT_RGB565);
        // Copied row by row, since SDL's pitch may be wider than the 200 bytes that 100 pixels
        // take.
        for (int y = 0; y < 25; ++y)
            std::memcpy(static_cast<uint8_t*>(sdlCell->pixels) + size_t(y) * size_t(sdlCell->pitch),
                        cells->Row(y), 200);
        SDL_SetColorKey(sdlCell, SDL_TRUE, cells->ColorKey());
        sdlLift = SDL_CreateRGBSurfaceWithFormat(0, 80, 25, 16, SDL_PIXELFORMAT_RGB565);
        SDL_FillRect(sdlLift, nullptr, 0x7BEF);
        SDL_Rect corner{0, 0, 6, 6};
        SDL_FillRect(sdlLift, &corner, Graphics::RGBTo16(0xFF00FF));
        SDL_SetColorKey(sdlLift, SDL_TRUE, Graphics::RGBTo16(0xFF00FF));
    }
    ~Frame() {
        target->Release();
        SDL_FreeSurface(sdlTarget);
        SDL_FreeSurface(sdlCell);
        SDL_FreeSurface(sdlLift);
    }
};

// Built on the first call and kept until exit, so lifts moved by one benchmark are still where it
// left them when the next one runs.
Frame& TheFrame() {
    static Frame f;
    return f;
}

void BM_AnimatedElements500(benchmark::State& state) {
    Frame& f = TheFrame();
    for (auto _ : state) {
        f.level->DrawAnimatedElements(*f.world, f.target);
        benchmark::DoNotOptimize(f.target->Pixels());
    }
}
BENCHMARK(BM_AnimatedElements500)->Unit(benchmark::kMicrosecond);

void BM_SdlKeyedBlits500(benchmark::State& state) {
    Frame& f = TheFrame();
    for (auto _ : state) {
        for (int i = 0; i < kMaxPlacedElements; ++i) {
            // The source steps through the four cells by i % 4, and the place follows the same
            // grid as the elements: i = 5 copies the cell at x 25 to 125, 12.
            SDL_Rect src{(i % 4) * 25, 0, 25, 25};
            SDL_Rect at{(i % 32) * 25, (i / 32) * 25 + 12, 25, 25};
            SDL_BlitSurface(f.sdlCell, &src, f.sdlTarget, &at);
        }
        benchmark::DoNotOptimize(f.sdlTarget->pixels);
    }
}
BENCHMARK(BM_SdlKeyedBlits500)->Unit(benchmark::kMicrosecond);

void BM_Lifts127(benchmark::State& state) {
    Frame& f = TheFrame();
    for (auto _ : state) {
        Lifts::Update(*f.world);
        Lifts::Draw(*f.world, f.target, 0);
        benchmark::DoNotOptimize(f.target->Pixels());
    }
}
BENCHMARK(BM_Lifts127)->Unit(benchmark::kMicrosecond);

void BM_SdlKeyedBlits127Lifts(benchmark::State& state) {
    Frame& f = TheFrame();
    for (auto _ : state) {
        for (int i = 1; i < kMaxLifts; ++i) {
            // The lifts are only read here, so they stand still during this case. x is taken as
            // the middle of the 80 pixels, hence the 40: a lift at x 77 is drawn from 37.
            const Lift& l = f.world->LiftTable[i];
            SDL_Rect at{int(l.x) - 40, int(l.y), 80, 25};
            SDL_BlitSurface(f.sdlLift, nullptr, f.sdlTarget, &at);
        }
        benchmark::DoNotOptimize(f.sdlTarget->pixels);
    }
}
BENCHMARK(BM_SdlKeyedBlits127Lifts)->Unit(benchmark::kMicrosecond);

}  // namespace

WM_BENCH_MAIN()
