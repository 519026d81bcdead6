// The SDL backend's shared state and the helpers its files call on each
// other: one record for the window, presenter, input and audio device, and
// the few functions that cross from one concern to another.
#pragma once

#include <SDL.h>
#include <sys/types.h>

#include <csignal>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/Letterbox.h"
#include "platform/Platform.h"

namespace sdlback {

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

Sdl& G();

// Set from the SIGHUP handler; read as a quit.
extern volatile sig_atomic_t g_hangup;
void InstallSignals();
bool TakeHangup(plat::Event& out);

// The renderer probe in a child process.
bool MayHaveGpu();
void StartProbe();
bool ProbeAnswer(std::string& name, std::string& gl);
std::string GlRendererName();
bool IsSoftRasteriser(const std::string& glName);

// A streaming texture of the frame's size on the renderer made at the
// window's opening.
bool MakeTexture();

void ClearInput();
void SyncJoysticks();
void OpenJoystick(int deviceIndex);
void CloseJoystick(SDL_JoystickID id);

}  // namespace sdlback
