#pragma once
// What the game needs from the operating system: one window that shows a
// finished 800x600 RGB565 frame, its events, keyboard/mouse/joystick state,
// a pull-model audio device, clocks, and a single-instance lock.
//
// Two backends implement these functions: platform/sdl (the real thing) and
// platform/null (scripted, for tests). Exactly one is linked.

#include <cstddef>
#include <cstdint>

namespace plat {

// ---- lifetime -------------------------------------------------------------
// Init brings up the subsystems (video, events, joysticks, audio as far as
// they exist). Shutdown releases everything; after it no backend call may
// touch the underlying library again, so later calls are harmless no-ops.
bool Init();
void Shutdown();

// ---- time -----------------------------------------------------------------
// Milliseconds since an arbitrary origin; wraps at 2^32 like timeGetTime.
uint32_t TicksMs();
// A high-resolution counter and its frequency in counts per second.
uint64_t PerfCounter();
uint64_t PerfFrequency();
void SleepMs(uint32_t ms);

// ---- window and presentation ----------------------------------------------
// How frames reach the screen, chosen when the window is made: through a
// GPU (the frame uploaded as an RGB565 texture, converted and scaled there)
// or, where the only renderer is a software rasteriser or none exists, by
// our own converter and scaler writing straight into the window's surface.
enum class Presenter : uint8_t { Auto, Surface, Texture };

struct WindowDesc {
    int width = 800;
    int height = 600;
    bool fullscreen = false;  // desktop full screen, letterboxed
    const char* title = "Wobblemunk";
    // Auto unless a developer asks for one path (the environment variable
    // WM_PRESENTER=surface or texture does the same for Auto).
    Presenter presenter = Presenter::Auto;
    // A present that comes sooner than the display's frame time after the
    // last one shown is dropped, as a flip would wait for the display (the
    // loading screen repaints on every fourth file read, hundreds of times
    // a second). Off: every present is shown (tests, benchmarks).
    bool pacePresents = false;
};
bool OpenWindow(const WindowDesc& desc);
void CloseWindow();
bool WindowIsOpen();
// Shows one finished frame (unless paced away, see WindowDesc). pitch is in
// pixels and may exceed width.
void Present(const uint16_t* pixels565, int width, int height, int pitch, bool vsync);
// The path in use and why it was chosen, for the log ("" before a window).
const char* PresenterInfo();
Presenter PresenterInUse();

// ---- events ---------------------------------------------------------------
enum class EventType : uint8_t {
    None,
    Quit,         // window closed, SIGINT, SIGTERM, SIGHUP
    FocusGained,  // reported only on change
    FocusLost,
    Char,  // one ISO-8859-1 byte typed (8, 9, 13, 27 included)
};
struct Event {
    EventType type = EventType::None;
    uint8_t ch = 0;
};
bool PollEvent(Event& out);
// Blocks up to timeoutMs for an event; false when none came.
bool WaitEvent(Event& out, int timeoutMs);
// Whether a quit (window closed, a signal) waits among the events; nothing
// is taken, so the main loop still reads it.
bool QuitPending();

// ---- input ----------------------------------------------------------------
// keys[dik] != 0 while the key with that DirectInput code is held.
void GetKeyboard(uint8_t keys[256]);

struct MouseState {
    int dx = 0, dy = 0;                       // motion since the previous read, in frame pixels
    int x = 0, y = 0;                         // last known position in the 800x600 frame
    bool buttons[3] = {false, false, false};  // left, right, middle
};
// False when the mouse cannot be read this time.
bool GetMouse(MouseState& out);
// The game moved its cursor to (x, y) in the frame: the system pointer goes
// to the same place (through the letterboxing), so that the next motion
// starts from there. Only while the pointer is over the window.
void WarpMouse(int x, int y);

constexpr int kMaxJoysticks = 2;
constexpr int kJoyButtons = 32;
struct JoystickState {
    int32_t x = 0, y = 0;  // -32768..32767
    uint8_t buttons[kJoyButtons] = {};
};
// A joystick keeps its index while it stays plugged in; a new one takes the
// first free index. JoystickCount is one past the highest index in use
// (sticks attached before the first event poll included); GetJoystick is
// false for an index with no stick.
int JoystickCount();
bool GetJoystick(int index, JoystickState& out);
struct JoystickInfo {
    char name[64] = {};
    int buttons = 0;
    uint32_t type = 0;  // the backend's own device kind, for the log
};
bool GetJoystickInfo(int index, JoystickInfo& out);

// ---- a recorded game ------------------------------------------------------
// From ScriptInput(true) on, the keyboard and the joysticks read as the
// script sets them (the player's own are ignored) and TicksMs moves only by
// ScriptAdvanceTicks, so a replay plays in the window as it played when it
// was recorded (from 0, as it started). The scripted backend is always so.
void ScriptInput(bool on);
void ScriptKey(int dik, bool down);
void ScriptJoystickCount(int n);
void ScriptJoystick(int index, const JoystickState& s);
void ScriptAdvanceTicks(uint32_t ms);

// ---- audio ----------------------------------------------------------------
// The callback runs on the audio thread and fills frames of interleaved
// 16-bit samples (channels per frame as opened).
using AudioCallback = void (*)(void* user, int16_t* out, int frames);
bool OpenAudio(int rate, int channels, AudioCallback cb, void* user);
void CloseAudio();
void PauseAudio(bool paused);
// Holds off the callback while the engine changes voice or music state.
void LockAudio();
void UnlockAudio();

// ---- messages -------------------------------------------------------------
// In place of a message box: the text goes to stderr (callers log it too).
void ShowMessage(const char* title, const char* text);

}  // namespace plat
