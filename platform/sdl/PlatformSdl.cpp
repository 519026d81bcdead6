// The SDL2 backend: one window showing the 800x600 RGB565 frame (letterboxed
// in desktop full screen) through a GPU texture or straight into the window's
// surface, events, keyboard by game key code, mouse in frame coordinates with
// the pointer warped after the game, up to two hot-pluggable joysticks,
// pull-model audio.

#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <string>
#include <vector>

#include "platform/Letterbox.h"
#include "platform/Platform.h"
#include "platform/ScancodeTable.h"
#include "platform/TextInput.h"

static_assert(SDL_SCANCODE_A == 4 && SDL_SCANCODE_Z == 29, "HID letter numbering");
static_assert(SDL_SCANCODE_PRINTSCREEN == 70 && SDL_SCANCODE_KP_EQUALS == 103, "HID numbering");
static_assert(SDL_SCANCODE_LCTRL == 224 && SDL_SCANCODE_RGUI == 231, "HID modifier numbering");

namespace {

constexpr const char* kSoftRasterisers[] = {"llvmpipe", "softpipe", "swrast"};

volatile sig_atomic_t g_hangup = 0;
void OnHangup(int) { g_hangup = 1; }

struct Sdl {
    bool inited = false;
    std::deque<uint8_t> pendingChars;  // typed characters not yet handed out
    SDL_Window* window = nullptr;
    int frameW = 800, frameH = 600;
    bool dummyVideo = false;
    bool focused = false;

    // The presenter.
    plat::Presenter path = plat::Presenter::Auto;
    char pathInfo[192] = {};
    // Texture path.
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int vsyncState = -1;  // what the renderer was last asked for
    // Surface path: the surface the maps were made for, and its layout.
    SDL_Surface* surface = nullptr;
    int surfW = 0, surfH = 0;
    uint32_t surfFormat = 0;
    plat::Rect box;
    bool fullUpdate = true;                  // bars to clear, or the window was exposed
    bool pace = false;                       // drop presents sooner than the display's frame time
    uint64_t lastShown = 0;                  // performance counter at the last present shown
    std::vector<int> xmap, ymap;             // target pixel -> source pixel
    std::vector<int> xfirst, yfirst;         // source pixel -> its first target pixel
    std::vector<uint16_t> shown;             // the frame as last sent, to find changes
    std::vector<SDL_Rect> rects;             // what changed this time, for the display
    std::vector<uint32_t> row;               // one converted source row
    std::vector<int> groupBase, groupIndex;  // spreading eight target pixels at a time
    std::vector<uint32_t> colour;            // 565 -> surface pixel, for odd layouts
    int shiftR = 16, shiftG = 8, shiftB = 0;
    uint32_t alpha = 0;
    int bytesPerPixel = 4;

    // A recorded game's input and clock (plat::ScriptInput).
    bool scripted = false;
    uint32_t scriptTicks = 0;
    uint8_t scriptKeys[256] = {};
    int scriptJoyCount = 0;
    plat::JoystickState scriptJoys[plat::kMaxJoysticks];

    // Input, kept from events: under some drivers (and for pushed events)
    // SDL's own state does not follow them.
    uint8_t keys[SDL_NUM_SCANCODES] = {};
    bool buttons[3] = {false, false, false};
    // Presses since the last read: a tap released before the frame read the
    // keyboard or the mouse still reads as down once.
    uint8_t keysPressed[SDL_NUM_SCANCODES] = {};
    bool pressed[3] = {false, false, false};
    // The pointer's frame position at the previous read (motion is the
    // difference, so the game's cursor follows the pointer exactly).
    int mouseX = 0, mouseY = 0;
    SDL_Joystick* joys[plat::kMaxJoysticks] = {};

    SDL_AudioDeviceID audio = 0;
    plat::AudioCallback audioCb = nullptr;
    void* audioUser = nullptr;
    int audioChannels = 2;

