// The SDL backend itself, headless under SDL's dummy video driver: what the
// players' mouse, keyboard and joysticks do reaches Input as it should, and
// each presenter path puts the right pixels into the window.
//
// Under the dummy driver SDL's own button and key state does not follow
// pushed events, and SDL_WarpMouseInWindow moves its pointer at once: the
// tests push events and warp, as a player's hands would.

#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Engine/Core/Input.h"
#include "platform/KeyCodes.h"
#include "platform/Letterbox.h"
#include "platform/Platform.h"

namespace fs = std::filesystem;

namespace {

class SdlBackend : public ::testing::Test {
protected:
    void SetUp() override {
        // The log Input writes goes to a directory of this test's own.
        char tmpl[] = "/tmp/wm_sdl_test_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        old_ = fs::current_path();
        fs::current_path(dir_);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("WM_PRESENTER");
        // Without a display no window ever has the keyboard focus, and SDL
        // would drop joystick motion for want of it.
        SDL_SetHintWithPriority(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1", SDL_HINT_OVERRIDE);
        ASSERT_TRUE(plat::Init());
    }
    void TearDown() override {
        Input::Release();
        Input::Reset();
        plat::Shutdown();
        fs::current_path(old_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    void Open(bool fullscreen = false, plat::Presenter p = plat::Presenter::Auto) {
        plat::WindowDesc d;
        d.fullscreen = fullscreen;
        d.presenter = p;
        ASSERT_TRUE(plat::OpenWindow(d));
        win_ = nullptr;
        for (Uint32 id = 1; id < 64 && !win_; ++id) win_ = SDL_GetWindowFromID(id);
        ASSERT_NE(win_, nullptr);
    }
    void Resize(int w, int h) {
        SDL_SetWindowSize(win_, w, h);
        int ww = 0, wh = 0;
        SDL_GetWindowSize(win_, &ww, &wh);
        ASSERT_EQ(ww, w);
        ASSERT_EQ(wh, h);
    }
    // What the main loop does before each frame: take every event.
    std::vector<plat::Event> Drain() {
        std::vector<plat::Event> out;
        plat::Event e;
        while (plat::PollEvent(e)) out.push_back(e);
        return out;
    }
    void Frame() {
        Drain();
        Input::Poll();
    }
    void Point(int wx, int wy) { SDL_WarpMouseInWindow(win_, wx, wy); }
    void Button(Uint8 button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(win_);
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
    void Key(SDL_Scancode sc, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = SDL_GetWindowID(win_);
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = sc;
        SDL_PushEvent(&e);
    }
    void WindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(win_);
        e.window.event = what;
        SDL_PushEvent(&e);
    }

    SDL_Window* win_ = nullptr;
    fs::path dir_, old_;
};

// ---- mouse ------------------------------------------------------------------

TEST_F(SdlBackend, MotionMovesTheCursorAndEachButtonIsItsOwn) {
    Open();
    ASSERT_EQ(Input::Init(1), 1);
    Point(100, 50);
    Frame();
    EXPECT_EQ(Input::MouseX, 100);
    EXPECT_EQ(Input::MouseY, 50);
    Point(130, 40);
    Frame();
    EXPECT_EQ(Input::MouseX, 130);
    EXPECT_EQ(Input::MouseY, 40);

    // Left, right and middle are slots 0, 1 and 2, in that order.
    struct Case {
        Uint8 button;
        int slot;
    } cases[] = {{SDL_BUTTON_LEFT, 0}, {SDL_BUTTON_RIGHT, 1}, {SDL_BUTTON_MIDDLE, 2}};
    for (const Case& c : cases) {
        Button(c.button, true);
        Frame();
        for (int b = 0; b < 3; ++b) {
            EXPECT_EQ(Input::MouseDown[b], b == c.slot ? 1 : 0)
                << "button " << int(c.button) << " slot " << b;
            EXPECT_EQ(Input::MouseClicked[b], b == c.slot ? 1 : 0)
                << "button " << int(c.button) << " slot " << b;
        }
        Frame();
        EXPECT_EQ(Input::MouseDown[c.slot], 1);
        EXPECT_EQ(Input::MouseClicked[c.slot], 0);  // one click per press
        Button(c.button, false);
        Frame();
        EXPECT_EQ(Input::MouseDown[c.slot], 0);
    }
}

// A quick tap on a touchpad presses and releases between two frames: the
// press still counts, once, and the button is up again a frame later.
TEST_F(SdlBackend, APressAndReleaseWithinOneFrameIsOneClick) {
    Open();
    ASSERT_EQ(Input::Init(1), 1);
    Frame();
    Button(SDL_BUTTON_LEFT, true);
    Button(SDL_BUTTON_LEFT, false);
    Frame();
    EXPECT_EQ(Input::MouseClicked[0], 1);
    EXPECT_EQ(Input::MouseDown[0], 1);
    Frame();
    EXPECT_EQ(Input::MouseClicked[0], 0);
    EXPECT_EQ(Input::MouseDown[0], 0);
    Frame();
    EXPECT_EQ(Input::MouseClicked[0], 0);
    // A press held over the frame is the same single click.
    Button(SDL_BUTTON_RIGHT, true);
    Button(SDL_BUTTON_RIGHT, false);
    Button(SDL_BUTTON_RIGHT, true);
    Frame();
    EXPECT_EQ(Input::MouseClicked[1] + Input::MouseDoubleClicked[1], 1);
    EXPECT_EQ(Input::MouseDown[1], 1);
    Frame();
    EXPECT_EQ(Input::MouseDown[1], 1);
    EXPECT_EQ(Input::MouseClicked[1], 0);
}

TEST_F(SdlBackend, ALostFocusReleasesButtonsAndKeys) {
    Open();
    ASSERT_EQ(Input::Init(1), 1);
    Button(SDL_BUTTON_LEFT, true);
    Key(SDL_SCANCODE_SPACE, true);
    Frame();
    ASSERT_EQ(Input::MouseDown[0], 1);
    ASSERT_NE(Input::Keys[DIK_SPACE], 0);
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Frame();
    EXPECT_EQ(Input::MouseDown[0], 0);
    EXPECT_EQ(Input::Keys[DIK_SPACE], 0);
}

// The cursor's far edge is 800 x 600 on the window as it is and letterboxed.
TEST_F(SdlBackend, FarRightAndDownReach800And600) {
    struct Case {
        int w, h;
    } sizes[] = {{800, 600}, {1280, 1024}, {1000, 600}};
    Open();
    ASSERT_EQ(Input::Init(1), 1);
    for (const Case& c : sizes) {
        Resize(c.w, c.h);
        Point(c.w - 1, c.h - 1);
        Frame();
        EXPECT_EQ(Input::MouseX, 800) << c.w << "x" << c.h;
        EXPECT_EQ(Input::MouseY, 600) << c.w << "x" << c.h;
        Point(0, 0);
        Frame();
        EXPECT_EQ(Input::MouseX, 0) << c.w << "x" << c.h;
        EXPECT_EQ(Input::MouseY, 0) << c.w << "x" << c.h;
    }
}

// Through the bars and the scaled frame, at two window sizes.
TEST_F(SdlBackend, ThePointerIsMappedThroughTheLetterbox) {
    struct Case {
        int w, h;    // window
        int wx, wy;  // pointer
        int fx, fy;  // cursor
    } cases[] = {
        {1280, 1024, 640, 512, 400, 300},   // the centre
        {1280, 1024, 0, 32, 0, 0},          // the frame's top-left corner under the bar
        {1280, 1024, 300, 10, 188, 0},      // over the top bar
        {1280, 1024, 300, 1015, 188, 600},  // over the bottom bar
        {1280, 1024, 1279, 991, 800, 600},  // the frame's last pixel
        {1000, 600, 100, 300, 0, 300},      // the frame's left edge (800 wide from 100)
        {1000, 600, 50, 300, 0, 300},       // over the left bar
        {1000, 600, 500, 0, 400, 0},       {1000, 600, 950, 599, 800, 600},  // over the right bar
    };
    Open();
    ASSERT_EQ(Input::Init(1), 1);
    for (const Case& c : cases) {
        Resize(c.w, c.h);
        Point(c.wx, c.wy);
        Frame();
        EXPECT_EQ(Input::MouseX, c.fx) << c.w << "x" << c.h << " at " << c.wx << "," << c.wy;
        EXPECT_EQ(Input::MouseY, c.fy) << c.w << "x" << c.h << " at " << c.wx << "," << c.wy;
    }
}

// Keyboard navigation puts the cursor on a control; the pointer follows, so
// the hand moves on from there and reaches every place again.
TEST_F(SdlBackend, ThePointerFollowsACursorTheGameMoved) {
    struct Case {
        int w, h;
    } sizes[] = {{800, 600}, {1280, 1024}};
    for (const Case& c : sizes) {
        Open();
        Resize(c.w, c.h);
        ASSERT_EQ(Input::Init(1), 1);
        int wx = 0, wy = 0;
        plat::FrameToWindow(c.w, c.h, 800, 600, 100, 300, wx, wy);
        Point(wx, wy);
        Frame();
        ASSERT_EQ(Input::MouseX, 100);

        Input::MouseX = 700;  // as the menus' navigation does
        Input::MouseY = 500;
        Frame();
        EXPECT_EQ(Input::MouseX, 700) << c.w;
        EXPECT_EQ(Input::MouseY, 500) << c.w;
        int px = 0, py = 0, ex = 0, ey = 0;
        SDL_GetMouseState(&px, &py);
        plat::FrameToWindow(c.w, c.h, 800, 600, 700, 500, ex, ey);
        EXPECT_EQ(px, ex) << c.w;
        EXPECT_EQ(py, ey) << c.w;

        // The hand moves left by what 600 frame pixels take on this window.
        plat::FrameToWindow(c.w, c.h, 800, 600, 100, 500, wx, wy);
        Point(wx, py);
        Frame();
        EXPECT_NEAR(Input::MouseX, 100, 1) << c.w;
        EXPECT_NEAR(Input::MouseY, 500, 1) << c.w;
        Point(0, py);
        Frame();
        EXPECT_EQ(Input::MouseX, 0) << c.w;

        Input::Release();
        plat::CloseWindow();
    }
}

// ---- keyboard ---------------------------------------------------------------

TEST_F(SdlBackend, KeysArriveUnderTheGamesKeyCodes) {
    Open();
    ASSERT_EQ(Input::Init(1), 1);
    struct Case {
        SDL_Scancode sc;
        int dik;
    } cases[] = {{SDL_SCANCODE_A, DIK_A},
                 {SDL_SCANCODE_LEFT, DIK_LEFT},
                 {SDL_SCANCODE_RCTRL, DIK_RCONTROL},
                 {SDL_SCANCODE_KP_ENTER, DIK_NUMPADENTER},
                 {SDL_SCANCODE_PRINTSCREEN, DIK_SYSRQ},
                 {SDL_SCANCODE_F12, DIK_F12},
                 {SDL_SCANCODE_ESCAPE, DIK_ESCAPE}};
    for (const Case& c : cases) {
        Key(c.sc, true);
        Frame();
        EXPECT_EQ(Input::KeysPressed[c.dik], 1) << SDL_GetScancodeName(c.sc);
        EXPECT_EQ(Input::FirstKeyPressed(), c.dik) << SDL_GetScancodeName(c.sc);
        Frame();
        EXPECT_NE(Input::Keys[c.dik], 0) << SDL_GetScancodeName(c.sc);
        EXPECT_EQ(Input::KeysPressed[c.dik], 0) << SDL_GetScancodeName(c.sc);
        Key(c.sc, false);
        Frame();
        EXPECT_EQ(Input::Keys[c.dik], 0) << SDL_GetScancodeName(c.sc);
        EXPECT_EQ(Input::FirstKeyPressed(), 256);
    }
}

// A key tapped faster than a frame (a macro, a remote desktop, a test
// driver) still goes down once, and is up in the frame after.
TEST_F(SdlBackend, AKeyTappedWithinOneFrameGoesDownOnce) {
    Open();
    ASSERT_EQ(Input::Init(1), 1);
    Frame();
    Key(SDL_SCANCODE_ESCAPE, true);
    Key(SDL_SCANCODE_ESCAPE, false);
    Frame();
    EXPECT_EQ(Input::KeysPressed[DIK_ESCAPE], 1);
    Frame();
    EXPECT_EQ(Input::Keys[DIK_ESCAPE], 0);
    EXPECT_EQ(Input::KeysPressed[DIK_ESCAPE], 0);
    Frame();
    EXPECT_EQ(Input::FirstKeyPressed(), 256);
}

// ---- joysticks --------------------------------------------------------------

int AttachStick() {
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 12, 0);
    EXPECT_GE(index, 0) << SDL_GetError();
    return SDL_JoystickGetDeviceInstanceID(index);
}

void DetachStick(int id) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
}

void PushStick(int id, int16_t x, int button) {
    SDL_Joystick* j = SDL_JoystickFromInstanceID(id);
    ASSERT_NE(j, nullptr) << "stick " << id << " not opened by the backend";
    SDL_JoystickSetVirtualAxis(j, 0, x);
    for (int b = 0; b < 12; ++b) SDL_JoystickSetVirtualButton(j, b, b == button ? SDL_PRESSED : SDL_RELEASED);
}

TEST_F(SdlBackend, ASticksAttachedAtStartCountFromInit) {
    int first = AttachStick();
    Open();
    ASSERT_EQ(Input::Init(1), 1);  // no event has been taken yet
    EXPECT_EQ(Input::JoystickCount, 1u);
    EXPECT_TRUE(Input::Joysticks[0].Present);
    EXPECT_EQ(Input::Joysticks[0].ButtonCount, 12);
    DetachStick(first);
}

TEST_F(SdlBackend, SticksKeepTheirSlotsWhileOthersComeAndGo) {
    Open();
    ASSERT_EQ(Input::Init(1), 1);
    EXPECT_EQ(Input::JoystickCount, 0u);
    int a = AttachStick();
    int b = AttachStick();
    Frame();
    ASSERT_EQ(Input::JoystickCount, 2u);
    PushStick(b, 32767, 5);
    Frame();
    EXPECT_EQ(Input::Joysticks[1].X, 10);
    EXPECT_EQ(Input::FirstJoystickButton(1), 5);
    EXPECT_EQ(Input::FirstJoystickButton(0), 255);

    // The first stick goes: the second keeps slot 1 and the count stays 2.
    DetachStick(a);
    Frame();
    EXPECT_EQ(Input::JoystickCount, 2u);
    EXPECT_FALSE(Input::Joysticks[0].Present);
    EXPECT_TRUE(Input::Joysticks[1].Present);
    EXPECT_EQ(Input::Joysticks[1].X, 10);
    EXPECT_EQ(Input::FirstJoystickButton(1), 5);

    // A new one takes the free slot 0.
    int c = AttachStick();
    Frame();
    PushStick(c, -32768, 2);
    Frame();
    EXPECT_EQ(Input::JoystickCount, 2u);
    EXPECT_EQ(Input::Joysticks[0].X, -10);
    EXPECT_EQ(Input::FirstJoystickButton(0), 2);
    EXPECT_EQ(Input::FirstJoystickButton(1), 5);

    // The last slot goes: the count comes down to the highest one in use.
    DetachStick(b);
    Frame();
    EXPECT_EQ(Input::JoystickCount, 1u);
    EXPECT_FALSE(Input::Joysticks[1].Present);
    EXPECT_EQ(Input::FirstJoystickButton(1), 255);
    DetachStick(c);
    Frame();
    EXPECT_EQ(Input::JoystickCount, 0u);
}

TEST_F(SdlBackend, AThirdStickWaitsForAFreeSlot) {
    Open();
    ASSERT_EQ(Input::Init(1), 1);
    int a = AttachStick(), b = AttachStick(), c = AttachStick();
    Frame();
    EXPECT_EQ(Input::JoystickCount, 2u);
    EXPECT_EQ(SDL_JoystickFromInstanceID(c), nullptr);
    DetachStick(a);
    Frame();
    EXPECT_NE(SDL_JoystickFromInstanceID(c), nullptr);
    EXPECT_EQ(Input::JoystickCount, 2u);
    DetachStick(b);
    DetachStick(c);
}

// ---- a recorded game ---------------------------------------------------------

// While a replay plays in the window, the game reads the script's keys,
// sticks and clock, never the player's; afterwards the player's again.
TEST_F(SdlBackend, AScriptsKeysSticksAndClockStandInForThePlayers) {
    Open();
    ASSERT_EQ(Input::Init(1), 1);
    plat::ScriptInput(true);
    EXPECT_EQ(plat::TicksMs(), 0u);
    plat::SleepMs(5);
    EXPECT_EQ(plat::TicksMs(), 0u);
    plat::ScriptAdvanceTicks(16);
    EXPECT_EQ(plat::TicksMs(), 16u);

    Key(SDL_SCANCODE_A, true);  // the player's, not the script's
    plat::ScriptKey(DIK_LEFT, true);
    plat::JoystickState stick;
    stick.x = 32767;
    stick.buttons[2] = 0x80;
    plat::ScriptJoystickCount(1);
    plat::ScriptJoystick(0, stick);
    Frame();
    EXPECT_NE(Input::Keys[DIK_LEFT], 0);
    EXPECT_EQ(Input::Keys[DIK_A], 0);
    EXPECT_EQ(Input::JoystickCount, 1u);
    int x = 0, y = 0;
    Input::GetJoystickAxes(0, x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(Input::FirstJoystickButton(0), 2);
    plat::ScriptKey(DIK_LEFT, false);
    Frame();
    EXPECT_EQ(Input::Keys[DIK_LEFT], 0);

    plat::ScriptInput(false);
    Frame();
    EXPECT_NE(Input::Keys[DIK_A], 0);  // the player's key, held all along
    EXPECT_EQ(Input::JoystickCount, 0u);
}

// ---- presentation -----------------------------------------------------------

// A frame of 50 x 50 blocks, each its own colour: any sampling mistake
// shows as the neighbour's colour.
std::vector<uint16_t> Blocks() {
    std::vector<uint16_t> px(800 * 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            int bx = x / 50, by = y / 50;
            px[size_t(y) * 800 + x] = uint16_t(((bx * 2) << 11) | ((by * 5) << 5) | ((bx + by) & 31));
        }
    return px;
}

uint32_t Expected(uint16_t p) {
    uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
    return (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
}

// SDL's own blit from an RGB565 texture (the software renderer standing in
// for a GPU here) widens channels by a plain shift: allow the low bits.
bool Near(uint32_t got, uint32_t want, bool exact) {
    if (exact) return got == want;
    for (int shift = 0; shift < 24; shift += 8) {
        int d = int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF);
        if (d < -7 || d > 7) return false;
    }
    return true;
}

uint32_t At(SDL_Surface* s, int x, int y) {
    const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
}

struct PathCase {
    plat::Presenter path;
    const char* name;
};

class SdlPresenter : public SdlBackend, public ::testing::WithParamInterface<PathCase> {};

TEST_P(SdlPresenter, DrawsTheFrameIntoTheLetterbox) {
    Open(false, GetParam().path);
    ASSERT_EQ(plat::PresenterInUse(), GetParam().path) << plat::PresenterInfo();
    const bool exact = GetParam().path == plat::Presenter::Surface;
    const auto frame = Blocks();
    const int sizes[][2] = {{800, 600}, {1280, 1024}, {1000, 600}, {640, 480}};
    for (const auto& sz : sizes) {
        Resize(sz[0], sz[1]);
        Drain();
        plat::Present(frame.data(), 800, 600, 800, false);
        SDL_Surface* s = SDL_GetWindowSurface(win_);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->format->BytesPerPixel, 4);
        ASSERT_EQ(s->w, sz[0]);
        plat::Rect box = plat::LetterboxRect(sz[0], sz[1], 800, 600);
        // The centre of every block, and the bars black.
        for (int by = 0; by < 12; ++by)
            for (int bx = 0; bx < 16; ++bx) {
                int fx = bx * 50 + 25, fy = by * 50 + 25;
                int wx = box.x + fx * box.w / 800, wy = box.y + fy * box.h / 600;
                ASSERT_TRUE(Near(At(s, wx, wy), Expected(frame[size_t(fy) * 800 + fx]), exact))
                    << std::hex << At(s, wx, wy) << " for " << Expected(frame[size_t(fy) * 800 + fx])
                    << std::dec << " at " << sz[0] << "x" << sz[1] << " block " << bx << "," << by;
            }
        if (box.y > 0) {
            EXPECT_EQ(At(s, sz[0] / 2, 0), 0u);
            EXPECT_EQ(At(s, sz[0] / 2, sz[1] - 1), 0u);
        }
        if (box.x > 0) {
            EXPECT_EQ(At(s, 0, sz[1] / 2), 0u);
            EXPECT_EQ(At(s, sz[0] - 1, sz[1] / 2), 0u);
        }
    }
}

TEST_P(SdlPresenter, AtOneToOneEveryPixelIsTheFramesAndPitchIsHonoured) {
    Open(false, GetParam().path);
    const bool exact = GetParam().path == plat::Presenter::Surface;
    const int pitch = 832;
    std::vector<uint16_t> frame(size_t(pitch) * 600, 0xFFFF);
    uint32_t seed = 3;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            seed = seed * 1664525u + 1013904223u;
            frame[size_t(y) * pitch + x] = uint16_t(seed >> 16);
        }
    // Twice, the second time with a small change: what changed is shown and
    // the rest stays.
    for (int round = 0; round < 2; ++round) {
        if (round == 1)
            for (int y = 290; y < 310; ++y)
                for (int x = 333; x < 350; ++x) frame[size_t(y) * pitch + x] ^= 0x5A5A;
        plat::Present(frame.data(), 800, 600, pitch, false);
        SDL_Surface* s = SDL_GetWindowSurface(win_);
        ASSERT_NE(s, nullptr);
        int bad = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                if (!Near(At(s, x, y), Expected(frame[size_t(y) * pitch + x]), exact)) ++bad;
        EXPECT_EQ(bad, 0) << "round " << round;
    }
}

std::vector<uint32_t> Snapshot(SDL_Surface* s) {
    std::vector<uint32_t> px;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) px.push_back(At(s, x, y));
    return px;
}

