#include "Engine/Core/Input.h"

#include <cstring>

#include "Engine/Core/Log.h"

uint8_t Input::Keys[256];
uint8_t Input::KeysPressed[256];
int32_t Input::MouseX = 0;
int32_t Input::MouseY = 0;
int32_t Input::MouseDown[3];
int32_t Input::MouseClicked[3];
int32_t Input::MouseDoubleClicked[3];
uint8_t Input::TypedChars[kTypedCharsSize];
int32_t Input::TypedCount = 0;
JoystickSlot Input::Joysticks[plat::kMaxJoysticks];
uint32_t Input::JoystickCount = 0;

namespace {


// The cursor's range; the frame is always 800x600.
constexpr int32_t kScreenWidth = 800;
constexpr int32_t kScreenHeight = 600;

// What the polls keep between frames, for themselves alone.
struct PollState {
    uint8_t prevKeys[256] = {};  // the keys as the previous poll read them
    uint32_t pressTime[3] = {};  // platform ms of each button's last press
    uint8_t pendingChars[Input::kTypedCharsSize] = {};
    int pendingCount = 0;
    bool ready = false;
    // The cursor as the last poll left it: a different value at the next
    // poll means the game moved it (keyboard or joystick navigation).
    int32_t polledX = 0, polledY = 0;
    bool prevButtons[3] = {};
    // A button's first press of the run is a click whatever the clock says.
    bool pressedBefore[3] = {};
} g_poll;

int32_t Clamp(int64_t v, int32_t hi) { return v < 0 ? 0 : (v > hi ? hi : int32_t(v)); }

void LogJoystickFound(int index) {
    plat::JoystickInfo info;
    plat::GetJoystickInfo(index, info);
    LogPrintf("    Joystick has been found: %s\n", info.name);
    LogPrintf("    Joystick's type: 0x%x\n", unsigned(info.type));
    LogPrintf("    %d buttons available\n", info.buttons);
    LogPrintf("\n");
    Input::Joysticks[index].ButtonCount = info.buttons;
}

// A stick seen for the first time is logged. One that cannot be read
// (unplugged) reads as centred with no button down, so nothing stays held.
// The count reaches the highest slot in use, so a player's stick keeps its
// slot while another one comes and goes.
void PollJoysticks() {
    uint32_t count = 0;
    plat::JoystickCount();  // lets the backend take note of sticks come and gone
    for (int i = 0; i < plat::kMaxJoysticks; ++i) {
        JoystickSlot& slot = Input::Joysticks[i];
        plat::JoystickState st;
        if (!plat::GetJoystick(i, st)) {
            if (slot.Present) LogPrintf("Joystick %d is gone\n", i);
            slot = JoystickSlot();
            continue;
        }
        if (!slot.Present) {
            slot.Present = true;
            LogJoystickFound(i);
        }
        slot.X = int16_t(Input::ScaleAxis(st.x));
        slot.Y = int16_t(Input::ScaleAxis(st.y));
        for (int j = 0; j < plat::kJoyButtons; ++j) slot.Buttons[j] = (st.buttons[j] & 0x80) ? 1 : 0;
        count = uint32_t(i + 1);
    }
    Input::JoystickCount = count;
}

}  // namespace

int Input::ScaleAxis(int32_t raw) {
    constexpr int32_t kHalf = 32767;
    constexpr int32_t kDead = kHalf / 10;
    int32_t a = raw < 0 ? -raw : raw;
    if (a > kHalf) a = kHalf;
    if (a <= kDead) return 0;
    int32_t v = ((a - kDead) * 10 + (kHalf - kDead) / 2) / (kHalf - kDead);
    return raw < 0 ? -v : v;
}

int Input::Init(int /*exclusive*/) {
    LogPrintf("\nInit input devices...\n");
    Reset();
    // Keyboard and mouse come with the window; the mouse is first read by
    // the first poll, so its motion until then moves the cursor.
    if (!plat::WindowIsOpen()) {
        LogPrintf("aKeyboard Initialize Error!\n");
        plat::ShowMessage("Wobblemunk", "aKeyboard Initialize Error!");
        return 0;
    }
    PollJoysticks();
    g_poll.ready = true;
    return 1;
}