    // The renderer probe running in a child process, until it answered.
    pid_t probePid = -1;
    int probeFd = -1;
};

Sdl& G() {
    static Sdl g;
    return g;
}

// A new stick takes the first free slot; the others keep theirs, so a
// player's stick stays his when another is plugged in or out.
void OpenJoystick(int deviceIndex) {
    Sdl& g = G();
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (auto* j : g.joys)
        if (j && SDL_JoystickInstanceID(j) == id) return;  // already open
    for (auto& j : g.joys) {
        if (!j) {
            j = SDL_JoystickOpen(deviceIndex);
            return;
        }
    }
}

void CloseJoystick(SDL_JoystickID id) {
    Sdl& g = G();
    for (auto& j : g.joys) {
        if (j && SDL_JoystickInstanceID(j) == id) {
            SDL_JoystickClose(j);
            j = nullptr;
        }
    }
}

// The slots against the devices attached now, without waiting for the
// hot-plug events: sticks present at start count from the first question.
void SyncJoysticks() {
    Sdl& g = G();
    if (!g.inited || !SDL_WasInit(SDL_INIT_JOYSTICK)) return;
    for (auto& j : g.joys) {
        if (j && !SDL_JoystickGetAttached(j)) {
            SDL_JoystickClose(j);
            j = nullptr;
        }
    }
    int n = SDL_NumJoysticks();
    for (int i = 0; i < n; ++i) OpenJoystick(i);
}

// Window pixels -> cursor position under the letterboxing.
void MouseToFrame(int wx, int wy, int& fx, int& fy) {
    Sdl& g = G();
    int ww = 0, wh = 0;
    SDL_GetWindowSize(g.window, &ww, &wh);
    plat::WindowToFrame(ww, wh, g.frameW, g.frameH, wx, wy, fx, fy);
}

void AudioThunk(void* user, Uint8* stream, int len) {
    Sdl& g = *static_cast<Sdl*>(user);
    int frames = len / int(sizeof(int16_t) * g.audioChannels);
    if (g.audioCb)
        g.audioCb(g.audioUser, reinterpret_cast<int16_t*>(stream), frames);
    else
        std::memset(stream, 0, size_t(len));
}

// ---- presentation ---------------------------------------------------------

// The name of the GL implementation behind the renderer just made, or "".
std::string GlRendererName() {
    using GetString = const unsigned char* (*)(unsigned);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get || !SDL_GL_GetCurrentContext()) return "";
    const unsigned char* name = get(0x1F01);  // GL_RENDERER
    return name ? reinterpret_cast<const char*>(name) : "";
}

bool IsSoftRasteriser(const std::string& glName) {
    std::string lower;
    for (char c : glName) lower += char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* s : kSoftRasterisers)
        if (lower.find(s) != std::string::npos) return true;
    return false;
}

// Without a GPU device node no renderer can be accelerated for real, and
// asking would load a software rasteriser whose threads and memory stay
// for the rest of the run: look before asking.
bool MayHaveGpu() {
    if (DIR* d = opendir("/dev/dri")) {
        bool found = false;
        while (dirent* e = readdir(d)) {
            if (std::strncmp(e->d_name, "card", 4) == 0 || std::strncmp(e->d_name, "renderD", 7) == 0)
                found = true;
        }
        closedir(d);
        if (found) return true;
    }
    return access("/dev/nvidiactl", F_OK) == 0 || access("/dev/nvidia0", F_OK) == 0;
}

