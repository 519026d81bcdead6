// The controls a player fires and types into: button, edit and password,
// key and joystick-button capture, list and check box.

#include <algorithm>
#include <cstring>
#include <string>

#include "Engine/Core/Convert.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/StringTable.h"
#include "Engine/Interface/Control.h"
#include "Engine/Interface/ControlMenu.h"
#include "Engine/Interface/KeyNames.h"
#include "Engine/Interface/TextEntry.h"
#include "platform/KeyCodes.h"

// ---- BUTTON ----

void ButtonControl::ExchangeText(char16_t* text, size_t capacity, int get) {
    ExchangeTextField(text, capacity, get);
}

// ---- EDIT and PASSWORD ----

// The click that starts an entry reports nothing; the command comes when
// typing ends. An edit field never closes its menu.
int EditControl::HandleInput(int* command) {
    WasEditing = Editing;
    Editing = Editing && FindProcess(EditorHandle) && TheMenuRunner.focused == this;
    if (Editing) {
        std::u16string shown = AnsiToWide(EditBuffer);
        shown += u'_';
        if (shown != Text) {
            SetText(shown.c_str());
            BuildSurfaces();
        }
    } else if (WasEditing) {
        if (command) *command = Command;
        SetEditing(0);
    }
    if (Control::HandleInput(command) == 0 && !Editing) {
        if (command) *command = 0;
        SetEditing(1);
    }
    return 1;
}

void EditControl::SetEditing(int on) {
    if (on) {
        if (StringSize != 0) TheTextEntry.maxLength = std::clamp(StringSize, 1, kEditLongest);
        Editing = 1;
        EditBuffer = WideToAnsi(Text);
        KillProcess(EditorHandle);
        EditorHandle = PushProcess(new EnterStringProcess(&EditBuffer), 0, -1);
        TheMenuRunner.focused = this;
        return;
    }
    Editing = 0;
    if (TheMenuRunner.focused == this) TheMenuRunner.focused = nullptr;
    KillProcess(EditorHandle);
    EditorHandle = {};
    // Byte by byte: the buffer is ISO-8859-1.
    SetText(AnsiToWide(EditBuffer).c_str());
    BuildSurfaces();
    ControlEffectStarter(this, "PickOff");
}

EditControl::~EditControl() {
    // The entry writes into this control's buffer.
    KillProcess(EditorHandle);
    if (TheMenuRunner.focused == this) TheMenuRunner.focused = nullptr;
}

void EditControl::ExchangeText(char16_t* text, size_t capacity, int get) {
    ExchangeTextField(text, capacity, get);
}

void EditControl::ExchangeValue(int* value, int get) { ExchangeValueAsText(value, get); }

void PasswordControl::BuildSurfaces() {
    // The stored text is never shown: stars, and the cursor while editing.
    char16_t kept[kControlTextSize];
    std::memcpy(kept, Text, sizeof kept);
    const size_t n = std::char_traits<char16_t>::length(Text);
    for (size_t i = 0; i < n; ++i)
        if (!(Editing && i + 1 == n)) Text[i] = u'*';
    Control::BuildSurfaces();
    std::memcpy(Text, kept, sizeof kept);
}

// ---- KEY and JOY ----

namespace {

// KEY and JOY bind alike: a click starts the capture ("???"), the first code
// pressed is stored and ends it, and Escape, losing the focus or a second
// click gives it up showing the old binding. `caught` gives the code pressed
// now or -1, `store` keeps one, `name` shows the binding.
void ShowBinding(Control* c, const char16_t* name) { c->SetText(name); }
void ShowBinding(Control* c, const std::u16string& name) { c->SetText(name.c_str()); }

template <class Caught, class Store, class Name>
int HandleCapture(Control* c, int32_t& capturing, int32_t& wasCapturing, int* command, Caught caught,
                  Store store, Name name) {
    wasCapturing = capturing;
    if (TheMenuRunner.focused != c) capturing = 0;
    if (capturing) {
        // Escape is play's menu key: bound to an action, that action would
        // open the main menu. It gives the capture up instead.
        const bool escape = Input::KeysPressed[DIK_ESCAPE] != 0;
        const int code = escape ? -1 : caught();
        if (escape || code >= 0) {
            capturing = wasCapturing = 0;
            if (!escape) store(code);
            ShowBinding(c, name());
            c->BuildSurfaces();
            ControlEffectStarter(c, "PickOff");
            // The code just stored must not also move the focus.
            TheMenuRunner.navigationEnabled = 0;
        }
        return 1;
    }
    if (wasCapturing) {
        if (TheMenuRunner.focused == c) TheMenuRunner.focused = nullptr;
        ShowBinding(c, name());
        c->BuildSurfaces();
        return 1;
    }
    if (c->Control::HandleInput(command) == 0) {
        capturing = 1;
        TheMenuRunner.focused = c;
        c->SetText(u"???");
        c->BuildSurfaces();
    }
    return 1;
}

}  // namespace

