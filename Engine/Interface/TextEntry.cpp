#include "Engine/Interface/TextEntry.h"

#include <algorithm>

#include "Engine/Core/Input.h"
#include "Engine/Sound/Sound.h"
#include "platform/KeyCodes.h"

TextEntryState TheTextEntry;

int EditableChar(uint8_t ch) { return ch >= 0x20 && ch != 0x7F && !(ch >= 0x80 && ch < 0xA0); }

EnterStringProcess::EnterStringProcess(std::string* destination) : Destination(destination) {
    SetName("EnterStringProcess");
    ++TheTextEntry.editors;
}

EnterStringProcess::~EnterStringProcess() { --TheTextEntry.editors; }

int EnterStringProcess::Update() {
    if (!Destination) return 0;
    std::string& text = *Destination;
    if (FirstFrame) {
        // The first update runs in the frame that opened the entry (a push
        // runs in the pass that made it): that frame's keys belong to what
        // opened it, such as the key that left the game-over screen.
        text.clear();
        FirstFrame = 0;
        return 1;
    }
    const size_t longest = size_t(std::clamp(TheTextEntry.maxLength, 0, kEditLongest));
    bool ended = false;
    for (int code = 0; code < 256 && !ended; ++code) {
        if (!Input::KeysPressed[code]) continue;
        FXPlaySound("Menu.Keypressed", 100, 50);
        if (code == DIK_RETURN || code == DIK_NUMPADENTER)
            ended = true;
        else if (code == DIK_BACK && !text.empty())
            text.pop_back();
    }
    // What was typed counts even in the frame of RETURN: the characters
    // are not tied to key codes, and they came before the key that ends.
    for (int i = 0; i < Input::TypedCount; ++i) {
        const uint8_t ch = Input::TypedChars[i];
        if (EditableChar(ch) && text.size() < longest) text += char(ch);
    }
    return ended ? 0 : 1;
}