// Which GL implementation would render is only known by making a context.
// Made in this process, a software rasteriser's threads and memory would stay
// for the whole run even where we then present without it; so a child
// process asks and answers in one line: the renderer's name, a tab, the GL
// implementation's. It is started before SDL is up here: a child forked
// later would share our display connection.
void StartProbe() {
    Sdl& g = G();
    const char* drv = std::getenv("SDL_VIDEODRIVER");
    if ((drv && std::strcmp(drv, "dummy") == 0) || std::getenv("WM_PRESENTER") || !MayHaveGpu()) return;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return;
    }
    if (pid == 0) {
        close(fds[0]);
        std::string line;
        if (SDL_Init(SDL_INIT_VIDEO) == 0) {
            SDL_Window* w = SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
            SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
            SDL_RendererInfo info{};
            if (r && SDL_GetRendererInfo(r, &info) == 0 && info.name) {
                line = info.name;
                line += '\t';
                if (line.rfind("opengl", 0) == 0) line += GlRendererName();
            }
        }
        line += '\n';
        ssize_t n = write(fds[1], line.data(), line.size());
        (void)n;
        _exit(0);
    }
    close(fds[1]);
    g.probePid = pid;
    g.probeFd = fds[0];
}

// The child's answer: false when none came (the question is then asked in
// this process); an empty name when no accelerated renderer exists.
bool ProbeAnswer(std::string& name, std::string& gl) {
    Sdl& g = G();
    if (g.probePid < 0) return false;
    std::string got;
    const uint32_t until = plat::TicksMs() + 5000;
    char buf[256];
    while (got.find('\n') == std::string::npos) {
        int left = int(until - plat::TicksMs());
        if (left <= 0) break;
        pollfd p{g.probeFd, POLLIN, 0};
        int r = poll(&p, 1, left);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        ssize_t n = read(g.probeFd, buf, sizeof buf);
        if (n <= 0) break;
        got.append(buf, size_t(n));
    }
    close(g.probeFd);
    kill(g.probePid, SIGKILL);
    waitpid(g.probePid, nullptr, 0);
    g.probeFd = g.probePid = -1;
    size_t nl = got.find('\n');
    if (nl == std::string::npos) return false;
    got.resize(nl);
    size_t tab = got.find('\t');
    name = got.substr(0, tab);
    gl = tab == std::string::npos ? "" : got.substr(tab + 1);
    return true;
}

bool MakeTexture() {
    Sdl& g = G();
    g.texture = SDL_CreateTexture(g.renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, g.frameW,
                                  g.frameH);
    return g.texture != nullptr;
}

void DropRenderer() {
    Sdl& g = G();
    if (g.texture) SDL_DestroyTexture(g.texture);
    if (g.renderer) SDL_DestroyRenderer(g.renderer);
    g.texture = nullptr;
    g.renderer = nullptr;
}

// Picks the path once, at window creation. A renderer is kept only where it
// runs on a GPU; a software rasteriser would convert and scale the frame a
// second time, slower than doing it once ourselves.
void ChoosePresenter(plat::Presenter asked) {
    Sdl& g = G();
    if (asked == plat::Presenter::Auto) {
        const char* env = std::getenv("WM_PRESENTER");
        if (env && std::strcmp(env, "surface") == 0) asked = plat::Presenter::Surface;
        if (env && std::strcmp(env, "texture") == 0) asked = plat::Presenter::Texture;
    }
    const bool forced = asked != plat::Presenter::Auto;
    std::string why;
    if (asked == plat::Presenter::Surface) {
        why = "asked for";
    } else if (g.dummyVideo && !forced) {
        why = "no display";
    } else if (!forced && !MayHaveGpu()) {
        why = "no GPU device";
    } else if (std::string pn, pg;
               !forced && ProbeAnswer(pn, pg) && (pn.empty() || pn == "software" || IsSoftRasteriser(pg))) {
        why = pn.empty()         ? std::string("no accelerated renderer")
              : pn == "software" ? std::string("the renderer is SDL's software one")
                                 : "the renderer is a software rasteriser (" + pn + ", " + pg + ")";
    } else {
        g.renderer = SDL_CreateRenderer(g.window, -1, forced ? 0 : SDL_RENDERER_ACCELERATED);
        if (!g.renderer && forced) g.renderer = SDL_CreateRenderer(g.window, -1, SDL_RENDERER_SOFTWARE);
        SDL_RendererInfo info{};
        if (!g.renderer || SDL_GetRendererInfo(g.renderer, &info) != 0) {
            why = std::string("no accelerated renderer (") + SDL_GetError() + ")";
            DropRenderer();
        } else {
            std::string name = info.name ? info.name : "?";
            std::string gl = name.rfind("opengl", 0) == 0 ? GlRendererName() : "";
            std::string what = gl.empty() ? name : name + ", " + gl;
            if (!forced && name == "software") {
                why = "the renderer is SDL's software one";
                DropRenderer();
            } else if (!forced && IsSoftRasteriser(gl)) {
                why = "the renderer is a software rasteriser (" + what + ")";
                DropRenderer();
            } else if (!MakeTexture()) {
                why = std::string("no RGB565 texture on ") + what + " (" + SDL_GetError() + ")";
                DropRenderer();
            } else {
                g.path = plat::Presenter::Texture;
                std::snprintf(g.pathInfo, sizeof g.pathInfo, "RGB565 streaming texture on %s%s", what.c_str(),
                              forced ? " (asked for)" : "");
                return;
            }
        }
    }
    // The window's own surface, never a texture behind it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    g.path = plat::Presenter::Surface;
    std::snprintf(g.pathInfo, sizeof g.pathInfo, "window surface, own converter and scaler (%s)",
                  why.c_str());
}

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

