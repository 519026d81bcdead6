// The actors' drawing pass at its fullest: 20 creatures walking (their
// animation stepped, lit, drawn keyed with wrap) and 30 floating bubbles
// (stepped, sparkling, drawn keyed) onto the 800 x 600 frame, each
// iteration the creatures' and the bubbles' animate and draw passes. The peer is
// SDL blitting the same 50 colour-keyed 48 x 48 RGB565 sprites onto an
// RGB565 surface of the same size.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "Engine/Core/Log.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Graphics/Particles.h"
#include "Engine/Graphics/Surface.h"
#include "bench/BenchMain.h"
#include "play/Session.h"
#include "play/Stage.h"
#include "play/actors/ActorDraw.h"
#include "world/World.h"

namespace {

// One sheet of a 48 x 48 cell, half of it key colour, under every name.
std::unique_ptr<Animation> OneCell(const char* const* names, int count) {
    auto a = std::make_unique<Animation>();
    // This reference into the surfaces vector stays valid because no second surface is added
    // below.
    AnimSurface& s = a->surfaces.emplace_back();
    Graphics::CreateSurface(48, 48, &s.surface, DDSCAPS_OFFSCREENPLAIN);
    // A checkerboard: odd x + y holds the key colour 0xF81F, even a visible one. The visible
    // values run from 0x07E0 to at most 0x07E0 + 46 = 0x080E, so none can equal the key.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) s.surface->Row(y)[x] = (x + y) % 2 ? 0xF81F : uint16_t(0x07E0 + x);
    s.surface->SetColorKey(0xF81F);
    s.columns = s.rows = 1;
    s.cellWidth = s.cellHeight = 48;
    for (int i = 0; i < count; ++i) {
        AnimSequence& q = a->sequences.emplace_back();
        std::strcpy(q.name, names[i]);
        q.frames.resize(1);
        q.frames[0].delay = 100;
    }
    return a;
}

void BM_DrawActors(benchmark::State& state) {
    LogSetMirror(false);
    Graphics::Init(800, 600, 0, 0);
    auto world = std::make_unique<World>();
    auto session = std::make_unique<Session>();
    auto stage = std::make_unique<Stage>();
    const char* creatureSeqs[] = {"Move", "Stay"};
    const char* bubbleSeqs[] = {"Empty", "tapki"};
    PlayAnims.Creatures[KindHero1] = OneCell(creatureSeqs, 2);
    PlayAnims.Creatures[KindHero2] = OneCell(creatureSeqs, 2);
    PlayAnims.Creatures[KindTapki] = OneCell(creatureSeqs, 2);
    PlayAnims.Retort = OneCell(bubbleSeqs, 2);
    for (int i = 0; i < kMaxCreatures; ++i) {
        Creature& c = stage->Creatures[i];
        c.kind = uint8_t(i < 2 ? i + 1 : KindTapki);
        // With 20 creatures the last one starts at 20 + 19 * 38 = 742, still inside the 800 wide
        // frame.
        c.x = float(20 + i * 38);
        c.y = 524;
        c.w = 30, c.h = 40;
        c.vx = 1;
        c.action = ACT_WALK;
    }
    for (int i = 0; i < kMaxBubbles; ++i) {
        Bubble& b = stage->Bubbles[i];
        b.active = 1;
        b.action = ACT_BUBBLE_FLY_UP;
        b.kind = i % 2 ? KindTapki : 0;
        b.timer = 1 << 30;
        b.x = float(20 + i * 25);
        // Five rows, from y = 100 to 340; of 30 bubbles the last starts at x = 20 + 29 * 25 = 745.
        b.y = float(100 + (i % 5) * 60);
    }
    stage->BubbledFrames = 1000;
    Play p{*world, *session, *stage};
    Surface* target = Graphics::DrawTarget();
    for (auto _ : state) {
        ++stage->Frame;
        Game::AnimateCreatures(p);
        Game::DrawCreatures(p, target);
        Game::AnimateBubbles(p);
        Game::DrawBubbles(p, target);
        // Keeps sparkles from piling up over however many iterations Benchmark picks. It runs
        // inside the timed loop, so its cost is part of the figure.
        if (stage->Frame % 64 == 0) ClearParticles();
        benchmark::DoNotOptimize(target->Row(300)[400]);
    }
    // PlayAnims outlives this function, which Benchmark may call several times while settling the
    // iteration count. Each call fills it anew, and the surfaces go before Graphics::Release.
    for (auto& a : PlayAnims.Creatures) a.reset();
    PlayAnims.Retort.reset();
    ClearParticles();
    Graphics::Release();
}
BENCHMARK(BM_DrawActors);

void BM_SdlKeyedSpritesPeer(benchmark::State& state) {
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 16, SDL_PIXELFORMAT_RGB565);
    SDL_Surface* sprite = SDL_CreateRGBSurfaceWithFormat(0, 48, 48, 16, SDL_PIXELFORMAT_RGB565);
    auto* px = static_cast<uint16_t*>(sprite->pixels);
    // SDL's pitch is in bytes and may include padding, so half of it is the row step in 16-bit
    // pixels.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            px[y * sprite->pitch / 2 + x] = (x + y) % 2 ? 0xF81F : uint16_t(0x07E0 + x);
    SDL_SetColorKey(sprite, SDL_TRUE, 0xF81F);
    for (auto _ : state) {
        for (int i = 0; i < 50; ++i) {
            // The actors' start positions turned into top left corners: bubble 1 at (45, 160)
            // becomes i = 21 at (21, 136). The first x is -4, which SDL clips. The rectangle is
            // built anew for each blit because SDL_BlitSurface writes the clipped result back into
            // it.
            SDL_Rect at{i < 20 ? 20 + i * 38 - 24 : 20 + (i - 20) * 25 - 24, i < 20 ? 476 : 76 + (i % 5) * 60,
                        48, 48};
            SDL_BlitSurface(sprite, nullptr, frame, &at);
        }
        benchmark::DoNotOptimize(static_cast<uint16_t*>(frame->pixels)[300 * 400]);
    }
    SDL_FreeSurface(sprite);
    SDL_FreeSurface(frame);
}
BENCHMARK(BM_SdlKeyedSpritesPeer);

}  // namespace

// Stands outside the unnamed namespace because it expands to the program's main.
WM_BENCH_MAIN()
