#pragma once
// The player's settings in "Wobblemunk.ini" (working directory): options,
// volumes, parental control, the details for the online score form and both
// players' key and joystick bindings. Read at start-up, written at exit.

#include <cstdint>
#include <string>

#include "platform/KeyCodes.h"

struct SettingsRecord {
    int Fullscreen = 1;   // read, not written back
    int DetailLevel = 1;  // 0 low, 1 medium, 2 high
    int Tooltips = 1;
    int SoundEnable = 1;
    int MusicEnable = 1;
    int Limit60Fps = 1;
    int VSync = 1;
    int SoundVolume = 100;  // 0..100
    int MusicVolume = 50;   // 0..100
    int ParentOption = 0;   // 1: parental control on
    int TTPmin = 0;         // parental play time: minutes part
    int TTPhour = 0;        // and hours part
    // Empty (no password) or the stored form; never the password itself.
    // Set and test it only with SetParentalPassword / CheckParentalPassword.
    char Password[128] = {};
    char UserName[32] = {};
    char UserEmail[32] = {};
    char UserAge[32] = {};
    char UserCountry[32] = {};
    // The score server, "http(s)://host[:port]"; empty: no posting.
    char ScoreServer[128] = {};
    int Dnd = 1;                  // written, never read: always 1
    int InputDevice[2] = {0, 0};  // per player: 0 keyboard, 1 joystick
    // Per player (0, 1): DirectInput key codes up (jump), left, right, fire, pause.
    uint8_t KeyBindings[2][5] = {{DIK_UP, DIK_LEFT, DIK_RIGHT, DIK_SPACE, DIK_P},
                                 {DIK_W, DIK_A, DIK_D, DIK_LSHIFT, DIK_P}};
    // Per player, laid out like KeyBindings: joystick buttons up, -, -, fire,
    // pause. The left and right bytes hold the key defaults; nothing reads them.
    uint8_t JoyBindings[2][5] = {{0, DIK_LEFT, DIK_RIGHT, 1, 2}, {0, DIK_A, DIK_D, 1, 2}};
    // Per player: the joystick slot (read, not written back).
    uint8_t PlayerJoystick[2] = {0, 1};

    // The file LoadSettings read when it was not text: why, and its bytes.
    // The next save keeps them under another name before it writes over it.
    struct NotText {
        std::string why;
        std::string bytes;
    } notText;
};

// Byte positions in a player's KeyBindings / JoyBindings record.
enum BindingSlot : int { kBindUp = 0, kBindLeft = 1, kBindRight = 2, kBindFire = 3, kBindPause = 4 };

extern SettingsRecord Settings;
// 1 when the detail level is not 0; computed by LoadSettings and kept for
// the run (the detail switch and the options menu change only the level).
extern int EffectsEnabled;

// Reads "Wobblemunk.ini"; a missing file leaves every default. Always 1;
// fileRead, when given, learns whether a settings file was read (without
// one the shell starts a game at once).
int LoadSettings(int* fileRead = nullptr);
// Writes the file anew through a temporary file renamed over the old one;
// logs "Config saved" only when that worked, else keeps the old file and
// logs why. Text values lose their control characters. Always 1.
int SaveSettings();
// An empty text clears the password; any other is kept in the stored form
// with a new random salt.
void SetParentalPassword(const char* typed);
// 1 when typed is the password (letter case never matters); with no
// password set, when typed is empty.
int CheckParentalPassword(const char* typed);

// Every value as at start-up (used by tests).
void ResetSettingsToDefaults();
