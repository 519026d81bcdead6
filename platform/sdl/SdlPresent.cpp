// Showing a frame: the 800x600 RGB565 frame converted and scaled into the
// window's surface (only the rows that changed), or handed to a streaming
// texture; letterboxed either way, and paced to the display when asked.

#include <SDL.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/sdl/SdlBackend.h"

namespace {

using namespace sdlback;

// The surface's pixel layout and the scaling maps, made again whenever the
// window's surface changes (a new size, a new format).
bool PrepareSurface(SDL_Surface* s) {
    Sdl& g = G();
    const SDL_PixelFormat* f = s->format;
    if (s == g.surface && s->w == g.surfW && s->h == g.surfH && f->format == g.surfFormat)
        return g.bytesPerPixel != 0;
    g.surface = s;
    g.surfW = s->w;
    g.surfH = s->h;
    g.surfFormat = f->format;
    g.fullUpdate = true;
    g.bytesPerPixel = f->BytesPerPixel;
    if (g.bytesPerPixel != 2 && g.bytesPerPixel != 4) {
        g.bytesPerPixel = 0;
        return false;
    }
    g.shiftR = f->Rshift;
    g.shiftG = f->Gshift;
    g.shiftB = f->Bshift;
    g.alpha = f->Amask;
    // The fast converter knows 8-bit channels at any place; anything else
    // goes through a table made with SDL's own mapping.
    g.colour.clear();
    bool plain32 = g.bytesPerPixel == 4 && f->Rmask == (0xFFu << f->Rshift) &&
                   f->Gmask == (0xFFu << f->Gshift) && f->Bmask == (0xFFu << f->Bshift);
    bool is565 = f->format == SDL_PIXELFORMAT_RGB565;
    if (!plain32 && !is565) {
        g.colour.resize(65536);
        for (uint32_t p = 0; p < 65536; ++p) {
            uint32_t r = (p >> 11) & 31, gr = (p >> 5) & 63, b = p & 31;
            g.colour[p] = SDL_MapRGB(f, Uint8((r << 3) | (r >> 2)), Uint8((gr << 2) | (gr >> 4)),
                                     Uint8((b << 3) | (b >> 2)));
        }
    }
    if (is565) g.bytesPerPixel = 2;
    g.box = plat::LetterboxRect(s->w, s->h, g.frameW, g.frameH);
    // Nearest source pixel for every target pixel, sampled at pixel centres,
    // and for every source pixel the first target pixel showing it (or a
    // later one): the targets of source x are first[x] .. first[x + 1] - 1.
    auto build = [](int frame, int extent, std::vector<int>& map, std::vector<int>& first) {
        map.resize(size_t(extent));
        for (int t = 0; t < extent; ++t)
            map[size_t(t)] = int((int64_t(2 * t + 1) * frame) / (2 * int64_t(extent)));
        first.assign(size_t(frame) + 1, extent);
        for (int t = extent - 1; t >= 0; --t) first[size_t(map[size_t(t)])] = t;
        for (int x = frame - 1; x >= 0; --x)
            if (first[size_t(x)] > first[size_t(x) + 1]) first[size_t(x)] = first[size_t(x) + 1];
    };
    build(g.frameW, g.box.w, g.xmap, g.xfirst);
    build(g.frameH, g.box.h, g.ymap, g.yfirst);
    // Read in whole groups of eight, so a little past the end.
    g.row.assign(size_t(g.frameW) + 8, 0);
    // For spreading a row eight target pixels at a time: each group's first
    // source pixel and where in the eight that follow each target finds its
    // own. Only when the frame grows, so the eight always cover the group.
    g.groupBase.clear();
    g.groupIndex.clear();
    if (g.box.w >= g.frameW) {
        for (int t = 0; t + 8 <= g.box.w; t += 8) {
            g.groupBase.push_back(g.xmap[size_t(t)]);
            for (int i = 0; i < 8; ++i) g.groupIndex.push_back(g.xmap[size_t(t + i)] - g.xmap[size_t(t)]);
        }
    }
    return true;
}

// Target pixels tx0 .. tx1 - 1 of one row from the converted source row.
void SpreadScalar(const uint32_t* row, uint32_t* d, int tx0, int tx1, const int* xm) {
    for (int tx = tx0; tx < tx1; ++tx) d[tx - tx0] = row[xm[tx]];
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void SpreadAvx2(const uint32_t* row, uint32_t* d, int tx0, int tx1,
                                                const int* xm, const int* base, const int* index) {
    int tx = tx0;
    for (; tx < tx1 && (tx & 7); ++tx) d[tx - tx0] = row[xm[tx]];
    for (; tx + 8 <= tx1; tx += 8) {
        const int g = tx >> 3;
        __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + base[g]));
        __m256i idx = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(index + 8 * g));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + (tx - tx0)),
                            _mm256_permutevar8x32_epi32(src, idx));
    }
    for (; tx < tx1; ++tx) d[tx - tx0] = row[xm[tx]];
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

