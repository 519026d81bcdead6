// The players' controls from the keyboard and the joysticks.

#include <gtest/gtest.h>

#include "Engine/Core/Input.h"
#include "Engine/Core/Settings.h"
#include "platform/KeyCodes.h"
#include "platform/null/NullPlatform.h"
#include "play/Controls.h"
#include "tests/support/TestSupport.h"

namespace {

// Drives the control questions through a fake platform: a test presses a key or moves a stick
// there, Input::Poll takes that state in, and Controls answers per player from the polled input
// and the global Settings. Nothing a test holds counts before the next poll, so the usual order is
// hold, poll, ask. Settings and the pause edges outlive a test, so the fixture puts them back to a
// known state.
class ControlsTest : public wmtest::TempDirTest {
protected:
    void SetUp() override {
        wmtest::TempDirTest::SetUp();
        nullplat::Reset(0);
        // Settings are global, so bindings, devices and stick numbers left by another test would
        // otherwise decide which key Hold presses.
        ResetSettingsToDefaults();
        Input::Reset();
        plat::WindowDesc d;
        plat::OpenWindow(d);
        ASSERT_EQ(Input::Init(1), 1);
        // Pause answers once per press by remembering the last state, so a button left down by an
        // earlier test would swallow the first press here.
        Controls::ResetPauseEdges();
        nullplat::SetJoystickCount(2);
    }
    void TearDown() override {
        Input::Release();
        ResetSettingsToDefaults();
        wmtest::TempDirTest::TearDown();
    }
    // Player's control held (or not) for the next poll.
    void Hold(int player, int slot, bool down) {
        // Players count from 1, their settings from 0. Device 0 is the keyboard, any other value
        // takes the joystick path.
        const int i = player - 1;
        if (Settings.InputDevice[i] == 0) {
            nullplat::SetKey(Settings.KeyBindings[i][slot], down);
            return;
        }
        // The whole stick state is sent each time, so joy_ keeps what is already held while one
        // field changes. The player's stick number must be 0 or 1 here, the bounds of joy_.
        plat::JoystickState& s = joy_[Settings.PlayerJoystick[i]];
        // Left and right share one axis: releasing either one centres the stick.
        if (slot == kBindLeft) s.x = down ? -32767 : 0;
        if (slot == kBindRight) s.x = down ? 32767 : 0;
        if (slot == kBindUp || slot == kBindFire || slot == kBindPause)
            s.buttons[Settings.JoyBindings[i][slot]] = down ? 0x80 : 0;
        nullplat::SetJoystick(Settings.PlayerJoystick[i], s);
    }
    static int Ask(int player, int slot) {
        switch (slot) {
            case kBindUp:
                return Controls::UpHeld(player);
            case kBindLeft:
                return Controls::LeftHeld(player);
            case kBindRight:
                return Controls::RightHeld(player);
            case kBindFire:
                return Controls::FirePressed(player);
            default:
                // Pause belongs to no player, so the player argument has no effect here.
                return Controls::PausePressed();
        }
    }
    plat::JoystickState joy_[2];
};

// Each case polls twice with the control down, which separates one that answers once per press (1,
// then 0) from one that answers in every frame (1, 1), then polls once more with it up.
TEST_F(ControlsTest, EachControlInItsFirstFrameAndWhileHeld) {
    struct Case {
        int device, slot, first, held;
    } cases[] = {
        {0, kBindUp, 1, 1},    {0, kBindLeft, 1, 1}, {0, kBindRight, 1, 1},
        {0, kBindFire, 1, 0},  // a key fires once per press
        {0, kBindPause, 1, 0}, {1, kBindUp, 1, 1},   {1, kBindLeft, 1, 1},
        {1, kBindRight, 1, 1}, {1, kBindFire, 1, 1},  // a button fires in every frame
        {1, kBindPause, 1, 0},                        // the pause button only on its edge
    };
    for (int player = 1; player <= 2; ++player)
        for (const Case& c : cases) {
            Settings.InputDevice[0] = Settings.InputDevice[1] = c.device;
            // Both players share the pause key; give player 2 its own.
            Settings.KeyBindings[1][kBindPause] = DIK_O;
            Hold(player, c.slot, true);
            Input::Poll();
            EXPECT_EQ(Ask(player, c.slot), c.first)
                << "player " << player << " device " << c.device << " slot " << c.slot;
            Input::Poll();
            EXPECT_EQ(Ask(player, c.slot), c.held)
                << "player " << player << " device " << c.device << " slot " << c.slot;
            Hold(player, c.slot, false);
            Input::Poll();
            EXPECT_EQ(Ask(player, c.slot), 0);
            // The other player's questions never answer for this one.
            if (c.slot != kBindPause) {
                Hold(player, c.slot, true);
                Input::Poll();
                // 3 - player is the other one: 2 for 1, 1 for 2. Pause is left out because its
                // answer covers both players.
                EXPECT_EQ(Ask(3 - player, c.slot), 0);
                Hold(player, c.slot, false);
                Input::Poll();
                // The answer is dropped; the call gives the control a released frame before the
                // next case presses again.
                Ask(player, c.slot);
            }
        }
}

TEST_F(ControlsTest, AJoystickWithinTwoOfTheCentreIsNeitherLeftNorRight) {
    Settings.InputDevice[0] = 1;
    struct Case {
        int raw, left, right;
    } cases[] = {{0, 0, 0}, {-32767, 1, 0}, {32767, 0, 1}};
    for (const Case& c : cases) {
        joy_[0].x = c.raw;
        nullplat::SetJoystick(0, joy_[0]);
        Input::Poll();
        EXPECT_EQ(Controls::LeftHeld(1), c.left);
        EXPECT_EQ(Controls::RightHeld(1), c.right);
    }
    // Scaled -2..2 is the dead band.
    for (int raw = -32767; raw <= 32767; raw += 1024) {
        joy_[0].x = raw;
        nullplat::SetJoystick(0, joy_[0]);
        Input::Poll();
        int x = 0, y = 0;
        Input::GetJoystickAxes(0, x, y);
        // The expectation uses the scaled axis, so this fixes the threshold and not the scaling:
        // -2 is still neither, -3 is left.
        EXPECT_EQ(Controls::LeftHeld(1), x < -2) << raw;
        EXPECT_EQ(Controls::RightHeld(1), x > 2) << raw;
    }
}

TEST_F(ControlsTest, EachJoystickKeepsItsOwnPauseEdgeAndAMissingOneIsNeverRead) {
    Settings.InputDevice[0] = Settings.InputDevice[1] = 1;
    Hold(1, kBindPause, true);
    Input::Poll();
    EXPECT_EQ(Controls::PausePressed(), 1);
    Input::Poll();
    EXPECT_EQ(Controls::PausePressed(), 0);
    Hold(2, kBindPause, true);  // player 1's still down
    Input::Poll();
    // One edge shared by both sticks would miss this press, as player 1's button has been down
    // since before.
    EXPECT_EQ(Controls::PausePressed(), 1);
    Input::Poll();
    EXPECT_EQ(Controls::PausePressed(), 0);

    // Player 2's stick names a slot past the plugged ones: nothing answers.
    Settings.PlayerJoystick[1] = 7;
    Hold(1, kBindFire, false);
    EXPECT_EQ(Controls::FirePressed(2), 0);
    EXPECT_EQ(Controls::UpHeld(2), 0);
    Settings.PlayerJoystick[1] = 1;
    // With one stick plugged only number 0 exists, so player 2's number 1 is now missing too.
    nullplat::SetJoystickCount(1);
    Input::Poll();
    EXPECT_EQ(Controls::FirePressed(2), 0);
    // Players 0 and 3 would reach entries -1 and 2 of the settings, while the two players use 0
    // and 1.
    EXPECT_EQ(Controls::LeftHeld(0), 0);  // no player 0
    EXPECT_EQ(Controls::RightHeld(3), 0);
}

TEST_F(ControlsTest, EitherPlayersPauseKeyPauses) {
    Settings.KeyBindings[1][kBindPause] = DIK_O;
    // The casts give both elements one type, which the braced list needs for its type to be
    // deduced.
    for (int key : {int(Settings.KeyBindings[0][kBindPause]), int(DIK_O)}) {
        nullplat::SetKey(key, true);
        Input::Poll();
        EXPECT_EQ(Controls::PausePressed(), 1) << key;
        // Released and polled before the next key, so that the second press is a new edge of its
        // own.
        nullplat::SetKey(key, false);
        Input::Poll();
        EXPECT_EQ(Controls::PausePressed(), 0);
    }
}

}  // namespace
