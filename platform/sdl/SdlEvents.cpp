// The SDL backend's events and the input kept from them: quit, focus and
// typed characters handed to the game, keys by game key code, mouse buttons
// and the pointer in frame coordinates under the letterboxing.

#include <SDL.h>

#include <cstdint>
#include <cstring>

#include "platform/ScancodeTable.h"
#include "platform/TextInput.h"
#include "platform/sdl/SdlBackend.h"

static_assert(SDL_SCANCODE_A == 4 && SDL_SCANCODE_Z == 29, "HID letter numbering");
static_assert(SDL_SCANCODE_PRINTSCREEN == 70 && SDL_SCANCODE_KP_EQUALS == 103, "HID numbering");
static_assert(SDL_SCANCODE_LCTRL == 224 && SDL_SCANCODE_RGUI == 231, "HID modifier numbering");

namespace sdlback {

void ClearInput() {
    Sdl& g = G();
    std::memset(g.keys, 0, sizeof g.keys);
    std::memset(g.keysPressed, 0, sizeof g.keysPressed);
    for (bool& b : g.buttons) b = false;
    for (bool& b : g.pressed) b = false;
}

}  // namespace sdlback

namespace {

using namespace sdlback;

// Window pixels -> cursor position under the letterboxing.
void MouseToFrame(int wx, int wy, int& fx, int& fy) {
    Sdl& g = G();
    int ww = 0, wh = 0;
    SDL_GetWindowSize(g.window, &ww, &wh);
    plat::WindowToFrame(ww, wh, g.frameW, g.frameH, wx, wy, fx, fy);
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

}  // namespace

namespace plat {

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

}  // namespace plat
