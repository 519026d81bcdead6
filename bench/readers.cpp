// The readers at the sizes a big episode or a hostile data author gives
// them: packs of 100 / 3,000 / 30,000 entries (open and load every entry
// once, and one lookup that misses), INI files of 50 / 500 / 5,000
// sections read key by key, a frame list of 20,000 sections, and a 1 MB
// line of keywords inside the blocks of an animation script, a sound bank
// and the music list; a text table of a million broken entries. The peer is
// SDL_LoadFile reading the same bytes.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "Engine/Core/DataFile.h"
#include "Engine/Core/IniFile.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/StringTable.h"
#include "Engine/Graphics/Animation.h"
#include "Engine/Graphics/FramesHolder.h"
#include "Engine/Sound/Music.h"
#include "Engine/Sound/Sound.h"
#include "tools/packtool/PackWriter.h"

namespace fs = std::filesystem;

namespace {

// One scratch directory for the whole run; the log goes there too.
struct Scratch {
    fs::path root;
    fs::path old;
    Scratch() {
        LogSetMirror(false);
        char tmpl[] = "/tmp/wm_bench_readers_XXXXXX";
        root = mkdtemp(tmpl);
        old = fs::current_path();
        fs::current_path(root);
        LogStart();
    }
    ~Scratch() {
        DataSources.Clear();
        fs::current_path(old);
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

Scratch& TheScratch() {
    static Scratch s;
    return s;
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p.string(), std::ios::binary) << bytes;
}

// Serves the data of dir (its pack when there is one) as the game would.
void UseDir(const fs::path& dir) {
    DataSources.Clear();
    DataAddSource((dir / "Wobblemunk.dat").c_str(), "Data\\", 3);
    DataSources.baseDirectory = dir.string();
}

std::string SdlLoad(const fs::path& p) {
    size_t size = 0;
    void* b = SDL_LoadFile(p.string().c_str(), &size);
    if (!b) return {};
    std::string s(static_cast<char*>(b), size);
    SDL_free(b);
    return s;
}

void SdlLoadFileOf(benchmark::State& state, const fs::path& p) {
    for (auto _ : state) {
        size_t size = 0;
        void* b = SDL_LoadFile(p.string().c_str(), &size);
        if (!b) {
            state.SkipWithError("SDL_LoadFile failed");
            return;
        }
        benchmark::DoNotOptimize(static_cast<char*>(b)[0]);
        SDL_free(b);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(fs::file_size(p)));
}

// ---- the pack ----

struct Pack {
    fs::path dir;
    std::vector<std::string> names;
};

const Pack& PackOf(int entries) {
    static std::map<int, std::unique_ptr<Pack>> packs;
    auto& slot = packs[entries];
    if (slot) return *slot;
    slot = std::make_unique<Pack>();
    slot->dir = TheScratch().root / ("pack" + std::to_string(entries));
    std::vector<packwriter::Entry> list;
    std::string body(512, 'x');
    for (int i = 0; i < entries; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "Levels\\Dir%03d\\Item_%05d.anm", i % 300, i);
        body[0] = char('a' + i % 26);
        list.push_back({name, body});
        slot->names.push_back(name);
    }
    std::string bytes;
    packwriter::BuildPack(list, bytes);
    WriteBytes(slot->dir / "Wobblemunk.dat", bytes);
    return *slot;
}

// Opens the pack and loads every entry once, as an episode load does.
void BM_PackOpenAndLoadAll(benchmark::State& state) {
    const Pack& p = PackOf(int(state.range(0)));
    for (auto _ : state) {
        UseDir(p.dir);
        long sum = 0;
        for (const std::string& n : p.names) {
            FileBuffer b = DataLoadFile(n.c_str());
            if (!b) {
                state.SkipWithError("entry not found");
                return;
            }
            sum += b[0];
            DataFreeFile(b);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PackOpenAndLoadAll)->Arg(100)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);

// A name that is in no source: every pack is searched twice.
void BM_PackLookupMiss(benchmark::State& state) {
    const Pack& p = PackOf(int(state.range(0)));
    UseDir(p.dir);
    for (auto _ : state) benchmark::DoNotOptimize(DataLoadFile("Levels\\Nowhere\\missing.anm"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PackLookupMiss)->Arg(100)->Arg(3000)->Arg(30000)->Unit(benchmark::kMicrosecond);

// The last entry in file order, in other case.
void BM_PackLookupLast(benchmark::State& state) {
    const Pack& p = PackOf(int(state.range(0)));
    UseDir(p.dir);
    std::string name = p.names.back();
    for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
    for (auto _ : state) {
        FileBuffer b = DataLoadFile(name.c_str());
        if (!b) {
            state.SkipWithError("entry not found");
            return;
        }
        DataFreeFile(b);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PackLookupLast)->Arg(100)->Arg(3000)->Arg(30000)->Unit(benchmark::kMicrosecond);

void BM_PeerSdlLoadPack(benchmark::State& state) {
    SdlLoadFileOf(state, PackOf(int(state.range(0))).dir / "Wobblemunk.dat");
}
BENCHMARK(BM_PeerSdlLoadPack)->Arg(100)->Arg(3000)->Arg(30000)->Unit(benchmark::kMicrosecond);

// ---- INI files ----

std::string FrameList(int sections) {
    std::string t;
    char buf[200];
    for (int i = 1; i <= sections; ++i) {
        std::snprintf(buf, sizeof buf, "[Sprite %d]\nname = frame%d\nrect = %d, %d, %d, %d\n", i, i,
                      (i % 32) * 25, (i / 32) * 25, (i % 32) * 25 + 25, (i / 32) * 25 + 25);
        t += buf;
    }
    return t;
}

fs::path FrameListFile(int sections) {
    const fs::path p = TheScratch().root / ("frm" + std::to_string(sections)) / "Sprites.frm";
    if (!fs::exists(p)) WriteBytes(p, FrameList(sections));
    return p;
}

// Every key of every section looked up once, as the frame-list reader does
// (it first counts the sections, then reads three keys of each).
void BM_IniKeyByKey(benchmark::State& state) {
    const int sections = int(state.range(0));
    const std::string text = SdlLoad(FrameListFile(sections));
    char sec[32], out[64];
    for (auto _ : state) {
        IniFile ini(nullptr);
        ini.Data = static_cast<char*>(std::malloc(text.size() + 2));
        std::memcpy(ini.Data, text.c_str(), text.size() + 1);
        ini.Data[text.size() + 1] = 0;
        long sum = 0;
        for (int i = 1; i <= sections + 1; ++i) {
            std::snprintf(sec, sizeof sec, "Sprite %d", i);
            if (!ini.FindSection(sec)) break;
        }
        for (int i = 1; i <= sections; ++i) {
            std::snprintf(sec, sizeof sec, "Sprite %d", i);
            ini.SetSection(sec);
            sum += ini.GetString(nullptr, "name", "", out, sizeof out);
            sum += ini.GetString(nullptr, "rectsx", "", out, sizeof out);
            sum += ini.GetString(nullptr, "rect", "", out, sizeof out);
        }
        if (sum == 0) state.SkipWithError("nothing read");
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * sections);
}
BENCHMARK(BM_IniKeyByKey)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_PeerSdlLoadIni(benchmark::State& state) { SdlLoadFileOf(state, FrameListFile(int(state.range(0)))); }
BENCHMARK(BM_PeerSdlLoadIni)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

// The frame list of 20,000 sections through the data layer.
void BM_FrameList20000(benchmark::State& state) {
    const fs::path p = FrameListFile(20000);
    UseDir(p.parent_path());
    for (auto _ : state) {
        FramesHolder f;
        if (!f.Init("Sprites.frm") || f.Count() != 20000) {
            state.SkipWithError("frame list not read");
            return;
        }
        benchmark::DoNotOptimize(f.frames);
    }
}
BENCHMARK(BM_FrameList20000)->Unit(benchmark::kMillisecond);

void BM_PeerSdlLoadFrameList20000(benchmark::State& state) { SdlLoadFileOf(state, FrameListFile(20000)); }
BENCHMARK(BM_PeerSdlLoadFrameList20000)->Unit(benchmark::kMicrosecond);

// ---- one line of 1 MB keywords inside each block ----

// The line's size in bytes comes from the argument; "*" alone is a keyword
// without a name.
std::string KeywordLine(int64_t bytes) { return std::string(size_t(bytes), '*'); }

std::string AnmText(int64_t bytes) {
    const std::string line = KeywordLine(bytes);
    return "*PARAMS\n{\n*BITMAP_SIZE 8, 8\n" + line + "\n}\n*SURFACE s\n{\n" + line +
           "\n}\n*ANIMATION a\n{\n*DELAY 5\n" + line + "\n}\n";
}

void BM_AnmKeywordLine(benchmark::State& state) {
    const std::string text = AnmText(state.range(0));
    WriteBytes(TheScratch().root / "anm" / "line.anm", text);
    for (auto _ : state) {
        auto a = std::make_unique<Animation>();
        a->LoadText("Anim\\", "line.anm", text.c_str(), text.size());
        benchmark::DoNotOptimize(a->bitmapWidth);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(BM_AnmKeywordLine)->Arg(1 << 17)->Arg(1 << 20)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PeerSdlLoadAnm(benchmark::State& state) {
    WriteBytes(TheScratch().root / "anm" / "line.anm", AnmText(state.range(0)));
    SdlLoadFileOf(state, TheScratch().root / "anm" / "line.anm");
}
BENCHMARK(BM_PeerSdlLoadAnm)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

void BM_SoundBankKeywordLine(benchmark::State& state) {
    const fs::path dir = TheScratch().root / "bank";
    WriteBytes(dir / "Sound" / "Creatures.ini", "*SOUND s\n{\n" + KeywordLine(state.range(0)) + "\n}\n");
    UseDir(dir);
    std::snprintf(FXSoundDir, sizeof FXSoundDir, "%s", "Sound");
    for (auto _ : state) benchmark::DoNotOptimize(FXLoadSoundGroup("Creatures"));
}
BENCHMARK(BM_SoundBankKeywordLine)->Arg(1 << 17)->Arg(1 << 20)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MusicListKeywordLine(benchmark::State& state) {
    const fs::path dir = TheScratch().root / "music";
    WriteBytes(dir / "Music" / "Music.ini", "*MUSIC m\n{\n" + KeywordLine(state.range(0)) + "\n}\n");
    UseDir(dir);
    for (auto _ : state) FXLoadMusicList();
}
BENCHMARK(BM_MusicListKeywordLine)->Arg(1 << 17)->Arg(1 << 20)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- the text table ----

// A million entry starts without "=" before one good entry: each is skipped,
// and the log gets one line for all of them.
void BM_TextTableMillionSkipped(benchmark::State& state) {
    std::string bytes;
    auto put = [&bytes](const char* s) {
        for (; *s; ++s) {
            bytes.push_back(*s);
            bytes.push_back(0);
        }
    };
    for (int64_t i = 0; i < state.range(0); ++i) put(":>");
    put(":>Key=text");
    const fs::path dir = TheScratch().root / "texts";
    WriteBytes(dir / "str.txt", bytes);
    UseDir(dir);
    for (auto _ : state) {
        LogStart();
        StringTable table(StringTable::kMaxEntries);
        if (!table.Load("str.txt") || table.count != 1) {
            state.SkipWithError("table not read");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * int64_t(bytes.size()));
}
BENCHMARK(BM_TextTableMillionSkipped)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    TheScratch();
    return benchmain::Run(argc, argv);
}