void ClearInput() {
    Sdl& g = G();
    std::memset(g.keys, 0, sizeof g.keys);
    std::memset(g.keysPressed, 0, sizeof g.keysPressed);
    for (bool& b : g.buttons) b = false;
    for (bool& b : g.pressed) b = false;
}

int ButtonIndex(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// Turns one SDL event into ours; false when it means nothing to the game.
bool Translate(const SDL_Event& e, plat::Event& out) {
    Sdl& g = G();
    switch (e.type) {
        case SDL_QUIT:
            out.type = plat::EventType::Quit;
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                g.fullUpdate = true;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && !g.focused) {
                g.focused = true;
                out.type = plat::EventType::FocusGained;
                return true;
            }
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && g.focused) {
                // Keys and buttons released elsewhere are never seen here.
                ClearInput();
                g.focused = false;
                out.type = plat::EventType::FocusLost;
                return true;
            }
            return false;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (int b = ButtonIndex(e.button.button); b >= 0) {
                g.buttons[b] = e.type == SDL_MOUSEBUTTONDOWN;
                if (g.buttons[b]) g.pressed[b] = true;
            }
            return false;
        case SDL_KEYUP:
            if (e.key.keysym.scancode < SDL_NUM_SCANCODES) g.keys[e.key.keysym.scancode] = 0;
            return false;
        case SDL_TEXTINPUT: {
            // One event may carry several characters (an input method commits
            // a word at once): each becomes one Latin-1 byte, '?' beyond it.
            plat::Utf8ToLatin1(e.text.text, [&](uint8_t c) { g.pendingChars.push_back(c); });
            if (g.pendingChars.empty()) return false;
            out.type = plat::EventType::Char;
            out.ch = g.pendingChars.front();
            g.pendingChars.pop_front();
            return true;
        }
        case SDL_KEYDOWN: {
            if (e.key.keysym.scancode < SDL_NUM_SCANCODES)
                g.keys[e.key.keysym.scancode] = g.keysPressed[e.key.keysym.scancode] = 1;
            uint8_t c = 0;
            switch (e.key.keysym.scancode) {
                case SDL_SCANCODE_BACKSPACE:
                    c = 8;
                    break;
                case SDL_SCANCODE_TAB:
                    c = 9;
                    break;
                case SDL_SCANCODE_RETURN:
                case SDL_SCANCODE_KP_ENTER:
                    c = 13;
                    break;
                case SDL_SCANCODE_ESCAPE:
                    c = 27;
                    break;
                default:
                    return false;
            }
            out.type = plat::EventType::Char;
            out.ch = c;
            return true;
        }
        case SDL_JOYDEVICEADDED:
            OpenJoystick(e.jdevice.which);
            return false;
        case SDL_JOYDEVICEREMOVED:
            CloseJoystick(e.jdevice.which);
            return false;
        default:
            return false;
    }
}

