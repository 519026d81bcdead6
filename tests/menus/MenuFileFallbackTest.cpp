// A loose menu file that overrides the pack's but gives no control (empty,
// damaged, another kind of file) would leave a screen with nothing to press
// and no way on: the game's own copy is shown instead.

#include <gtest/gtest.h>

#include <string>

#include "Engine/Interface/Control.h"
#include "Engine/Interface/Interface.h"
#include "Engine/Interface/MenuRunner.h"
#include "MenuEngineFixture.h"
#include "menus/Menu.h"
#include "menus/MenuFactory.h"

namespace {

class MenuFileFallbackTest : public menutest::MenuEngineTest {};

TEST_F(MenuFileFallbackTest, ALooseMenuFileWithoutControlsGivesWayToThePacksCopy) {
    struct Case {
        const char* what;
        std::string text;
        bool packsCopy;
    };
    const Case cases[] = {
        {"empty", "", true},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\xff{", 13), true},
        {"no kind of control", "*SHEET _B_NewGame\n{\n*COMMAND 1\n}\n", true},
        // A file with a control of its own is the designer's: it stays.
        {"one button", "*BUTTON _B_Mine\n{\n*XY 400, 300\n*COMMAND 1\n}\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wmtest::WriteFile("Menu/Main.ini", c.text);
        OpenMenu(MenuId::MainMenu);
        WaitFor("MainMenu");
        auto* menu = dynamic_cast<Menu*>(Named("MainMenu"));
        ASSERT_NE(menu, nullptr);
        Interface* ui = ControlMenu::InterfaceOf(menu->RunnerHandle());
        ASSERT_NE(ui, nullptr);
        EXPECT_EQ(ui->FindControl("_B_NewGame") != nullptr, c.packsCopy);
        EXPECT_EQ(ui->FindControl("_B_Mine") != nullptr, !c.packsCopy);
        KillAllProcesses();
    }
}

}  // namespace
