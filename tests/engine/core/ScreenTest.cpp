// The screen manager: the calls a screen receives and the log lines around
// them when screens are shown and returned from, characters and switching.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Clock.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Screen.h"
#include "platform/null/NullPlatform.h"
#include "tests/support/TestSupport.h"

namespace {

// Shared by all the screens of a test, so the order of calls between two screens shows as well as
// the calls themselves.
std::vector<std::string> g_calls;

class RecordingScreen : public Screen {
public:
    explicit RecordingScreen(std::string name) : name_(std::move(name)) {}
    void OnChar(uint8_t ch) override { g_calls.push_back(name_ + ".OnChar(" + std::to_string(ch) + ")"); }
    const char* GetName() override { return name_.c_str(); }
    void InitSurface() override { g_calls.push_back(name_ + ".InitSurface"); }
    void Release() override { g_calls.push_back(name_ + ".Release"); }
    // The cast holds because every screen shown in these tests is a RecordingScreen; another kind
    // of Screen would make it undefined.
    int OnDisplay(Screen* previous, int argument) override {
        std::string prev = previous ? static_cast<RecordingScreen*>(previous)->name_ : "none";
        g_calls.push_back(name_ + ".OnDisplay(" + prev + "," + std::to_string(argument) + ")");
        return 1;
    }
    int Update() override {
        // The frame number goes into the record to show that it is raised before Update runs: the
        // first call sees 1.
        g_calls.push_back(name_ + ".Update@" + std::to_string(FrameCount));
        return updateResult;
    }
    int updateResult = 1;

private:
    std::string name_;
};

using Lines = std::vector<std::string>;

class ScreenTest : public wmtest::DataDirTest {
protected:
    // Screens, the input state and g_calls are global and outlive a test, so each test starts by
    // emptying them. The base comes first, as it prepares the directory.
    void SetUp() override {
        wmtest::DataDirTest::SetUp();
        Screens.Current = nullptr;
        for (auto& s : Screens.Stack) s = nullptr;
        Screens.Depth = 0;
        Screens.LastChar = 0;
        Input::Reset();
        g_calls.clear();
    }
    // The test's own screens are destroyed by now, so no pointer to one may stay behind in the
    // globals.
    void TearDown() override {
        Screens.Current = nullptr;
        Screens.Depth = 0;
        wmtest::DataDirTest::TearDown();
    }
    // Log lines written since the two header lines.
    Lines LogBody() {
        Lines all = wmtest::ReadLines("Log.txt");
        // The min keeps the start inside the vector when the log has fewer than two lines.
        return Lines(all.begin() + std::min<size_t>(2, all.size()), all.end());
    }
    // Hands over the calls and empties the record, so each check sees only what happened since the
    // one before.
    Lines TakeCalls() {
        Lines c = g_calls;
        g_calls.clear();
        return c;
    }
};

TEST_F(ScreenTest, ShowThenReturnCallsAndLogsExactly) {
    RecordingScreen a("A"), b("B");

    EXPECT_EQ(a.Show(7), 1);
    EXPECT_EQ(TakeCalls(), (Lines{"A.OnDisplay(none,7)", "A.InitSurface"}));
    EXPECT_EQ(LogBody(), (Lines{"Call A::OnDisplay()", "Call A::InitSurface()", "Screen switched to A", ""}));
    EXPECT_EQ(Screens.Current, &a);
    EXPECT_EQ(Screens.Depth, 1);
    // Showing the first screen remembers "none" as a null entry, and that entry counts: Depth is
    // 1.
    EXPECT_EQ(Screens.Stack[0], nullptr);

    Screen::UpdateCurrent();
    Screen::UpdateCurrent();
    b.Show(0);
    // The old screen is released before the new one is displayed, yet it is still passed to
    // OnDisplay as the previous screen.
    EXPECT_EQ(TakeCalls(),
              (Lines{"A.Update@1", "A.Update@2", "A.Release", "B.OnDisplay(A,0)", "B.InitSurface"}));
    EXPECT_EQ(Screens.Stack[1], &a);

    LogStart();
    EXPECT_EQ(b.Return(3), 1);
    EXPECT_EQ(TakeCalls(), (Lines{"B.Release", "A.OnDisplay(B,3)", "A.InitSurface"}));
    // Return logs the same steps as Show, but without the word "Call" and without the empty line
    // at the end.
    EXPECT_EQ(LogBody(), (Lines{"A::OnDisplay()", "A::InitSurface()", "Screen switched to A"}));
    EXPECT_EQ(Screens.Current, &a);
    // The returned-to screen goes on counting from where it stood.
    Screen::UpdateCurrent();
    EXPECT_EQ(TakeCalls(), (Lines{"A.Update@3"}));

    // Leaving the only shown screen: nothing is called on the popped none.
    LogStart();
    // The remembered entry is null, but it exists, so this return succeeds and leaves no current
    // screen. With Depth 0 it would be refused.
    EXPECT_EQ(a.Return(0), 1);
    EXPECT_EQ(TakeCalls(), (Lines{"A.Release"}));
    EXPECT_EQ(LogBody(), Lines{});
    EXPECT_EQ(Screens.Current, nullptr);
    EXPECT_EQ(Screens.Depth, 0);
    EXPECT_EQ(Screen::UpdateCurrent(), 0);
}

TEST_F(ScreenTest, UpdateCurrentCountsFromOneAndPassesTheResult) {
    RecordingScreen a("A");
    // Stale values from before: Show must set both back to 0, so that the first update counts as
    // frame 1 and not 42.
    a.FrameCount = 41;
    a.KeyTime = 99;
    a.Show(0);
    EXPECT_EQ(a.KeyTime, 0);
    g_calls.clear();
    EXPECT_EQ(Screen::UpdateCurrent(), 1);
    // The result is reduced to yes or no: 5 comes out as 1, and 0 stays 0.
    a.updateResult = 5;
    EXPECT_EQ(Screen::UpdateCurrent(), 1);
    a.updateResult = 0;
    EXPECT_EQ(Screen::UpdateCurrent(), 0);
    EXPECT_EQ(TakeCalls(), (Lines{"A.Update@1", "A.Update@2", "A.Update@3"}));
}

TEST_F(ScreenTest, ReturnWithNothingRememberedIsRefused) {
    RecordingScreen a("A");
    Screens.Current = &a;  // current without having been shown
    // Refusal comes before anything is touched: Release is not called and the screen stays
    // current.
    EXPECT_EQ(a.Return(0), 0);
    EXPECT_EQ(TakeCalls(), Lines{});
    EXPECT_EQ(Screens.Current, &a);
    EXPECT_EQ(Screens.Depth, 0);
    Lines log = LogBody();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("no screen to return to"), std::string::npos);
}