// 565 -> 8-bit channels, each widened by repeating its top bits, so white
// stays white.
inline uint32_t Widen565(uint32_t p, int sr, int sg, int sb) {
    uint32_t r = (p >> 11) & 31, gr = (p >> 5) & 63, b = p & 31;
    r = (r << 3) | (r >> 2);
    gr = (gr << 2) | (gr >> 4);
    b = (b << 3) | (b >> 2);
    return (r << sr) | (gr << sg) | (b << sb);
}

// The common layout, X or A in the top byte then R, G, B: eight pixels a
// step, in 16-bit lanes, then interleaved into 32-bit pixels.
void Convert565ToXrgb(const uint16_t* src, uint32_t* dst, int n, uint32_t alpha) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i mF8 = _mm_set1_epi16(0xF8), mFC = _mm_set1_epi16(0xFC);
    const __m128i m3 = _mm_set1_epi16(3), m7 = _mm_set1_epi16(7);
    const __m128i a = _mm_set1_epi16(short((alpha >> 24) << 8));
    for (; x + 8 <= n; x += 8) {
        __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        __m128i r = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(p, 8), mF8), _mm_srli_epi16(p, 13));
        __m128i gr =
            _mm_or_si128(_mm_and_si128(_mm_srli_epi16(p, 3), mFC), _mm_and_si128(_mm_srli_epi16(p, 9), m3));
        __m128i b =
            _mm_or_si128(_mm_and_si128(_mm_slli_epi16(p, 3), mF8), _mm_and_si128(_mm_srli_epi16(p, 2), m7));
        __m128i lo = _mm_or_si128(_mm_slli_epi16(gr, 8), b);  // G, B
        __m128i hi = _mm_or_si128(a, r);                      // A, R
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_unpacklo_epi16(lo, hi));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x + 4), _mm_unpackhi_epi16(lo, hi));
    }
#endif
    for (; x < n; ++x) dst[x] = Widen565(src[x], 16, 8, 0) | alpha;
}

void ConvertRow(const uint16_t* src, void* dst, int n) {
    Sdl& g = G();
    if (g.bytesPerPixel == 2) {
        if (g.colour.empty()) {
            std::memcpy(dst, src, size_t(n) * 2);
        } else {
            uint16_t* d = static_cast<uint16_t*>(dst);
            for (int x = 0; x < n; ++x) d[x] = uint16_t(g.colour[src[x]]);
        }
    } else if (!g.colour.empty()) {
        uint32_t* d = static_cast<uint32_t*>(dst);
        for (int x = 0; x < n; ++x) d[x] = g.colour[src[x]];
    } else if (g.shiftR == 16 && g.shiftG == 8 && g.shiftB == 0) {
        Convert565ToXrgb(src, static_cast<uint32_t*>(dst), n, g.alpha);
    } else {
        uint32_t* d = static_cast<uint32_t*>(dst);
        for (int x = 0; x < n; ++x) d[x] = Widen565(src[x], g.shiftR, g.shiftG, g.shiftB) | g.alpha;
    }
}

