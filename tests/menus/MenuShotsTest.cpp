// Pictures of every menu screen to look at, written only when asked:
// WM_MENU_SHOTS=<dir> build/tests/wm_tests_menus --gtest_filter=MenuShots.*
// Each menu is opened over its background with the game's fonts, files and
// texts, left to come in for two seconds and saved as "<Menu>.jpg".

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Engine/Core/Clock.h"
#include "Engine/Core/DataFile.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/Process.h"
#include "Engine/Core/Settings.h"
#include "Engine/Core/StringTable.h"
#include "Engine/Graphics/Font.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Sound/FXSystem.h"
#include "menus/MenuFactory.h"
#include "menus/MenuHooks.h"
#include "menus/MenuProcesses.h"
#include "menus/MenuScreens.h"
#include "menus/ScorePost.h"
#include "platform/null/NullPlatform.h"
#include "play/Session.h"
#include "tests/support/EngineTeardown.h"
#include "tests/support/TestSupport.h"

namespace {

class MenuShots : public wmtest::DataDirTest {};

TEST_F(MenuShots, EveryMenuOnItsBackground) {
    const char* out = std::getenv("WM_MENU_SHOTS");
    // The skip comes before the first file or engine call, so an ordinary run of the suite leaves
    // nothing behind.
    if (!out) GTEST_SKIP() << "set WM_MENU_SHOTS to a directory";
    namespace fs = std::filesystem;
    fs::create_directories(out);
    // Copied under the current directory because the font loads below use paths relative to it,
    // such as fonts\font0.ttf for i = 0.
    fs::copy(fs::path(WM_RUN_DIR) / "fonts", "fonts", fs::copy_options::recursive);
    ProcessManagerReset();
    nullplat::Reset(1000);
    FrameTimerReset();
    ResetSettingsToDefaults();
    TheSession = Session{};
    ASSERT_EQ(Graphics::Init(800, 600, 0, 0), 1);
    ASSERT_EQ(Input::Init(1), 1);
    // A fatal failure inside a helper only leaves that helper; the macro makes it end this test
    // too, before menus are opened without their files.
    ASSERT_NO_FATAL_FAILURE(wmtest::AddShippedPack());
    for (int i = 0; i < 3; ++i) Fonts[i].Load(("fonts\\font" + std::to_string(i) + ".ttf").c_str());
    Texts.Load("Data\\Texts\\eng\\str_eng.txt");
    ClearMenuRegistry();
    RegisterMenus();
    const MenuId kinds[] = {
        MenuId::MainMenu,     MenuId::NewGame,      MenuId::PauseMenu, MenuId::Help,     MenuId::Exit,
        MenuId::ToMainMenu,   MenuId::WinMenu,      MenuId::GameOver,  MenuId::Options,  MenuId::RedefineMenu,
        MenuId::ParentalMenu, MenuId::PasswordMenu, MenuId::SaveMenu,  MenuId::LoadMenu, MenuId::Hiscores,
        MenuId::PostScores,   MenuId::Posting};
    for (MenuId kind : kinds) {
        // Each round starts from a fresh process manager, so the menu of the round before does not
        // run on into the next picture. The background is opened first, then the menu that belongs
        // over it.
        ProcessManagerReset();
        OpenMenu(MenuId::Background);
        OpenMenu(kind);
        // The end screens show their message after five seconds.
        const int frames = kind == MenuId::WinMenu || kind == MenuId::GameOver ? 300 : 100;
        // At 20 ms a frame, 100 frames make the two seconds a menu gets to come in, and 300 make
        // six, one second past the moment the end screens show their message.
        for (int f = 0; f < frames; ++f) {
            nullplat::AdvanceTicks(20);
            Input::Poll();
            UpdateProcesses();
            RenderProcesses();
        }
        Graphics::FindScreenshotIndex();
        Graphics::SaveScreenshot();
        // The picture is found by its extension, so the name SaveScreenshot gave it does not
        // matter here. Moving it out also leaves no .jpg behind to be taken for the next menu's.
        for (const auto& e : fs::directory_iterator("."))
            if (e.path().extension() == ".jpg")
                fs::rename(e.path(), fs::path(out) / (std::string(MenuName(kind)) + ".jpg"));
    }
    wmtest::ReleaseEngine();
    // Workers are joined before Texts is cleared, since the lines they report come from that
    // table.
    PostingWorkers::CancelAndJoinAll();
    ClearMenuRegistry();
    Texts.Clear();
    for (auto& f : Fonts) f.Free();
}

}  // namespace
