// Keyed sprite blits: ours against SDL_BlitSurface (RGB565 -> RGB565 with a
// colour key, with and without RLE) on the same pixels in the same run,
// with a memcpy of the same rows as the roof. Plus the presenter's 565 ->
// XRGB8888 conversion of a full frame, against SDL_ConvertPixels.
//
// Every case draws the same list of sprite positions: odd x, some cut by
// the screen edges. "ns_px" is nanoseconds per drawn pixel (the library
// prints it with an "s" after the number, as for any inverted rate).

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/BenchMain.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Graphics/Surface.h"

namespace {

constexpr uint16_t kKey = 0xF81F;
constexpr int kScreenW = 800, kScreenH = 600;

enum Pattern { kSolid = 0, kRuns = 1, kNoise = 2 };

uint32_t g_seed = 1;
// The state wraps at 32 bits and the low eight bits are dropped from the result, leaving a 24-bit
// value. The low bits of such a generator repeat very quickly (the lowest merely alternates), and
// the callers take remainders and test bit 0.
uint32_t Next() {
    g_seed = g_seed * 1664525u + 1013904223u;
    return g_seed >> 8;
}

// Sprite pixels: solid (no key), runs (a sprite-like mix of opaque and
// transparent runs of 2..12 pixels, about a third transparent), noise
// (each pixel transparent with probability 1/2).
std::vector<uint16_t> SpritePixels(int side, Pattern p) {
    // The seed depends only on side and pattern, so every benchmark with the same pair gets
    // identical pixels, whatever ran before it. Side 32 with kRuns starts from 7 + 96 + 1 = 104.
    g_seed = 7u + uint32_t(side) * 3u + uint32_t(p);
    std::vector<uint16_t> px(size_t(side) * size_t(side));
    for (int y = 0; y < side; ++y) {
        int x = 0;
        bool clear = (Next() & 1) != 0;
        while (x < side) {
            // The remainder is 0..10, hence runs of 2..12; the inner loop cuts the last run at the
            // row's end.
            int run = 2 + int(Next() % 11);
            for (int i = 0; i < run && x < side; ++i, ++x) {
                uint16_t c = uint16_t(Next() & 0xFFFF);
                // A random colour equal to the key would turn an opaque pixel transparent, so it
                // becomes 0xF81E. A solid sprite therefore holds no key at all.
                if (c == kKey) c ^= 1;
                // Noise decides for each pixel and ignores the run; kRuns uses the one decision
                // made for the whole run.
                bool transparent = p == kNoise ? (Next() & 1) != 0 : (p == kRuns && clear);
                px[size_t(y) * side + x] = transparent ? kKey : c;
            }
            clear = p == kRuns ? ((Next() % 3) == 0) : false;
        }
    }
    return px;
}

struct Place {
    int x, y;
};

// Positions with odd x; every eighth cut at one of the four edges.
std::vector<Place> Places(int side) {
    std::vector<Place> v;
    // A fixed seed gives every benchmark of one side length the same list, which keeps their times
    // comparable.
    g_seed = 99;
    for (int i = 0; i < 64; ++i) {
        // These positions lie wholly on the screen: for side 32, x is at most 767 and ends at 799.
        // Setting bit 0 makes x odd without passing that limit, as the width minus the side is
        // even. Both numbers are drawn even when the switch replaces one, so the later positions
        // don't shift.
        int x = int(Next() % (kScreenW - side)) | 1, y = int(Next() % (kScreenH - side));
        switch (i % 8) {
            case 1:
                // The sides in use are multiples of 4, so this stays odd: side 32 gives -17,
                // leaving 15 columns on screen. The right-hand case gives 785, again with 15
                // columns left.
                x = -side / 2 - 1;
                break;
            case 3:
                x = kScreenW - side / 2 + 1;
                break;
            case 5:
                // Side 32 gives y = -10, so 22 rows remain; at the bottom edge y = 590 leaves 10.
                y = -side / 3;
                break;
            case 7:
                y = kScreenH - side / 3;
                break;
            default:
                break;
        }
        v.push_back({x, y});
    }
    return v;
}

// Pixels actually drawn per pass over the positions (after clipping).
int64_t DrawnPixels(int side, const std::vector<Place>& places) {
    int64_t n = 0;
    for (const Place& p : places) {
        // ClipBlit changes the position and rectangle through pointers, so it works on copies and
        // the list stays intact for the next pass. Callers set Graphics::Display.nHeight to the
        // benchmark's screen height before counting.
        int x = p.x, y = p.y;
        RECT r{0, 0, side, side};
        if (Graphics::ClipBlit(&x, &y, &r)) n += int64_t(r.right - r.left) * (r.bottom - r.top);
    }
    return n;
}

void SetCounters(benchmark::State& state, int64_t pixelsPerIteration) {
    state.SetItemsProcessed(int64_t(state.iterations()) * pixelsPerIteration);
    // The library multiplies this value by the iterations, divides by the time and then inverts.
    // With 1000 pixels in 500 ns per iteration, 1e-6 / 5e-7 = 2 inverts to 0.5 ns per pixel.
    state.counters["ns_px"] =
        benchmark::Counter(double(pixelsPerIteration) * 1e-9,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_OursKeyed(benchmark::State& state) {
    const int side = int(state.range(0));
    const Pattern pat = Pattern(state.range(1));
    Graphics::Display.nHeight = kScreenH;
    Surface* dst = Surface::Create(kScreenW, kScreenH);
    Surface* src = Surface::Create(side, side);
    std::vector<uint16_t> px = SpritePixels(side, pat);
    // Rows are copied one at a time because the surface decides where each row starts, while px is
    // tightly packed.
    for (int y = 0; y < side; ++y) std::memcpy(src->Row(y), &px[size_t(y) * side], size_t(side) * 2);
    src->SetColorKey(kKey);
    const std::vector<Place> places = Places(side);
    for (auto _ : state) {
        for (const Place& p : places) {
            int x = p.x, y = p.y;
            RECT r{0, 0, side, side};
            // The rectangle must be fresh for each sprite, since clipping one would otherwise
            // shrink the next. The clipping is part of the timed work, as it is inside
            // SDL_BlitSurface.
            if (Graphics::ClipBlit(&x, &y, &r))
                dst->BltFast(x, y, src, &r, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
        }
        benchmark::DoNotOptimize(dst->Pixels());
        benchmark::ClobberMemory();
    }
    SetCounters(state, DrawnPixels(side, places));
    src->Release();
    dst->Release();
}

void SdlKeyed(benchmark::State& state, bool rle) {
    const int side = int(state.range(0));
    const Pattern pat = Pattern(state.range(1));
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 16, SDL_PIXELFORMAT_RGB565);
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, side, side, 16, SDL_PIXELFORMAT_RGB565);
    if (!dst || !src) {
        state.SkipWithError("SDL_CreateRGBSurfaceWithFormat failed");
        return;
    }
    std::vector<uint16_t> px = SpritePixels(side, pat);
    for (int y = 0; y < side; ++y)
        std::memcpy(static_cast<uint8_t*>(src->pixels) + size_t(y) * src->pitch, &px[size_t(y) * side],
                    size_t(side) * 2);
    SDL_SetColorKey(src, SDL_TRUE, kKey);
    // SDL only notes the request here and encodes at the next blit, so the first timed pass
    // includes the encoding. The pixels and the key have to be in place by then.
    SDL_SetSurfaceRLE(src, rle ? 1 : 0);
    const std::vector<Place> places = Places(side);
    for (auto _ : state) {
        for (const Place& p : places) {
            // SDL writes the clipped rectangle back into d, so it is built anew for every blit.
            // SDL does its own clipping from the unclipped position.
            SDL_Rect d{p.x, p.y, side, side};
            SDL_BlitSurface(src, nullptr, dst, &d);
        }
        benchmark::DoNotOptimize(dst->pixels);
        benchmark::ClobberMemory();
    }
    // The SDL loop doesn't need this, but DrawnPixels below counts through ClipBlit and must use
    // the same screen height as the other cases.
    Graphics::Display.nHeight = kScreenH;
    SetCounters(state, DrawnPixels(side, places));
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
}

void BM_SdlKeyed(benchmark::State& state) { SdlKeyed(state, false); }
void BM_SdlKeyedRle(benchmark::State& state) { SdlKeyed(state, true); }

// The roof: the same clipped rows copied with memcpy, no key.
void BM_MemcpyRoof(benchmark::State& state) {
    const int side = int(state.range(0));
    Graphics::Display.nHeight = kScreenH;
    std::vector<uint16_t> dst(size_t(kScreenW) * kScreenH);
    std::vector<uint16_t> src = SpritePixels(side, kSolid);
    const std::vector<Place> places = Places(side);
    for (auto _ : state) {
        for (const Place& p : places) {
            int x = p.x, y = p.y;
            RECT r{0, 0, side, side};
            if (!Graphics::ClipBlit(&x, &y, &r)) continue;
            const size_t bytes = size_t(r.right - r.left) * 2;
            // The clipped y belongs to source row r.top, hence the subtraction. If y = -10 is
            // clipped to y = 0 with r.top = 10, source row 10 lands on screen row 0.
            for (int row = r.top; row < r.bottom; ++row)
                std::memcpy(&dst[size_t(y + row - r.top) * kScreenW + x], &src[size_t(row) * side + r.left],
                            bytes);
        }
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    SetCounters(state, DrawnPixels(side, places));
}

void SpriteArgs(benchmark::internal::Benchmark* b) {
    for (int side : {32, 64})
        for (int pat : {kSolid, kRuns, kNoise}) b->Args({side, pat});
    b->ArgNames({"side", "pattern"});
}

BENCHMARK(BM_OursKeyed)->Apply(SpriteArgs);
BENCHMARK(BM_SdlKeyed)->Apply(SpriteArgs);
BENCHMARK(BM_SdlKeyedRle)->Apply(SpriteArgs);
// No pattern argument here: memcpy moves the same bytes whatever the colours are.
BENCHMARK(BM_MemcpyRoof)->Arg(32)->Arg(64)->ArgName("side");

// The presenter's conversion: one table lookup per pixel, rows pitch apart.
void BM_Present565To8888(benchmark::State& state) {
    std::vector<uint32_t> table(65536);
    for (uint32_t p = 0; p < 65536; ++p) {
        uint32_t r = (p >> 11) & 0x1F, g = (p >> 5) & 0x3F, b = p & 0x1F;
        // The top bits of each channel are repeated in its low bits, so full intensity reaches
        // 255: red 31 gives 248 | 7 = 255 and red 16 gives 128 | 4 = 132. Green has six bits and
        // repeats its top two.
        table[p] = 0xFF000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) |
                   ((b << 3) | (b >> 2));
    }
    std::vector<uint16_t> frame = SpritePixels(600, kNoise);
    // The 600 x 600 noise is read on as a flat array of 800-pixel rows. Its 360000 pixels fill the
    // first 450 rows, and the last 150 rows hold the single value 0x1234.
    frame.resize(size_t(kScreenW) * kScreenH, 0x1234);
    std::vector<uint32_t> out(size_t(kScreenW) * kScreenH);
    for (auto _ : state) {
        for (int y = 0; y < kScreenH; ++y) {
            const uint16_t* s = &frame[size_t(y) * kScreenW];
            uint32_t* d = &out[size_t(y) * kScreenW];
            for (int x = 0; x < kScreenW; ++x) d[x] = table[s[x]];
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    SetCounters(state, int64_t(kScreenW) * kScreenH);
}

void BM_SdlConvert565To8888(benchmark::State& state) {
    std::vector<uint16_t> frame = SpritePixels(600, kNoise);
    frame.resize(size_t(kScreenW) * kScreenH, 0x1234);
    std::vector<uint32_t> out(size_t(kScreenW) * kScreenH);
    for (auto _ : state) {
        // Both pitches are in bytes: 1600 for the 16-bit rows and 3200 for the 32-bit rows. The
        // frame is built exactly as in BM_Present565To8888, so both convert the same pixels.
        SDL_ConvertPixels(kScreenW, kScreenH, SDL_PIXELFORMAT_RGB565, frame.data(), kScreenW * 2,
                          SDL_PIXELFORMAT_XRGB8888, out.data(), kScreenW * 4);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    SetCounters(state, int64_t(kScreenW) * kScreenH);
}

BENCHMARK(BM_Present565To8888);
BENCHMARK(BM_SdlConvert565To8888);

}  // namespace

WM_BENCH_MAIN()
