// The menus that edit the settings: options, keys and joysticks, parental
// control and the password asked before it. Values change in memory; the
// settings file is written at exit.

#include <strings.h>
#include <algorithm>
#include <cstring>

#include "Engine/Core/Input.h"
#include "Engine/Core/Settings.h"
#include "Engine/Interface/Control.h"
#include "Engine/Interface/Tooltip.h"
#include "Engine/Sound/Music.h"
#include "Engine/Sound/Sound.h"
#include "menus/MenuFactory.h"
#include "menus/MenuScreens.h"
#include "platform/KeyCodes.h"

const char16_t kConfirmMismatchTip[] = u"You don't confirm your password correctly! Check again";
const char16_t kWrongPasswordTip[] = u"WRONG PASSWORD!!!";

namespace {

void PlayWrong() { FXPlaySound("Menu.Wrong", 100, 50); }

}  // namespace

// ---- Options ----

Options::Options() : Menu("Options") {
    // The controls exist only once the file is loaded, so the settings are put into them
    // afterwards.
    LoadAndRun("Menu\\Options.ini");
    Exchange(0);
}

// One table serves both directions, so a setting cannot be read from one control and written to
// another. A control the menu file lacks is skipped and its setting stays as it is.
void Options::Exchange(int get) {
    struct Pair {
        const char* name;
        int* value;
    };
    const Pair pairs[] = {{"_S_Music", &Settings.MusicVolume},
                          {"_S_Sound", &Settings.SoundVolume},
                          {"_S_Detail", &Settings.DetailLevel},
                          {"_L_Tooltips", &Settings.Tooltips}};
    for (const Pair& p : pairs)
        if (Control* c = Find(p.name)) c->ExchangeInt(p.value, get);
}

// The slider commands read the controls into the settings first; the step and default commands
// change the settings first and then refresh the controls. Swapping the two directions would
// overwrite the new value with the old one.
MenuAfter Options::OnCommand(int command) {
    SettingsRecord& s = Settings;
    switch (command) {
        case kMusicVolume:
            Exchange(1);
            FXSetMusicVolume(s.MusicVolume);
            return MenuAfter::Stay;
        case kSoundVolume:
            Exchange(1);
            // The setting is already updated when the test sound is asked for.
            FXPlaySound("Menu.TestSoundVolume", 100, 50);
            return MenuAfter::Stay;
        case kParental:
            // With parental control on, the password has to be given before its menu opens; with
            // it off, the menu opens directly.
            OpenMenu(s.ParentOption ? MenuId::PasswordMenu : MenuId::ParentalMenu);
            return MenuAfter::End;
        case kRedefine:
            OpenMenu(MenuId::RedefineMenu);
            return MenuAfter::End;
        case kDefaults:
            s.MusicVolume = 100;
            s.SoundVolume = 50;
            s.DetailLevel = 2;
            s.Tooltips = 1;
            FXSetMusicVolume(100);
            Exchange(0);
            return MenuAfter::Stay;
        case kBack:
            // The tooltips choice has no command of its own, so it is picked up here on the way
            // out.
            Exchange(1);
            OpenMenu(MenuId::MainMenu);
            return MenuAfter::End;
        case kMusicDown:
        case kMusicUp:
            // The inner clamp brings a stored value into range before the step: 250 becomes 100
            // and a step down gives 90. Without it 240 would be cut to 100 and the press would
            // seem to do nothing. At the ends, 95 plus 10 stops at 100.
            s.MusicVolume =
                std::clamp(std::clamp(s.MusicVolume, 0, 100) + (command == kMusicUp ? 10 : -10), 0, 100);
            Exchange(0);
            FXSetMusicVolume(s.MusicVolume);
            return MenuAfter::Stay;
        case kSoundDown:
        case kSoundUp:
            s.SoundVolume =
                std::clamp(std::clamp(s.SoundVolume, 0, 100) + (command == kSoundUp ? 10 : -10), 0, 100);
            Exchange(0);
            return MenuAfter::Stay;
        case kDetailDown:
        case kDetailUp:
            // Three detail levels, 0 to 2; a step past either end stays there.
            s.DetailLevel = std::clamp(s.DetailLevel + (command == kDetailUp ? 1 : -1), 0, 2);
            Exchange(0);
            return MenuAfter::Stay;
        // A command number without a case ends the menu without opening a successor.
        default:
            return MenuAfter::End;
    }
}

