// Reading the shipped episode's level files, as the game does on every
// level switch: the level record built, every Level_* file read and its
// records placed against the Castle's definitions, the tile map made. The
// peer is SDL_LoadFile of the same files in the same run; the other cases
// split the game's time into the file read, the record parse and the
// level record itself.
//
// The files are the build's own: <build>/gendata/Levels/Castle/Level_*
// (the executable lives in <build>/bench), definitions from the pack.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/DataFile.h"
#include "Engine/Core/Log.h"
#include "world/Level.h"
#include "world/LevelFile.h"
#include "world/World.h"

namespace fs = std::filesystem;

namespace {

struct Shipped {
    std::vector<std::string> levels;  // absolute names, "/" separated
    std::vector<std::string> packed;  // the same as the game names them in the pack
    size_t bytes = 0;
    std::unique_ptr<World> world;
};

Shipped& Data() {
    static Shipped s = [] {
        Shipped d;
        LogSetMirror(false);
        const fs::path build = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
        const fs::path dir = build / "gendata" / "Levels" / "Castle";
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir, ec))
            if (e.path().filename().string().rfind("Level_", 0) == 0 && !e.path().has_extension()) {
                d.levels.push_back(e.path().string());
                d.packed.push_back("Levels\\Castle\\" + e.path().filename().string());
                d.bytes += size_t(e.file_size());
            }
        std::sort(d.levels.begin(), d.levels.end());
        std::sort(d.packed.begin(), d.packed.end());
        d.world = std::make_unique<World>();
        const std::string pack = (build / "run" / "Wobblemunk.dat").string();
        if (DataAddSource(pack.c_str(), "Data\\", 1)) {
            d.world->LoadEpisodeData(nullptr);
            ItemDefs::Load(*d.world);
        }
        if (d.levels.empty()) std::fprintf(stderr, "bench_levels: no level files in %s\n", dir.c_str());
        return d;
    }();
    return s;
}

void Finish(benchmark::State& state, const Shipped& d) {
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(d.bytes));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(d.levels.size()));
    state.counters["levels"] = double(d.levels.size());
}

// What the game does per level: a fresh record, Load, the tile map.
void BM_LevelLoadEveryCastleLevel(benchmark::State& state) {
    Shipped& d = Data();
    for (auto _ : state) {
        for (const std::string& path : d.levels) {
            auto level = std::make_unique<Level>(0);
            benchmark::DoNotOptimize(level->Load(*d.world, path.c_str()));
            level->BuildTileMap();
            benchmark::DoNotOptimize(level->GetTile(21, 0));
        }
    }
    Finish(state, d);
}
BENCHMARK(BM_LevelLoadEveryCastleLevel);

// The same from the pack, as the game runs.
void BM_LevelLoadEveryCastleLevelFromPack(benchmark::State& state) {
    Shipped& d = Data();
    for (auto _ : state) {
        for (const std::string& name : d.packed) {
            auto level = std::make_unique<Level>(0);
            if (!level->Load(*d.world, name.c_str())) state.SkipWithError("not in the pack");
            level->BuildTileMap();
            benchmark::DoNotOptimize(level->GetTile(21, 0));
        }
    }
    Finish(state, d);
}
BENCHMARK(BM_LevelLoadEveryCastleLevelFromPack);

// The peer: the same files' bytes through SDL.
void BM_SdlLoadFileSameBytes(benchmark::State& state) {
    Shipped& d = Data();
    for (auto _ : state) {
        for (const std::string& path : d.levels) {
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
    Shipped& d = Data();
    for (auto _ : state) {
        for (const std::string& path : d.levels) {
            FileBuffer b = DataLoadFile(path.c_str());
            benchmark::DoNotOptimize(b);
            DataFreeFile(b);
            FileBuffer t = DataLoadFile((path + ".txt").c_str());
            if (t) DataFreeFile(t);
        }
    }
    Finish(state, d);
}
BENCHMARK(BM_DataLoadFileSameBytes);

// ... the record parse over bytes already in memory ...
void BM_LevelFileParseOnly(benchmark::State& state) {
    Shipped& d = Data();
    std::vector<std::string> files;
    for (const std::string& path : d.levels) {
        FileBuffer b = DataLoadFile(path.c_str());
        files.emplace_back(b ? std::string(b, size_t(DataGetFileSize())) : std::string());
        if (b) DataFreeFile(b);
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
    Shipped& d = Data();
    for (auto _ : state) {
        for (size_t i = 0; i < d.levels.size(); ++i) {
            auto level = std::make_unique<Level>(0);
            benchmark::DoNotOptimize(level.get());
        }
    }
    Finish(state, d);
}
BENCHMARK(BM_LevelRecordOnly);

}  // namespace

BENCHMARK_MAIN();
