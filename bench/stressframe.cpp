// The whole game frame at the most the game can hold at once, update and
// draw without the presentation, on the castle's cistern loaded from the
// pack: 2 heroes and 18 monsters, 30 bubbles, 40 bonus items, 256 visible
// level items, 8 bullets, 1000 particles, 32 coronas and 32 flames, every
// water stream and fire and ice cell, and the temporary lights all of them
// ask for (about 330 of radius 50), at each detail level (light cells of
// 32, 16 and 8). What the frame removes (a drowned monster, a taken item, a
// spent particle) is put back before the next one, outside the timing.
//
// Each benchmark runs 1000 frames and reports the mean and the 99th
// percentile of the frame and of each pass: the update, the background
// copy, the sprites (elements, lifts, hazards, items, creatures, bullets,
// bubbles, hearts), the particles, the flames and coronas, the light map,
// the HUD with the score pop-ups, and the level picture drawn again. "frame"
// is the game screen's three passes whole (update, animate, draw); the passes
// are the same steps timed one by one, each part's animate step beside its
// drawing.
// Each is given in wall time and, as "_cpu", in this thread's processor
// time: on a shared machine the difference is time given to others, and
// "preempted_frames" counts the frames that lost more than 0.5 ms to it.
//
// The floor beside it, in the same run: one memcpy of an 800 x 600 16-bit
// frame, and the peer, SDL copying that frame (SDL_BlitSurface, 565 to 565).

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "Engine/Core/Clock.h"
#include "Engine/Core/DataFile.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Process.h"
#include "Engine/Core/Screen.h"
#include "Engine/Core/Settings.h"
#include "Engine/Graphics/D3DEffects.h"
#include "Engine/Graphics/Font.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Graphics/Lights.h"
#include "Engine/Graphics/Particles.h"
#include "Engine/Graphics/Surface.h"
#include "Engine/Shell/Hooks.h"
#include "bench/BenchMain.h"
#include "platform/null/NullPlatform.h"
#include "play/Game.h"
#include "play/GameScreen.h"
#include "play/Hud.h"
#include "play/PlayHooks.h"
#include "play/ScorePopups.h"
#include "play/Session.h"
#include "play/Stage.h"
#include "play/actors/ActorDraw.h"
#include "play/actors/BubbleHazards.h"
#include "play/actors/Bullets.h"
#include "world/World.h"
#include "world/WorldHooks.h"

// The shell's steps (Engine/Shell/App.h, whose path size clashes with the
// world's).
int EngineInit(int fullscreen);
void EngineRelease();
int FrameStep();
void AppActivate(int active);

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFrames = 1000;
constexpr int kStressStage = 3;  // the cistern: water, belts, springboards, a ferry

enum Pass { Update, Background, Sprites, ParticlesPass, Effects, LightMap, HudPass, PrerenderPass, kPasses };
const char* const kPassNames[kPasses] = {"update",  "background", "sprites", "particles",
                                         "effects", "lightmap",   "hud",     "prerender"};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// This thread's processor time in ms: what the frame cost without the