// ---- RedefineMenu ----

namespace {

// The key fields of player p (0, 1) and their slots in the bindings.
// Names are held as characters, not pointers, so the tables stay read-only.
using ControlName = char[24];
// The player number picks the name, while the slot is the same for both players, so one row
// describes an action for either of them.
struct KeyField {
    ControlName name[2];
    int slot;
};
const KeyField kKeyFields[] = {{{"_K_Left1", "_K_Left2"}, kBindLeft},
                               {{"_K_Right1", "_K_Right2"}, kBindRight},
                               {{"_K_Jump1", "_K_Jump2"}, kBindUp},
                               {{"_K_Fire1", "_K_Fire2"}, kBindFire}};
const KeyField kJoyFields[] = {{{"_J_Jump1", "_J_Jump2"}, kBindUp}, {{"_J_Fire1", "_J_Fire2"}, kBindFire}};

// The tables below are indexed by player, and Refresh walks each row to its full length. The row
// size must therefore match the number of names: a row left short would hand empty names to Show.
// A name can have at most 23 characters, as the terminator takes the last place.
const ControlName kJoystickShown[2][5] = {{"_T_Joystic1", "_T_JumpJ1", "_J_Jump1", "_T_FireJ1", "_J_Fire1"},
                                          {"_T_Joystic2", "_T_JumpJ2", "_J_Jump2", "_T_FireJ2", "_J_Fire2"}};
const ControlName kKeyboardShown[2][9] = {{"_T_Keyboard1", "_T_MoveLeft1", "_T_MoveRight1", "_T_Fire1",
                                           "_T_Jump1", "_K_Left1", "_K_Right1", "_K_Jump1", "_K_Fire1"},
                                          {"_T_Keyboard2", "_T_MoveLeft2", "_T_MoveRight2", "_T_Fire2",
                                           "_T_Jump2", "_K_Left2", "_K_Right2", "_K_Jump2", "_K_Fire2"}};
const ControlName kJoyChoiceShown[2][2] = {{"_T_Joy1", "_L_Joy1"}, {"_T_Joy2", "_L_Joy2"}};
const ControlName kKeyboardBox[2] = {"_C_Device1Keyboard", "_C_Device2Keyboard"};
const ControlName kJoystickBox[2] = {"_C_Device1Joystick", "_C_Device2Joystick"};
const ControlName kJoystickBoxLabel[2] = {"_T_Device1Joystick", "_T_Device2Joystick"};
const ControlName kJoyList[2] = {"_L_Joy1", "_L_Joy2"};

}  // namespace

RedefineMenu::RedefineMenu() : Menu("RedefineMenu") {
    // Loading and running are separate steps here, so that values and visibility are settled
    // before the controls come in.
    Load("Menu\\Redefine.ini");
    Exchange(0);
    Refresh();
    // Without a joystick both players use the keyboard and cannot change it.
    // Done before the controls come in, so the joystick boxes never show.
    if (Input::JoystickCount == 0) {
        Settings.InputDevice[0] = Settings.InputDevice[1] = 0;
        for (const char* name : kKeyboardBox)
            if (Control* c = Find(name)) c->Active = 0;
        Exchange(0);
        Refresh();
        // Refresh does not touch the device boxes, so they and their labels are hidden separately.
        for (const char* name : kJoystickBox) Show(name, 0);
        for (const char* name : kJoystickBoxLabel) Show(name, 0);
    }
    Run();
    // The copy is taken after the change for a missing joystick, so in that case Cancel keeps both
    // players on the keyboard. The fields may already have been exchanged, but that only wrote
    // settings into controls.
    for (int p = 0; p < 2; ++p) {
        saved.inputDevice[p] = Settings.InputDevice[p];
        saved.playerJoystick[p] = Settings.PlayerJoystick[p];
        std::memcpy(saved.keys[p], Settings.KeyBindings[p], 4);
        std::memcpy(saved.joy[p], Settings.JoyBindings[p], 4);
    }
}

