#pragma once
// The elements of a menu screen. A control holds a picture per state with
// its text printed on it, its place and anchor, its fonts and colours, the
// names of the effects that bring it in and take it out, and the command it
// reports when it fires. The menu-file parser fills them, an Interface owns
// them, one renderer process per control draws them and the menu runner
// gives them their input once per frame.
//
// Two positions: X, Y is the layout point (hit tests, effect targets);
// AnimX, AnimY is where the control is drawn, moved by the effects, and
// -1000 until its appear sequence has placed it.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Engine/Core/Process.h"
#include "Engine/Graphics/Animation.h"
#include "Engine/Graphics/Bitmap.h"
#include "Engine/Graphics/Surface.h"

class Font;

enum ControlKind : int32_t {
    CONTROL_BUTTON = 0,
    CONTROL_EDIT = 1,
    CONTROL_KEY = 2,
    CONTROL_LIST = 3,
    CONTROL_TEXT = 4,
    CONTROL_PICTURE = 5,
    CONTROL_SLIDER = 6,
    CONTROL_JOY = 7,
    CONTROL_PASSWORD = 8,
    CONTROL_ANIMATION = 9,
    CONTROL_CHECKBOX = 10,
};
constexpr int kControlKindCount = 11;

// The State values.
constexpr int32_t kStateNormal = 1;
constexpr int32_t kStateDisable = 2;
constexpr int32_t kStateSelect = 4;

constexpr int kControlNameSize = 64;    // 63 characters and the terminator
constexpr int kControlTextSize = 2048;  // 2047 and the terminator
constexpr int kEffectNameSize = 32;

class Control {
public:
    Bitmap ImageNormal;
    Bitmap ImageSelect;
    Bitmap ImageDisable;
    Surface* SurfaceNormal = nullptr;
    Surface* SurfaceSelect = nullptr;
    Surface* SurfaceDisable = nullptr;
    int32_t Kind = 0;
    int32_t Sort = -1;  // renderer priority; -1 the process default 50
    int32_t HotKey = 0;
    int32_t X = 0, Y = 0;
    float AnimX = -1000.0f, AnimY = -1000.0f;
    int32_t Align = 4;
    int32_t AntialiasMode = 0;
    int32_t AntialiasColor = 0;
    int32_t Font = 0;
    int32_t Shadow = 0;
    char Name[kControlNameSize] = {};
    int32_t Active = 0;
    int32_t InputEnabled = 0;
    int32_t Terminate = 1;
    int32_t Shown = 0;
    int32_t Focusable = 1;
    int32_t TipClosesOnPickOff = 1;
    int32_t ColorNormal = 0, ColorSelect = 0, ColorDisable = 0;
    int32_t ShadowColor = 0x404040;
    char16_t Text[kControlTextSize] = {};
    char16_t Tip[kControlTextSize] = {};
    int32_t TextSize = 0;
    int32_t Command = 0;
    int32_t State = kStateNormal;
    int32_t AppearsWithMenu = 1;
    char AppearEffect[kEffectNameSize] = {};
    char DisappearEffect[kEffectNameSize] = {};
    float AppearDelay = 0.0f;
    float DisappearDelay = 0.0f;
    ProcessHandle EffectHandle;
    int32_t ClickPending = 0;

    explicit Control(int32_t kind);
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    // Called through the control's renderer when the display is gained or
    // lost: build or release the surfaces. Both return 0.
    virtual int OnActivate();
    // Empty places in the control's table of virtual functions; nothing calls them.
    virtual int Reserved1() { return 0; }
    virtual int Reserved2() { return 0; }
    virtual int OnDeactivate();
    virtual void ReleaseSurfaces();
    virtual void BuildSurfaces();
    virtual void Draw();
    // Hover, click and hotkey; 0 on the frame the control fired (its Command
    // written to *command), else 1.
    virtual int HandleInput(int* command);
    virtual int GetWidth();
    virtual int GetHeight();

