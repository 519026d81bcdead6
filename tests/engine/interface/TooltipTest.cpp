// Tooltips: one current at a time, sliding in from the right and out to
// the left, turning back from wherever they are.

#include "tests/engine/interface/RunnerFixture.h"

namespace {

// Drives ShowTooltip() frame by frame and follows the tip's control by its AnimX while it slides.
// CurrentTooltip is the tip being shown. A tip that has been replaced or closed leaves that
// pointer at once, but its process stays in the process list until it has slid out. The tests
// therefore check the pointer immediately and the Tooltips() count only after enough steps for the
// slide to finish.
class TooltipTest : public runtest::RunnerFixture {
protected:
    void SetUp() override {
        RunnerFixture::SetUp();
        LoadFont(1);
    }
    static int Tooltips() {
        int n = 0;
        for (int32_t i = 0; i < Processes.ActiveProcessCount; ++i)
            n += dynamic_cast<ShowTooltipProcess*>(Processes.ActiveProcesses[i]) != nullptr;
        return n;
    }
};

TEST_F(TooltipTest, ItSlidesInToTheBottomCentreAndItsBottomEdgeIsTheScreens) {
    ShowTooltip(u"Jump with the fire button\nand again in the air");
    ASSERT_NE(CurrentTooltip, nullptr);
    TextControl* c = CurrentTooltip->TipControl;
    EXPECT_STREQ(c->Name, "Tooltip");
    Steps(3);
    EXPECT_GT(c->AnimX, 800.0f);  // starts outside on the right
    Steps(40);
    EXPECT_EQ(c->AnimX, 400.0f);
    EXPECT_EQ(c->AnimY, 600.0f);
    EXPECT_EQ(c->LayoutRect().bottom, 600);
    EXPECT_EQ(c->GetHeight(), 2 * 22 + 20 / 8 + 4);  // two lines
    Dump("tooltip_shown");
    // top ends as the highest lit row. Two lines give a height of 44 + 2 + 4 = 50 (20 / 8 is an
    // integer division), so no text may appear above row 550.
    int lit = 0, top = 600;
    for (int y = 500; y < 600; ++y)
        for (int x = 100; x < 700; ++x)
            if (Pixel(x, y)) ++lit, top = std::min(top, y);
    EXPECT_GT(lit, 200);
    EXPECT_GE(top, 600 - c->GetHeight());
}

TEST_F(TooltipTest, ThreeHoversLeaveOneCurrentAndTheOthersSlideOut) {
    ShowTooltip(u"one");
    ShowTooltipProcess* first = CurrentTooltip;
    Steps(3);
    ShowTooltip(u"two");
    Steps(3);
    ShowTooltip(u"three");
    ASSERT_NE(CurrentTooltip, nullptr);
    EXPECT_NE(CurrentTooltip, first);
    EXPECT_EQ(std::u16string(CurrentTooltip->TipControl->Text), u"three");
    EXPECT_EQ(Tooltips(), 3);
    // Replaced after only three steps, the first tip is marked as closing but still counted, which
    // is why three processes are active here.
    EXPECT_EQ(first->Closing, 1);
    Steps(40);
    EXPECT_EQ(Tooltips(), 1);  // the closed ones have gone
    EXPECT_EQ(CurrentTooltip->Closing, 0);
    ShowTooltip(u"");  // a control without a tip: closes, shows nothing
    EXPECT_EQ(CurrentTooltip, nullptr);
    Steps(40);
    EXPECT_EQ(Tooltips(), 0);
    EXPECT_EQ(Processes.ActiveProcessCount, 0);
}

TEST_F(TooltipTest, ClosedWhileSlidingInItTurnsBackFromWhereItIs) {
    ShowTooltip(u"Halfway");
    ShowTooltipProcess* tip = CurrentTooltip;
    TextControl* c = tip->TipControl;
    Steps(3);
    const float right = c->AnimX;
    ASSERT_GT(right, 800.0f);
    Steps(12);
    const float at = c->AnimX;
    ASSERT_LT(at, right);
    ASSERT_GT(at, 400.0f);
    ShowTooltip(nullptr);
    EXPECT_EQ(CurrentTooltip, nullptr);
    float last = at;
    bool gone = false;
    for (int i = 0; i < 60; ++i) {
        Step();
        // The count is tested before c is read, so the control is only looked at while its tooltip
        // process is still active. last keeps the final position seen before that.
        if (Tooltips() == 0) {
            gone = true;
            break;
        }
        EXPECT_LE(c->AnimX, last);  // never forward again
        last = c->AnimX;
    }
    EXPECT_TRUE(gone);
    EXPECT_LT(last, 0.0f);  // out on the left
}

TEST_F(TooltipTest, AnEmptyTextWithNoTooltipDoesNothing) {
    ShowTooltip(u"");
    ShowTooltip(nullptr);
    EXPECT_EQ(CurrentTooltip, nullptr);
    EXPECT_EQ(Processes.ActiveProcessCount, 0);
}

TEST_F(TooltipTest, AHoveredButtonShowsItsTipAndAMenuThatClosesTakesIt) {
    auto* ui = new Interface;
    Control* b = Button(*ui, "_B_Help", 300, 200, 1);
    std::u16string tip = u"Read the rules";
    std::copy(tip.begin(), tip.end(), b->Tip);
    ProcessHandle menu = PushProcess(new ControlMenu(ui), 0);
    // The mouse first rests away from the button at (300, 200), so that the later move to (320,
    // 220) is what starts the hover.
    MouseTo(5, 5);
    Steps(5);
    MouseTo(320, 220);
    Steps(3);
    ASSERT_NE(CurrentTooltip, nullptr);
    EXPECT_EQ(std::u16string(CurrentTooltip->TipControl->Text), tip);
    Steps(30);
    Dump("tooltip_hover");
    ui->Close();
    EXPECT_EQ(CurrentTooltip, nullptr);
    for (int i = 0; i < 60 && Processes.ActiveProcessCount; ++i) Step();
    EXPECT_EQ(FindProcess(menu), nullptr);
    EXPECT_EQ(Processes.ActiveProcessCount, 0);
}

}  // namespace