int KeyControl::HandleInput(int* command) {
    return HandleCapture(
        this, Capturing, WasCapturing, command,
        [] {
            const int code = Input::FirstKeyPressed();
            return code >= 1 && code <= 255 ? code : -1;
        },
        [this](int code) { KeyCode = code; }, [this] { return KeyName(KeyCode); });
}

void KeyControl::ExchangeByte(uint8_t* value, int get) {
    if (!value) return;
    if (get) {
        *value = uint8_t(KeyCode);
        return;
    }
    KeyCode = *value;
    SetText(KeyName(KeyCode));
    BuildSurfaces();
}

int JoyControl::HandleInput(int* command) {
    return HandleCapture(
        this, Capturing, WasCapturing, command,
        [this] {
            const int joystick = std::clamp(JoystickNumber, 0, plat::kMaxJoysticks - 1);
            const int button = Input::FirstJoystickButton(joystick);
            return button >= 0 && button <= kMaxJoyButtonIndex ? button : -1;
        },
        [this](int button) { Button = button; }, [this] { return JoyButtonName(Button); });
}

void JoyControl::ExchangeByte(uint8_t* value, int get) {
    if (!value) return;
    if (get) {
        // A button the file did not name (-1) must not reach the bindings,
        // which index the 32 buttons with it.
        if (Button < 0 || Button > kMaxJoyButtonIndex) {
            LogPrintf("JoyControl '%s': button %d is not 0..31, binding kept\n", Name, int(Button));
            return;
        }
        *value = uint8_t(Button);
        return;
    }
    Button = *value;
    SetText(JoyButtonName(Button).c_str());
    BuildSurfaces();
}

// ---- LIST ----

int ListControl::HandleInput(int* command) {
    if (Control::HandleInput(command) == 0 && ItemCount > 0) {
        Selected = Selected + 1 >= ItemCount ? 0 : Selected + 1;
        TheMenuRunner.focused = this;
        SetText(Items[Selected]);
        BuildSurfaces();
        ControlEffectStarter(this, "PickOff");
    }
    return 1;
}

void ListControl::ExchangeValue(int* value, int get) {
    if (!value) return;
    if (get) {
        *value = Selected;
        return;
    }
    if (*value < 0 || *value >= ItemCount) return;
    Selected = *value;
    SetText(Items[Selected]);
    BuildSurfaces();
}

void ListControl::SetItemsWide(const char16_t* value) {
    if (!value) return;
    const char16_t* p = value;
    while (*p) {
        const char16_t* end = p;
        while (*end && *end != u',') ++end;
        if (end > p && ItemCount < kListItems) {
            char16_t* item = Items[ItemCount];
            size_t n = std::min<size_t>(size_t(end - p), kListItemSize - 1);
            std::memcpy(item, p, n * sizeof(char16_t));
            item[n] = 0;
            if (ItemCount == 0) SetText(item);
            ++ItemCount;
        }
        p = *end ? end + 1 : end;
    }
}

void ListControl::SetItems(const char* value) {
    if (!value) return;
    std::u16string wide;
    for (const char* p = value; *p; ++p) wide += char16_t(uint8_t(*p));
    SetItemsWide(wide.c_str());
}

void ListControl::SetItemsLang(const char* key) {
    if (!key) return;
    SetItemsWide(Texts.GetText(key));
}

// ---- CHECKBOX ----

void CheckboxControl::Draw() {
    // The select picture stands for "checked"; hovering only raises it.
    const int32_t kept = State;
    State = Checked ? kStateSelect : kStateNormal;
    Control::Draw();
    State = kept;
}

int CheckboxControl::HandleInput(int* command) {
    const int result = Control::HandleInput(command);
    if (result == 0) Checked = !Checked;
    return result;
}

void CheckboxControl::ExchangeValue(int* value, int get) {
    if (!value) return;
    if (get)
        *value = Checked;
    else
        Checked = *value;
}
