// The play update's rules at their fullest: 2 heroes and 18 monsters on a
// floor, 30 rising bubbles, 40 bonus items and 256 visible level items,
// one frame of Game::Update each iteration (no drawing). The peer is SDL
// testing the same number of box pairs each frame (SDL_HasIntersection for
// each item against both heroes), the part of the update most of its loops
// are made of.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchMain.h"
#include "Engine/Core/Log.h"
#include "play/Game.h"
#include "play/Session.h"
#include "play/Stage.h"
#include "world/World.h"

namespace {

struct Stress {
    std::unique_ptr<World> world = std::make_unique<World>();
    std::unique_ptr<Level> level = std::make_unique<Level>(0);
    std::unique_ptr<Session> session = std::make_unique<Session>();
    std::unique_ptr<Stage> stage = std::make_unique<Stage>();

    Stress() {
        LogSetMirror(false);
        level->pTiles = std::make_unique<Tile[]>(kLevelTiles);
        for (int c = 0; c < kLevelColumns; ++c) level->pTiles[21 * kLevelColumns + c].flags = Tile::Solid;
        world->CurrentLevel = level.get();
        EngineConstants& k = world->Constants;
        k.item_pickup_size = 20;
        for (int kind = 1; kind < kCreatureKinds; ++kind) {
            CreatureParams& p = k.creatures[kind];
            p.w = 30, p.h = 40, p.left = -10, p.right = 10, p.hit = 1, p.speedx = 1, p.speedy = 3;
        }
        k.bullets[7].w = 40;
        session->GameRunning = 1;
        stage->HurryTime = 1 << 30;
        for (int i = 0; i < kMaxCreatures; ++i) {
            Creature& c = stage->Creatures[i];
            c.kind = uint8_t(i < 2 ? i + 1 : KindTapki);
            c.x = float(20 + i * 38);
            c.y = 524;
            c.w = 30, c.h = 40;
            c.action = ACT_WALK;
        }
        for (int i = 0; i < kMaxBubbles; ++i) {
            Bubble& b = stage->Bubbles[i];
            b.active = 1;
            b.action = ACT_BUBBLE_FLY_UP;
            b.x = float(i * 25);
            b.y = 100;
        }
        Reset();
    }
    // Items away from the heroes, so every frame tests them all again.
    void Reset() {
        for (int i = 0; i < kMaxBonusItems; ++i) {
            BonusItem& b = stage->BonusItems[i];
            b = BonusItem{};
            b.item = 1;
            b.x = int16_t(i * 20);
            b.y = 200;
            b.targetY = 200;
            b.action = ACT_PI_STAND;
            b.vanishFrame = 1 << 30;
        }
        for (int i = 0; i < 256; ++i) {
            ItemInstance& it = level->items[i];
            it.visible = 1;
            it.kind = 1;
            it.x = float((i % 32) * 25);
            it.y = float(50 + (i / 32) * 25);
        }
    }
};

void BM_PlayUpdateStress(benchmark::State& state) {
    Stress s;
    Play p{*s.world, *s.session, *s.stage};
    for (auto _ : state) {
        Game::Update(p);
        benchmark::DoNotOptimize(s.stage->MonstersAlive);
    }
    s.world->CurrentLevel = nullptr;
}
BENCHMARK(BM_PlayUpdateStress);

void BM_SdlBoxTestsPeer(benchmark::State& state) {
    SDL_Rect items[296], heroes[2] = {{100, 484, 30, 40}, {400, 484, 30, 40}};
    for (int i = 0; i < 296; ++i) items[i] = {(i % 32) * 25 - 10, 30 + (i / 32) * 25, 20, 20};
    for (auto _ : state) {
        int hits = 0;
        for (const SDL_Rect& r : items)
            for (const SDL_Rect& h : heroes) hits += SDL_HasIntersection(&r, &h);
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_SdlBoxTestsPeer);

}  // namespace

WM_BENCH_MAIN()
