// Input over the scripted backend: pressed keys, clicks and double clicks by
// the clock, the cursor's range, joystick scaling and unplugging.

#include <gtest/gtest.h>

#include <climits>

#include "Engine/Core/Input.h"
#include "Engine/Core/Log.h"
#include "platform/KeyCodes.h"
#include "platform/null/NullPlatform.h"
#include "tests/support/TestSupport.h"

namespace {

// Gives each test freshly reset input, an open window and a successful Init.
class InputTest : public wmtest::TempDirTest {
protected:
    void SetUp() override {
        wmtest::TempDirTest::SetUp();
        Input::Reset();
        plat::WindowDesc d;
        // The window has to be open before Init, which returns 0 without one.
        plat::OpenWindow(d);
        ASSERT_EQ(Input::Init(1), 1);
    }
    void TearDown() override {
        Input::Release();
        wmtest::TempDirTest::TearDown();
    }
    // Sets all three buttons at once with no motion, so pressing one releases the other two. Tests
    // that hold several buttons call SetMouse themselves.
    static void Button(int b, bool down) {
        nullplat::SetMouse(0, 0, b == 0 && down, b == 1 && down, b == 2 && down);
    }
};

// Keys holds the state, 0x80 while down, and KeysPressed only the change from up to down. Held at
// polls 0 to 2, the key counts at poll 0; after the release at poll 3 it counts again at poll 4.
// FirstKeyPressed answers 256 when no key is new.
TEST_F(InputTest, AHeldKeyIsPressedOnceAndAgainAfterARelease) {
    const bool held[] = {true, true, true, false, true, true};
    const int pressed[] = {1, 0, 0, 0, 1, 0};
    for (int i = 0; i < 6; ++i) {
        nullplat::SetKey(DIK_SPACE, held[i]);
        Input::Poll();
        EXPECT_EQ(Input::KeysPressed[DIK_SPACE], pressed[i]) << "poll " << i;
        EXPECT_EQ(Input::Keys[DIK_SPACE], held[i] ? 0x80 : 0);
        EXPECT_EQ(Input::FirstKeyPressed(), pressed[i] ? DIK_SPACE : 256);
    }
}

TEST_F(InputTest, FirstKeyPressedIsTheLowestNewKey) {
    nullplat::SetKey(DIK_Z, true);
    Input::Poll();
    nullplat::SetKey(DIK_RETURN, true);
    nullplat::SetKey(DIK_DOWN, true);
    // Z was down at the poll before, so it is held and no longer new. Of the two new keys Return
    // has the lower code.
    Input::Poll();
    EXPECT_EQ(Input::FirstKeyPressed(), DIK_RETURN);
}

// A second press less than 300 ticks after the first is a double click and not also a click; at
// exactly 300 it is a new click.
TEST_F(InputTest, PressesCloseTogetherMakeADoubleClick) {
    struct Case {
        uint32_t firstAt, gap;
        int secondClicked, secondDouble;
    };
    // For the last row the first press time plus 300 no longer fits 32 bits and becomes 0x2C. Only
    // the difference of the two times gives a right answer there.
    const Case cases[] = {
        {5000, 200, 0, 1},
        {5000, 299, 0, 1},
        {5000, 300, 1, 0},
        {0xFFFFFF00u, 200, 0, 1},  // across the clock's wrap
    };
    for (const Case& c : cases) {
        // Starts each case without a remembered click, which could otherwise pair with its first
        // press.
        Input::Reset();
        ASSERT_EQ(Input::Init(1), 1);
        nullplat::SetTicks(c.firstAt);
        Button(0, true);
        Input::Poll();
        EXPECT_EQ(Input::MouseClicked[0], 1);
        EXPECT_EQ(Input::MouseDoubleClicked[0], 0);
        // The release needs a poll of its own, or the second press would look like a button still
        // held. The two steps add up to the gap for odd values as well: 299 is 149 and then 150.
        nullplat::AdvanceTicks(c.gap / 2);
        Button(0, false);
        Input::Poll();
        EXPECT_EQ(Input::MouseClicked[0] + Input::MouseDown[0], 0);
        nullplat::AdvanceTicks(c.gap - c.gap / 2);
        Button(0, true);
        Input::Poll();
        EXPECT_EQ(Input::MouseClicked[0], c.secondClicked) << "gap " << c.gap;
        EXPECT_EQ(Input::MouseDoubleClicked[0], c.secondDouble) << "gap " << c.gap;
        Input::Poll();  // held: neither again
        EXPECT_EQ(Input::MouseClicked[0] + Input::MouseDoubleClicked[0], 0);
        EXPECT_EQ(Input::MouseDown[0], 1);
    }
}

TEST_F(InputTest, TheFirstPressOfARunIsAClickEvenAtTheStart) {
    nullplat::SetTicks(100);  // within the double-click time of 0
    Button(0, true);
    Input::Poll();
    EXPECT_EQ(Input::MouseClicked[0], 1);
    EXPECT_EQ(Input::MouseDoubleClicked[0], 0);
}

// Button 0 goes down at 1000, button 1 at 1100 and all three at 1200. Button 0 is then 200 ticks
// from its own first press and doubles. A time shared by all buttons would already make button 1 a
// double click at 1100.
TEST_F(InputTest, EachButtonKeepsItsOwnClicks) {
    nullplat::SetTicks(1000);
    nullplat::SetMouse(0, 0, true, false, false);
    Input::Poll();
    nullplat::AdvanceTicks(100);
    nullplat::SetMouse(0, 0, false, true, false);
    Input::Poll();
    EXPECT_EQ(Input::MouseClicked[1], 1);
    EXPECT_EQ(Input::MouseDoubleClicked[1], 0);
    EXPECT_EQ(Input::MouseDown[0], 0);
    nullplat::AdvanceTicks(100);
    nullplat::SetMouse(0, 0, true, true, true);
    Input::Poll();
    EXPECT_EQ(Input::MouseDoubleClicked[0], 1);
    EXPECT_EQ(Input::MouseClicked[1] + Input::MouseDoubleClicked[1], 0);  // still held
    EXPECT_EQ(Input::MouseClicked[2], 1);
}

TEST_F(InputTest, TheCursorStaysWithinTheFrameBothEndsIncluded) {
    // The mouse reports motion, which is added to the cursor. INT_MAX added to any position above
    // 0 overflows an int, so the sum must be limited without wrapping to the other edge.
    nullplat::SetMouse(100000, INT_MAX, false, false, false);
    Input::Poll();
    EXPECT_EQ(Input::MouseX, 800);
    EXPECT_EQ(Input::MouseY, 600);
    nullplat::SetMouse(-30, -1, false, false, false);
    Input::Poll();
    // 800 - 30, counted from the limited position and not from the far larger sum.
    EXPECT_EQ(Input::MouseX, 770);
    EXPECT_EQ(Input::MouseY, 599);
    nullplat::SetMouse(INT_MIN, -5000, false, false, false);
    Input::Poll();
    EXPECT_EQ(Input::MouseX, 0);
    EXPECT_EQ(Input::MouseY, 0);
}

// Raw values up to 3276 either way read 0, and the rest is spread over 1 to 10. 18022 lies just
// past the middle between 3276 and 32767 and gives 5. Both -32768 and -32767 give -10.
TEST_F(InputTest, AxesReadMinusTenToTenWithADeadZone) {
    struct Case {
        int32_t raw;
        int expected;
    };
    const Case cases[] = {{0, 0},      {2948, 0},     {-2948, 0},    {3276, 0},
                          {32767, 10}, {-32768, -10}, {-32767, -10}, {18022, 5}};
    for (const Case& c : cases) EXPECT_EQ(Input::ScaleAxis(c.raw), c.expected) << c.raw;
    int prev = Input::ScaleAxis(-32768);
    // Walks the range in steps of 97: the result must never fall and must mirror around 0. The
    // first step also asks for +32768, one above the largest 16-bit value, which has to read 10.
    for (int32_t raw = -32768; raw <= 32767; raw += 97) {
        int v = Input::ScaleAxis(raw);
        EXPECT_GE(v, prev) << raw;
        EXPECT_EQ(v, -Input::ScaleAxis(-raw)) << raw;
        prev = v;
    }
}

TEST_F(InputTest, JoysticksAreReadEvenWhenTheMouseFails) {
    nullplat::SetJoystickCount(2);
    plat::JoystickState st;
    st.x = 32767;
    st.y = -32768;
    st.buttons[3] = 0x80;
    nullplat::SetJoystick(1, st);
    Input::Poll();
    EXPECT_EQ(Input::JoystickCount, 2u);
    int x = 0, y = 0;
    Input::GetJoystickAxes(1, x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, -10);
    EXPECT_EQ(Input::FirstJoystickButton(1), 3);
    // Joystick 0 was given no state; 255 means no button is down.
    EXPECT_EQ(Input::FirstJoystickButton(0), 255);

    // The joystick's state changes along with the mouse failure. Had Poll stopped at the mouse,
    // button 3 would still read as down.
    nullplat::SetMouseFails(true);
    nullplat::SetJoystick(1, plat::JoystickState());
    Input::Poll();
    EXPECT_EQ(Input::GetJoystickButton(1, 3), 0);
    Input::GetJoystickAxes(1, x, y);
    EXPECT_EQ(x, 0);
}

TEST_F(InputTest, AJoystickFoundIsLoggedWithItsNameTypeAndButtons) {
    LogStart();
    nullplat::SetJoystickCount(1);
    Input::Poll();
    Input::Poll();  // logged once, when it is first seen
    auto lines = wmtest::ReadLines("Log.txt");
    ASSERT_GE(lines.size(), 2u);
    // The first two lines are the log's own header. The empty string at the end is a blank line
    // written after the joystick's entry.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end()),
              (std::vector<std::string>{"    Joystick has been found: Null joystick 1", "    Joystick's type: 0x0",
                                        "    32 buttons available", ""}));
}