// Moves the settings of both players in the direction given by get: 1 reads the controls, 0 fills
// them. Only settings and control values move; what is visible changes in Refresh, which callers
// run afterwards when the device may have changed.
void RedefineMenu::Exchange(int get) {
    for (int p = 0; p < 2; ++p) {
        for (const KeyField& f : kKeyFields)
            if (Control* c = Find(f.name[p])) c->ExchangeByte(&Settings.KeyBindings[p][f.slot], get);
        for (const KeyField& f : kJoyFields)
            if (Control* c = Find(f.name[p])) c->ExchangeByte(&Settings.JoyBindings[p][f.slot], get);
        Control* keyboard = Find(kKeyboardBox[p]);
        Control* joystick = Find(kJoystickBox[p]);
        if (get) {
            // The keyboard box alone decides the device when reading: checked gives 0, unchecked
            // gives 1. The joystick box is only ever written, so the two cannot contradict each
            // other in the settings.
            if (keyboard) {
                int checked = 0;
                keyboard->ExchangeValue(&checked, 1);
                Settings.InputDevice[p] = checked ? 0 : 1;
            }
        } else {
            int isKeyboard = Settings.InputDevice[p] == 0, isJoystick = Settings.InputDevice[p] == 1;
            if (keyboard) keyboard->ExchangeValue(&isKeyboard, 0);
            if (joystick) joystick->ExchangeValue(&isJoystick, 0);
        }
        if (Control* c = Find(kJoyList[p])) c->ExchangeByte(&Settings.PlayerJoystick[p], get);
    }
}

// Works from the settings, not from the controls, so changes must have reached the settings first.
// Each joystick field is also told which joystick its player uses. The choice of joystick appears
// only for a joystick player and only when there are at least two to choose from.
void RedefineMenu::Refresh() {
    for (int p = 0; p < 2; ++p) {
        for (const KeyField& f : kJoyFields)
            if (auto* joy = dynamic_cast<JoyControl*>(Find(f.name[p])))
                joy->JoystickNumber = Settings.PlayerJoystick[p];
        const int joystick = Settings.InputDevice[p] == 1;
        for (const char* name : kJoystickShown[p]) Show(name, joystick);
        for (const char* name : kKeyboardShown[p]) Show(name, !joystick);
        for (const char* name : kJoyChoiceShown[p]) Show(name, joystick && Input::JoystickCount >= 2);
    }
}

// The setting comes from the command itself, and writing it back makes both of the player's boxes
// agree.
void RedefineMenu::SetKeyboard(int player) {
    Settings.InputDevice[player] = 0;
    Exchange(0);
    Refresh();
}

// With one joystick held by player 0, a call for player 1 first makes the devices 1 and 1, then 0
// and 1, and gives player 1 joystick number 0. With two or more joysticks both players may stay on
// one.
void RedefineMenu::SetJoystick(int player) {
    const int other = 1 - player;
    Settings.InputDevice[player] = 1;
    // One joystick: whoever takes it, the other goes back to the keyboard.
    if (Input::JoystickCount == 1 && Settings.InputDevice[other] == 1) {
        Settings.PlayerJoystick[player] = 0;
        Settings.InputDevice[other] = 0;
    }
    Exchange(0);
    Refresh();
}

