// The main menu and the menus that start, pause and leave a game, the help
// pages and the two end screens.

#include <algorithm>
#include <cstdio>
#include <string>

#include "Engine/Core/Convert.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/StringTable.h"
#include "Engine/Interface/Control.h"
#include "Engine/Interface/InterfaceEffects.h"
#include "Engine/Shell/App.h"
#include "Engine/Sound/Music.h"
#include "menus/MenuFactory.h"
#include "menus/MenuProcesses.h"
#include "menus/MenuScreens.h"
#include "menus/MenuText.h"
#include "platform/KeyCodes.h"
#include "play/Controls.h"
#include "play/Game.h"
#include "play/GameScreen.h"
#include "play/Messages.h"
#include "play/Session.h"
#include "world/World.h"

namespace {

int InGame() { return Game::IsGameStarted(TheSession); }

// The score table with hero 1's score; the main menu while no table is
// there to open.
void OpenScoreTable() {
    // A game ended on a secret stage still holds the points set aside at its warp.
    Game::ReturnStashedScores(TheSession);
    // The score is read only after the stashed points are back. A handle with Id 0 means that no
    // table was made, and the main menu opens so that the player is not left without a screen.
    const ProcessHandle h = OpenMenu(MenuId::Hiscores, {TheSession.Heroes[0].score, 1});
    if (h.Id == 0) OpenMenu(MenuId::MainMenu);
}

// Leaves the game screen for whatever was shown before it.
void LeaveGameScreen() {
    // Does nothing when another screen is current, so it can be called without knowing where the
    // game was left.
    if (Screens.Current == &TheGameScreen()) TheGameScreen().Return(0);
}

// Formats into a local buffer and then hands the result to the control. The capacity is cut to
// that buffer's size, and a null control, which Find gives for a name the file lacks, is skipped.
void SetFormattedText(Control* c, const char16_t* pattern, int a, int b, size_t capacity) {
    if (!c) return;
    const int numbers[2] = {a, b};
    char16_t text[kControlTextSize];
    FormatMenuNumbers(pattern, numbers, 2, text, std::min(capacity, size_t(kControlTextSize)));
    c->ExchangeText(text, kControlTextSize, 0);
}

}  // namespace

// ---- MainMenu ----

// Out of a game, a first episode that cannot be loaded is named at the
// bottom: what is wrong and in which file.
void MainMenu::ShowEpisodeProblem(int game) {
    std::string why;
    // The check runs only out of a game. In a game the line is hidden without looking at the
    // episode.
    const bool problem = !game && !Game::CheckEpisode(TheWorld, 0, &why);
    Show("_T_Problem", problem);
    if (!problem) return;
    if (Control* c = Find("_T_Problem")) {
        std::u16string text = Texts.GetText("No_Episode");
        text += u' ';
        text += AnsiToWide(why);
        char16_t wide[kControlTextSize] = {};
        // u16string::copy writes no ending zero. The buffer starts as zeros and at most
        // kControlTextSize - 1 characters go in, so a long reason is cut and still ends.
        text.copy(wide, std::min(text.size(), size_t(kControlTextSize - 1)));
        c->ExchangeText(wide, kControlTextSize, 0);
    }
}

// Controls are shown, hidden, filled and moved between Load and Run, because Run gives the
// interface to the runner. The same menu file serves both cases: in a game it offers save and
// return, otherwise new game, high scores and help.
MainMenu::MainMenu() : Menu("MainMenu") {
    Load("Menu\\Main.ini");
    const int game = InGame();
    Show("_B_Save", game);
    Show("_B_Return", game);
    Show("_B_Hiscore", !game);
    Show("_B_Help", !game);
    Show("_B_NewGame", !game);
    SetFormattedText(Find("_T_Version"), Texts.GetText("Version"), kVersionMajor, kVersionMinor,
                     kControlTextSize);
    ShowEpisodeProblem(game);
    if (game) {
        static constexpr struct {
            char name[16];
            int x, y;
        } kInGame[] = {{"_B_Save", 100, 150},
                       {"_B_Load", 700, 150},
                       {"_B_Options", 230, 250},
                       {"_B_Return", 570, 250},
                       {"_B_Exit", 400, 350}};
        // The five buttons of the in-game menu get places of their own, since the hidden ones
        // would leave gaps. A button the file lacks is passed over.
        for (const auto& p : kInGame)
            if (Control* c = Find(p.name)) c->X = p.x, c->Y = p.y;
    }
    Run();
    // Other menus come back here by opening a new main menu, so the background may already be
    // running; a second one would be pushed beside it.
    if (!IsMenuOpen(MenuId::Background)) OpenMenu(MenuId::Background);
    // Starts the tune only when no music handle is held, so coming back from another menu does not
    // start it again.
    if (!game && Music.MusicHandle == 0) FXPlayMusic("Menu", 0, 0, kMusicFlags);
}