bool TakeHangup(plat::Event& out) {
    if (!g_hangup) return false;
    g_hangup = 0;
    out.type = plat::EventType::Quit;
    return true;
}

}  // namespace

namespace plat {

bool Init() {
    Sdl& g = G();
    if (g.inited) return true;
    StartProbe();
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "0");
    // The pointer is never held by the window, not even while a button is down.
    SDL_SetHint("SDL_MOUSE_AUTO_CAPTURE", "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return false;
    }
    // SDL turns SIGINT and SIGTERM into a quit; a closed terminal ends the
    // game the same way (unless it runs under nohup). A write past a
    // file-size limit is a failed write the callers handle, not a kill.
    struct sigaction old {};
    if (sigaction(SIGHUP, nullptr, &old) == 0 && old.sa_handler == SIG_DFL) {
        struct sigaction sa {};
        sa.sa_handler = OnHangup;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGHUP, &sa, nullptr);
    }
    std::signal(SIGXFSZ, SIG_IGN);
    // Joysticks and audio are optional: a machine without them still plays.
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    SDL_InitSubSystem(SDL_INIT_AUDIO);
    const char* drv = SDL_GetCurrentVideoDriver();
    g.dummyVideo = drv && std::strcmp(drv, "dummy") == 0;
    g.inited = true;
    SyncJoysticks();
    return true;
}

void Shutdown() {
    Sdl& g = G();
    if (!g.inited) return;
    std::string unused, unusedGl;
    ProbeAnswer(unused, unusedGl);  // a probe never asked still ends here
    CloseAudio();
    CloseWindow();
    for (auto& j : g.joys) {
        if (j) SDL_JoystickClose(j);
        j = nullptr;
    }
    SDL_Quit();
    g.inited = false;
    g.scripted = false;
}

uint32_t TicksMs() {
    if (G().scripted) return G().scriptTicks;
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint32_t(uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u);
}
uint64_t PerfCounter() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1000000000u + uint64_t(ts.tv_nsec);
}
uint64_t PerfFrequency() { return 1000000000u; }
void SleepMs(uint32_t ms) {
    timespec ts{time_t(ms / 1000), long(ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0) {
    }
}

bool OpenWindow(const WindowDesc& desc) {
    Sdl& g = G();
    if (!g.inited && !Init()) return false;
    if (g.window) return true;
    g.frameW = desc.width;
    g.frameH = desc.height;
    Uint32 flags = SDL_WINDOW_SHOWN;
    int w = desc.width, h = desc.height;
    if (desc.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Made at the desktop's size from the start: without a window
        // manager nobody would resize it, and the letterboxing would be
        // computed for a size the window never got.
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
            w = mode.w;
            h = mode.h;
        }
    }
    g.window = SDL_CreateWindow(desc.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!g.window) {
        std::fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
        return false;
    }
    ChoosePresenter(desc.presenter);
    if (g.path == Presenter::Surface && !SDL_GetWindowSurface(g.window)) {
        std::fprintf(stderr, "SDL_GetWindowSurface: %s\n", SDL_GetError());
        SDL_DestroyWindow(g.window);
        g.window = nullptr;
        g.path = Presenter::Auto;
        return false;
    }
    g.surface = nullptr;
    g.fullUpdate = true;
    g.pace = desc.pacePresents;
    g.lastShown = 0;
    // The cursor starts at 0, 0: the first read moves it to the pointer.
    g.mouseX = g.mouseY = 0;
    SDL_ShowCursor(SDL_DISABLE);
    SDL_DisableScreenSaver();
    SDL_StartTextInput();
    g.vsyncState = -1;
    // The dummy driver never reports focus: the window counts as focused now,
    // so a later repeated focus-gained is no change.
    g.focused = true;
    ClearInput();
    return true;
}

