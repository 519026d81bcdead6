// Loading an episode's static world: LoadEpisodeData on the shipped Castle
// (description, constants, global sounds, element groups, teleports, play
// list), from the pack and from loose files, and its steps one by one. The
// peer is SDL_LoadFile reading the same files' bytes from the same loose
// copies.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "Engine/Core/DataFile.h"
#include "Engine/Core/Log.h"
#include "world/World.h"

namespace fs = std::filesystem;

namespace {

// What LoadEpisodeData reads, in its order (episode.ini twice: the
// description, then the teleports).
const char* const kEpisodeFiles[] = {"Levels\\Castle\\episode.ini",
                                     "Levels\\Castle\\const.ini",
                                     "Levels\\Castle\\global_sounds.ini",
                                     "Levels\\Castle\\groups.ini",
                                     "Elements\\Walls.ini",
                                     "Elements\\Platforms.ini",
                                     "Elements\\Ladders.ini",
                                     "Elements\\Back.ini",
                                     "Elements\\Water.ini",
                                     "Elements\\Springs.ini",
                                     "Elements\\Conveyors.ini",
                                     "Elements\\Breakable.ini",
                                     "Levels\\Castle\\episode.ini",
                                     "Levels\\Castle\\music_list.ini"};

// A scratch directory holding loose copies of the episode's files, taken
// from the built pack so both sources hold the same bytes. The harness
// works in it (the log goes there too).
struct Scratch {
    fs::path root;
    fs::path pack = fs::path(WM_RUN_DIR) / "Wobblemunk.dat";
    std::vector<std::string> diskPaths;
    bool ok = false;
    Scratch() {
        LogSetMirror(false);
        char tmpl[] = "/tmp/wm_bench_world_XXXXXX";
        root = mkdtemp(tmpl);
        fs::current_path(root);
        LogSetWriting(true);  // its cases time the log's cost too, into this directory
        LogStart();
        DataSources.Clear();
        if (!DataAddSource(pack.c_str(), "Data\\", 1)) return;
        for (const char* name : kEpisodeFiles) {
            FileBuffer b = DataLoadFile(name);
            if (!b) return;
            std::string disk = name;
            for (char& c : disk)
                if (c == '\\') c = '/';
            fs::create_directories((root / "loose" / disk).parent_path());
            std::ofstream((root / "loose" / disk).string(), std::ios::binary).write(b, DataGetFileSize());
            DataFreeFile(b);
            diskPaths.push_back((root / "loose" / disk).string());
        }
        ok = true;
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

Scratch& TheScratch() {
    static Scratch s;
    return s;
}

void UsePack() {
    DataSources.Clear();
    DataAddSource(TheScratch().pack.c_str(), "Data\\", 1);
}

void UseLoose() {
    DataSources.Clear();
    DataAddSource("none.dat", "Data\\", 3);
    DataSources.baseDirectory = (TheScratch().root / "loose").string();
}

World& TheBenchWorld() {
    static std::unique_ptr<World> w = std::make_unique<World>();
    return *w;
}

bool Ready(benchmark::State& state) {
    if (TheScratch().ok) return true;
    state.SkipWithError("build the data first (the pack lacks the Castle)");
    return false;
}

void LoadEpisode(benchmark::State& state) {
    World& w = TheBenchWorld();
    for (auto _ : state) {
        if (!w.LoadEpisodeData("Levels\\Castle\\episode.ini")) {
            state.SkipWithError("LoadEpisodeData failed");
            return;
        }
        benchmark::DoNotOptimize(w.ElementDefTable[1].registered);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_LoadEpisodeDataPack(benchmark::State& state) {
    if (!Ready(state)) return;
    UsePack();
    LoadEpisode(state);
}
BENCHMARK(BM_LoadEpisodeDataPack)->Unit(benchmark::kMicrosecond);

void BM_LoadEpisodeDataLoose(benchmark::State& state) {
    if (!Ready(state)) return;
    UseLoose();
    LoadEpisode(state);
}
BENCHMARK(BM_LoadEpisodeDataLoose)->Unit(benchmark::kMicrosecond);

// Where the time goes, step by step (loose files).
void BM_StepReadEpisodeIni(benchmark::State& state) {
    if (!Ready(state)) return;
    UseLoose();
    World& w = TheBenchWorld();
    for (auto _ : state) benchmark::DoNotOptimize(ReadEpisodeIni(w, "Levels\\Castle\\episode.ini"));
}
BENCHMARK(BM_StepReadEpisodeIni)->Unit(benchmark::kMicrosecond);

void BM_StepLoadGroups(benchmark::State& state) {
    if (!Ready(state)) return;
    UseLoose();
    World& w = TheBenchWorld();
    ReadEpisodeIni(w, "Levels\\Castle\\episode.ini");
    for (auto _ : state) benchmark::DoNotOptimize(ElementDefs::LoadGroups(w));
}
BENCHMARK(BM_StepLoadGroups)->Unit(benchmark::kMicrosecond);

// The same without the log: every registered element writes a line, and
// each line opens and closes "Log.txt".
void BM_StepParseGroupsNoLog(benchmark::State& state) {
    if (!Ready(state)) return;
    UseLoose();
    std::vector<std::string> texts;
    for (const char* name : kEpisodeFiles) {
        if (std::string(name).rfind("Elements\\", 0) != 0) continue;
        FileBuffer b = DataLoadFile(name);
        texts.emplace_back(b, size_t(DataGetFileSize()));
        DataFreeFile(b);
    }
    World& w = TheBenchWorld();
    const fs::path old = fs::current_path();
    fs::create_directories(TheScratch().root / "nolog" / "Log.txt");  // a directory: the log cannot open
    fs::current_path(TheScratch().root / "nolog");
    for (auto _ : state) {
        ElementDefs::Clear(w);
        for (const std::string& t : texts) ElementDefs::ParseGroupText(w, t.c_str());
        benchmark::DoNotOptimize(w.ElementDefTable[1].registered);
    }
    fs::current_path(old);
}
BENCHMARK(BM_StepParseGroupsNoLog)->Unit(benchmark::kMicrosecond);

void BM_StepTeleports(benchmark::State& state) {
    if (!Ready(state)) return;
    UseLoose();
    World& w = TheBenchWorld();
    for (auto _ : state) {
        Teleports::Load(w, "Levels\\Castle\\episode.ini");
        benchmark::DoNotOptimize(w.TeleportTable[1].used);
    }
}
BENCHMARK(BM_StepTeleports)->Unit(benchmark::kMicrosecond);

// The peer: SDL reading the same bytes from the same loose copies.
void BM_SdlLoadFile(benchmark::State& state) {
    if (!Ready(state)) return;
    const std::vector<std::string>& paths = TheScratch().diskPaths;
    for (auto _ : state) {
        long sum = 0;
        for (const std::string& p : paths) {
            size_t size = 0;
            void* b = SDL_LoadFile(p.c_str(), &size);
            if (!b) {
                state.SkipWithError("SDL_LoadFile failed");
                return;
            }
            sum += long(size);
            SDL_free(b);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SdlLoadFile)->Unit(benchmark::kMicrosecond);

}  // namespace

WM_BENCH_MAIN()
