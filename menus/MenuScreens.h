#pragma once
// The menu screens. Each is a Menu (menus/Menu.h): its constructor loads
// its file and prepares the controls, OnCommand is one switch over the
// command numbers its file gives its controls (the enums below mirror the
// files). Successors are opened through the factory (menus/MenuFactory.h).

#include <cstdint>

#include "Engine/Core/Process.h"
#include "menus/Menu.h"

// ---- the main menu ----

class MainMenu : public Menu {
public:
    enum Command {
        kNewGame = 1,
        kHiscores = 2,
        kOptions = 3,
        kLoad = 4,
        kHelp = 5,
        kExit = 6,
        kSave = 8,
        kReturn = 9,
    };
    // The version shown as "_T_Version".
    static constexpr int kVersionMajor = 2, kVersionMinor = 0;

    MainMenu();
    MenuAfter OnCommand(int command) override;

private:
    void ShowEpisodeProblem(int game);
};

// ---- starting, pausing and leaving a game, help, the end screens ----

class NewGame : public Menu {
public:
    enum Command { kOnePlayer = 1, kTwoSharedLives = 2, kTwoOwnLives = 3, kBack = 4 };
    NewGame();
    MenuAfter OnCommand(int command) override;
};

// Reads no command: ends on the pause input alone.
class PauseMenu : public Menu {
public:
    PauseMenu();
    MenuStep Step() override;
    MenuAfter OnCommand(int) override { return MenuAfter::Stay; }
};

class Exit : public Menu {
public:
    enum Command { kQuit = 1, kBack = 2 };
    Exit();
    MenuAfter OnCommand(int command) override;
};

class ToMainMenu : public Menu {
public:
    enum Command { kEndGame = 1, kBack = 2 };
    ToMainMenu();
    MenuAfter OnCommand(int command) override;
};

class Help : public Menu {
public:
    enum Command { kPrevious = 1, kBack = 2, kNext = 3 };
    static constexpr int kPages = 12;

    int page = 0;

    explicit Help(int firstPage = 0);
    // Shows page (0..11) from its own file, the old page going away.
    void LoadPage(int newPage);
    MenuStep Step() override;
    MenuAfter OnCommand(int command) override;
};

// The win and game-over screens: the message comes after five seconds,
// then fire or any key leads to the score table. Neither reads a command.
class EndScreen : public Menu {
public:
    static constexpr float kWaitSeconds = 5.0f;

    int messageShown = 0;
    ProcessHandle delayHandle;

    MenuStep Step() override;
    MenuAfter OnCommand(int) override { return MenuAfter::Stay; }

protected:
    EndScreen(const char* name, const char* file, const char* music, int stopMusicOnMessage);

private:
    int stopMusicOnMessage_;
};

class WinMenu : public EndScreen {
public:
    WinMenu();
};

class GameOverMenu : public EndScreen {
public:
    GameOverMenu();
};

// ---- options, keys and joysticks, parental control ----

class Options : public Menu {
public:
    enum Command {
        kMusicVolume = 1,
        kSoundVolume = 2,
        kParental = 3,
        kRedefine = 4,
        kDefaults = 5,
        kBack = 6,
        kMusicDown = 10,
        kMusicUp = 11,
        kSoundDown = 12,
        kSoundUp = 13,
        kDetailDown = 14,
        kDetailUp = 15,
    };
    Options();
    // get 1: the controls into the settings; 0: the settings into the controls.
    void Exchange(int get);
    MenuAfter OnCommand(int command) override;
};

class RedefineMenu : public Menu {
public:
    enum Command {
        kOk = 1,
        kDefaults = 2,
        kCancel = 3,
        kKeyboard1 = 4,
        kKeyboard2 = 5,
        kSeparateJoysticks1 = 6,
        kSeparateJoysticks2 = 7,
        kJoystick1 = 14,
        kJoystick2 = 15,
    };

    // What Cancel puts back.
    struct Saved {
        int inputDevice[2];
        uint8_t playerJoystick[2];
        uint8_t keys[2][4];
        uint8_t joy[2][4];
    } saved;

    RedefineMenu();
    void Exchange(int get);
    // Which controls are shown for each player's device.
    void Refresh();
    MenuAfter OnCommand(int command) override;

private:
    void SetKeyboard(int player);
    void SetJoystick(int player);
    void SeparateJoysticks(int keep, int move);
};

class ParentalMenu : public Menu {
public:
    enum Command {
        kToggle = 1,
        kConfirmTyped = 2,
        kTimeTyped = 3,
        kPasswordTyped = 4,
        kOk = 5,
        kCancel = 6,
    };
    static constexpr int kFieldSize = 32;

    char newPassword[kFieldSize] = {};
    char confirmation[kFieldSize] = {};
    int savedOption = 0, savedHours = 0, savedMinutes = 0;

    ParentalMenu();
    void Exchange(int get);
    // The password and time fields are shown while the option is on.
    void ShowEdits();
    MenuAfter OnCommand(int command) override;
};

class PasswordMenu : public Menu {
public:
    enum Command { kCheck = 1, kBack = 2 };
    PasswordMenu();
    MenuAfter OnCommand(int command) override;
};

// The tooltips of the parental menus.
extern const char16_t kConfirmMismatchTip[];
extern const char16_t kWrongPasswordTip[];