TEST_F(ScreenTest, ShowOnAFullStackIsRefused) {
    std::vector<std::unique_ptr<RecordingScreen>> screens;
    // The <= makes one screen more than the stack holds. The names run from S0 to S16, and S16 is
    // the one refused.
    for (int i = 0; i <= Screen::kStackSize; ++i)
        screens.push_back(std::make_unique<RecordingScreen>(std::string("S").append(std::to_string(i))));
    for (int i = 0; i < Screen::kStackSize; ++i) EXPECT_EQ(screens[i]->Show(0), 1);
    EXPECT_EQ(Screens.Depth, Screen::kStackSize);
    g_calls.clear();
    // The check for a full stack has to come before the current screen is released; otherwise S15
    // would stay current after its Release.
    EXPECT_EQ(screens.back()->Show(0), 0);
    EXPECT_EQ(TakeCalls(), Lines{});
    EXPECT_EQ(Screens.Current, screens[Screen::kStackSize - 1].get());
    EXPECT_EQ(Screens.Depth, Screen::kStackSize);
    EXPECT_EQ(LogBody().back(), "Screen stack full: S16 not shown");
    Screen::ReleaseCurrent();
}

TEST_F(ScreenTest, DestroyingAScreenForgetsItWithoutCallingIt) {
    auto a = std::make_unique<RecordingScreen>("A");
    auto b = std::make_unique<RecordingScreen>("B");
    a->Show(0);
    b->Show(0);
    g_calls.clear();
    a.reset();  // remembered: never returned to
    // Showing B stored A in entry 1. The entry is set to null, not removed, so the positions of
    // the others do not move.
    EXPECT_EQ(Screens.Stack[1], nullptr);
    b.reset();  // current
    EXPECT_EQ(Screens.Current, nullptr);
    EXPECT_EQ(TakeCalls(), Lines{});
}

