#pragma once
// Typing into edit and password controls: firing one starts an entry
// process that collects the typed characters into the control's buffer
// until RETURN.

#include <cstdint>
#include <string>

#include "Engine/Core/Process.h"

// What the text entries share: how many run, and how long a text they let
// the user type.
struct TextEntryState {
    // Entry processes alive; while non-zero the menu inputs and the
    // controls' hotkeys are off.
    int32_t editors = 0;
    // The longest text an entry lets the user type: the string size of the
    // last control that gave one.
    int32_t maxLength = 15;
};
extern TextEntryState TheTextEntry;
// What any entry holds at most (its display adds the cursor within 64).
constexpr int32_t kEditLongest = 62;

// Each frame: the keys that went down play "Menu.Keypressed"; BACK deletes
// the last character; then the frame's typed characters are appended, as
// long as there is room, control characters left out (no line break or
// escape ever reaches a name, an address or a password); RETURN or the
// keypad's ENTER ends the entry. The text always starts empty, and the
// keys of the frame that started the entry are not its own.
class EnterStringProcess : public Process {
public:
    int32_t FirstFrame = 1;
    std::string* Destination;

    explicit EnterStringProcess(std::string* destination);
    ~EnterStringProcess() override;
    int Update() override;
};

// 1 for a character that may be typed into a text: ISO-8859-1 without the
// control characters of either half.
int EditableChar(uint8_t ch);