// The first and last pixel where a row differs from what was shown; false
// when it does not differ at all. Both ends are found eight pixels at a
// time: in play a sprite changes a few pixels near one end of a row, and a
// pixel-by-pixel walk from the other end was most of the present's time.
bool ChangedSpan(const uint16_t* now, const uint16_t* shown, int n, int& x0, int& x1) {
    if (std::memcmp(now, shown, size_t(n) * 2) == 0) return false;
    int a = 0, b = n;
#if defined(__SSE2__)
    // Bit 2i of a mask is set when pixel i of the eight differs.
    auto differing = [&](int x) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(now + x));
        const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(shown + x));
        return ~_mm_movemask_epi8(_mm_cmpeq_epi16(p, q)) & 0x5555;
    };
    for (; a + 8 <= n; a += 8)
        if (int m = differing(a)) {
            a += __builtin_ctz(unsigned(m)) / 2;
            break;
        }
    for (; b - 8 >= a; b -= 8)
        if (int m = differing(b - 8)) {
            b = b - 8 + (31 - __builtin_clz(unsigned(m))) / 2 + 1;
            break;
        }
#endif
    while (now[a] == shown[a]) ++a;
    while (now[b - 1] == shown[b - 1]) --b;
    x0 = a;
    x1 = b - 1;
    return true;
}

// Source row sy, pixels x0..x1, into every target pixel that shows them.
void DrawSpan(SDL_Surface* s, const uint16_t* src, int sy, int x0, int x1) {
    Sdl& g = G();
    const plat::Rect b = g.box;
    const int bpp = g.bytesPerPixel;
    auto target = [&](int ty, int tx) {
        return static_cast<uint8_t*>(s->pixels) + size_t(b.y + ty) * size_t(s->pitch) +
               size_t(b.x + tx) * bpp;
    };
    if (b.w == g.frameW && b.h == g.frameH) {
        ConvertRow(src + x0, target(sy, x0), x1 - x0 + 1);
        return;
    }
    const int ty0 = g.yfirst[size_t(sy)], ty1 = g.yfirst[size_t(sy) + 1];
    const int tx0 = g.xfirst[size_t(x0)], tx1 = g.xfirst[size_t(x1) + 1];
    if (ty0 >= ty1 || tx0 >= tx1) return;  // shrunk away
    const int* xm = g.xmap.data();
    uint8_t* first = target(ty0, tx0);
    if (bpp == 2) {
        uint16_t* d = reinterpret_cast<uint16_t*>(first);
        if (g.colour.empty())
            for (int tx = tx0; tx < tx1; ++tx) d[tx - tx0] = src[xm[tx]];
        else
            for (int tx = tx0; tx < tx1; ++tx) d[tx - tx0] = uint16_t(g.colour[src[xm[tx]]]);
    } else {
        // Each source pixel is converted once, then spread across.
        ConvertRow(src + x0, g.row.data() + x0, x1 - x0 + 1);
        uint32_t* d = reinterpret_cast<uint32_t*>(first);
#if defined(__x86_64__)
        if (!g.groupBase.empty() && HasAvx2())
            SpreadAvx2(g.row.data(), d, tx0, tx1, xm, g.groupBase.data(), g.groupIndex.data());
        else
#endif
            SpreadScalar(g.row.data(), d, tx0, tx1, xm);
    }
    for (int ty = ty0 + 1; ty < ty1; ++ty) std::memcpy(target(ty, tx0), first, size_t(tx1 - tx0) * bpp);
}

