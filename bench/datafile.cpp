// The data-file layer and the INI reader under the loads the game puts on
// them: a 500-section frame list read key by key (every lookup rescans), and
// 3000 files read from loose files and from the pack. SDL_LoadFile over the
// same loose files is the peer.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "Engine/Core/DataFile.h"
#include "Engine/Core/IniFile.h"
#include "Engine/Core/Log.h"
#include "tools/packtool/PackWriter.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSections = 500;
constexpr int kFiles = 3000;
constexpr int kDirs = 30;

// The sections describe 25 x 25 cells laid out 32 to a row. Section 33 gets x = 25 and y = 25; the
// last one, 499, gets x = 475 and y = 375.
std::string FrmText() {
    std::string t;
    char buf[160];
    for (int i = 0; i < kSections; ++i) {
        std::snprintf(buf, sizeof buf, "[Sprite %d]\nx = %d\ny = %d\nw = 25\nh = 25\n", i, (i % 32) * 25,
                      (i / 32) * 25);
        t += buf;
    }
    return t;
}

void BM_IniFrameListRescans(benchmark::State& state) {
    const std::string text = FrmText();
    IniFile ini(nullptr);
    // The two extra bytes hold the string's own terminator, copied by the memcpy, and a second
    // zero written after it.
    ini.Data = static_cast<char*>(std::malloc(text.size() + 2));
    std::memcpy(ini.Data, text.c_str(), text.size() + 1);
    ini.Data[text.size() + 1] = 0;
    char sec[32];
    for (auto _ : state) {
        long sum = 0;
        for (int i = 0; i < kSections; ++i) {
            std::snprintf(sec, sizeof sec, "Sprite %d", i);
            if (!ini.SetSection(sec)) break;
            // The section argument is null because SetSection has just chosen the section. Adding
            // the values up gives the loop a result that DoNotOptimize can keep alive.
            sum += ini.GetInt(nullptr, "x", 0) + ini.GetInt(nullptr, "y", 0) + ini.GetInt(nullptr, "w", 0) +
                   ini.GetInt(nullptr, "h", 0);
        }
        benchmark::DoNotOptimize(sum);
    }
    // One item is a section, which stands for one SetSection and four key lookups.
    state.SetItemsProcessed(state.iterations() * kSections);
}
BENCHMARK(BM_IniFrameListRescans)->Unit(benchmark::kMillisecond);

// A tree of 3000 small files, and the same files in a pack, made once.
struct Tree {
    fs::path root;
    std::vector<std::string> names;       // as the game asks: backslashes, exact case
    std::vector<std::string> upperNames;  // the same in capitals
    std::vector<std::string> paths;       // on disk, for the peer
    Tree() {
        LogSetMirror(false);
        // mkdtemp overwrites the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/wm_bench_data_XXXXXX";
        root = mkdtemp(tmpl);
        std::vector<packwriter::Entry> entries;
        std::string body(2048, 'x');
        for (int i = 0; i < kFiles; ++i) {
            char name[64];
            // Files are dealt out to the directories in turn, 100 to each. File 31 becomes
            // Dir01\Item_0031.anm, and DIR01\ITEM_0031.ANM in upperNames.
            std::snprintf(name, sizeof name, "Dir%02d\\Item_%04d.anm", i % kDirs, i);
            std::string rel = name;
            std::string up = rel;
            // The cast matters because toupper is undefined for negative values other than EOF,
            // which a plain char may hold.
            for (char& c : up) c = char(std::toupper(static_cast<unsigned char>(c)));
            std::string disk = rel;
            for (char& c : disk)
                if (c == '\\') c = '/';
            fs::create_directories((root / "loose" / disk).parent_path());
            // The first byte varies from file to file, and it is the byte the load loops add up.
            body[0] = char('a' + i % 26);
            // The temporary stream is closed at the end of this statement, so the file is complete
            // before anything reads it.
            std::ofstream((root / "loose" / disk).string(), std::ios::binary) << body;
            names.push_back(rel);
            upperNames.push_back(up);
            paths.push_back((root / "loose" / disk).string());
            entries.push_back({rel, body});
        }
        std::string pack;
        packwriter::BuildPack(entries, pack);
        fs::create_directories(root / "packed");
        std::ofstream((root / "packed" / "Wobblemunk.dat").string(), std::ios::binary) << pack;
    }
    ~Tree() {
        // With an error_code, remove_all reports failure without throwing, which would be fatal in
        // a destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

Tree& TheTree() {
    // The tree is built on the first call, which the benchmarks make before their timed loops, and
    // is deleted at normal program exit.
    static Tree t;
    return t;
}

// Names stay relative, as the game's: loose files are found under dir.
void UseSource(const fs::path& dir, int flags) {
    // Sources are global, so those of the previous benchmark are dropped first; otherwise a lookup
    // could still be answered from them. The pack is written only under packed, so the loose
    // directory has no Wobblemunk.dat.
    DataSources.Clear();
    DataAddSource((dir / "Wobblemunk.dat").c_str(), "Data\\", flags);
    DataSources.baseDirectory = dir.string();
}

void LoadAll(benchmark::State& state, const std::vector<std::string>& names) {
    for (auto _ : state) {
        long sum = 0;
        for (const std::string& n : names) {
            FileBuffer b = DataLoadFile(n.c_str());
            if (!b) {
                // One missing file ends the whole benchmark with an error, so that a failed lookup
                // can't pass for a fast one.
                state.SkipWithError("file not found");
                return;
            }
            // Reading b[0] relies on the files not being empty; each holds 2048 bytes. Freeing is
            // timed too, and only one file is held at a time.
            sum += b[0];
            DataFreeFile(b);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(names.size()));
}

void BM_LooseExactCase(benchmark::State& state) {
    UseSource(TheTree().root / "loose", 3);
    LoadAll(state, TheTree().names);
}
BENCHMARK(BM_LooseExactCase)->Unit(benchmark::kMillisecond);

void BM_LooseOtherCase(benchmark::State& state) {
    UseSource(TheTree().root / "loose", 3);
    // These names differ in case from the files on disk, so on a case-sensitive file system the
    // path as given doesn't exist.
    LoadAll(state, TheTree().upperNames);
}
BENCHMARK(BM_LooseOtherCase)->Unit(benchmark::kMillisecond);

void BM_Pack(benchmark::State& state) {
    UseSource(TheTree().root / "packed", 1);
    LoadAll(state, TheTree().names);
}
BENCHMARK(BM_Pack)->Unit(benchmark::kMillisecond);

// The peer: SDL reading the same loose files by their exact paths.
void BM_SdlLoadFile(benchmark::State& state) {
    const std::vector<std::string>& paths = TheTree().paths;
    for (auto _ : state) {
        long sum = 0;
        for (const std::string& p : paths) {
            size_t size = 0;
            void* b = SDL_LoadFile(p.c_str(), &size);
            if (!b) {
                state.SkipWithError("SDL_LoadFile failed");
                return;
            }
            sum += static_cast<char*>(b)[0];
            // SDL allocated this buffer, so it must go back through SDL_free. The release is timed
            // here as it is in LoadAll.
            SDL_free(b);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(paths.size()));
}
BENCHMARK(BM_SdlLoadFile)->Unit(benchmark::kMillisecond);

}  // namespace

WM_BENCH_MAIN()
