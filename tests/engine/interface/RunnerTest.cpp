// The menu runner: focus navigation by keys and the players' controls, the
// command slot, firing and closing.

#include "tests/engine/interface/RunnerFixture.h"

namespace {

using runtest::RunnerFixture;

class RunnerTest : public RunnerFixture {
protected:
    // Three buttons side by side, at x 100, 300 and 500.
    Interface* Three() {
        // Each button is 100 by 40 and its command is its index plus one, which leaves 0 to mean
        // that nothing has fired.
        auto* ui = new Interface;
        Button(*ui, "_B_A", 100, 100, 1);
        Button(*ui, "_B_B", 300, 100, 2);
        Button(*ui, "_B_C", 500, 100, 3);
        return ui;
    }
    // Looks the menu up afresh on each call and gives null once the process is gone. Don't keep
    // the result across a Step, as the menu may end and be freed in it.
    static ControlMenu* Runner(ProcessHandle h) { return dynamic_cast<ControlMenu*>(FindProcess(h)); }
};

TEST_F(RunnerTest, FindFocusableGoesRoundFromTheControlUnderTheMouse) {
    struct Case {
        const char* what;
        int mouseX;  // -1: over none
        int direction;
        int notFocusable, inactive, hidden;  // index or -1
        int expect;                          // index or -1
    };
    // With nothing under the mouse the search behaves as if it started from index 0: next tries 1,
    // 2, 0 and previous tries 2 first. The starting control is itself tried last, which the third
    // and the final case reach by ruling out the other two.
    const Case cases[] = {
        {"nothing under the mouse: next tries the second first", -1, 1, -1, -1, -1, 1},
        {"nothing under the mouse: previous tries the last first", -1, 0, -1, -1, -1, 2},
        {"nothing under the mouse: the first comes last", -1, 1, 1, 2, -1, 0},
        {"over the third: next is the first", 510, 1, -1, -1, -1, 0},
        {"over the second: previous is the first", 310, 0, -1, -1, -1, 0},
        {"skips one that is not focusable", 110, 1, 1, -1, -1, 2},
        {"skips an inactive one", 110, 1, -1, 1, -1, 2},
        {"skips one not shown", 110, 1, -1, -1, 1, 2},
        {"only the one under the mouse is left", 310, 1, 0, 2, -1, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ProcessManagerReset();
        Interface* ui = Three();
        ControlMenu menu(ui);
        // This menu is never run, so no frame has shown its controls; without this none of them
        // could be found.
        for (int i = 0; i < 3; ++i) ui->Controls[i]->Shown = 1;
        if (k.notFocusable >= 0) ui->Controls[k.notFocusable]->Focusable = 0;
        if (k.inactive >= 0) ui->Controls[k.inactive]->Active = 0;
        if (k.hidden >= 0) ui->Controls[k.hidden]->Shown = 0;
        // 5,5 lies outside all the buttons, while y 110 is inside their row from 100 to 140.
        Input::MouseX = k.mouseX < 0 ? 5 : k.mouseX;
        Input::MouseY = k.mouseX < 0 ? 5 : 110;
        Control* got = menu.FindFocusable(k.direction);
        EXPECT_EQ(got, k.expect < 0 ? nullptr : ui->Controls[k.expect]);
    }
    ProcessManagerReset();
    // A menu without controls, and one without an interface at all, must both answer null.
    ControlMenu empty(new Interface);
    EXPECT_EQ(empty.FindFocusable(1), nullptr);
    EXPECT_EQ(empty.FindFocusable(0), nullptr);
    ControlMenu none(nullptr);
    EXPECT_EQ(none.FindFocusable(1), nullptr);
}

TEST_F(RunnerTest, TabWithTheLeftShiftGoesBackAndWithTheRightShiftForward) {
    Interface* ui = Three();
    ProcessHandle menu = PushProcess(new ControlMenu(ui), 0);
    MouseTo(310, 110);
    Steps(10);
    // In these tests MenuState is 0 while the controls appear, 1 while the menu runs and 2 while
    // it disappears. The ten frames before this get it to 1.
    ASSERT_EQ(Runner(menu)->MenuState, 1);
    nullplat::SetKey(DIK_LSHIFT, true);
    Tap(DIK_TAB);
    nullplat::SetKey(DIK_LSHIFT, false);
    EXPECT_EQ(TheMenuRunner.focused, ui->Controls[0]);
    // The first button spans 100 to 200 across and 100 to 140 down, so the mouse lands on 200 - 15
    // and 140 - 15.
    EXPECT_EQ(Input::MouseX, 185);  // 15 inside the bottom-right corner
    EXPECT_EQ(Input::MouseY, 125);
    EXPECT_EQ(ui->Controls[0]->TipClosesOnPickOff, 0);
    // Starts from the first button, where the previous Tab moved the mouse, so going forward gives
    // the second.
    nullplat::SetKey(DIK_RSHIFT, true);
    Tap(DIK_TAB);
    nullplat::SetKey(DIK_RSHIFT, false);
    EXPECT_EQ(TheMenuRunner.focused, ui->Controls[1]);
    Steps(2);
    // The hover of the next frame selects it as the mouse would.
    EXPECT_EQ(ui->Controls[1]->State, kStateSelect);
    // Down goes the same way as Tab, and Up goes back.
    Tap(DIK_DOWN);
    EXPECT_EQ(TheMenuRunner.focused, ui->Controls[2]);
    Tap(DIK_UP);
    EXPECT_EQ(TheMenuRunner.focused, ui->Controls[1]);
    Step();
    Dump("runner_focus");
}

// Two players whose controls are plain variables. The members are static because MenuGame takes
// ordinary functions, so the values outlast a test and Fill has to reset them.
struct FakePlayers {
    static inline int right[2], left[2], fire[2];
    static inline int paused = -1;
    static int Right(int p) { return right[p]; }
    static int Left(int p) { return left[p]; }
    static int Fire(int p) { return fire[p]; }
    static void Pause(int on) { paused = on; }
    // To be called before the menu is pushed, because the pause is already expected right after
    // the push. The -1 in paused tells "not called" from a call with 0 or 1. The fixture clears
    // MenuGame again after the test.
    static void Fill() {
        for (int p = 0; p < 2; ++p) right[p] = left[p] = fire[p] = 0;
        paused = -1;
        MenuGame = {Pause, Right, Left, Fire};
    }
};

TEST_F(RunnerTest, APlayerHoldingRightMovesTheFocusOnceAndTheMenuPausesTheGame) {
    FakePlayers::Fill();
    Interface* ui = Three();
    ProcessHandle menu = PushProcess(new ControlMenu(ui), 0);
    EXPECT_EQ(FakePlayers::paused, 1);
    MouseTo(5, 5);
    Steps(10);
    ASSERT_EQ(Runner(menu)->MenuState, 1);
    FakePlayers::right[1] = 1;  // the second player holds right
    // Held for eight frames, yet the focus moves a single step: from no control under the mouse to
    // the second button.
    Steps(8);
    EXPECT_EQ(TheMenuRunner.focused, ui->Controls[1]);
    FakePlayers::right[1] = 0;
    // One frame with nothing held separates the two players' presses.
    Step();
    FakePlayers::right[0] = 1;  // then the first player
    Steps(3);
    EXPECT_EQ(TheMenuRunner.focused, ui->Controls[2]);
    FakePlayers::right[0] = 0;
    // Here no frame passes between letting go of right and holding left, and the move must still
    // count.
    FakePlayers::left[0] = 1;
    Steps(3);
    EXPECT_EQ(TheMenuRunner.focused, ui->Controls[1]);
    FakePlayers::left[0] = 0;
    // Fire selects the hovered control: it fires after its click.
    FakePlayers::fire[1] = 1;
    int32_t seen = 0;
    // Looks after every frame, because a command stays readable for one frame only. The 20 frames
    // leave time for the click to finish.
    for (int i = 0; i < 20 && !seen; ++i) {
        Step();
        seen = ControlMenu::CommandOf(menu);
    }
    // Firing acts on the second button, since moving the focus carried the mouse there.
    EXPECT_EQ(seen, 2);
}

TEST_F(RunnerTest, NavigationIsDeadWhileATextEntryRuns) {
    Interface* ui = Three();
    PushProcess(new ControlMenu(ui), 0);
    MouseTo(110, 110);
    Steps(10);
    // Setting the count by hand is enough to pass for a running entry, with no edit field needed.
    TheTextEntry.editors = 1;
    for (int key : {DIK_TAB, DIK_RIGHT, DIK_DOWN, DIK_LEFT, DIK_UP, DIK_SPACE, DIK_RETURN}) {
        Tap(key);
        EXPECT_EQ(TheMenuRunner.focused, nullptr) << key;
        EXPECT_EQ(Input::MouseX, 110);
    }
    TheTextEntry.editors = 0;
    // The mouse is still over the first button, so one Tab reaches the second; the keys pressed
    // during the entry were not saved up.
    Tap(DIK_TAB);
    EXPECT_EQ(TheMenuRunner.focused, ui->Controls[1]);
}

TEST_F(RunnerTest, TwoFiringsReportTheLaterAndATerminatingOneStopsTheRest) {
    Interface* ui = Three();
    // Without Terminate a firing button leaves the menu open, so all three can fire in one frame.
    for (int i = 0; i < 3; ++i) ui->Controls[i]->Terminate = 0;
    ui->Controls[0]->HotKey = DIK_A;
    ui->Controls[1]->HotKey = DIK_A;
    ui->Controls[2]->HotKey = DIK_A;
    ProcessHandle menu = PushProcess(new ControlMenu(ui), 0);
    MouseTo(5, 5);
    Steps(10);
    nullplat::SetKey(DIK_A, true);
    Step();
    nullplat::SetKey(DIK_A, false);
    std::vector<int32_t> seen;
    for (int i = 0; i < 20; ++i) {
        Step();
        if (ControlMenu::CommandOf(menu)) seen.push_back(ControlMenu::CommandOf(menu));
    }
    // The controls write 1, 2 and 3 in turn into the same slot, and only the last is left to read.
    // A single entry in the list also shows that the slot is cleared for the next frame.
    EXPECT_EQ(seen, std::vector<int32_t>{3});  // all three in one frame: the last wins
    EXPECT_EQ(Runner(menu)->MenuState, 1);

    // Now the second terminates: the third gets no input in that frame.
    ui->Controls[1]->Terminate = 1;
    nullplat::SetKey(DIK_A, true);
    Step();
    nullplat::SetKey(DIK_A, false);
    seen.clear();
    // Stops in the frame where the state leaves 1, while the runner still exists and can be asked
    // for it.
    for (int i = 0; i < 20 && Runner(menu)->MenuState == 1; ++i) {
        Step();
        if (ControlMenu::CommandOf(menu)) seen.push_back(ControlMenu::CommandOf(menu));
    }
    ASSERT_EQ(Runner(menu)->MenuState, 2);
    ASSERT_FALSE(seen.empty());
    // The first button's 1 was overwritten by the second's in the same frame, and the third could
    // not overwrite that.
    EXPECT_EQ(seen.front(), 2);
    EXPECT_EQ(ui->Controls[2]->ClickPending, 1);  // its click never came to fire
}

TEST_F(RunnerTest, AMenuThatEndsDetachesAndTheRunnerNoLongerWritesItsSlot) {
    // The menu's command variable lives on the heap, as a menu process does:
    // after it is freed, a runner still writing into it shows in the
    // sanitizer build.
    auto* slot = new int32_t(-1);
    Interface* ui = Three();
    ui->Controls[0]->Terminate = 0;
    ui->Controls[0]->HotKey = DIK_A;
    ProcessHandle menu = PushProcess(new ControlMenu(ui, slot), 0);
    // The slot started at -1, so a 0 here proves that the menu clears it before any command can be
    // read.
    EXPECT_EQ(*slot, 0);
    MouseTo(5, 5);
    Steps(10);
    nullplat::SetKey(DIK_A, true);
    Step();
    nullplat::SetKey(DIK_A, false);
    for (int i = 0; i < 40 && *slot == 0; ++i) Step();
    ASSERT_EQ(*slot, 1);  // a command that does not terminate: still running
    ASSERT_EQ(Runner(menu)->MenuState, 1);
    // The menu ends on it.
    ControlMenu::Detach(menu);
    // Must come after Detach: until then the runner holds this address and writes to it.
    delete slot;
    // Detaching also starts the closing, so the runner goes on for some frames without the slot.
    EXPECT_EQ(Runner(menu)->MenuState, 2);
    // The last command is still answered after the slot is freed, so it has to be kept somewhere
    // else.
    EXPECT_EQ(ControlMenu::CommandOf(menu), 1);
    for (int i = 0; i < 30 && FindProcess(menu); ++i) Step();
    EXPECT_EQ(FindProcess(menu), nullptr);
    // A handle whose process has ended reads as no command.
    EXPECT_EQ(ControlMenu::CommandOf(menu), 0);
    ControlMenu::Detach(menu);  // gone: nothing
}

TEST_F(RunnerTest, ClosedWhileAppearingAndAgainWhileDisappearing) {
    Interface* ui = Three();
    // Half a second is 25 frames of 20 ms, which keeps the menu appearing long after the first
    // Step.
    ui->Controls[2]->AppearDelay = 0.5f;
    ProcessHandle menu = PushProcess(new ControlMenu(ui), 0);
    Step();
    Runner(menu)->Close();
    // While appearing, Close is only noted down; the state moves to 2 once every control has
    // appeared.
    EXPECT_EQ(Runner(menu)->MenuState, 0);
    EXPECT_EQ(Runner(menu)->CloseRequested, 1);
    int frames = 0;
    while (Runner(menu) && Runner(menu)->MenuState != 2 && frames < 100) Step(), ++frames;
    ASSERT_NE(Runner(menu), nullptr);
    EXPECT_GT(frames, 20);  // it waited for the delayed control
    Runner(menu)->Close();  // while disappearing: nothing
    // Closing through the interface must be just as harmless as closing the runner a second time.
    ui->Close();
    EXPECT_EQ(Runner(menu)->MenuState, 2);
    for (int i = 0; i < 30 && FindProcess(menu); ++i) Step();
    EXPECT_EQ(FindProcess(menu), nullptr);
    // No process may be left behind by the repeated closing.
    EXPECT_EQ(Processes.ActiveProcessCount, 0);
}

TEST_F(RunnerTest, TheFocusDoesNotOutliveItsMenu) {
    Interface* ui = Three();
    ProcessHandle menu = PushProcess(new ControlMenu(ui), 0);
    Steps(10);
    Tap(DIK_TAB);
    ASSERT_NE(TheMenuRunner.focused, nullptr);
    // Ends the menu at once, without the disappearing phase. Its controls go with it, so a focus
    // left set would point at freed memory.
    KillProcess(menu);
    EXPECT_EQ(TheMenuRunner.focused, nullptr);
}

}  // namespace