// Our own presenter: only the rows that changed since the last frame are
// converted, scaled and sent to the display; an idle screen costs a compare.
void PresentToSurface(const uint16_t* pixels, int pitch) {
    Sdl& g = G();
    SDL_Surface* s = SDL_GetWindowSurface(g.window);
    if (!s || !PrepareSurface(s)) return;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
    const int fw = g.frameW, fh = g.frameH;
    const bool full = g.fullUpdate || g.shown.size() != size_t(fw) * size_t(fh);
    if (full) {
        g.shown.assign(size_t(fw) * size_t(fh), 0);
        for (int y = 0; y < s->h; ++y)
            std::memset(static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch), 0,
                        size_t(s->w) * size_t(g.bytesPerPixel));
    }
    // Changed rows gather into bands, each one rectangle for the display.
    g.rects.clear();
    int bandY0 = -1, bandX0 = 0, bandX1 = 0;
    auto closeBand = [&](int endY) {
        if (bandY0 < 0) return;
        const plat::Rect b = g.box;
        SDL_Rect r;
        r.x = b.x + g.xfirst[size_t(bandX0)];
        r.w = g.xfirst[size_t(bandX1) + 1] - g.xfirst[size_t(bandX0)];
        r.y = b.y + g.yfirst[size_t(bandY0)];
        r.h = g.yfirst[size_t(endY)] - g.yfirst[size_t(bandY0)];
        if (r.w > 0 && r.h > 0) g.rects.push_back(r);
        bandY0 = -1;
    };
    for (int sy = 0; sy < fh; ++sy) {
        const uint16_t* src = pixels + size_t(sy) * size_t(pitch);
        uint16_t* shown = g.shown.data() + size_t(sy) * size_t(fw);
        int x0 = 0, x1 = fw - 1;
        if (!full && !ChangedSpan(src, shown, fw, x0, x1)) {
            closeBand(sy);
            continue;
        }
        std::memcpy(shown + x0, src + x0, size_t(x1 - x0 + 1) * 2);
        DrawSpan(s, src, sy, x0, x1);
        if (bandY0 < 0) {
            bandY0 = sy;
            bandX0 = x0;
            bandX1 = x1;
        } else {
            bandX0 = x0 < bandX0 ? x0 : bandX0;
            bandX1 = x1 > bandX1 ? x1 : bandX1;
        }
    }
    closeBand(fh);
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    if (full) {
        SDL_UpdateWindowSurface(g.window);
        g.fullUpdate = false;
    } else if (!g.rects.empty()) {
        // Many small bands cost more in requests than one larger rectangle.
        if (g.rects.size() > 16) {
            SDL_Rect u = g.rects[0];
            for (const SDL_Rect& r : g.rects) SDL_UnionRect(&u, &r, &u);
            g.rects.assign(1, u);
        }
        SDL_UpdateWindowSurfaceRects(g.window, g.rects.data(), int(g.rects.size()));
    }
}

void PresentToTexture(const uint16_t* pixels, int pitch, bool vsync) {
    Sdl& g = G();
    if (!g.dummyVideo && g.vsyncState != int(vsync)) {
        SDL_RenderSetVSync(g.renderer, vsync ? 1 : 0);
        g.vsyncState = int(vsync);
    }
    if (!g.texture && !MakeTexture()) return;
    SDL_UpdateTexture(g.texture, nullptr, pixels, pitch * int(sizeof(uint16_t)));
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(g.renderer, &ow, &oh);
    plat::Rect b = plat::LetterboxRect(ow, oh, g.frameW, g.frameH);
    SDL_Rect dst{b.x, b.y, b.w, b.h};
    SDL_SetRenderDrawColor(g.renderer, 0, 0, 0, 255);
    SDL_RenderClear(g.renderer);
    SDL_RenderCopy(g.renderer, g.texture, nullptr, &dst);
    SDL_RenderPresent(g.renderer);
}

// Whether a present now comes too soon after the last one shown. A quarter
// of the frame time is left as slack, so a loop paced at the display's own
// rate never loses a frame to timer jitter.
bool TooSoon() {
    Sdl& g = G();
    if (!g.pace) return false;
    int hz = 0;
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(g.window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) hz = mode.refresh_rate;
    if (hz <= 0) hz = 60;  // not reported (a virtual display): the usual rate
    const uint64_t now = SDL_GetPerformanceCounter();
    const uint64_t minGap = SDL_GetPerformanceFrequency() * 3 / (4 * uint64_t(hz));
    if (g.lastShown != 0 && now - g.lastShown < minGap) return true;
    g.lastShown = now;
    return false;
}

}  // namespace

namespace plat {

void Present(const uint16_t* pixels, int width, int height, int pitch, bool vsync) {
    Sdl& g = G();
    if (!g.window || !pixels || width < g.frameW || height < g.frameH || pitch < width) return;
    if (TooSoon()) return;
    if (g.path == Presenter::Texture && g.renderer)
        PresentToTexture(pixels, pitch, vsync);
    else if (g.path == Presenter::Surface)
        PresentToSurface(pixels, pitch);
}

}  // namespace plat