// time the machine gave to others.
double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// The frame as a 24-bit BMP, to look at (WM_STRESS_SHOT names the file).
void WriteShot(const char* path, Surface* s) {
    if (!path || !s) return;
    const int w = s->Width(), h = s->Height(), row = (w * 3 + 3) & ~3;
    std::vector<uint8_t> out(54 + size_t(row) * size_t(h), 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, uint32_t(out.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(w));
    put32(22, uint32_t(h));
    out[26] = 1;
    out[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t rgb = uint32_t(Graphics::Display.PixelToRGB[s->Row(y)[x]]);
            uint8_t* px = &out[54 + size_t(h - 1 - y) * size_t(row) + size_t(x) * 3];
            px[0] = uint8_t(rgb), px[1] = uint8_t(rgb >> 8), px[2] = uint8_t(rgb >> 16);
        }
    if (FILE* f = std::fopen(path, "wb")) {
        std::fwrite(out.data(), 1, out.size(), f);
        std::fclose(f);
    }
}

struct Stats {
    double mean = 0, p99 = 0;
};

Stats Of(std::vector<double> v) {
    Stats s;
    if (v.empty()) return s;
    for (double x : v) s.mean += x;
    s.mean /= double(v.size());
    std::sort(v.begin(), v.end());
    s.p99 = v[std::min(v.size() - 1, size_t(double(v.size()) * 0.99))];
    return s;
}

// The game up to play on the stress stage, as the program starts it; the
// engine down again at the end.
class Game3 {
public:
    bool ready = false;

    explicit Game3(int detail) {
        LogSetMirror(false);
        nullplat::Reset(0);
        GameClock::Start();
        FrameTimerReset();
        ResetSettingsToDefaults();
        Settings.Fullscreen = 0;
        Settings.Limit60Fps = 0;
        Settings.DetailLevel = detail;
        Settings.SoundEnable = 0;
        EffectsEnabled = 1;
        Hooks = ShellHooks();
        RegisterWorldHooks();
        RegisterPlayHooks();
        TheSession = Session{};
        TheStage = Stage{};
        ClearParticles();
        DataSources.Clear();
        const fs::path run = WM_RUN_DIR;
        if (!DataAddSource((run / "Wobblemunk.dat").c_str(), "Data\\", 1)) return;
        DataSources.baseDirectory = run.string();  // the fonts are loose files there
        plat::Init();
        plat::WindowDesc desc;
        plat::OpenWindow(desc);
        AppActivate(1);
        Fonts[0].Load("fonts\\font0.ttf");
        Fonts[1].Load("fonts\\font1.ttf");
        Fonts[2].Load("fonts\\font2.ttf");
        if (EngineInit(0) != 1) return;
        Play p = ThePlay();
        p.session.TwoPlayers = 1;
        if (!Game::LoadEpisode(p, 0, 0)) return;
        Game::NewGame(p, kStressStage, 1, 0);
        // The stage start: heroes and monsters come at frame 30; then play.
        for (int f = 0; f < 40; ++f) {
            nullplat::AdvanceTicks(16);
            FrameStep();
        }
        p.stage.LevelStarting = 0;
        Snapshot();
        ready = p.world.CurrentLevel != nullptr;
    }
    ~Game3() {
        Screen::ReleaseCurrent();
        Game::EndGame(ThePlay(), 0);
        EngineRelease();
        KillAllProcesses();
        Graphics::Release();
        for (Font& f : Fonts) f.Free();
        plat::Shutdown();
        DataSources.Clear();
    }

    // Everything at its most, put back where the last frame took it away.
    void Fill() {
        Play p = ThePlay();
        Stage& s = p.stage;
        Level& level = *p.world.CurrentLevel;
        for (int i = 0; i < kMaxCreatures; ++i) {
            Creature& c = s.Creatures[i];
            if (c.kind == KindFree || c.action == ACT_PAIN || c.x < 0 || c.x >= 800) c = creatures_[i];
            // No hero dies: the frame stays the same game.
            if (i < kFirstMonsterSlot) c.invulnerable = 255;
        }
        for (int i = 0; i < kMaxBubbles; ++i)
            if (!s.Bubbles[i].active || s.Bubbles[i].action == ACT_BUBBLE_POP ||
                s.Bubbles[i].action == ACT_BUBBLE_POP_ALONE)
                s.Bubbles[i] = bubbles_[i];
        for (int i = 0; i < kMaxBonusItems; ++i)
            if (!s.BonusItems[i].item) s.BonusItems[i] = bonus_[i];
        for (int i = 0; i < kMaxBullets; ++i)
            if (!s.Bullets[i].used) s.Bullets[i] = bullets_[i];
        for (int i = 0; i < kMaxWaterStreams; ++i)
            if (!s.WaterStreams[i].used) s.WaterStreams[i] = water_[i];
        for (int i = 0; i < kMaxFloorHazards; ++i) {
            if (!s.FireHazards[i].life) s.FireHazards[i] = fire_[i];
            if (!s.IceHazards[i].life) s.IceHazards[i] = ice_[i];
        }
        const int64_t now = GameClock::Now();
        for (int i = 0; i < 256; ++i) {
            ItemInstance& it = level.items[i];
            if (it.kind && it.visible) continue;
            it = items_[i];
            it.expireTime = int32_t(now + 3600000);
        }
        for (int i = 0; i < kMaxParticles; ++i) {
            Particle& q = Particles[i];
            if (q.type) continue;
            static const int16_t kinds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 100, 253, 254, 255};
            q = Particle{};
            q.type = kinds[i % 13];
            q.frame = 1;
            q.x = float((i * 37) % 790);
            q.y = float((i * 53) % 530);
            q.vx = float(i % 3 - 1) * 0.5f;
            q.vy = -0.5f;
            q.lifetime = 150;
            q.step = 4;
        }
        for (int i = 0; i < kMaxCoronas; ++i)
            if (!D3DEffects.Coronas[i].colour) {
                const int x = 25 + (i % 8) * 100, y = 40 + (i / 8) * 120;
                D3DEffects.Coronas[i] = Corona{0xC0FFD080u, x, y, x, y, 1 + 2 * (i % 3), 0};
            }
        for (int i = 0; i < kMaxFlames; ++i)
            if (!D3DEffects.Flames[i].used)
                D3DEffects.Flames[i] = Flame{-1, 50 + (i % 8) * 100, 100 + (i / 8) * 120, 16, 40};
    }

private:
    // The records the frame is refilled from: the stage's own heroes, and
    // the stage's monster kinds spread over every floor.
    void Snapshot() {
        Play p = ThePlay();
        Stage& s = p.stage;
        int kinds[kCreatureKinds] = {}, nKinds = 0;
        for (int i = 0; i < s.MonsterCount; ++i)
            if (s.MonsterList[i].kind >= KindVedro && nKinds < kCreatureKinds)
                kinds[nKinds++] = s.MonsterList[i].kind;
        if (!nKinds) kinds[nKinds++] = KindTapki;
        // Feet on the shelf, the planks and the pool's floor.
        const float floors[] = {374, 249, 524};
        for (int i = 0; i < kMaxCreatures; ++i) {
            Creature c = s.Creatures[i];
            if (i >= kFirstMonsterSlot) {
                const int kind = kinds[i % nKinds];
                c = Creature{};
                const CreatureParams& k = p.world.Constants.creatures[kind];
                c.kind = uint8_t(kind);
                c.w = k.w;
                c.h = k.h;
                c.hitPoints = k.hit;
                c.action = ACT_WALK;
                c.facing = uint8_t(i & 1);
                const int row = i % 3;
                c.x = row == 0   ? float(310 + (i * 23) % 180)
                      : row == 1 ? float(360 + (i * 19) % 80)
                                 : float(140 + (i * 41) % 520);
                c.y = floors[row];
            } else if (c.kind == KindFree) {
                c.kind = uint8_t(i + 1);
                c.x = 100 + 600 * float(i);
                c.y = 499;
                c.w = 30;
                c.h = 40;
                c.action = ACT_WALK;
            }
            creatures_[i] = c;
        }
        for (int i = 0; i < kMaxBubbles; ++i) {
            Bubble b;
            b.active = 1;
            b.action = ACT_BUBBLE_FLY_UP;
            b.kind = i % 3 == 0 ? uint8_t(kinds[i % nKinds]) : 0;
            b.timer = 1 << 30;
            b.x = float(20 + (i * 26) % 760);
            b.y = float(60 + (i * 47) % 420);
            b.w = b.h = 40;
            bubbles_[i] = b;
        }
        int itemKinds[64], nItems = 0;
        for (int i = 1; i < kItemAnimations && nItems < 64; ++i)
            if (p.world.ItemAnimations[i]) itemKinds[nItems++] = i;
        if (!nItems) itemKinds[nItems++] = 1;
        for (int i = 0; i < kMaxBonusItems; ++i) {
            BonusItem b;
            b.item = uint16_t(itemKinds[i % nItems]);
            b.score = 100;
            b.x = int16_t(30 + (i * 19) % 740);
            b.y = int16_t(100 + (i / 10) * 100);
            b.targetX = b.x;
            b.targetY = b.y;
            b.action = i % 4 == 0 ? ACT_PI_FLY : ACT_PI_STAND;
            b.vx = int16_t(i % 4 == 0 ? 1 : 0);
            b.effect = uint16_t(i % 5 == 0 ? 1 : 0);
            b.vanishFrame = 1 << 30;
            bonus_[i] = b;
        }
        for (int i = 0; i < kMaxBullets; ++i) {
            Bullet b;
            b.used = 1;
            b.kind = uint8_t(1 + i % (kBulletKinds - 1));
            b.state = 1;
            b.x = float(100 + i * 80);
            b.y = float(150 + (i % 4) * 80);
            b.w = b.h = 20;
            b.vx = (i & 1) ? 2.0f : -2.0f;
            bullets_[i] = b;
        }
        for (int i = 0; i < kMaxWaterStreams; ++i) {
            WaterStream w;
            w.used = 1;
            w.direction = uint8_t(i & 1);
            for (int c = 0; c < kWaterStreamCells; ++c) {
                w.cells[c][0] = int16_t(4 + (i * 5 + c) % 24);
                w.cells[c][1] = int16_t(2 + i * 3);
            }
            water_[i] = w;
        }
        for (int i = 0; i < kMaxFloorHazards; ++i) {
            fire_[i] = FloorHazard{uint16_t(1000), uint8_t(1 + i % 30), uint8_t(4 + (i % 3) * 5), 0, 0, 0, 0};
            ice_[i] =
                FloorHazard{uint16_t(1000), uint8_t(1 + (i * 7) % 30), uint8_t(9 + (i % 3) * 5), 0, 0, 0, 0};
        }
        int itemDef = 0;
        for (int i = 1; i < p.world.ItemDefCount && !itemDef; ++i)
            if (p.world.ItemDefTable[i].name[0]) itemDef = i;
        for (int i = 0; i < 256; ++i) {
            ItemInstance it;
            it.pLevel = p.world.CurrentLevel;
            it.visible = 1;
            it.kind = itemDef ? itemDef : 1;
            it.value = 100;
            it.x = float(12 + (i % 32) * 25);
            it.y = float(40 + (i / 32) * 50);
            items_[i] = it;
        }
    }

    Creature creatures_[kMaxCreatures];
    Bubble bubbles_[kMaxBubbles];
    BonusItem bonus_[kMaxBonusItems];
    Bullet bullets_[kMaxBullets];
    WaterStream water_[kMaxWaterStreams];
    FloorHazard fire_[kMaxFloorHazards], ice_[kMaxFloorHazards];
    ItemInstance items_[256];
};