void CloseWindow() {
    Sdl& g = G();
    DropRenderer();
    if (g.window) {
        SDL_StopTextInput();
        SDL_EnableScreenSaver();
        SDL_DestroyWindow(g.window);
    }
    g.window = nullptr;
    g.surface = nullptr;
    g.path = Presenter::Auto;
    g.pathInfo[0] = 0;
}

bool WindowIsOpen() { return G().window != nullptr; }

const char* PresenterInfo() { return G().pathInfo; }
Presenter PresenterInUse() { return G().path; }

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

void Present(const uint16_t* pixels, int width, int height, int pitch, bool vsync) {
    Sdl& g = G();
    if (!g.window || !pixels || width < g.frameW || height < g.frameH || pitch < width) return;
    if (TooSoon()) return;
    if (g.path == Presenter::Texture && g.renderer)
        PresentToTexture(pixels, pitch, vsync);
    else if (g.path == Presenter::Surface)
        PresentToSurface(pixels, pitch);
}

bool PollEvent(Event& out) {
    if (!G().inited) return false;
    Sdl& g = G();
    if (TakeHangup(out)) return true;
    if (!g.pendingChars.empty()) {
        out.type = EventType::Char;
        out.ch = g.pendingChars.front();
        g.pendingChars.pop_front();
        return true;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (Translate(e, out)) return true;
    }
    return false;
}

bool WaitEvent(Event& out, int timeoutMs) {
    Sdl& g = G();
    if (!g.inited) return false;
    if (PollEvent(out)) return true;
    // Without a display nothing can wake the wait, and SDL would poll every
    // millisecond: sleep the time through instead.
    if (g.dummyVideo) {
        if (timeoutMs > 0) SleepMs(uint32_t(timeoutMs));
        return PollEvent(out);
    }
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, timeoutMs) && Translate(e, out)) return true;
    return PollEvent(out);
}

void PumpEvents() {
    if (G().inited) SDL_PumpEvents();
}

bool QuitPending() {
    if (!G().inited) return false;
    if (g_hangup) return true;
    SDL_PumpEvents();
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
}

void GetKeyboard(uint8_t keys[256]) {
    if (G().scripted) {
        std::memcpy(keys, G().scriptKeys, 256);
        return;
    }
    std::memset(keys, 0, 256);
    if (!G().inited) return;
    Sdl& g = G();
    for (const auto& e : kScancodeToDik)
        if (e.scancode < SDL_NUM_SCANCODES && (g.keys[e.scancode] || g.keysPressed[e.scancode]))
            keys[e.dik] = 0x80;
    std::memset(g.keysPressed, 0, sizeof g.keysPressed);
}

bool GetMouse(MouseState& out) {
    Sdl& g = G();
    if (!g.inited || !g.window) return false;
    int wx = 0, wy = 0, fx = 0, fy = 0;
    SDL_GetMouseState(&wx, &wy);
    MouseToFrame(wx, wy, fx, fy);
    out.x = fx;
    out.y = fy;
    out.dx = fx - g.mouseX;
    out.dy = fy - g.mouseY;
    g.mouseX = fx;
    g.mouseY = fy;
    for (int b = 0; b < 3; ++b) {
        out.buttons[b] = g.buttons[b] || g.pressed[b];
        g.pressed[b] = false;
    }
    return true;
}

void WarpMouse(int x, int y) {
    Sdl& g = G();
    if (!g.inited || !g.window) return;
    // A pointer elsewhere on the desktop is left where it is; without a
    // display nothing says where the pointer is, so it counts as here.
    if (SDL_GetMouseFocus() != g.window && !g.dummyVideo) return;
    int ww = 0, wh = 0, wx = 0, wy = 0;
    SDL_GetWindowSize(g.window, &ww, &wh);
    FrameToWindow(ww, wh, g.frameW, g.frameH, x, y, wx, wy);
    SDL_WarpMouseInWindow(g.window, wx, wy);
    // The warp's own motion is taken in now, so SDL's idea of the pointer is
    // the new place before the next read; that read then starts from here.
    SDL_PumpEvents();
    int fx = 0, fy = 0;
    MouseToFrame(wx, wy, fx, fy);
    g.mouseX = fx;
    g.mouseY = fy;
}