// Scaled, a frame that changed in a few places shows exactly as the same
// frame drawn afresh: the parts sent again join the rest without a seam.
TEST_P(SdlPresenter, AChangedFrameScaledShowsAsIfDrawnWhole) {
    Open(false, GetParam().path);
    const int sizes[][2] = {{1280, 1024}, {1000, 700}, {640, 480}};
    for (const auto& sz : sizes) {
        Resize(sz[0], sz[1]);
        Drain();
        auto frame = Blocks();
        plat::Present(frame.data(), 800, 600, 800, false);
        // Spots of odd sizes at odd places, one at each edge.
        const int spots[][4] = {
            {3, 5, 7, 9}, {101, 37, 13, 2}, {0, 300, 1, 1}, {799, 599, 1, 1}, {390, 0, 45, 600}};
        for (const auto& sp : spots)
            for (int y = sp[1]; y < sp[1] + sp[3]; ++y)
                for (int x = sp[0]; x < sp[0] + sp[2]; ++x) frame[size_t(y) * 800 + x] ^= 0xF81F;
        plat::Present(frame.data(), 800, 600, 800, false);
        SDL_Surface* s = SDL_GetWindowSurface(win_);
        ASSERT_NE(s, nullptr);
        const auto changed = Snapshot(s);
        // Away and back: the next frame is drawn whole.
        Resize(sz[0] + 2, sz[1]);
        Drain();
        plat::Present(frame.data(), 800, 600, 800, false);
        Resize(sz[0], sz[1]);
        Drain();
        plat::Present(frame.data(), 800, 600, 800, false);
        s = SDL_GetWindowSurface(win_);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(Snapshot(s) == changed) << sz[0] << "x" << sz[1];
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, SdlPresenter,
                         ::testing::Values(PathCase{plat::Presenter::Surface, "Surface"},
                                           PathCase{plat::Presenter::Texture, "Texture"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Only what changed is sent again, found from both ends of each row: a
// change at any place relative to the ends, alone or two in one row, shows
// exactly, and nothing beside it is lost.
TEST_F(SdlBackend, ChangesAtEveryPlaceOfARowAreShown) {
    Open();
    ASSERT_EQ(plat::PresenterInUse(), plat::Presenter::Surface);
    struct Spot {
        int x, w;
    } spots[] = {{0, 1},   {7, 1},   {8, 1},   {7, 2},   {3, 9},    {15, 17}, {400, 1},
                 {792, 8}, {791, 9}, {799, 1}, {1, 798}, {0, 800},  {5, 1},   {790, 1}};
    std::vector<uint16_t> frame(800 * 600);
    uint32_t seed = 11;
    for (uint16_t& p : frame) {
        seed = seed * 1664525u + 1013904223u;
        p = uint16_t(seed >> 16);
    }
    plat::Present(frame.data(), 800, 600, 800, false);
    // Spot i changes rows 10i .. 10i + 9; the last two share rows.
    for (size_t i = 0; i < std::size(spots); ++i) {
        const int y0 = int(i < 13 ? i : 12) * 10;
        for (int y = y0; y < y0 + 10; ++y)
            for (int x = spots[i].x; x < spots[i].x + spots[i].w; ++x) frame[size_t(y) * 800 + x] ^= 0x0821;
    }
    plat::Present(frame.data(), 800, 600, 800, false);
    SDL_Surface* s = SDL_GetWindowSurface(win_);
    ASSERT_NE(s, nullptr);
    int bad = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            if (At(s, x, y) != Expected(frame[size_t(y) * 800 + x])) ++bad;
    EXPECT_EQ(bad, 0);
}

// Scaled, each window pixel shows the frame pixel under its centre: at
// 1000 x 750 window pixel t shows frame pixel (2t + 1) x 0.4, at 640 x 480
// (2t + 1) x 0.625, rounded down, across and down alike.
TEST_F(SdlBackend, TheScalerSamplesPixelCentres) {
    Open();
    ASSERT_EQ(plat::PresenterInUse(), plat::Presenter::Surface);
    struct Case {
        int w, h;
        int source[8];  // the frame pixel shown by window pixels 0..7
    } cases[] = {{1000, 750, {0, 1, 2, 2, 3, 4, 5, 6}}, {640, 480, {0, 1, 3, 4, 5, 6, 8, 9}}};
    // Every frame pixel its own colour: x and y in 5 bits each.
    std::vector<uint16_t> frame(800 * 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) frame[size_t(y) * 800 + x] = uint16_t(((y & 31) << 11) | (x & 31));
    for (const Case& c : cases) {
        Resize(c.w, c.h);
        Drain();
        plat::Present(frame.data(), 800, 600, 800, false);
        SDL_Surface* s = SDL_GetWindowSurface(win_);
        ASSERT_NE(s, nullptr);
        for (int ty = 0; ty < 8; ++ty)
            for (int tx = 0; tx < 8; ++tx)
                EXPECT_EQ(At(s, tx, ty), Expected(frame[size_t(c.source[ty]) * 800 + size_t(c.source[tx])]))
                    << c.w << "x" << c.h << " at " << tx << "," << ty;
    }
}

// The game's window drops a present that comes sooner than the display's
// frame time after the last one shown, as a flip would wait; the next one
// in time shows the newest frame.
TEST_F(SdlBackend, PacedPresentsWaitForTheDisplaysFrame) {
    plat::WindowDesc d;
    d.pacePresents = true;
    ASSERT_TRUE(plat::OpenWindow(d));
    win_ = nullptr;
    for (Uint32 id = 1; id < 64 && !win_; ++id) win_ = SDL_GetWindowFromID(id);
    ASSERT_NE(win_, nullptr);
    const std::vector<uint16_t> first(800 * 600, 0x001F), second(800 * 600, 0xF800);
    const uint64_t t0 = SDL_GetPerformanceCounter();
    plat::Present(first.data(), 800, 600, 800, false);
    plat::Present(second.data(), 800, 600, 800, false);
    const double gapMs = double(SDL_GetPerformanceCounter() - t0) * 1000.0 / double(SDL_GetPerformanceFrequency());
    if (gapMs > 10) GTEST_SKIP() << "the machine held the test up for " << gapMs << " ms";
    SDL_Surface* s = SDL_GetWindowSurface(win_);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(At(s, 400, 300), Expected(0x001F)) << "the second present came too soon";
    plat::SleepMs(40);  // past any display's frame time
    plat::Present(second.data(), 800, 600, 800, false);
    EXPECT_EQ(At(s, 400, 300), Expected(0xF800));
}

TEST_F(SdlBackend, WithoutADisplayTheWindowSurfaceIsChosenAndSaidWhy) {
    Open();
    EXPECT_EQ(plat::PresenterInUse(), plat::Presenter::Surface);
    EXPECT_NE(std::string(plat::PresenterInfo()).find("window surface"), std::string::npos);
    EXPECT_NE(std::string(plat::PresenterInfo()).find("no display"), std::string::npos);
    plat::CloseWindow();
    setenv("WM_PRESENTER", "texture", 1);
    Open();
    EXPECT_EQ(plat::PresenterInUse(), plat::Presenter::Texture);
    EXPECT_NE(std::string(plat::PresenterInfo()).find("RGB565 streaming texture"), std::string::npos);
}

// The full-screen window takes the desktop's size and is letterboxed.
TEST_F(SdlBackend, FullScreenFillsTheDesktop) {
    Open(true);
    SDL_DisplayMode mode;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0);
    const auto frame = Blocks();
    plat::Present(frame.data(), 800, 600, 800, false);
    SDL_Surface* s = SDL_GetWindowSurface(win_);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, mode.w);
    EXPECT_EQ(s->h, mode.h);
    plat::Rect box = plat::LetterboxRect(mode.w, mode.h, 800, 600);
    EXPECT_EQ(At(s, box.x + box.w / 2 + 2, box.y + box.h / 2 + 2), Expected(frame[size_t(302) * 800 + 402]));
}

// ---- signals ----------------------------------------------------------------

TEST_F(SdlBackend, AClosedTerminalQuitsLikeSigterm) {
    Open();
    Drain();
    raise(SIGHUP);
    auto events = Drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, plat::EventType::Quit);
    EXPECT_TRUE(Drain().empty());  // said once
    struct sigaction sa {};
    ASSERT_EQ(sigaction(SIGXFSZ, nullptr, &sa), 0);
    EXPECT_EQ(sa.sa_handler, SIG_IGN);
}

}  // namespace
