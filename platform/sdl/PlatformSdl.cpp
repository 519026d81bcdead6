// The SDL2 backend: one window showing the 800x600 RGB565 frame (letterboxed
// in desktop full screen), events, keyboard by game key code, mouse in frame
// coordinates, up to two hot-pluggable joysticks, pull-model audio.

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>

#include "platform/Letterbox.h"
#include "platform/Platform.h"
#include "platform/ScancodeTable.h"
#include "platform/TextInput.h"

static_assert(SDL_SCANCODE_A == 4 && SDL_SCANCODE_Z == 29, "HID letter numbering");
static_assert(SDL_SCANCODE_PRINTSCREEN == 70 && SDL_SCANCODE_KP_EQUALS == 103, "HID numbering");
static_assert(SDL_SCANCODE_LCTRL == 224 && SDL_SCANCODE_RGUI == 231, "HID modifier numbering");

namespace {

struct Sdl {
    bool inited = false;
    std::deque<uint8_t> pendingChars;  // typed characters not yet handed out
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int frameW = 800, frameH = 600;
    bool dummyVideo = false;
    int vsyncState = -1;  // what the renderer was last asked for
    bool focused = false;
    uint32_t rgb565To8888[65536];
    bool tableReady = false;
    // The pointer's frame position at the previous read (motion is the
    // difference, so the game's cursor follows the pointer exactly).
    int mouseX = 0, mouseY = 0;
    SDL_Joystick* joys[plat::kMaxJoysticks] = {};
    SDL_AudioDeviceID audio = 0;
    plat::AudioCallback audioCb = nullptr;
    void* audioUser = nullptr;
    int audioChannels = 2;
};

Sdl& G() {
    static Sdl g;
    return g;
}

void BuildColourTable() {
    Sdl& g = G();
    if (g.tableReady) return;
    for (uint32_t p = 0; p < 65536; ++p) {
        uint32_t r = (p >> 11) & 31, gr = (p >> 5) & 63, b = p & 31;
        r = (r << 3) | (r >> 2);
        gr = (gr << 2) | (gr >> 4);
        b = (b << 3) | (b >> 2);
        g.rgb565To8888[p] = 0xFF000000u | (r << 16) | (gr << 8) | b;
    }
    g.tableReady = true;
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

// Window pixels -> frame pixels under the letterboxing of the logical size.
void MouseToFrame(int wx, int wy, int& fx, int& fy) {
    Sdl& g = G();
    int ww = 0, wh = 0;
    SDL_GetWindowSize(g.window, &ww, &wh);
    plat::WindowToFrame(ww, wh, g.frameW, g.frameH, wx, wy, fx, fy);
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

void AudioThunk(void* user, Uint8* stream, int len) {
    Sdl& g = *static_cast<Sdl*>(user);
    int frames = len / int(sizeof(int16_t) * g.audioChannels);
    if (g.audioCb)
        g.audioCb(g.audioUser, reinterpret_cast<int16_t*>(stream), frames);
    else
        std::memset(stream, 0, size_t(len));
}

// Turns one SDL event into ours; false when it means nothing to the game.
bool Translate(const SDL_Event& e, plat::Event& out) {
    Sdl& g = G();
    switch (e.type) {
        case SDL_QUIT:
            out.type = plat::EventType::Quit;
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && !g.focused) {
                g.focused = true;
                out.type = plat::EventType::FocusGained;
                return true;
            }
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && g.focused) {
                g.focused = false;
                out.type = plat::EventType::FocusLost;
                return true;
            }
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

}  // namespace

namespace plat {

bool Init() {
    Sdl& g = G();
    if (g.inited) return true;
    BuildColourTable();
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "0");
    // The pointer is never held by the window, not even while a button is down.
    SDL_SetHint("SDL_MOUSE_AUTO_CAPTURE", "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return false;
    }
    // Joysticks and audio are optional: a machine without them still plays.
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    SDL_InitSubSystem(SDL_INIT_AUDIO);
    const char* drv = SDL_GetCurrentVideoDriver();
    g.dummyVideo = drv && std::strcmp(drv, "dummy") == 0;
    g.inited = true;
    return true;
}

void Shutdown() {
    Sdl& g = G();
    if (!g.inited) return;
    CloseAudio();
    CloseWindow();
    for (auto& j : g.joys) {
        if (j) SDL_JoystickClose(j);
        j = nullptr;
    }
    SDL_Quit();
    g.inited = false;
}

uint32_t TicksMs() {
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
    g.renderer = SDL_CreateRenderer(g.window, -1, 0);
    if (!g.renderer) g.renderer = SDL_CreateRenderer(g.window, -1, SDL_RENDERER_SOFTWARE);
    if (!g.renderer) {
        std::fprintf(stderr, "SDL_CreateRenderer: %s\n", SDL_GetError());
        SDL_DestroyWindow(g.window);
        g.window = nullptr;
        return false;
    }
    SDL_RenderSetLogicalSize(g.renderer, desc.width, desc.height);
    g.texture = SDL_CreateTexture(g.renderer, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  desc.width, desc.height);
    SDL_ShowCursor(SDL_DISABLE);
    SDL_DisableScreenSaver();
    SDL_StartTextInput();
    g.vsyncState = -1;
    // The dummy driver never reports focus: the window counts as focused now,
    // so a later repeated focus-gained is no change.
    g.focused = true;
    return true;
}

void CloseWindow() {
    Sdl& g = G();
    if (g.texture) SDL_DestroyTexture(g.texture);
    if (g.renderer) SDL_DestroyRenderer(g.renderer);
    if (g.window) {
        SDL_StopTextInput();
        SDL_EnableScreenSaver();
        SDL_DestroyWindow(g.window);
    }
    g.texture = nullptr;
    g.renderer = nullptr;
    g.window = nullptr;
}

bool WindowIsOpen() { return G().window != nullptr; }

void Present(const uint16_t* pixels, int width, int height, int pitch, bool vsync) {
    Sdl& g = G();
    if (!g.renderer || !pixels) return;
    if (!g.dummyVideo && g.vsyncState != int(vsync)) {
        SDL_RenderSetVSync(g.renderer, vsync ? 1 : 0);
        g.vsyncState = int(vsync);
    }
    if (!g.texture)
        g.texture = SDL_CreateTexture(g.renderer, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      g.frameW, g.frameH);
    if (!g.texture) return;
    int w = width < g.frameW ? width : g.frameW;
    int h = height < g.frameH ? height : g.frameH;
    void* dst = nullptr;
    int dstPitch = 0;
    if (SDL_LockTexture(g.texture, nullptr, &dst, &dstPitch) != 0) return;
    for (int y = 0; y < h; ++y) {
        const uint16_t* s = pixels + size_t(y) * size_t(pitch);
        uint32_t* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst) + size_t(y) * size_t(dstPitch));
        for (int x = 0; x < w; ++x) d[x] = g.rgb565To8888[s[x]];
    }
    SDL_UnlockTexture(g.texture);
    SDL_RenderClear(g.renderer);
    SDL_RenderCopy(g.renderer, g.texture, nullptr, nullptr);
    SDL_RenderPresent(g.renderer);
}

