// Escape in the game's own menu files: in every menu that has a way back,
// Escape presses that button (Back, No or Cancel), as a click on it would.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Process.h"
#include "Engine/Interface/Control.h"
#include "Engine/Interface/Interface.h"
#include "Engine/Interface/MenuRunner.h"
#include "MenuEngineFixture.h"
#include "menus/Menu.h"
#include "menus/MenuFactory.h"
#include "menus/MenuScreens.h"
#include "menus/ScoreHooks.h"
#include "menus/ScorePost.h"
#include "platform/KeyCodes.h"
#include "play/Session.h"

namespace {

class MenuEscapeTest : public menutest::MenuEngineTest {
protected:
    void RegisterMoreHooks() override { RegisterScoreHooks(); }
    void BeforeRelease() override { PostingWorkers::CancelAndJoinAll(); }
};

struct EscapeCase {
    MenuId kind;
    int page;  // help pages only
    const char* menu;
    const char* button;
};

TEST_F(MenuEscapeTest, EscapePressesTheWayBackOfEveryMenuThatHasOne) {
    std::vector<EscapeCase> cases = {
        {MenuId::NewGame, 0, "NewGame", "_B_Back"},
        {MenuId::Options, 0, "Options", "_B_Back"},
        {MenuId::RedefineMenu, 0, "RedefineMenu", "_B_Cancel"},
        {MenuId::ParentalMenu, 0, "ParentalMenu", "_B_Cancel"},
        {MenuId::PasswordMenu, 0, "PasswordMenu", "_B_Back"},
        {MenuId::SaveMenu, 0, "SaveMenu", "_B_Back"},
        {MenuId::LoadMenu, 0, "LoadMenu", "_B_Back"},
        {MenuId::Hiscores, 0, "Hiscores", "_B_Main"},
        {MenuId::PostScores, 0, "PostScores", "_B_Back"},
        {MenuId::Exit, 0, "Exit", "_B_No"},
        {MenuId::ToMainMenu, 0, "ToMainMenu", "_B_No"},
    };
    for (int page = 0; page < Help::kPages; ++page) cases.push_back({MenuId::Help, page, "Help", "_B_Back"});

    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(std::string(c.menu) + " page " + std::to_string(c.page));
        KillAllProcesses();
        commands.clear();
        OpenMenu(c.kind);
        WaitFor(c.menu);
        auto* menu = dynamic_cast<Menu*>(Named(c.menu));
        ASSERT_NE(menu, nullptr);
        if (c.kind == MenuId::Help && c.page > 0) {
            static_cast<Help*>(menu)->LoadPage(c.page);
            WaitFor(c.menu);
        }
        Interface* ui = ControlMenu::InterfaceOf(menu->RunnerHandle());
        ASSERT_NE(ui, nullptr);
        Control* back = ui->FindControl(c.button);
        ASSERT_NE(back, nullptr);
        ASSERT_NE(back->Command, 0);
        const std::string pressed = std::string(c.menu) + " " + std::to_string(back->Command);

        PressKey(DIK_ESCAPE);
        Frames(30);
        EXPECT_EQ(commands, std::vector<std::string>{pressed});
    }
    KillAllProcesses();
}

// The main menu that Escape opened over a game is left by Escape too: it
// plays on. Out of a game the main menu has no way back and Escape does
// nothing there.
TEST_F(MenuEscapeTest, EscapeOnTheMainMenuPlaysOnInAGameAndDoesNothingOutside) {
    const struct {
        int inGame;
        std::vector<std::string> want;
    } cases[] = {
        {1, {"MainMenu 9"}},
        {0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inGame ? "in a game" : "out of a game");
        KillAllProcesses();
        commands.clear();
        TheSession.GameStarted = c.inGame;
        OpenMenu(MenuId::MainMenu);
        WaitFor("MainMenu");
        PressKey(DIK_ESCAPE);
        Frames(30);
        EXPECT_EQ(commands, c.want);
    }
    TheSession.GameStarted = 0;
    KillAllProcesses();
}

}  // namespace