void NextFrame() {
    nullplat::AdvanceTicks(16);
    GameClock::Latch();
}

void Report(benchmark::State& state, const char* name, const std::vector<double>& v) {
    const Stats s = Of(v);
    state.counters[std::string(name) + "_mean_ms"] = s.mean;
    state.counters[std::string(name) + "_p99_ms"] = s.p99;
}

void BM_StressFrame(benchmark::State& state) {
    const int detail = int(state.range(0));
    Game3 game(detail);
    if (!game.ready) {
        state.SkipWithError("the game did not start (build the data first)");
        return;
    }
    GameScreen& screen = TheGameScreen();
    std::vector<double> frame, frameCpu, passes[kPasses], passesCpu[kPasses], lights, actors, bullets,
        hazards;
    int preempted = 0, playing = 0, redraws = 0;
    for (auto _ : state) {
        frame.clear();
        frameCpu.clear();
        for (auto& v : passes) v.clear();
        for (auto& v : passesCpu) v.clear();
        preempted = playing = 0;
        lights.clear();
        actors.clear();
        bullets.clear();
        hazards.clear();
        // The game screen's own calls, whole.
        const int prerendersBefore = screen.prerenders;
        for (int f = 0; f < kFrames; ++f) {
            game.Fill();
            NextFrame();
            Play p = ThePlay();
            const double c0 = ThreadMs();
            const auto t0 = Clock::now();
            Game::Update(p);
            Game::Animate(p);
            screen.Draw(p, Graphics::DrawTarget());
            if (p.world.RedrawLevel) screen.Prerender(p);
            frame.push_back(Ms(Clock::now() - t0));
            frameCpu.push_back(ThreadMs() - c0);
            if (frame.back() - frameCpu.back() > 0.5) ++preempted;
            // What was on the stage this frame.
            int n = 0;
            for (const Creature& c : p.stage.Creatures) n += c.kind != KindFree;
            for (const Bubble& b : p.stage.Bubbles) n += b.active != 0;
            for (const BonusItem& b : p.stage.BonusItems) n += b.item != 0;
            actors.push_back(n);
            int shots = 0, cells = 0;
            for (const Bullet& b : p.stage.Bullets) shots += b.used != 0;
            for (const WaterStream& w : p.stage.WaterStreams) cells += w.used != 0;
            for (const FloorHazard& h : p.stage.FireHazards) cells += h.life != 0;
            for (const FloorHazard& h : p.stage.IceHazards) cells += h.life != 0;
            bullets.push_back(shots);
            hazards.push_back(cells);
            playing += p.session.GameRunning && !p.stage.LevelStarting;
            // A frame where blinking heroes show.
            if (detail == 1 && f >= kFrames - 8 && p.stage.Frame % 8 == 4)
                WriteShot(std::getenv("WM_STRESS_SHOT"), Graphics::DrawTarget());
        }
        redraws = screen.prerenders - prerendersBefore;
        // The same calls one pass at a time.
        for (int f = 0; f < kFrames; ++f) {
            game.Fill();
            NextFrame();
            Play p = ThePlay();
            World& world = p.world;
            Surface* target = Graphics::DrawTarget();
            auto t = Clock::now();
            double c = ThreadMs();
            auto lap = [&](Pass pass) {
                const auto now = Clock::now();
                const double cpu = ThreadMs();
                passes[pass].push_back(Ms(now - t));
                passesCpu[pass].push_back(cpu - c);
                t = now;
                c = cpu;
            };
            Game::Update(p);
            lap(Update);
            if (screen.background) target->BltFast(0, 0, screen.background, nullptr, DDBLTFAST_NOCOLORKEY);
            lap(Background);
            StepD3DEffects();
            DrawD3DEffects(target);
            lap(Effects);
            int temp = 0;
            for (int i = 1; i < kTempLights; ++i) temp += TempLights[i].used != 0;
            lights.push_back(temp);
            // Each step's animation with its drawing.
            world.CurrentLevel->AnimateElements(world);
            world.CurrentLevel->DrawAnimatedElements(world, screen.view.tints, target);
            world.CurrentLevel->DrawLifts(world, target);
            Game::DrawBossHealth(p, screen.bossBar, target);
            Game::DrawHazards(p, target);
            Game::AnimateBonusItems(p);
            Game::DrawBonusItems(p, target);
            Game::AnimateCreatures(p);
            Game::DrawCreatures(p, target);
            Game::AnimateBullets(p);
            Game::DrawBullets(p, target);
            Game::AnimateBubbles(p);
            Game::DrawBubbles(p, target);
            Game::AnimateLostHearts(p);
            Game::DrawLostHearts(p, target);
            lap(Sprites);
            Lights::StepD3D();
            Lights::DrawD3D(target);
            lap(LightMap);
            Game::DrawParticles(target, screen.particles, screen.explode, screen.stars);
            lap(ParticlesPass);
            ScorePopups::Update(p.stage);
            ScorePopups::Draw(p.stage, target);
            Hud::Animate(p);
            Hud::Draw(p, target);
            lap(HudPass);
            // The level picture drawn again (a block broke): 0 most frames.
            if (world.RedrawLevel) screen.Prerender(p);
            lap(PrerenderPass);
        }
    }
    Report(state, "frame", frame);
    Report(state, "frame_cpu", frameCpu);
    // Left on the stage after each frame (before the refill).
    state.counters["actors"] = Of(actors).mean;
    state.counters["bullets"] = Of(bullets).mean;
    state.counters["streams_cells"] = Of(hazards).mean;
    state.counters["preempted_frames"] = preempted;
    state.counters["level_redraws"] = redraws;   // in the whole-frame run
    state.counters["playing_frames"] = playing;  // all of them, or the figures are of no game
    for (int i = 0; i < kPasses; ++i) {
        Report(state, kPassNames[i], passes[i]);
        Report(state, (std::string(kPassNames[i]) + "_cpu").c_str(), passesCpu[i]);
    }
    state.counters["temp_lights"] = Of(lights).mean;
    int live = 0;
    for (const Particle& q : Particles) live += q.type != 0;
    state.counters["particles"] = live;
}
BENCHMARK(BM_StressFrame)
    ->ArgName("detail")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The floor: every pixel of one frame touched once.
void BM_MemcpyFrame(benchmark::State& state) {
    std::vector<uint16_t> a(800 * 600, 0x1234), b(800 * 600);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size() * sizeof(uint16_t));
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMicrosecond);

// The peer: SDL copying the same frame.
void BM_SdlBlitFramePeer(benchmark::State& state) {
    SDL_Surface* a = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 16, SDL_PIXELFORMAT_RGB565);
    SDL_Surface* b = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 16, SDL_PIXELFORMAT_RGB565);
    SDL_FillRect(a, nullptr, 0x1234);
    for (auto _ : state) {
        SDL_BlitSurface(a, nullptr, b, nullptr);
        benchmark::DoNotOptimize(b->pixels);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
}
BENCHMARK(BM_SdlBlitFramePeer)->Unit(benchmark::kMicrosecond);

}  // namespace

WM_BENCH_MAIN()