void Input::QueueChar(uint8_t ch) {
    if (g_poll.pendingCount < kTypedCharsSize) g_poll.pendingChars[g_poll.pendingCount++] = ch;
}

void Input::Poll() {
    // The characters that came since the last poll belong to this frame,
    // like the keys that went down.
    std::memcpy(TypedChars, g_poll.pendingChars, size_t(g_poll.pendingCount));
    TypedCount = g_poll.pendingCount;
    g_poll.pendingCount = 0;
    if (!g_poll.ready) return;
    uint32_t now = plat::TicksMs();

    plat::GetKeyboard(Keys);
    for (int c = 0; c < 256; ++c) KeysPressed[c] = (Keys[c] & 0x80) && Keys[c] != g_poll.prevKeys[c] ? 1 : 0;
    std::memcpy(g_poll.prevKeys, Keys, sizeof Keys);

    // The system pointer follows a cursor the game moved, so the next
    // motion starts from where the player sees the cursor.
    if (MouseX != g_poll.polledX || MouseY != g_poll.polledY) plat::WarpMouse(MouseX, MouseY);

    // A failed mouse read skips only the mouse: the joysticks are still read,
    // or a button released meanwhile would stay down.
    plat::MouseState m;
    if (plat::GetMouse(m)) {
        MouseX = Clamp(int64_t(MouseX) + m.dx, kScreenWidth);
        MouseY = Clamp(int64_t(MouseY) + m.dy, kScreenHeight);
        for (int b = 0; b < 3; ++b) {
            MouseClicked[b] = 0;
            MouseDoubleClicked[b] = 0;
            if (m.buttons[b]) {
                MouseDown[b] = 1;
                if (!g_poll.prevButtons[b]) {
                    if (g_poll.pressedBefore[b] && now - g_poll.pressTime[b] < kDoubleClickMs)
                        MouseDoubleClicked[b] = 1;
                    else
                        MouseClicked[b] = 1;
                    g_poll.pressTime[b] = now;
                    g_poll.pressedBefore[b] = true;
                }
            } else {
                MouseDown[b] = 0;
            }
            g_poll.prevButtons[b] = m.buttons[b];
        }
    }
    g_poll.polledX = MouseX;
    g_poll.polledY = MouseY;

    PollJoysticks();
}

// SDL needs no acquiring; the window's focus decides who gets the input.
void Input::SetActive(int /*active*/) {}

void Input::Release() {
    g_poll.ready = false;
    for (auto& j : Joysticks) j = JoystickSlot();
    JoystickCount = 0;
}

int Input::FirstKeyPressed() {
    for (int c = 0; c < 256; ++c)
        if (KeysPressed[c]) return c;
    return 256;
}

void Input::GetJoystickAxes(int joystick, int& x, int& y) {
    x = y = 0;
    if (joystick < 0 || joystick >= plat::kMaxJoysticks) return;
    x = Joysticks[joystick].X;
    y = Joysticks[joystick].Y;
}

int Input::GetJoystickButton(int joystick, int button) {
    if (joystick < 0 || joystick >= plat::kMaxJoysticks || button < 0 || button >= plat::kJoyButtons)
        return 0;
    return Joysticks[joystick].Buttons[button];
}

int Input::FirstJoystickButton(int joystick) {
    for (int b = 0; b < plat::kJoyButtons; ++b)
        if (GetJoystickButton(joystick, b)) return b;
    return 255;
}

void Input::ConsumeKeyPresses() { std::memset(KeysPressed, 0, sizeof KeysPressed); }

void Input::ClearJoystickButtons() {
    for (auto& j : Joysticks) std::memset(j.Buttons, 0, sizeof j.Buttons);
}

void Input::Reset() {
    g_poll = PollState{};
    TypedCount = 0;
    std::memset(Keys, 0, sizeof Keys);
    std::memset(KeysPressed, 0, sizeof KeysPressed);
    MouseX = MouseY = 0;
    for (int b = 0; b < 3; ++b) MouseDown[b] = MouseClicked[b] = MouseDoubleClicked[b] = 0;
    for (auto& j : Joysticks) j = JoystickSlot();
    JoystickCount = 0;
}