TEST_F(InputTest, AnUnpluggedJoystickReadsCentredWithNoButtons) {
    nullplat::SetJoystickCount(1);
    plat::JoystickState st;
    st.x = -32768;
    st.buttons[0] = 0x80;
    nullplat::SetJoystick(0, st);
    Input::Poll();
    EXPECT_EQ(Input::GetJoystickButton(0, 0), 1);
    // The joystick goes away with its stick at the edge and a button down, so values left from the
    // last poll would show.
    nullplat::SetJoystickCount(0);
    Input::Poll();
    // Starting from 1 shows that the call writes x instead of leaving it alone.
    int x = 1, y = 1;
    Input::GetJoystickAxes(0, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(Input::FirstJoystickButton(0), 255);
    EXPECT_EQ(Input::JoystickCount, 0u);
    Input::GetJoystickAxes(7, x, y);  // no such slot
    // A negative joystick index and button 32, one past the last, both answer 0.
    EXPECT_EQ(Input::GetJoystickButton(-1, 0) + Input::GetJoystickButton(0, 32) + x + y, 0);
}

TEST_F(InputTest, NothingIsReadWithoutInitOrWithoutAWindow) {
    Input::Release();
    nullplat::SetKey(DIK_A, true);
    // After Release a poll must leave the key state alone, although the backend reports A as down.
    Input::Poll();
    EXPECT_EQ(Input::Keys[DIK_A], 0);
    plat::CloseWindow();
    EXPECT_EQ(Input::Init(1), 0);
    ASSERT_FALSE(nullplat::Messages().empty());
    EXPECT_EQ(nullplat::Messages().back(), "Wobblemunk: aKeyboard Initialize Error!");
}

// Only a cursor the game moved sends the pointer after it, once, to where
// the game put it; the player's own motion never does.
class InputWarp : public wmtest::TempDirTest {};

TEST_F(InputWarp, OnlyACursorTheGameMovedWarpsThePointer) {
    nullplat::Reset(0);
    Input::Reset();
    plat::WindowDesc d;
    plat::OpenWindow(d);
    ASSERT_EQ(Input::Init(1), 1);
    nullplat::SetMouse(120, 40, false, false, false);
    Input::Poll();
    // The second poll finds no further motion: the backend hands out each motion once, so the
    // cursor stays at 120.
    Input::Poll();
    EXPECT_EQ(Input::MouseX, 120);
    EXPECT_EQ(nullplat::WarpCount(), 0);

    Input::MouseX = 700;  // keyboard navigation onto a control
    Input::MouseY = 33;
    // The position no longer matches what the last poll left, which is how a move by the game is
    // noticed.
    Input::Poll();
    EXPECT_EQ(nullplat::WarpCount(), 1);
    EXPECT_EQ(nullplat::LastWarpX(), 700);
    EXPECT_EQ(nullplat::LastWarpY(), 33);
    nullplat::SetMouse(-600, 0, false, false, false);
    Input::Poll();
    // 700 - 600: motion is added to the spot the game chose, and this change by the player causes
    // no second warp.
    EXPECT_EQ(Input::MouseX, 100);  // the hand moves on from there
    EXPECT_EQ(nullplat::WarpCount(), 1);
    Input::Release();
}

}  // namespace