// Each command ends this menu. The screens it opens do not return to it but open a new MainMenu
// when they go back, which then fits its buttons to the state of the game.
MenuAfter MainMenu::OnCommand(int command) {
    switch (command) {
        case kNewGame:
            OpenMenu(MenuId::NewGame);
            break;
        case kHiscores:
            OpenMenu(MenuId::Hiscores, {0, 1});
            break;
        case kOptions:
            OpenMenu(MenuId::Options);
            break;
        case kLoad:
            OpenMenu(MenuId::LoadMenu);
            break;
        case kHelp:
            OpenMenu(MenuId::Help);
            break;
        case kExit:
            // In a game this button leads to the question about ending the game; only without one
            // does it lead to quitting the program.
            OpenMenu(InGame() ? MenuId::ToMainMenu : MenuId::Exit);
            break;
        case kSave:
            OpenMenu(MenuId::SaveMenu);
            break;
        case kReturn:
            // Nothing is opened here: the pause is lifted and the menu goes away by ending.
            Game::SetPaused(TheSession, 0);
            break;
        default:
            break;
    }
    return MenuAfter::End;
}

// ---- NewGame ----

NewGame::NewGame() : Menu("NewGame") { LoadAndRun("Menu\\NewGame.ini"); }

MenuAfter NewGame::OnCommand(int command) {
    // The pair holds the mode: one player is 0 and 0, two with their own lives 1 and 0, two with
    // shared lives 1 and 1.
    int two = 0, shared = 0;
    switch (command) {
        case kOnePlayer:
            break;
        case kTwoSharedLives:
            two = shared = 1;
            break;
        case kTwoOwnLives:
            two = 1;
            break;
        case kBack:
            OpenMenu(MenuId::MainMenu);
            return MenuAfter::End;
        default:
            return MenuAfter::End;
    }
    std::string why;
    // Checked before the session or the process list is touched, so a refused start leaves both
    // player flags as they were.
    if (!Game::CheckEpisode(TheWorld, 0, &why)) {
        // Nothing is ended: the main menu comes back and says why.
        LogPrintf("New game not started: %s\n", why.c_str());
        OpenMenu(MenuId::MainMenu);
        return MenuAfter::End;
    }
    TheSession.TwoPlayers = two;
    TheSession.SharedLivesMode = shared;
    // This menu and its runner go with everything else; the episode's own
    // processes are pushed after.
    KillAllProcesses();
    Game::LoadEpisode(ThePlay(), 0, 1);
    return MenuAfter::End;
}

// ---- PauseMenu ----

PauseMenu::PauseMenu() : Menu("PauseMenu") { LoadAndRun("Menu\\Pause.ini"); }

// Returns Stay or End but never ReadCommand, so commands of the menu file are not read; the pause
// control is the way out.
MenuStep PauseMenu::Step() {
    if (!Controls::PausePressed()) return MenuStep::Stay;
    CloseInterface();
    Game::SetPaused(TheSession, 0);
    return MenuStep::End;
}

// ---- Exit ----

Exit::Exit() : Menu("Exit") { LoadAndRun("Menu\\Exit.ini"); }

MenuAfter Exit::OnCommand(int command) {
    switch (command) {
        case kQuit:
            Game::EndGame(ThePlay(), 0);
            TheGameScreen().Release();
            RequestQuit();
            break;
        case kBack:
            OpenMenu(MenuId::MainMenu);
            break;
        default:
            break;
    }
    return MenuAfter::End;
}

// ---- ToMainMenu ----

ToMainMenu::ToMainMenu() : Menu("ToMainMenu") { LoadAndRun("Menu\\ToMainMenu.ini"); }

