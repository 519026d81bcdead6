// The interface container with its runner: finding controls, showing and
// hiding them around the menu's appear sequence, closing, deleting, and a
// menu that outlives its runner reaching the interface only by the handle.

#include <gtest/gtest.h>

#include <cstdio>

#include "Engine/Interface/Control.h"
#include "Engine/Interface/Interface.h"
#include "Engine/Interface/MenuRunner.h"
#include "tests/engine/interface/InterfaceFixture.h"

namespace {

class InterfaceTest : public uitest::InterfaceFixture {
protected:
    // Three buttons of 50 x 20; the second appears after a delay.
    Interface* Three() {
        auto* ui = new Interface;
        Parse(*ui,
              "*BUTTON _B_NewGame\n{\n *XY 100, 100\n}\n"
              "*BUTTON _B_Later\n{\n *XY 100, 200\n *APPEAR SlideRX, 0.5\n}\n"
              "*BUTTON _b_newgame\n{\n *XY 100, 300\n}\n");
        for (int i = 0; i < ui->Count; ++i) ui->Controls[i]->ImageNormal.Create(50, 20, 16);
        return ui;
    }
    static ControlMenu* Runner(ProcessHandle h) { return dynamic_cast<ControlMenu*>(FindProcess(h)); }
    int32_t command = 0;
};

TEST_F(InterfaceTest, FindingIgnoresCaseAndTakesTheFirst) {
    Interface* ui = Three();
    EXPECT_EQ(ui->FindControl("_b_NEWGAME"), ui->Controls[0]);
    EXPECT_EQ(ui->FindControl("_B_Nothing"), nullptr);
    EXPECT_EQ(ui->FindControl(nullptr), nullptr);
    EXPECT_EQ(ui->SetActive("_B_LATER", 0), ui->Controls[1]);
    EXPECT_EQ(ui->Controls[1]->Active, 0);
    EXPECT_EQ(ui->SetActive("_B_Later", 5), ui->Controls[1]);
    EXPECT_EQ(ui->Controls[1]->Active, 1);
    EXPECT_EQ(ui->SetActive("_B_Nothing", 1), nullptr);
    delete ui;
}

TEST_F(InterfaceTest, DeletingControlsLeavesNoCountOverEmptySlots) {
    Interface* ui = Three();
    ui->DeleteControls();
    EXPECT_EQ(ui->Count, 0);
    for (Control* c : ui->Controls) EXPECT_EQ(c, nullptr);
    EXPECT_EQ(ui->FindControl("_B_NewGame"), nullptr);
    ui->ShowControlByName("_B_NewGame", 1);  // nothing to show, nothing to crash on
    EXPECT_EQ(Processes.ActiveProcessCount, 0);
    delete ui;
}

TEST_F(InterfaceTest, AControlHiddenBeforeTheMenuRunsStaysOutUntilShown) {
    Interface* ui = Three();
    ui->ShowControlByName("_B_Later", 0);
    Control* later = ui->Controls[1];
    EXPECT_EQ(later->AppearsWithMenu, 0);
    EXPECT_EQ(Processes.ActiveProcessCount, 0);  // nothing to take out: it was never shown
    ProcessHandle menu = PushProcess(new ControlMenu(ui, &command), 0);
    Frames(20);
    ASSERT_EQ(Runner(menu)->MenuState, 1);
    EXPECT_EQ(ui->Controls[0]->Shown, 1);
    EXPECT_EQ(later->Shown, 0);
    EXPECT_EQ(later->InputEnabled, 0);
    EXPECT_EQ(later->AnimX, -1000.0f);
    EXPECT_EQ(later->AnimY, -1000.0f);

    // Shown later: its own appear sequence brings it in.
    ui->ShowControl(later, 1);
    Frames(20);
    EXPECT_EQ(later->Shown, 1);
    EXPECT_EQ(later->AnimX, 100.0f);
    EXPECT_EQ(later->AnimY, 200.0f);
    // Showing a shown control starts nothing.
    int before = Processes.ActiveProcessCount;
    ui->ShowControl(later, 1);
    EXPECT_EQ(Processes.ActiveProcessCount, before);
    // Hiding it takes it out again.
    ui->ShowControl(later, 0);
    Frames(20);
    EXPECT_EQ(later->Shown, 0);
    EXPECT_EQ(later->InputEnabled, 0);
}

TEST_F(InterfaceTest, HidingAControlInItsAppearSequenceDoesNotStopIt) {
    Interface* ui = Three();
    PushProcess(new ControlMenu(ui, &command), 0);
    Frames(2);  // the delayed one is still waiting
    Control* later = ui->Controls[1];
    ASSERT_EQ(later->Shown, 0);
    ui->ShowControl(later, 0);
    Frames(20);
    EXPECT_EQ(later->Shown, 1);
    EXPECT_EQ(later->AnimX, 100.0f);
}

TEST_F(InterfaceTest, CloseBeforeTheRunnersFirstUpdateDoesNothing) {
    Interface* ui = Three();
    ProcessHandle menu = PushProcess(new ControlMenu(ui, &command), 0);
    ui->Close();  // the runner has not written its handle yet
    Frames(20);
    ASSERT_NE(Runner(menu), nullptr);
    EXPECT_EQ(Runner(menu)->MenuState, 1);
    EXPECT_EQ(Runner(menu)->CloseRequested, 0);
}

TEST_F(InterfaceTest, CloseWhileAppearingClosesWhenAppearingHasEnded) {
    Interface* ui = Three();
    ProcessHandle menu = PushProcess(new ControlMenu(ui, &command), 0);
    Frame();
    ui->Close();
    EXPECT_EQ(Runner(menu)->MenuState, 0);
    EXPECT_EQ(Runner(menu)->CloseRequested, 1);
    Frames(6);  // the delayed control has not appeared yet
    EXPECT_EQ(Runner(menu)->MenuState, 0);
    int frames = 0;
    while (FindProcess(menu) && frames < 100) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(FindProcess(menu), nullptr);
    EXPECT_EQ(Processes.ActiveProcessCount, 0);
}

TEST_F(InterfaceTest, AMenuThatOutlivesItsRunnerFindsNoInterface) {
    // A pause or game-over menu keeps running after its interface closed
    // under it; it reaches the interface only through the runner's handle.
    Interface* ui = Three();
    ui->Controls[0]->Command = 4;
    ProcessHandle menu = PushProcess(new ControlMenu(ui, &command), 0);
    Frames(20);
    ASSERT_EQ(ControlMenu::InterfaceOf(menu), ui);
    ControlMenu::InterfaceOf(menu)->Close();
    Frames(10);
    EXPECT_EQ(FindProcess(menu), nullptr);
    EXPECT_EQ(ControlMenu::InterfaceOf(menu), nullptr);
    // What such a menu does each frame is then safe.
    if (Interface* gone = ControlMenu::InterfaceOf(menu)) gone->ShowControlByName("_B_NewGame", 1);
    EXPECT_EQ(ControlMenu::InterfaceOf(ProcessHandle{}), nullptr);
}

TEST_F(InterfaceTest, AKilledRunnerTakesItsInterfaceAndEverythingThatMovesIt) {
    Interface* ui = Three();
    ProcessHandle menu = PushProcess(new ControlMenu(ui, &command), 0);
    Frames(2);  // appear sequences, delays and slides under way
    EXPECT_GT(Processes.ActiveProcessCount, 3);
    KillProcess(menu);
    EXPECT_EQ(Processes.ActiveProcessCount, 0);
    Frames(10);  // nothing left to write into the deleted controls (sanitizer build)
}

TEST_F(InterfaceTest, LoadingAgainDeletesTheEarlierControls) {
    wmtest::WriteFile("Menu/A.ini", "*BUTTON _B_1\n{\n}\n*BUTTON _B_2\n{\n}\n");
    Interface ui;
    ui.LoadFromFile("Menu\\A.ini");
    ui.LoadFromFile("Menu\\A.ini");
    EXPECT_EQ(ui.Count, 2);  // not four; the first two are freed (leak check build)
}

// A loose menu file that is empty, damaged or of another kind gives a screen
// with nothing to press: the log names the file.
TEST_F(InterfaceTest, AMenuFileThatGivesNoControlIsNamedInTheLog) {
    struct Case {
        const char* what;
        std::string text;
        bool logged;
    };
    const Case cases[] = {
        {"empty", "", true},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\xff{", 13), true},
        {"no kind of control", "*SHEET _B_1\n{\n*XY 1, 2\n}\n", true},
        {"settings outside a block", "*XY 400, 300\n*COMMAND 1\n", true},
        {"one button", "*BUTTON _B_1\n{\n}\n", false},
    };
    auto lines = [] {
        int n = 0;
        for (const std::string& l : LogLines())
            n += l == "Interface: menu file 'Menu\\B.ini' gives no control";
        return n;
    };
    for (const Case& c : cases) {
        wmtest::WriteFile("Menu/B.ini", c.text);
        const int before = lines();
        Interface ui;
        ui.LoadFromFile("Menu\\B.ini");
        EXPECT_EQ(lines() - before, c.logged ? 1 : 0) << c.what;
    }
}

}  // namespace
