// Up to two hot-pluggable joysticks, each keeping its slot while the
// other comes and goes.

#include <SDL.h>

#include <cstdio>

#include "platform/sdl/SdlBackend.h"

namespace sdlback {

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

}  // namespace sdlback

namespace plat {

using namespace sdlback;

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

}  // namespace plat