TEST_F(ScreenTest, SendCharPassesPressesOnly) {
    struct Case {
        // OnChar takes one byte, so 0x1E9 arrives as 0xE9 = 233, while LastChar keeps the full
        // value.
        int32_t ch;
        // The top bit marks a release: INT32_MIN has just that bit set, and 0x1C0001 does not have
        // it.
        int32_t lParam;
        bool current;
        Lines calls;
    };
    const Case cases[] = {
        {0x41, 0, true, {"A.OnChar(65)"}},
        {0x41, INT32_MIN, true, {}},  // a release
        {0x1E9, 0x1C0001, true, {"A.OnChar(233)"}},
        {0x41, 0, false, {}},
    };
    RecordingScreen a("A");
    for (const Case& c : cases) {
        Screens.Current = c.current ? &a : nullptr;
        a.KeyTime = -1;
        GameClock::Set(1234);
        g_calls.clear();
        Screen::SendChar(c.ch, c.lParam);
        // Remembered in every case, even for a release or with no current screen.
        EXPECT_EQ(Screens.LastChar, c.ch);
        EXPECT_EQ(TakeCalls(), c.calls);
        // The key time is taken from the game clock only when the character is delivered;
        // otherwise the -1 set above stays.
        EXPECT_EQ(a.KeyTime, c.calls.empty() ? -1 : 1234);
    }
    Screens.Current = nullptr;
}

TEST_F(ScreenTest, SwitchToTheCurrentScreenOnlyClearsInput) {
    RecordingScreen a("A");
    a.Show(0);
    Screen::UpdateCurrent();
    g_calls.clear();
    Input::KeysPressed[30] = 1;
    Input::Joysticks[1].Buttons[4] = 1;
    Screen::SwitchTo(&a, 0);
    // 256 and 255 are the answers when no key and no button is pressed.
    EXPECT_EQ(Input::FirstKeyPressed(), 256);
    EXPECT_EQ(Input::FirstJoystickButton(1), 255);
    EXPECT_EQ(TakeCalls(), Lines{});
    // The frame count shows that the screen was not shown afresh, which would have set it back to
    // 0.
    EXPECT_EQ(a.FrameCount, 1);

    RecordingScreen b("B");
    Screen::SwitchTo(&b, 2);
    EXPECT_EQ(TakeCalls(), (Lines{"A.Release", "B.OnDisplay(A,2)", "B.InitSurface"}));
    Screen::ReleaseCurrent();
}

TEST_F(ScreenTest, ActivationAndReleaseReachOnlyTheCurrentScreen) {
    // Without a current screen both calls do nothing.
    Screen::ActivateCurrent(1);
    Screen::ReleaseCurrent();
    EXPECT_EQ(TakeCalls(), Lines{});
    RecordingScreen a("A");
    a.Show(0);
    g_calls.clear();
    // Deactivating calls Release and activating calls InitSurface; the second Release in the list
    // comes from ReleaseCurrent.
    Screen::ActivateCurrent(0);
    Screen::ActivateCurrent(1);
    Screen::ReleaseCurrent();
    EXPECT_EQ(TakeCalls(), (Lines{"A.Release", "A.InitSurface", "A.Release"}));
    EXPECT_EQ(Screens.Current, nullptr);
    EXPECT_EQ(Screens.Depth, 1);  // the stack stays
}

}  // namespace