    // Value exchange with a menu's variable: get 1 copies from the control to
    // the variable, get 0 from the variable into the control. Capacities are
    // in characters, terminator included; copies are cut to them.
    virtual void ExchangeText(char16_t* text, size_t capacity, int get);
    virtual void ExchangeTextNarrow(char* text, size_t capacity, int get);
    virtual void ExchangeInt(int* value, int get);
    virtual void ExchangeByte(uint8_t* value, int get);
    virtual void ExchangeValue(int* value, int get);

    // Bit 0 set: delete the control. Otherwise only its surfaces and
    // pictures are given back.
    void Destroy(int flags);

    // The mouse over the layout rectangle (right and bottom exclusive); 0
    // unless Shown.
    int IsMouseOver();
    // Puts the mouse 15 pixels inside the layout rectangle's bottom-right
    // corner.
    void MoveMouseOnto();
    // The layout rectangle: the current state's size anchored at X, Y.
    RECT LayoutRect();
    void SetName(const char* name);
    void SetText(const char16_t* text);
    // Width and height of Text in its font at TextSize (colour codes take no
    // room; each line is TextSize + 2 high).
    void MeasureText(int* width, int* height);

protected:
    // The kinds that keep their text in Text share these as slots 11 and 15.
    void ExchangeTextField(char16_t* text, size_t capacity, int get);
    void ExchangeValueAsText(int* value, int get);
    // The state surface drawn at the animated point, anchored and clipped.
    void DrawSurface(Surface* surface, int width, int height);
    // Kills the running hover or click effect and starts the named one.
    void RestartEffect(const char* name);
    // A text too wide for the picture is cut at its start rather than its
    // end: a field being typed into keeps its cursor and last letters seen.
    virtual bool CutsTextAtStart() const { return false; }

private:
    // Text as printed on a picture w by h in the font, starting at *size:
    // clear of the picture's rounded ends, shrunk (the size it took in
    // *size) or cut with an ellipsis when it is too wide.
    std::u16string FitText(::Font* font, int w, int h, int* size) const;
};

class ButtonControl : public Control {
public:
    ButtonControl() : Control(CONTROL_BUTTON) {}
    void ExchangeText(char16_t* text, size_t capacity, int get) override;
};

class EditControl : public Control {
public:
    int32_t Editing = 0;
    int32_t WasEditing = 0;
    std::string EditBuffer;
    ProcessHandle EditorHandle;
    int32_t StringSize = 0;

    EditControl() : Control(CONTROL_EDIT) {}
    ~EditControl() override;
    int HandleInput(int* command) override;
    // On: an empty entry starts and the control takes the focus. Off: the
    // entry stops, the typed text becomes Text and the control lowers.
    void SetEditing(int on);
    void ExchangeText(char16_t* text, size_t capacity, int get) override;
    void ExchangeValue(int* value, int get) override;

protected:
    explicit EditControl(int32_t kind) : Control(kind) {}
    bool CutsTextAtStart() const override { return Editing != 0; }
};

class KeyControl : public Control {
public:
    int32_t Capturing = 0;
    int32_t WasCapturing = 0;
    int32_t KeyCode = 0;

    KeyControl() : Control(CONTROL_KEY) {}
    int HandleInput(int* command) override;
    void ExchangeByte(uint8_t* value, int get) override;
};

constexpr int kListItems = 10;
constexpr int kListItemSize = 32;  // 31 characters and the terminator

class ListControl : public Control {
public:
    char16_t Items[kListItems][kListItemSize] = {};
    int32_t ItemCount = 0;
    int32_t Selected = 0;

    ListControl() : Control(CONTROL_LIST) {}
    int HandleInput(int* command) override;
    void ExchangeValue(int* value, int get) override;
    // Appends the comma-separated items (empty pieces skipped, blanks kept);
    // the first item stored into an empty list also becomes Text.
    void SetItems(const char* value);
    // The same over the text of a text-table key.
    void SetItemsLang(const char* key);
    void SetItemsWide(const char16_t* value);
};

// Bounds of a text's rendering, whatever a file asks for.
constexpr int32_t kTextOutlineMost = 32;
constexpr int32_t kTextSurfaceMost = 2048;

