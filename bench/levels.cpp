// Reading the shipped episode's level files, as the game does on every
// level switch: the level record built, every Level_* file read and its
// records placed against the Castle's definitions, the tile map made. The
// peer is SDL_LoadFile of the same files in the same run; the other cases
// split the game's time into the file read, the record parse and the
// level record itself.
//
// The files are the build's own, named as the game names them
// ("Levels\Castle\Level_*"): loose under <build>/gendata, packed in
// <build>/run/Wobblemunk.dat; definitions from the pack.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "Engine/Core/DataFile.h"
#include "Engine/Core/Log.h"
#include "world/Level.h"
#include "world/LevelFile.h"
#include "world/World.h"

namespace fs = std::filesystem;

namespace {

struct Shipped {
    std::vector<std::string> names;  // as the game names them: "Levels\\Castle\\Level_..."
    std::vector<std::string> paths;  // the loose files themselves, for SDL
    size_t bytes = 0;
    std::unique_ptr<World> world;
    std::string loose, packed;  // the base directories of the loose files and of the pack
    std::string problem;        // why the benches cannot run; empty when they can
};

Shipped& Data() {
    static Shipped s = [] {
        Shipped d;
        LogSetMirror(false);
        const fs::path build = fs::path(WM_RUN_DIR).parent_path();
        const fs::path dir = build / "gendata" / "Levels" / "Castle";
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir, ec))
            if (e.path().filename().string().rfind("Level_", 0) == 0 && !e.path().has_extension()) {
                d.paths.push_back(e.path().string());
                d.names.push_back("Levels\\Castle\\" + e.path().filename().string());
                d.bytes += size_t(e.file_size());
            }
        std::sort(d.paths.begin(), d.paths.end());
        std::sort(d.names.begin(), d.names.end());
        d.world = std::make_unique<World>();
        d.loose = (build / "gendata").string();
        d.packed = WM_RUN_DIR;  // no Levels folder there: every level comes from the pack
        if (d.names.empty()) {
            d.problem = "no level files in " + dir.string() + " (build the data first)";
        } else if (!benchmain::UseRunDirectory()) {
            d.problem = "the pack does not open (build the data first)";
        } else {
            d.world->LoadEpisodeData(nullptr);
            ItemDefs::Load(*d.world);
            if (!d.world->WorldReady) d.problem = "the Castle's definitions do not load";
        }
        return d;
    }();
    return s;
}

// The shipped levels, read from loose files or from the pack; null when the
// bench cannot run (it is then stopped with the reason).
Shipped* Ready(benchmark::State& state, bool loose) {
    Shipped& d = Data();
    if (!d.problem.empty()) {
        state.SkipWithError(d.problem.c_str());
        return nullptr;
    }
    DataSources.baseDirectory = loose ? d.loose : d.packed;
    return &d;
}

// Every level loads: a figure of refusals is no figure.
bool EveryLevelLoads(benchmark::State& state, const Shipped& d) {
    for (const std::string& name : d.names) {
        auto level = std::make_unique<Level>(0);
        if (!level->Load(*d.world, name.c_str())) {
            state.SkipWithError((name + " does not load").c_str());
            return false;
        }
    }
    return true;
}

void Finish(benchmark::State& state, const Shipped& d) {
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(d.bytes));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(d.names.size()));
    state.counters["levels"] = double(d.names.size());
}

// What the game does per level: a fresh record, Load, the tile map.
void BM_LevelLoadEveryCastleLevel(benchmark::State& state) {
    Shipped* s = Ready(state, true);
    if (!s || !EveryLevelLoads(state, *s)) return;
    Shipped& d = *s;
    for (auto _ : state) {
        for (const std::string& name : d.names) {
            auto level = std::make_unique<Level>(0);
            benchmark::DoNotOptimize(level->Load(*d.world, name.c_str()));
            level->BuildTileMap();
            benchmark::DoNotOptimize(level->GetTile(21, 0));
        }
    }
    Finish(state, d);
}
BENCHMARK(BM_LevelLoadEveryCastleLevel);

// The same from the pack, as the game runs.
void BM_LevelLoadEveryCastleLevelFromPack(benchmark::State& state) {
    Shipped* s = Ready(state, false);
    if (!s || !EveryLevelLoads(state, *s)) return;
    Shipped& d = *s;
    for (auto _ : state) {
        for (const std::string& name : d.names) {
            auto level = std::make_unique<Level>(0);
            benchmark::DoNotOptimize(level->Load(*d.world, name.c_str()));
            level->BuildTileMap();
            benchmark::DoNotOptimize(level->GetTile(21, 0));
        }
    }
    Finish(state, d);
}
BENCHMARK(BM_LevelLoadEveryCastleLevelFromPack);

// The peer: the same files' bytes through SDL.
void BM_SdlLoadFileSameBytes(benchmark::State& state) {
    Shipped* s = Ready(state, true);
    if (!s) return;
    Shipped& d = *s;
    for (auto _ : state) {
        for (const std::string& path : d.paths) {
            size_t size = 0;
            void* p = SDL_LoadFile(path.c_str(), &size);
            benchmark::DoNotOptimize(p);
            SDL_free(p);
        }
    }
    Finish(state, d);
}
BENCHMARK(BM_SdlLoadFileSameBytes);

// Where the time goes: the data layer's read alone (the level file and the
// look for its message script) ...
void BM_DataLoadFileSameBytes(benchmark::State& state) {
    Shipped* s = Ready(state, true);
    if (!s) return;
    Shipped& d = *s;
    for (const std::string& name : d.names) {
        FileBuffer b = DataLoadFile(name.c_str());
        if (!b) {
            state.SkipWithError((name + " does not load").c_str());
            return;
        }
        DataFreeFile(b);
    }
    for (auto _ : state) {
        for (const std::string& name : d.names) {
            FileBuffer b = DataLoadFile(name.c_str());
            benchmark::DoNotOptimize(b);
            DataFreeFile(b);
            FileBuffer t = DataLoadFile((name + ".txt").c_str());
            if (t) DataFreeFile(t);
        }
    }
    Finish(state, d);
}
BENCHMARK(BM_DataLoadFileSameBytes);

// ... the record parse over bytes already in memory ...
void BM_LevelFileParseOnly(benchmark::State& state) {
    Shipped* s = Ready(state, true);
    if (!s) return;
    Shipped& d = *s;
    std::vector<std::string> files;
    for (const std::string& name : d.names) {
        FileBuffer b = DataLoadFile(name.c_str());
        if (!b) {
            state.SkipWithError((name + " does not load").c_str());
            return;
        }
        files.emplace_back(b, size_t(DataGetFileSize()));
        DataFreeFile(b);
    }
    for (auto _ : state) {
        for (const std::string& f : files) {
            levelfile::LevelFileData data;
            levelfile::ReadReport report;
            benchmark::DoNotOptimize(
                levelfile::Read(reinterpret_cast<const uint8_t*>(f.data()), f.size(), data, report));
        }
    }
    Finish(state, d);
}
BENCHMARK(BM_LevelFileParseOnly);

// ... and the empty level record (500 element slots, 512 item slots).
void BM_LevelRecordOnly(benchmark::State& state) {
    Shipped* s = Ready(state, true);
    if (!s) return;
    Shipped& d = *s;
    for (auto _ : state) {
        for (size_t i = 0; i < d.names.size(); ++i) {
            auto level = std::make_unique<Level>(0);
            benchmark::DoNotOptimize(level.get());
        }
    }
    Finish(state, d);
}
BENCHMARK(BM_LevelRecordOnly);

}  // namespace

WM_BENCH_MAIN()
