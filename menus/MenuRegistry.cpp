// Every menu of the game registered with the factory, each once.

#include "menus/MenuFactory.h"
#include "menus/MenuProcesses.h"
#include "menus/MenuScreens.h"
#include "menus/ScoreMenus.h"

namespace {

// T needs a constructor callable without arguments; Help qualifies through its default first page
// of 0. The menu arguments are dropped here.
template <class T>
Process* Make(const MenuArgs&) {
    return new T;
}

// The one maker that uses its arguments: the score and player reach the table's constructor.
Process* MakeHiscores(const MenuArgs& args) { return new Hiscores(args.score, args.player); }

}  // namespace

// Cursor and Background are plain processes, not menus, but are registered the same way so that
// OpenMenu and CloseMenu can reach them by id. A new id needs its line here, with a maker of the
// same signature.
void RegisterMenus() {
    RegisterMenu(MenuId::MainMenu, Make<MainMenu>);
    RegisterMenu(MenuId::NewGame, Make<NewGame>);
    RegisterMenu(MenuId::PauseMenu, Make<PauseMenu>);
    RegisterMenu(MenuId::Help, Make<Help>);
    RegisterMenu(MenuId::Exit, Make<Exit>);
    RegisterMenu(MenuId::ToMainMenu, Make<ToMainMenu>);
    RegisterMenu(MenuId::WinMenu, Make<WinMenu>);
    RegisterMenu(MenuId::GameOver, Make<GameOverMenu>);
    RegisterMenu(MenuId::Options, Make<Options>);
    RegisterMenu(MenuId::RedefineMenu, Make<RedefineMenu>);
    RegisterMenu(MenuId::ParentalMenu, Make<ParentalMenu>);
    RegisterMenu(MenuId::PasswordMenu, Make<PasswordMenu>);
    RegisterMenu(MenuId::SaveMenu, Make<SaveMenu>);
    RegisterMenu(MenuId::LoadMenu, Make<LoadMenu>);
    RegisterMenu(MenuId::Hiscores, MakeHiscores);
    RegisterMenu(MenuId::PostScores, Make<PostScores>);
    RegisterMenu(MenuId::Posting, Make<PostingProcess>);
    RegisterMenu(MenuId::Cursor, Make<RenderCursor>);
    RegisterMenu(MenuId::Background, Make<RenderBackground>);
}