class TextControl : public Control {
public:
    int32_t RenderWidth = 0;
    int32_t RenderHeight = 0;
    int32_t Outline = 4;
    int32_t OutlineColor = 0xFFFFFF;
    int32_t Effect = 1;
    RECT TextRect;
    int32_t TextRectOn = 0;
    int32_t Blinking = 0;

    TextControl();
    void BuildSurfaces() override;
    void Draw() override;
    int GetWidth() override;
    int GetHeight() override;
    void ExchangeText(char16_t* text, size_t capacity, int get) override;
    void ExchangeValue(int* value, int get) override;
    // Renders Text in colour into a new surface sized to it (black, keyed on
    // black) and sets RenderWidth and RenderHeight.
    void RenderText(Surface** out, int32_t colour);

private:
    void RenderRect(Surface** out, int32_t colour);
};

class PictureControl : public Control {
public:
    PictureControl() : Control(CONTROL_PICTURE) {}
};

class SliderControl : public Control {
public:
    int32_t Width = 0;  // span of the jog's path in pixels
    int32_t Position = 0;
    int32_t MaxPos = 100;
    Bitmap ImageTrack;
    Bitmap ImageJog;
    Surface* SurfaceTrack = nullptr;
    Surface* SurfaceJog = nullptr;

    SliderControl() : Control(CONTROL_SLIDER) {}
    ~SliderControl() override;
    void ReleaseSurfaces() override;
    void BuildSurfaces() override;
    void Draw() override;
    int HandleInput(int* command) override;
    int GetWidth() override;
    int GetHeight() override;
    void ExchangeInt(int* value, int get) override;
    // 1 when Width and MaxPos give a usable path; else 0, logged once.
    int Usable();

private:
    int loggedUnusable_ = 0;
};

class JoyControl : public Control {
public:
    int32_t Capturing = 0;
    int32_t WasCapturing = 0;
    int32_t JoystickNumber = 0;
    int32_t Button = 0;

    JoyControl() : Control(CONTROL_JOY) {}
    int HandleInput(int* command) override;
    void ExchangeByte(uint8_t* value, int get) override;
};

class PasswordControl : public EditControl {
public:
    PasswordControl() : EditControl(CONTROL_PASSWORD) {}
    void BuildSurfaces() override;
};

class AnimationControl : public Control {
public:
    Animation Anim;
    AnimState Playback;
    char ActionName[32] = {};
    int32_t Dir = 0;
    // Where Anim was loaded from, so it can be loaded again.
    std::string ScriptPath;
    std::string ScriptDir;

    AnimationControl();
    ~AnimationControl() override;
    void ReleaseSurfaces() override;
    void BuildSurfaces() override;
    void Draw() override;
    int GetWidth() override;
    int GetHeight() override;
    // Set only: "script path, directory, sequence".
    void ExchangeTextNarrow(char* text, size_t capacity, int get) override;
    // Loads Anim from the script with its pictures in dir; 1 or 0.
    int LoadAnimation(const char* script, const char* dir);
};

class CheckboxControl : public Control {
public:
    int32_t Checked = 0;

    CheckboxControl() : Control(CONTROL_CHECKBOX) {}
    void Draw() override;
    int HandleInput(int* command) override;
    void ExchangeValue(int* value, int get) override;
};

// The kind keywords of the menu files, indexed by kind.
extern const char ControlKindNames[kControlKindCount][12];
// A new control of the kind (0..10) with its constructor's values; null for
// any other number.
Control* CreateControl(int kind);
// The kind of a kind keyword (any case), or -1.
int ControlKindFromName(const char* keyword);

// Starts the named effect ("PickOn", "ClickOn", ...) on the control and
// returns its process handle (InterfaceEffects.cpp).
ProcessHandle StartInterfaceEffect(Control* target, const char* name);
// What the controls call to start an effect: StartInterfaceEffect, unless a
// test points it elsewhere to watch which effects a control asks for.
extern ProcessHandle (*ControlEffectStarter)(Control* target, const char* name);