// The player in keep has just chosen from the list, so that choice stands and the other one gives
// way. If both now name joystick 1, the player in move gets 0; if both name 0, it gets 1. Nothing
// moves unless both players use joysticks and at least two are present.
void RedefineMenu::SeparateJoysticks(int keep, int move) {
    // The new choice is still only in the list control, so it is read before the numbers are
    // compared.
    Exchange(1);
    if (Input::JoystickCount >= 2 && Settings.InputDevice[0] == 1 && Settings.InputDevice[1] == 1 &&
        Settings.PlayerJoystick[0] == Settings.PlayerJoystick[1])
        Settings.PlayerJoystick[move] = Settings.PlayerJoystick[keep] == 0 ? 1 : 0;
    // The moved player's list shows the change, or the next read takes it back.
    Exchange(0);
    Refresh();
}

MenuAfter RedefineMenu::OnCommand(int command) {
    switch (command) {
        case kOk:
            Exchange(1);
            OpenMenu(MenuId::Options);
            return MenuAfter::End;
        case kDefaults: {
            // The columns run up, left, right, fire and are stored through the binding slots by
            // name, so the table does not depend on the slots' numeric order. Joystick buttons and
            // joystick numbers keep their values.
            static const uint8_t kKeys[2][4] = {{DIK_UP, DIK_LEFT, DIK_RIGHT, DIK_SPACE},
                                                {DIK_W, DIK_A, DIK_D, DIK_LSHIFT}};
            for (int p = 0; p < 2; ++p) {
                Settings.InputDevice[p] = 0;
                Settings.KeyBindings[p][kBindUp] = kKeys[p][0];
                Settings.KeyBindings[p][kBindLeft] = kKeys[p][1];
                Settings.KeyBindings[p][kBindRight] = kKeys[p][2];
                Settings.KeyBindings[p][kBindFire] = kKeys[p][3];
            }
            Exchange(0);
            Refresh();
            return MenuAfter::Stay;
        }
        case kCancel:
            // Device changes and joystick choices go into the settings as soon as they are made,
            // so leaving without OK has to copy the saved values back. The controls need no
            // refresh, because the menu ends here.
            for (int p = 0; p < 2; ++p) {
                Settings.InputDevice[p] = saved.inputDevice[p];
                Settings.PlayerJoystick[p] = saved.playerJoystick[p];
                std::memcpy(Settings.KeyBindings[p], saved.keys[p], 4);
                std::memcpy(Settings.JoyBindings[p], saved.joy[p], 4);
            }
            OpenMenu(MenuId::Options);
            return MenuAfter::End;
        case kKeyboard1:
            SetKeyboard(0);
            return MenuAfter::Stay;
        case kKeyboard2:
            SetKeyboard(1);
            return MenuAfter::Stay;
        case kSeparateJoysticks1:
            SeparateJoysticks(0, 1);
            return MenuAfter::Stay;
        case kSeparateJoysticks2:
            SeparateJoysticks(1, 0);
            return MenuAfter::Stay;
        case kJoystick1:
            SetJoystick(0);
            return MenuAfter::Stay;
        case kJoystick2:
            SetJoystick(1);
            return MenuAfter::Stay;
        default:
            return MenuAfter::End;
    }
}

// ---- ParentalMenu ----

ParentalMenu::ParentalMenu() : Menu("ParentalMenu") {
    Load("Menu\\Parent.ini");
    // Both password fields start empty, and a password left empty is not set on OK, so the menu
    // can be used for the option and the time alone.
    newPassword[0] = confirmation[0] = 0;
    Exchange(0);
    ShowEdits();
    Run();
    // Taken after filling the controls but before any command runs, so these are still the values
    // the menu was opened with.
    savedOption = Settings.ParentOption;
    savedHours = Settings.TTPhour;
    savedMinutes = Settings.TTPmin;
}