int JoystickCount() {
    if (G().scripted) return G().scriptJoyCount;
    SyncJoysticks();
    int n = 0;
    for (int i = 0; i < kMaxJoysticks; ++i)
        if (G().joys[i]) n = i + 1;
    return n;
}

bool GetJoystick(int index, JoystickState& out) {
    if (index < 0 || index >= kMaxJoysticks) return false;
    if (G().scripted) {
        if (index >= G().scriptJoyCount) return false;
        out = G().scriptJoys[index];
        return true;
    }
    SDL_Joystick* j = G().joys[index];
    if (!j || !SDL_JoystickGetAttached(j)) return false;
    SDL_JoystickUpdate();
    out = JoystickState();
    if (SDL_JoystickNumAxes(j) > 0) out.x = SDL_JoystickGetAxis(j, 0);
    if (SDL_JoystickNumAxes(j) > 1) out.y = SDL_JoystickGetAxis(j, 1);
    int nb = SDL_JoystickNumButtons(j);
    if (nb > kJoyButtons) nb = kJoyButtons;
    for (int i = 0; i < nb; ++i) out.buttons[i] = SDL_JoystickGetButton(j, i) ? 0x80 : 0;
    return true;
}

void ScriptInput(bool on) {
    Sdl& g = G();
    if (on && !g.scripted) g.scriptTicks = 0;  // as a recorded game started
    g.scripted = on;
}
void ScriptKey(int dik, bool down) {
    if (dik >= 0 && dik < 256) G().scriptKeys[dik] = down ? 0x80 : 0;
}
void ScriptJoystickCount(int n) { G().scriptJoyCount = n < 0 ? 0 : (n > kMaxJoysticks ? kMaxJoysticks : n); }
void ScriptJoystick(int index, const JoystickState& s) {
    if (index >= 0 && index < kMaxJoysticks) G().scriptJoys[index] = s;
}
void ScriptAdvanceTicks(uint32_t ms) { G().scriptTicks += ms; }

bool GetJoystickInfo(int index, JoystickInfo& out) {
    out = JoystickInfo();
    if (index < 0 || index >= kMaxJoysticks) return false;
    SDL_Joystick* j = G().joys[index];
    if (!j) return false;
    const char* name = SDL_JoystickName(j);
    std::snprintf(out.name, sizeof out.name, "%s", name ? name : "joystick");
    out.buttons = SDL_JoystickNumButtons(j);
    out.type = uint32_t(SDL_JoystickGetType(j));
    return true;
}

bool OpenAudio(int rate, int channels, AudioCallback cb, void* user) {
    Sdl& g = G();
    if (!g.inited && !Init()) return false;
    if (g.audio) CloseAudio();
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{}, have{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = Uint8(channels);
    want.samples = 1024;
    want.callback = AudioThunk;
    want.userdata = &g;
    g.audioCb = cb;
    g.audioUser = user;
    g.audioChannels = channels;
    g.audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!g.audio) {
        std::fprintf(stderr, "SDL_OpenAudioDevice: %s\n", SDL_GetError());
        g.audioCb = nullptr;
        return false;
    }
    return true;
}

void CloseAudio() {
    Sdl& g = G();
    if (g.audio) SDL_CloseAudioDevice(g.audio);
    g.audio = 0;
    g.audioCb = nullptr;
    g.audioUser = nullptr;
}

void PauseAudio(bool paused) {
    if (G().audio) SDL_PauseAudioDevice(G().audio, paused ? 1 : 0);
}
void LockAudio() {
    if (G().audio) SDL_LockAudioDevice(G().audio);
}
void UnlockAudio() {
    if (G().audio) SDL_UnlockAudioDevice(G().audio);
}

void ShowMessage(const char* title, const char* text) {
    std::fprintf(stderr, "%s: %s\n", title ? title : "", text ? text : "");
}

}  // namespace plat
