// Text drawing: a HUD-sized line of 30 glyphs and a page of 40 lines, with
// the glyph cache (second argument 1) and without it (0: every glyph is
// rendered by FreeType on every call). The SDL peer copies the same area
// from an already rendered picture: what text costs when nothing is
// rendered at all.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "Engine/Core/Log.h"
#include "Engine/Graphics/Font.h"
#include "Engine/Graphics/Graphics.h"

namespace {

const char* kFontName = "fonts\\font1.ttf";  // as the game names it, under the run directory
const char* kHudLine = "Score 0012450  Lives 3  Lvl 07";  // 30 characters

struct Canvas {
    std::vector<uint16_t> px = std::vector<uint16_t>(800 * 600, 0);
};

// The game's font, or null when it does not load.
Font* BenchFont() {
    static Font* f = [] {
        LogSetMirror(false);
        Font* font = new Font;
        if (!benchmain::UseRunDirectory() || !font->Load(kFontName)) {
            delete font;
            return static_cast<Font*>(nullptr);
        }
        return font;
    }();
    return f;
}

// The font set up on the canvas; null (the bench stopped) when the font did
// not load or the text draws nothing, so no figure times a print of nothing.
Font* Setup(benchmark::State& state, Canvas& c, int size, int mode, bool cache, const char* text) {
    Font* f = BenchFont();
    if (!f) {
        state.SkipWithError("the game's font does not load (build the data first)");
        return nullptr;
    }
    f->glyphCache = cache;
    f->ClearGlyphCache();
    f->SetTarget(c.px.data(), 800, 800, 600);
    f->SetClip(RECT{0, 0, 800, 600});
    f->SetSize(size);
    f->SetAntialias(mode, 0x000000);
    Font::Print(f, 10, 20, 0xFFFFFF, "%s", text);
    bool drawn = false;
    for (uint16_t p : c.px) drawn = drawn || p != 0;
    if (!drawn) {
        state.SkipWithError("the text draws nothing");
        return nullptr;
    }
    return f;
}

std::string Page() {
    std::string page;
    for (int i = 0; i < 40; ++i)
        page += "The quick brown fox jumps over the lazy dog " + std::to_string(i) + "\n";
    return page;
}

void BM_HudLine(benchmark::State& state) {
    Canvas c;
    Font* f = Setup(state, c, 15, int(state.range(0)), state.range(1) != 0, kHudLine);
    if (!f) return;
    for (auto _ : state) {
        Font::Print(f, 10, 20, 0xFFFFFF, "%s", kHudLine);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 30);
}
BENCHMARK(BM_HudLine)->Args({0, 0})->Args({0, 1})->Args({2, 0})->Args({2, 1});

void BM_Page40Lines(benchmark::State& state) {
    Canvas c;
    const std::string page = Page();
    Font* f = Setup(state, c, 12, 2, state.range(0) != 0, page.c_str());
    if (!f) return;
    for (auto _ : state) {
        Font::Print(f, 5, 14, 0xFFFFFF, "%s", page.c_str());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(page.size() - 40));
}
BENCHMARK(BM_Page40Lines)->Arg(0)->Arg(1);

void BM_TextWidthHudLine(benchmark::State& state) {
    Canvas c;
    Font* f = Setup(state, c, 15, 0, state.range(0) != 0, kHudLine);
    if (!f) return;
    f->ClearGlyphCache();
    if (Font::TextWidthW(f, u"Score 0012450  Lives 3  Lvl 07") <= 0) {
        state.SkipWithError("the line has no width");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(Font::TextWidthW(f, u"Score 0012450  Lives 3  Lvl 07"));
}
BENCHMARK(BM_TextWidthHudLine)->Arg(0)->Arg(1);

// Peer: SDL copying a pre-rendered area of the same size (a 30-glyph line
// at 15 px is about 280 x 18; the page about 800 x 560).
void BM_SdlPeerBlit(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, w, h, 16, SDL_PIXELFORMAT_RGB565);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 16, SDL_PIXELFORMAT_RGB565);
    SDL_SetColorKey(src, SDL_TRUE, 0);
    SDL_FillRect(src, nullptr, 0xFFFF);
    SDL_Rect at{10, 10, w, h};
    for (auto _ : state) {
        SDL_BlitSurface(src, nullptr, dst, &at);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
}
BENCHMARK(BM_SdlPeerBlit)->Args({280, 18})->Args({800, 560});

}  // namespace

WM_BENCH_MAIN()
