// A whole menu over the null backend: a menu file is loaded, its runner
// shows it, the mouse and keys are scripted frame by frame, and the test
// reads the commands the menu receives and the frames that are presented.

#include <gtest/gtest.h>

#include <vector>

#include "Engine/Interface/Control.h"
#include "Engine/Interface/Interface.h"
#include "Engine/Interface/MenuRunner.h"
#include "platform/KeyCodes.h"
#include "tests/engine/graphics/Pictures.h"
#include "tests/engine/interface/InterfaceFixture.h"

namespace {

constexpr uint32_t kBlue = 0x0000FF, kGreen = 0x00FF00, kYellow = 0xFFFF00, kWhite = 0xFFFFFF;

const char* const kMenu =
    "; two buttons: Play stays, Quit closes the menu\n"
    "*BUTTON _B_Play\n"
    "{\n"
    "    *NORMAL Menu\\play.bmp\n"
    "    *SELECT Menu\\play_on.bmp\n"
    "    *XY 200, 100\n"
    "    *ALLIGN LT\n"
    "    *COMMAND 5\n"
    "    *TERMINATE 0\n"
    "    *HOTKEY P\n"
    "}\n"
    "*BUTTON _B_Quit\n"
    "{\n"
    "    *NORMAL Menu\\quit.bmp\n"
    "    *SELECT Menu\\quit_on.bmp\n"
    "    *OFSXY 0, 100\n"
    "    *ALLIGN LT\n"
    "    *COMMAND 9\n"
    "    *APPEAR SlideLX, 0.25\n"
    "}\n";

class InterfaceMenuTest : public uitest::InterfaceFixture {
protected:
    void SetUp() override {
        InterfaceFixture::SetUp();
        for (auto [name, colour] :
             {std::pair{"play", kBlue}, {"play_on", kGreen}, {"quit", kYellow}, {"quit_on", kWhite}})
            animtest::WriteBmp(std::string("Menu/") + name + ".bmp", 100, 40,
                               [c = colour](int, int) { return c; });
        wmtest::WriteFile("Menu/Test.ini", kMenu);
    }

    // One frame as the shell runs it, on a cleared back buffer, presented.
    // Returns the command the menu read in it.
    int32_t Step(uint32_t ms = 20) {
        PresentedFrame(ms);
        return command;
    }
    // The commands read in n frames.
    std::vector<int32_t> Steps(int n) {
        std::vector<int32_t> seen;
        for (int i = 0; i < n; ++i) seen.push_back(Step());
        return seen;
    }
    static uint16_t Rgb(uint32_t c) { return Graphics::RGBTo16(c); }
    static int Count(const std::vector<int32_t>& v, int32_t what) {
        int n = 0;
        for (int32_t c : v) n += c == what;
        return n;
    }

    int32_t command = -1;
};

TEST_F(InterfaceMenuTest, ClicksAndKeysReportTheirCommandsAndTheFramesShowTheButtons) {
    MenuSounds();
    auto* ui = new Interface;
    ui->LoadFromFile("Menu\\test.ini");
    ASSERT_EQ(ui->Count, 2);
    MouseTo(700, 500);
    ProcessHandle menu = PushProcess(new ControlMenu(ui, &command), 0);
    EXPECT_EQ(command, 0);

    // Appearing: Play is placed at once, Quit waits a quarter of a second and
    // slides in from the left.
    Steps(4);
    EXPECT_EQ(Pixel(250, 120), Rgb(kBlue));
    EXPECT_EQ(Pixel(250, 220), 0);
    std::vector<int32_t> seen = Steps(40);
    EXPECT_EQ(Count(seen, 0), 40);
    EXPECT_EQ(Pixel(200, 100), Rgb(kBlue));
    EXPECT_EQ(Pixel(299, 139), Rgb(kBlue));
    EXPECT_EQ(Pixel(300, 120), 0);
    EXPECT_EQ(Pixel(250, 220), Rgb(kYellow));
    EXPECT_EQ(Plays("Menu.Slide"), 1);
    ASSERT_EQ(ControlMenu::InterfaceOf(menu), ui);
    EXPECT_EQ(ui->MenuHandle, menu);

    // Hovering Play selects it and raises it by five pixels.
    MouseTo(250, 120);
    Steps(30);
    EXPECT_EQ(Plays("Menu.PickOn"), 1);
    EXPECT_EQ(Pixel(250, 95), Rgb(kGreen));
    EXPECT_EQ(Pixel(250, 134), Rgb(kGreen));
    EXPECT_EQ(Pixel(250, 136), 0);

    // A click: reported once, after the click effect, and the menu stays.
    MouseTo(250, 120, true);
    Step();
    MouseTo(250, 120, false);
    seen = Steps(30);
    EXPECT_EQ(Count(seen, 5), 1);
    EXPECT_EQ(Count(seen, 0), 29);
    EXPECT_EQ(Plays("Menu.Click"), 1);
    EXPECT_EQ(Pixel(250, 100), Rgb(kGreen));  // back on its place after the click

    // Its hotkey fires it from anywhere.
    MouseTo(700, 500);
    nullplat::SetKey(DIK_P, true);
    Step();
    nullplat::SetKey(DIK_P, false);
    seen = Steps(30);
    EXPECT_EQ(Count(seen, 5), 1);

    // RETURN over Quit: its command, then the menu goes and draws no more.
    MouseTo(250, 220);
    Steps(2);
    nullplat::SetKey(DIK_RETURN, true);
    Step();
    nullplat::SetKey(DIK_RETURN, false);
    seen = Steps(40);
    // The runner no longer clears the variable once the menu closes: the
    // menu reads 9 from that frame on.
    size_t first = 0;
    while (first < seen.size() && seen[first] == 0) ++first;
    EXPECT_LT(first, seen.size());
    EXPECT_EQ(Count(seen, 9), int(seen.size() - first));
    EXPECT_EQ(FindProcess(menu), nullptr);
    EXPECT_EQ(ControlMenu::InterfaceOf(menu), nullptr);
    EXPECT_EQ(Processes.ActiveProcessCount, 0);
    EXPECT_EQ(Pixel(250, 120), 0);
    EXPECT_EQ(Pixel(250, 225), 0);
}

}  // namespace