bool PollEvent(Event& out) {
    if (!G().inited) return false;
    Sdl& g = G();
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
    if (!G().inited) return false;
    if (PollEvent(out)) return true;
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, timeoutMs) && Translate(e, out)) return true;
    return PollEvent(out);
}

void PumpEvents() {
    if (G().inited) SDL_PumpEvents();
}

void GetKeyboard(uint8_t keys[256]) {
    std::memset(keys, 0, 256);
    if (!G().inited) return;
    int n = 0;
    const Uint8* st = SDL_GetKeyboardState(&n);
    for (const auto& e : kScancodeToDik)
        if (e.scancode < n && st[e.scancode]) keys[e.dik] = 0x80;
}

bool GetMouse(MouseState& out) {
    Sdl& g = G();
    if (!g.inited || !g.window) return false;
    int wx = 0, wy = 0, fx = 0, fy = 0;
    Uint32 b = SDL_GetMouseState(&wx, &wy);
    MouseToFrame(wx, wy, fx, fy);
    out.x = fx;
    out.y = fy;
    out.dx = fx - g.mouseX;
    out.dy = fy - g.mouseY;
    g.mouseX = fx;
    g.mouseY = fy;
    out.buttons[0] = (b & SDL_BUTTON_LMASK) != 0;
    out.buttons[1] = (b & SDL_BUTTON_RMASK) != 0;
    out.buttons[2] = (b & SDL_BUTTON_MMASK) != 0;
    return true;
}

int JoystickCount() {
    int n = 0;
    for (auto* j : G().joys)
        if (j) ++n;
    return n;
}

bool GetJoystick(int index, JoystickState& out) {
    if (index < 0 || index >= kMaxJoysticks) return false;
    SDL_Joystick* j = G().joys[index];
    if (!j) return false;
    SDL_JoystickUpdate();
    out = JoystickState();
    if (SDL_JoystickNumAxes(j) > 0) out.x = SDL_JoystickGetAxis(j, 0);
    if (SDL_JoystickNumAxes(j) > 1) out.y = SDL_JoystickGetAxis(j, 1);
    int nb = SDL_JoystickNumButtons(j);
    if (nb > kJoyButtons) nb = kJoyButtons;
    for (int i = 0; i < nb; ++i) out.buttons[i] = SDL_JoystickGetButton(j, i) ? 0x80 : 0;
    return true;
}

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
