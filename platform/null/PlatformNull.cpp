// The null backend: no window, no device. Everything is scripted by tests
// through NullPlatform.h.

#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>

#include "platform/null/NullPlatform.h"

namespace {

// Keeps one shared record of scripted input and captured output: the nullplat calls fill and
// inspect it, the plat calls read and write it as the game runs. A test sets keys, mouse,
// joysticks, events and the clock, runs game code, then looks at frames, messages and warps. Time
// stands still unless a sleep, an event wait that finds nothing or a tick call moves it. Sound is
// made only when the test pulls it, under a mutex shared with opening, closing and LockAudio.
struct State {
    uint32_t ticks = 0;
    uint8_t keys[256] = {};
    plat::MouseState mouse;
    bool mouseFails = false;
    int warps = 0;
    int warpX = 0, warpY = 0;
    int joyCount = 0;
    plat::JoystickState joys[plat::kMaxJoysticks];
    std::deque<plat::Event> events;
    bool windowOpen = false;
    int presents = 0;
    bool lastVsync = false;
    std::vector<uint16_t> frame;
    int frameW = 0, frameH = 0;
    plat::AudioCallback audioCb = nullptr;
    void* audioUser = nullptr;
    bool audioPaused = true;
    bool audioFails = false;
    std::vector<std::string> messages;
};

State& S() {
    static State s;
    return s;
}

// Recursive because PullAudio runs the callback with it held, and a callback that calls LockAudio
// on the same thread would otherwise deadlock. It lives outside State so that Reset can replace
// State while holding it.
std::recursive_mutex& AudioMutex() {
    static std::recursive_mutex m;
    return m;
}

}  // namespace

namespace plat {

bool Init() { return true; }
// Frames, messages and counters stay readable afterwards; only Reset clears them.
void Shutdown() {
    CloseAudio();
    CloseWindow();
}

uint32_t TicksMs() { return S().ticks; }
// One millisecond is 1000 counts at 1000000 per second, so 16 ms reads as 16000. Widening first
// keeps the product from wrapping at 32 bits.
uint64_t PerfCounter() { return uint64_t(S().ticks) * 1000u; }
uint64_t PerfFrequency() { return 1000000u; }
void SleepMs(uint32_t ms) { S().ticks += ms; }

bool OpenWindow(const WindowDesc&) {
    S().windowOpen = true;
    return true;
}
void CloseWindow() { S().windowOpen = false; }
bool WindowIsOpen() { return S().windowOpen; }
const char* PresenterInfo() { return S().windowOpen ? "null (frames kept for the tests)" : ""; }
Presenter PresenterInUse() { return Presenter::Auto; }

void Present(const uint16_t* pixels, int width, int height, int pitch, bool vsync) {
    State& s = S();
    // Counted before the checks, so a rejected frame still raises the count while the last good
    // frame stays.
    ++s.presents;
    s.lastVsync = vsync;
    if (!pixels || width <= 0 || height <= 0 || pitch < width) return;
    s.frame.resize(size_t(width) * size_t(height));
    // Row by row, since pitch may exceed width: at width 800 and pitch 1024, row 2 is read from
    // pixel 2048 and stored at 1600.
    for (int y = 0; y < height; ++y)
        std::memcpy(&s.frame[size_t(y) * width], pixels + size_t(y) * pitch, size_t(width) * 2);
    s.frameW = width;
    s.frameH = height;
}

bool PollEvent(Event& out) {
    State& s = S();
    if (s.events.empty()) return false;
    out = s.events.front();
    s.events.pop_front();
    return true;
}
bool WaitEvent(Event& out, int timeoutMs) {
    if (PollEvent(out)) return true;
    // The whole timeout passes at once on the fake clock. The test keeps a negative value from
    // becoming a huge unsigned step.
    if (timeoutMs > 0) SleepMs(uint32_t(timeoutMs));
    return false;
}
bool QuitPending() {
    for (const Event& e : S().events)
        if (e.type == EventType::Quit) return true;
    return false;
}

void GetKeyboard(uint8_t keys[256]) { std::memcpy(keys, S().keys, 256); }

bool GetMouse(MouseState& out) {
    State& s = S();
    // A failed read leaves the motion pending for the next one that succeeds.
    if (s.mouseFails) return false;
    out = s.mouse;
    s.mouse.dx = s.mouse.dy = 0;  // motion is consumed by a read
    return true;
}

// Only records the request; GetMouse still reports the scripted position.
void WarpMouse(int x, int y) {
    State& s = S();
    ++s.warps;
    s.warpX = x;
    s.warpY = y;
}

int JoystickCount() { return S().joyCount; }
bool GetJoystick(int index, JoystickState& out) {
    if (index < 0 || index >= S().joyCount || index >= kMaxJoysticks) return false;
    out = S().joys[index];
    return true;
}

bool GetJoystickInfo(int index, JoystickInfo& out) {
    out = JoystickInfo();
    if (index < 0 || index >= S().joyCount || index >= kMaxJoysticks) return false;
    std::snprintf(out.name, sizeof out.name, "Null joystick %d", index + 1);
    out.buttons = kJoyButtons;
    return true;
}

bool OpenAudio(int rate, int channels, AudioCallback cb, void* user) {
    State& s = S();
    // Refused before anything changes, so a callback that was already open stays in place.
    if (s.audioFails || !cb || rate <= 0 || channels <= 0) return false;
    std::lock_guard<std::recursive_mutex> g(AudioMutex());
    s.audioCb = cb;
    s.audioUser = user;
    s.audioPaused = true;
    return true;
}
void CloseAudio() {
    // Waits for a callback running on another thread to end before its user pointer is dropped.
    std::lock_guard<std::recursive_mutex> g(AudioMutex());
    S().audioCb = nullptr;
    S().audioUser = nullptr;
}
void PauseAudio(bool paused) { S().audioPaused = paused; }
void LockAudio() { AudioMutex().lock(); }
void UnlockAudio() { AudioMutex().unlock(); }

void ShowMessage(const char* title, const char* text) {
    std::string m = std::string(title ? title : "") + ": " + (text ? text : "");
    S().messages.push_back(m);
    std::fprintf(stderr, "%s\n", m.c_str());
}

}  // namespace plat

