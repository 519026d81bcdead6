// A menu takes no input until its controls have come in, so how long they
// take to come in is how long a player's first click is lost. Every menu
// file of the pack is opened through the whole engine, as a player opens
// it, and must be taking input half a second later.

#include <gtest/gtest.h>

#include <string>

#include "Engine/Core/Process.h"
#include "Engine/Interface/Control.h"
#include "Engine/Interface/Interface.h"
#include "Engine/Interface/MenuRunner.h"
#include "MenuEngineFixture.h"
#include "menus/Menu.h"
#include "menus/MenuFactory.h"
#include "menus/ScoreHooks.h"
#include "platform/null/NullPlatform.h"

namespace {

class MenuAppearTest : public menutest::MenuEngineTest {
protected:
    void RegisterMoreHooks() override { RegisterScoreHooks(); }
    // The frames (16 ms each) until the menu's runner takes input, or -1.
    int FramesUntilRunning(const char* name) {
        for (int f = 1; f <= 300; ++f) {
            Frame();
            auto* menu = dynamic_cast<Menu*>(Named(name));
            auto* runner = menu ? dynamic_cast<ControlMenu*>(FindProcess(menu->RunnerHandle())) : nullptr;
            if (runner && runner->MenuState == 1) return f;
        }
        return -1;
    }
};

constexpr int kHalfSecond = 31;  // frames of 16 ms

TEST_F(MenuAppearTest, EveryMenuTakesInputHalfASecondAfterItOpens) {
    const MenuId kinds[] = {
        MenuId::MainMenu,     MenuId::NewGame,      MenuId::PauseMenu, MenuId::Help,     MenuId::Exit,
        MenuId::ToMainMenu,   MenuId::WinMenu,      MenuId::GameOver,  MenuId::Options,  MenuId::RedefineMenu,
        MenuId::ParentalMenu, MenuId::PasswordMenu, MenuId::SaveMenu,  MenuId::LoadMenu, MenuId::Hiscores};
    for (MenuId kind : kinds) {
        KillAllProcesses();
        Frame();
        OpenMenu(kind);
        const int frames = FramesUntilRunning(MenuName(kind));
        EXPECT_GE(frames, 1) << MenuName(kind) << " never took input";
        EXPECT_LE(frames, kHalfSecond) << MenuName(kind) << " takes input after " << frames * 16 << " ms";
    }
}

// The options opened over a game: a click half a second later goes to
// the control under the mouse.
TEST_F(MenuAppearTest, AClickHalfASecondAfterTheOptionsOpenIsTaken) {
    OpenMenu(MenuId::Options);
    Frame();
    auto* menu = dynamic_cast<Menu*>(Named("Options"));
    ASSERT_NE(menu, nullptr);
    Interface* ui = ControlMenu::InterfaceOf(menu->RunnerHandle());
    ASSERT_NE(ui, nullptr);
    Control* up = ui->FindControl("_B_MusicUp");
    ASSERT_NE(up, nullptr);
    nullplat::SetMouse(up->X - Input::MouseX, up->Y - Input::MouseY, false, false, false);
    Frames(kHalfSecond - 2);
    nullplat::SetMouse(0, 0, true, false, false);
    Frame();
    nullplat::SetMouse(0, 0, false, false, false);
    Frames(30);
    bool taken = false;
    for (const std::string& c : commands) taken |= c.rfind("Options ", 0) == 0;
    EXPECT_TRUE(taken) << "the click was lost";
}

}  // namespace