// The score table opens after EndGame and takes hero 1's score from TheSession, so this order
// relies on EndGame leaving the score there.
MenuAfter ToMainMenu::OnCommand(int command) {
    switch (command) {
        case kEndGame:
            Game::EndGame(ThePlay(), 0);
            LeaveGameScreen();
            FXPlayMusic("Menu", 0, 0, kMusicFlags);
            OpenScoreTable();
            break;
        case kBack:
            OpenMenu(MenuId::MainMenu);
            break;
        default:
            break;
    }
    return MenuAfter::End;
}

// ---- Help ----

Help::Help(int firstPage) : Menu("Help") { LoadPage(firstPage); }

// Serves the constructor as well as page turns, so CloseInterface also runs when there is no
// interface yet. Any number is accepted and clamped to 0..kPages - 1.
void Help::LoadPage(int newPage) {
    CloseInterface();
    page = std::clamp(newPage, 0, kPages - 1);
    char path[32];
    std::snprintf(path, sizeof path, "Menu\\Help%d.ini", page);
    Load(path);
    if (Control* label = Find("Page")) {
        char16_t pattern[kControlTextSize];
        // The label's text from the file is the pattern for the numbers. Every page is loaded
        // afresh, so the pattern is there again each time. Page 0 is shown as 1 of kPages.
        std::copy(std::begin(label->Text), std::end(label->Text), pattern);
        SetFormattedText(label, pattern, page + 1, kPages, 128);
    }
    Run();
}

MenuStep Help::Step() {
    // The digit keys 1..9 open pages 1..9, the key 0 page 10.
    for (int key = DIK_1; key <= DIK_0; ++key) {
        if (!Input::KeysPressed[key]) continue;
        // The key codes run from 1 to 9 and then 0, which lets one loop cover them. Key 3 is DIK_1
        // + 2 and asks for page 3; LoadPage clamps a number beyond the last page.
        LoadPage(key == DIK_0 ? 10 : key - DIK_1 + 1);
        return MenuStep::Stay;
    }
    return MenuStep::ReadCommand;
}

MenuAfter Help::OnCommand(int command) {
    switch (command) {
        case kPrevious:
            // On the first page this loads page 0 again. Stay is returned because LoadPage has
            // already started a new runner for this same menu.
            LoadPage(std::max(page - 1, 0));
            return MenuAfter::Stay;
        case kNext:
            LoadPage(std::min(page + 1, kPages - 1));
            return MenuAfter::Stay;
        case kBack:
            OpenMenu(MenuId::MainMenu);
            return MenuAfter::End;
        default:
            return MenuAfter::End;
    }
}

// ---- the end screens ----

EndScreen::EndScreen(const char* name, const char* file, const char* music, int stopMusicOnMessage)
    : Menu(name), stopMusicOnMessage_(stopMusicOnMessage) {
    // The message is hidden before Run, so it cannot be seen until the delay is over.
    Load(file);
    messageShown = 0;
    Show("_T_Message", 0);
    Run();
    FXPlayMusic(music, 0, 1, kMusicFlags);
    delayHandle = PushOnActiveList(new Delay(kWaitSeconds));
    Messages::Kill(TheSession.GameMessageHandle);
}

MenuStep EndScreen::Step() {
    // The delay is a process of its own, and its handle finds nothing once it has ended. Until
    // then neither keys nor fire are looked at, so a button still pressed from play cannot skip
    // the screen.
    if (!messageShown && FindProcess(delayHandle)) return MenuStep::Stay;
    if (!messageShown) {
        Show("_T_Message", 1);
        messageShown = 1;
        if (stopMusicOnMessage_) FXStopMusic(0);
    }
    const bool fire = Controls::FirePressed(1) || Controls::FirePressed(2);
    // A result of 256 or more means no key: key codes lie below that. Any key or either player's
    // fire button leaves the screen.
    if (!fire && Input::FirstKeyPressed() >= 256) return MenuStep::Stay;
    OpenScoreTable();
    // Music that was not stopped with the message plays until the player leaves. GameOverMenu
    // passes 1 and falls silent at the message; WinMenu passes 0 and stops here.
    if (!stopMusicOnMessage_) FXStopMusic(0);
    OpenMenu(MenuId::Background);
    Game::EndGame(ThePlay(), 0);
    LeaveGameScreen();
    return MenuStep::End;
}

WinMenu::WinMenu() : EndScreen("WinMenu", "Menu\\Win.ini", "Bonus", 0) {}

GameOverMenu::GameOverMenu() : EndScreen("GameOverMenu", "Menu\\GameOver.ini", "GameOver", 1) {}