// The option and the time go straight between controls and settings, while the two passwords stop
// in the menu's own buffers and reach the settings module only through OK. The buffer sizes are
// passed along with them.
void ParentalMenu::Exchange(int get) {
    if (Control* c = Find("_L_ParentalControl")) c->ExchangeInt(&Settings.ParentOption, get);
    if (Control* c = Find("_E_Password")) c->ExchangeTextNarrow(newPassword, sizeof newPassword, get);
    if (Control* c = Find("_E_Confirm")) c->ExchangeTextNarrow(confirmation, sizeof confirmation, get);
    if (Control* c = Find("_E_Hour")) c->ExchangeInt(&Settings.TTPhour, get);
    if (Control* c = Find("_E_Min")) c->ExchangeInt(&Settings.TTPmin, get);
}

void ParentalMenu::ShowEdits() {
    // The fields' labels go with them.
    for (const char* name : {"_E_Password", "_E_Confirm", "_E_Hour", "_E_Min", "_T_Password", "_T_Confirm",
                             "_T_Time", "_T_Hours", "_T_Minutes"})
        Show(name, Settings.ParentOption);
}

MenuAfter ParentalMenu::OnCommand(int command) {
    switch (command) {
        case kToggle:
            // The fields' visibility follows the setting, so the toggle has to be read before
            // ShowEdits.
            Exchange(1);
            ShowEdits();
            return MenuAfter::Stay;
        case kConfirmTyped:
            return MenuAfter::Stay;
        case kTimeTyped:
            Exchange(1);
            if (Settings.TTPmin >= 60) {
                Settings.TTPhour = Settings.TTPmin / 60;
                Settings.TTPmin %= 60;
            }
            Exchange(0);
            return MenuAfter::Stay;
        case kPasswordTyped:
            // The new password is read before the fields are written back; otherwise the old
            // buffer would replace what was typed. Clearing the confirmation means it has to be
            // typed again after each change of the password.
            Exchange(1);
            confirmation[0] = 0;
            Exchange(0);
            return MenuAfter::Stay;
        case kOk:
            Exchange(1);
            // The comparison ignores letter case, and two empty fields match. On a mismatch the
            // menu stays open; the option and time just read are already in the settings, but
            // Cancel can still put them back.
            if (strcasecmp(confirmation, newPassword) != 0) {
                ShowTooltip(kConfirmMismatchTip);
                PlayWrong();
                return MenuAfter::Stay;
            }
            if (newPassword[0]) SetParentalPassword(newPassword);
            OpenMenu(MenuId::Options);
            return MenuAfter::End;
        case kCancel:
            // Only these three values need restoring, since the password is not set before OK.
            Settings.ParentOption = savedOption;
            Settings.TTPhour = savedHours;
            Settings.TTPmin = savedMinutes;
            OpenMenu(MenuId::Options);
            return MenuAfter::End;
        default:
            return MenuAfter::End;
    }
}

// ---- PasswordMenu ----

PasswordMenu::PasswordMenu() : Menu("PasswordMenu") { LoadAndRun("Menu\\Password.ini"); }

MenuAfter PasswordMenu::OnCommand(int command) {
    switch (command) {
        case kCheck: {
            // The buffer has the same size as the field in ParentalMenu where the password is
            // chosen, so both entries are limited alike.
            char typed[ParentalMenu::kFieldSize] = {};
            if (Control* c = Find("_E_Password")) c->ExchangeTextNarrow(typed, sizeof typed, 1);
            if (CheckParentalPassword(typed)) {
                OpenMenu(MenuId::ParentalMenu);
                return MenuAfter::End;
            }
            // A wrong password leaves the menu open, so another try can follow.
            PlayWrong();
            ShowTooltip(kWrongPasswordTip);
            return MenuAfter::Stay;
        }
        case kBack:
            OpenMenu(MenuId::Options);
            return MenuAfter::End;
        default:
            return MenuAfter::End;
    }
}