namespace nullplat {

void Reset(uint32_t ticks) {
    std::lock_guard<std::recursive_mutex> g(AudioMutex());
    // Also closes the window and the audio device, so both must be opened again.
    S() = State();
    S().ticks = ticks;
}
void SetTicks(uint32_t ms) { S().ticks = ms; }
void AdvanceTicks(uint32_t ms) { S().ticks += ms; }

void SetKey(int dik, bool down) {
    if (dik >= 0 && dik < 256) S().keys[dik] = down ? 0x80 : 0;
}

void SetMouse(int dx, int dy, bool left, bool right, bool middle) {
    plat::MouseState& m = S().mouse;
    m.dx = dx;
    m.dy = dy;
    // Position adds up while motion is replaced: two calls with dx 5 before a read give x 10
    // further on but dx 5.
    m.x += dx;
    m.y += dy;
    m.buttons[0] = left;
    m.buttons[1] = right;
    m.buttons[2] = middle;
}
void SetMouseFails(bool fails) { S().mouseFails = fails; }
int WarpCount() { return S().warps; }
int LastWarpX() { return S().warpX; }
int LastWarpY() { return S().warpY; }

void SetJoystickCount(int n) {
    S().joyCount = n < 0 ? 0 : (n > plat::kMaxJoysticks ? plat::kMaxJoysticks : n);
}
void SetJoystick(int index, const plat::JoystickState& st) {
    // Stored whatever the count, but GetJoystick refuses the index until the count exceeds it.
    if (index >= 0 && index < plat::kMaxJoysticks) S().joys[index] = st;
}

void PushEvent(const plat::Event& e) { S().events.push_back(e); }
void PushChar(uint8_t ch) {
    plat::Event e;
    e.type = plat::EventType::Char;
    e.ch = ch;
    PushEvent(e);
}

bool WindowOpen() { return S().windowOpen; }
int PresentCount() { return S().presents; }
bool LastPresentVsync() { return S().lastVsync; }
const std::vector<uint16_t>& LastFrame() { return S().frame; }
int LastFrameWidth() { return S().frameW; }
int LastFrameHeight() { return S().frameH; }

int PullAudio(int16_t* out, int frames) {
    std::lock_guard<std::recursive_mutex> g(AudioMutex());
    State& s = S();
    // Returning 0 leaves out untouched. Otherwise it needs room for frames times the channels
    // given to OpenAudio.
    if (!s.audioCb || s.audioPaused || frames <= 0) return 0;
    s.audioCb(s.audioUser, out, frames);
    return frames;
}
bool AudioOpen() { return S().audioCb != nullptr; }
// Stays in force for every OpenAudio until called with false or Reset.
void SetAudioFails(bool fails) { S().audioFails = fails; }

std::vector<std::string> Messages() { return S().messages; }

}  // namespace nullplat

namespace plat {

void ScriptInput(bool) {}
void ScriptKey(int dik, bool down) { nullplat::SetKey(dik, down); }
void ScriptJoystickCount(int n) { nullplat::SetJoystickCount(n); }
void ScriptJoystick(int index, const JoystickState& s) { nullplat::SetJoystick(index, s); }
void ScriptAdvanceTicks(uint32_t ms) { nullplat::AdvanceTicks(ms); }

}  // namespace plat
