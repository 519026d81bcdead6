// The menu tree walked as a player walks it, through the whole engine over
// the scripted backend with the game's own menu files and episode from the
// pack: the main menu, a new game, play, pause, the options over the game,
// back to the main menu, ending the game and leaving the program. The test
// reads which menus run and which commands their runners report.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Engine/Core/Clock.h"
#include "Engine/Core/DataFile.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/Process.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Screen.h"
#include "Engine/Core/Settings.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Graphics/Particles.h"
#include "Engine/Interface/Control.h"
#include "Engine/Interface/MenuRunner.h"
#include "Engine/Shell/App.h"
#include "Engine/Shell/Hooks.h"
#include "Engine/Sound/FXSystem.h"
#include "MenuEngineFixture.h"
#include "menus/Menu.h"
#include "menus/MenuFactory.h"
#include "menus/MenuHooks.h"
#include "menus/MenuProcesses.h"
#include "platform/KeyCodes.h"
#include "platform/null/NullPlatform.h"
#include "play/Controls.h"
#include "play/Game.h"
#include "play/GameScreen.h"
#include "play/MenuSlots.h"
#include "play/PlayHooks.h"
#include "play/Session.h"
#include "play/Stage.h"
#include "tests/support/TestSupport.h"
#include "world/Level.h"
#include "world/WorldHooks.h"

namespace {

// The walk goes without the score table, so an ended game goes straight
// back to the main menu.
class MenuTreeTest : public menutest::MenuEngineTest {
protected:
    void RegisterMoreHooks() override { RegisterMenu(MenuId::Hiscores, nullptr); }
};

TEST_F(MenuTreeTest, FromTheMainMenuIntoAGameThroughPauseAndOptionsAndOut) {
    // The shell's first activity: the main menu on the active list, the
    // cursor, and the background the menu starts.
    ASSERT_NE(Hooks.StartMainMenu, nullptr);
    Hooks.StartMainMenu();
    Frames(2);
    EXPECT_EQ(Menus(), std::vector<std::string>{"MainMenu"});
    EXPECT_EQ(CountNamed("RenderCursor"), 1);
    EXPECT_EQ(CountNamed("RenderBackground"), 1);

    Click("MainMenu", "_B_NewGame");
    WaitFor("NewGame");
    EXPECT_EQ(Menus(), std::vector<std::string>{"NewGame"});
    EXPECT_EQ(CountNamed("RenderBackground"), 1);

    // One player: everything of the menus goes, the game runs on its screen.
    Click("NewGame", "_B_OnePlayer");
    Frames(5);
    EXPECT_TRUE(Menus().empty());
    EXPECT_EQ(TheSession.GameStarted, 1);
    EXPECT_EQ(TheSession.TwoPlayers, 0);
    EXPECT_EQ(TheSession.SharedLivesMode, 0);
    EXPECT_EQ(Screens.Current, &TheGameScreen());
    EXPECT_EQ(CountNamed("RenderBackground"), 0);

    // Pause: the game stops; its own controls cannot end it, the pause key can.
    PressKey(DIK_P);
    EXPECT_EQ(Menus(), std::vector<std::string>{"PauseMenu"});
    EXPECT_EQ(TheSession.GameRunning, 0);
    EXPECT_EQ(CountNamed("RenderCursor"), 1);
    Frames(60);
    EXPECT_EQ(Menus(), std::vector<std::string>{"PauseMenu"});
    PressKey(DIK_P);
    EXPECT_TRUE(Menus().empty());
    EXPECT_EQ(TheSession.GameRunning, 1);

    // F10 opens the options over the game, with a background behind them.
    PressKey(DIK_F10);
    WaitFor("Options");
    EXPECT_EQ(Menus(), std::vector<std::string>{"Options"});
    EXPECT_EQ(TheSession.GameRunning, 0);
    EXPECT_EQ(CountNamed("RenderBackground"), 1);

    // Back leads to the main menu of a game: save and return instead of new
    // game, high scores and help, at their own places.
    Click("Options", "_B_Back");
    WaitFor("MainMenu");
    EXPECT_EQ(Menus(), std::vector<std::string>{"MainMenu"});
    EXPECT_EQ(CountNamed("RenderBackground"), 1);
    {
        auto* menu = dynamic_cast<Menu*>(Named("MainMenu"));
        Interface* ui = ControlMenu::InterfaceOf(menu->RunnerHandle());
        ASSERT_NE(ui, nullptr);
        EXPECT_TRUE(ui->FindControl("_B_Save")->Shown);
        EXPECT_TRUE(ui->FindControl("_B_Return")->Shown);
        EXPECT_FALSE(ui->FindControl("_B_NewGame")->Shown);
        EXPECT_FALSE(ui->FindControl("_B_Help")->Shown);
        EXPECT_FALSE(ui->FindControl("_B_Hiscore")->Shown);
        EXPECT_EQ(ui->FindControl("_B_Exit")->X, 400);
        EXPECT_EQ(ui->FindControl("_B_Exit")->Y, 350);
        EXPECT_EQ(ui->FindControl("_B_Save")->X, 100);
    }

    // Exit in a game asks whether to end it; yes ends it and, with no score
    // table to show, goes back to the main menu out of a game.
    Click("MainMenu", "_B_Exit");
    WaitFor("ToMainMenu");
    Click("ToMainMenu", "_B_Yes");
    WaitFor("MainMenu");
    EXPECT_EQ(TheSession.GameStarted, 0);
    EXPECT_NE(Screens.Current, &TheGameScreen());
    EXPECT_EQ(CountNamed("RenderBackground"), 1);

    // Out of a game exit asks to leave the program; yes asks the shell to quit.
    Click("MainMenu", "_B_Exit");
    WaitFor("Exit");
    EXPECT_EQ(Shell.QuitRequested, 0);
    Click("Exit", "_B_Yes");
    EXPECT_EQ(Shell.QuitRequested, 1);

    // Each command once, in the order of the walk (the first main menu stands
    // on the active list and reads its new game in the frame it fired).
    EXPECT_EQ(commands, (std::vector<std::string>{"NewGame 1", "Options 6", "MainMenu 6", "ToMainMenu 1",
                                                  "MainMenu 6", "Exit 1"}));
}

}  // namespace
