// The eleven kinds of control: what each adds to the base behaviour.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Engine/Core/Convert.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/StringTable.h"
#include "Engine/Graphics/Blit.h"
#include "Engine/Graphics/Font.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Interface/Control.h"
#include "Engine/Interface/ControlMenu.h"
#include "Engine/Interface/KeyNames.h"
#include "Engine/Interface/RichText.h"
#include "Engine/Interface/TextEntry.h"
#include "platform/KeyCodes.h"
#include "platform/Platform.h"

namespace {

// A picture as a surface keyed on magenta; null when it has no pixels.
Surface* KeyedSurface(const Bitmap& picture) {
    if (picture.Empty()) return nullptr;
    Surface* s = nullptr;
    // The call's result and the pointer are both tested, so a failed conversion gives null, the
    // same answer as a picture without pixels.
    if (!Graphics::SurfaceFromBitmap(&picture, &s, 0) || !s) return nullptr;
    Graphics::SetColorKey(s, Graphics::RGBTo16(0xFF00FF));
    return s;
}

// Copies the rectangle of surface with its top-left at (x, y), clipped.
void BlitClipped(Surface* surface, int x, int y, RECT src) {
    if (!surface) return;
    // ClipBlit gets pointers and may change the point and the rectangle; src was passed by value,
    // so the caller's rectangle keeps its size. A zero result means there is nothing to copy.
    if (!Graphics::ClipBlit(&x, &y, &src)) return;
    if (Surface* target = Graphics::DrawTarget())
        target->BltFast(x, y, surface, &src, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
}

}  // namespace

// ---- BUTTON ----

void ButtonControl::ExchangeText(char16_t* text, size_t capacity, int get) {
    ExchangeTextField(text, capacity, get);
}

// ---- EDIT and PASSWORD ----

// The click that starts an entry reports nothing; the command comes when
// typing ends. An edit field never closes its menu.
int EditControl::HandleInput(int* command) {
    // Last frame's state is kept before Editing is worked out again, so the frame on which an
    // entry ends can be told from the frames after it.
    WasEditing = Editing;
    // An entry lives as long as three things hold: the flag, its typing process and the focus.
    // Ending the process or giving the focus to another control therefore both finish it here, and
    // the text typed so far is kept in either case.
    Editing = Editing && FindProcess(EditorHandle) && FocusedControl == this;
    if (Editing) {
        std::u16string shown = AnsiToWide(EditBuffer);
        shown += u'_';
        // Rendering is costly, so the picture is rebuilt on a change of the text and not once per
        // frame. Typing "ab" shows "ab_"; the underscore goes into Text but not into EditBuffer.
        if (shown != Text) {
            SetText(shown.c_str());
            BuildSurfaces();
        }
    } else if (WasEditing) {
        // The result stays 1 even when the entry has ended, so the caller learns of it through
        // *command alone.
        if (command) *command = Command;
        SetEditing(0);
    }
    if (Control::HandleInput(command) == 0 && !Editing) {
        // The base handler has just written Command for this click; it is taken back because the
        // entry is starting, not finishing.
        if (command) *command = 0;
        SetEditing(1);
    }
    return 1;
}

// Both directions work on EditBuffer, which the typing process fills through a pointer.
// HandleInput copies it into Text with a cursor while typing goes on, and the off branch copies it
// once more without the cursor.
void EditControl::SetEditing(int on) {
    if (on) {
        // The limit is shared by all entries, so it is set before the process is made. A
        // StringSize of 0 leaves it as it stands; a negative one becomes 1 and a large one
        // kEditLongest.
        if (StringSize != 0) EditMaxLength = std::clamp(StringSize, 1, kEditLongest);
        Editing = 1;
        EditBuffer = WideToAnsi(Text);
        // An older entry is stopped first, otherwise two processes would write into the same
        // EditBuffer.
        KillProcess(EditorHandle);
        EditorHandle = PushProcess(new EnterStringProcess(&EditBuffer), 0, -1);
        FocusedControl = this;
        return;
    }
    // Cleared before BuildSurfaces runs below: PasswordControl leaves the last character readable
    // while Editing is set, and by then that character is a typed letter, no longer the cursor.
    Editing = 0;
    // The entry may have ended because another control took the focus; that control must keep it,
    // so the focus is dropped only if it is still here.
    if (FocusedControl == this) FocusedControl = nullptr;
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
    // The shared focus pointer would otherwise go on pointing at a deleted control.
    if (FocusedControl == this) FocusedControl = nullptr;
}

void EditControl::ExchangeText(char16_t* text, size_t capacity, int get) {
    ExchangeTextField(text, capacity, get);
}

void EditControl::ExchangeValue(int* value, int get) { ExchangeValueAsText(value, get); }

void PasswordControl::BuildSurfaces() {
    // The stored text is never shown: stars, and the cursor while editing.
    char16_t kept[kControlTextSize];
    // The base class prints whatever is in Text, so the stars are put there for the length of that
    // call and the real text is copied back afterwards. Leaving early between the two copies would
    // lose the password.
    std::memcpy(kept, Text, sizeof kept);
    const size_t n = std::char_traits<char16_t>::length(Text);
    // While editing, the last character is the underscore added by EditControl::HandleInput and
    // stays as it is: "abc_" is printed as "***_", and after the entry "abc" as "***".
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
// The string form serves JoyButtonName, whose result is a temporary; it lives until this call
// returns, and SetText has filled the Text array by then.
void ShowBinding(Control* c, const std::u16string& name) { c->SetText(name.c_str()); }

// The flags are passed by reference because KeyControl and JoyControl each hold their own pair.
// The function goes through three cases in order: a capture under way, one that has just lost the
// focus, and an idle control waiting for its click.
template <class Caught, class Store, class Name>
int HandleCapture(Control* c, int32_t& capturing, int32_t& wasCapturing, int* command, Caught caught,
                  Store store, Name name) {
    // Taken before the focus test below, which may clear capturing; the difference between the two
    // is what later reveals a capture that was broken off.
    wasCapturing = capturing;
    if (FocusedControl != c) capturing = 0;
    if (capturing) {
        // Escape is play's menu key: bound to an action, that action would
        // open the main menu. It gives the capture up instead.
        const bool escape = Input::KeysPressed[DIK_ESCAPE] != 0;
        // With Escape down the device is not asked at all, so Escape cannot reach store even
        // though it is a key like the others.
        const int code = escape ? -1 : caught();
        if (escape || code >= 0) {
            // Storing comes before name() is called, so the text shown is that of the new binding.
            // After Escape nothing was stored and name() gives the old one.
            capturing = wasCapturing = 0;
            if (!escape) store(code);
            ShowBinding(c, name());
            c->BuildSurfaces();
            ControlEffectStarter(c, "PickOff");
            // The code just stored must not also move the focus.
            MenuNavigationEnabled = 0;
        }
        return 1;
    }
    if (wasCapturing) {
        if (FocusedControl == c) FocusedControl = nullptr;
        ShowBinding(c, name());
        c->BuildSurfaces();
        return 1;
    }
    // The qualified name calls the base handler directly. A plain virtual call would land in
    // KeyControl or JoyControl again and come back here without end.
    if (c->Control::HandleInput(command) == 0) {
        capturing = 1;
        FocusedControl = c;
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
            // KeyCode leaves the control as one byte in ExchangeByte, so codes above 255 would be
            // cut to a different key; they and 0 count as no key pressed.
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
            // The number is brought into the range of joysticks before it is used, so -1 reads the
            // first one and too large a number the last.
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
            // The variable is left untouched in this case. A plain cast would have turned -1 into
            // 255.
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
    // Each click moves one item on and wraps: with three items Selected goes 0, 1, 2, 0. An empty
    // list ignores the click, which also keeps Items from being read at an unfilled place.
    if (Control::HandleInput(command) == 0 && ItemCount > 0) {
        Selected = Selected + 1 >= ItemCount ? 0 : Selected + 1;
        FocusedControl = this;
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
    // A stored number outside the list leaves the selection as it is. ItemCount is 0 until the
    // items are set, so the items have to be filled in before the value is given.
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
        // Empty pieces take no place and pieces beyond the tenth are dropped: "On,,Off," gives the
        // two items "On" and "Off".
        if (end > p && ItemCount < kListItems) {
            char16_t* item = Items[ItemCount];
            // The length is counted in characters, the copy below in bytes. A longer piece is cut
            // to 31 characters so that the terminator still fits.
            size_t n = std::min<size_t>(size_t(end - p), kListItemSize - 1);
            std::memcpy(item, p, n * sizeof(char16_t));
            item[n] = 0;
            if (ItemCount == 0) SetText(item);
            ++ItemCount;
        }
        // Steps over the comma, or stays on the terminator so that the outer loop ends there
        // instead of reading past it.
        p = *end ? end + 1 : end;
    }
}

void ListControl::SetItems(const char* value) {
    if (!value) return;
    std::u16string wide;
    // Going through uint8_t keeps letters above 127 right where char is signed: byte 0xE9 becomes
    // U+00E9, while a direct cast would give U+FFE9.
    for (const char* p = value; *p; ++p) wide += char16_t(uint8_t(*p));
    SetItemsWide(wide.c_str());
}

void ListControl::SetItemsLang(const char* key) {
    if (!key) return;
    SetItemsWide(Texts.GetText(key));
}

// ---- TEXT ----

TextControl::TextControl() : Control(CONTROL_TEXT) { Active = 0; }

void TextControl::BuildSurfaces() {
    // RenderText stores its new surface in *out without releasing what was there, so the old
    // surfaces have to go first.
    ReleaseSurfaces();
    // An empty text draws nothing (not the text rendered before it).
    if (Text[0] == 0) {
        RenderWidth = RenderHeight = 0;
        return;
    }
    RenderText(&SurfaceNormal, ColorNormal);
    // The second picture differs in colour alone, so both have the same size and the one pair
    // RenderWidth, RenderHeight serves either in Draw.
    if (Blinking) RenderText(&SurfaceSelect, ColorSelect);
}

// The outline: every pixel within the radius of a text pixel takes the
// outline colour, on black; then its edges are darkened toward black (the
// key) by how few outline pixels surround them.
void TextOutlinePass(Surface* s, uint16_t text, int radius, uint32_t outlineRGB) {
    const int w = s->Width(), h = s->Height();
    const uint16_t o = Graphics::RGBTo16(outlineRGB);
    // The outline is built in a separate black buffer. Painting it into the surface would cover
    // text pixels still to be visited by the search, which finds them by their exact colour.
    std::vector<uint16_t> copy(size_t(w) * size_t(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (s->Row(y)[x] != text) continue;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx) {
                    const int px = x + dx, py = y + dy;
                    // The comparison is strict: radius 4 reaches 3 pixels straight out, and radius
                    // 1 covers the text pixel itself and nothing more.
                    if (dx * dx + dy * dy >= radius * radius || px < 0 || py < 0 || px >= w || py >= h)
                        continue;
                    copy[size_t(py) * size_t(w) + size_t(px)] = o;
                }
        }
    // This replaces the whole surface, text included, which is why RenderText prints the text
    // again after the pass.
    for (int y = 0; y < h; ++y) std::memcpy(s->Row(y), &copy[size_t(y) * size_t(w)], size_t(w) * 2);
    // The colour is read back from its 16-bit form, so the darkening starts from what the surface
    // really shows.
    const int rgb = Graphics::Display.PixelToRGB[o];
    const int R = (rgb >> 16) & 0xFF, G = (rgb >> 8) & 0xFF, B = rgb & 0xFF;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (s->Row(y)[x] != o) continue;
            // n counts the pixel itself, so n - 1 is its number of outline neighbours, 0 to 8.
            // Inside, n is 9 and the colour stays; on a straight edge n is 6 and a channel of 255
            // becomes 255 * 5 / 8 = 159; a lone pixel turns black and so transparent. Counts are
            // read from the surface and results go to copy, so darkened pixels do not disturb
            // their neighbours' counts.
            int n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int px = x + dx, py = y + dy;
                    if (px >= 0 && py >= 0 && px < w && py < h && s->Row(py)[px] == o) ++n;
                }
            copy[size_t(y) * size_t(w) + size_t(x)] = Graphics::RGBTo16(
                uint32_t(R * (n - 1) / 8) << 16 | uint32_t(G * (n - 1) / 8) << 8 | uint32_t(B * (n - 1) / 8));
        }
    for (int y = 0; y < h; ++y) std::memcpy(s->Row(y), &copy[size_t(y) * size_t(w)], size_t(w) * 2);
}

// The shading: each diagonal run of text pixels, going down-left from its
// upper-right end, is darkened by up to five steps toward that end.
void TextShadingPass(Surface* s, uint16_t text) {
    const int w = s->Width(), h = s->Height();
    auto isText = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && s->Row(y)[x] == text; };
    // The columns must go from left to right. A run is darkened when its upper-right end is
    // reached, and the rest of it lies in columns already passed. In the other direction the sixth
    // pixel would find its darkened neighbour no longer text and be taken for the start of a new
    // run.
    for (int x0 = 0; x0 < w; ++x0)
        for (int y0 = 0; y0 < h; ++y0) {
            if (!isText(x0, y0) || isText(x0 + 1, y0 - 1)) continue;
            int run = 0;
            while (isText(x0 - run, y0 + run)) ++run;
            const int steps = std::min(run, 5);
            for (int k = 0; k < steps; ++k) {
                uint16_t& px = s->Row(y0 + k)[x0 - k];
                const int rgb = Graphics::Display.PixelToRGB[px];
                int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
                // Darkening is repeated steps - k times, each to seven tenths. In a run of five or
                // more the end pixel is darkened five times, so 200 goes 140, 98, 68, 47, 32; the
                // fifth pixel is darkened once, to 140. A run of two gets two steps and one.
                for (int i = 0; i < steps - k; ++i) r = r * 7 / 10, g = g * 7 / 10, b = b * 7 / 10;
                px = Graphics::RGBTo16(uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b));
            }
        }
}

namespace {

// A black surface keyed on black, locked, with the font drawing into it;
// null when it cannot be made.
Surface* OpenTextSurface(int w, int h, ::Font* font) {
    Surface* s = nullptr;
    if (w <= 0 || h <= 0 || !Graphics::CreateSurface(unsigned(w), unsigned(h), &s, DDSCAPS_OFFSCREENPLAIN))
        return nullptr;
    // Black is also the colour key, so whatever the font leaves unpainted stays transparent.
    s->ColorFill(nullptr, 0);
    Graphics::SetColorKey(s, 0);
    uint16_t* pixels = nullptr;
    int pitch = 0;
    if (!Graphics::LockSurface(s, &pixels, &pitch)) {
        // No one else holds the surface yet, so it has to be released here.
        s->Release();
        return nullptr;
    }
    font->SetClip(RECT{0, 0, w, h});
    font->SetTarget(pixels, pitch, s->Width(), s->Height());
    return s;
}

// Ends what OpenTextSurface began. The font is taken off the pixels before the unlock, since the
// address is good only while the surface is locked.
void CloseTextSurface(Surface* s, ::Font* font) {
    font->SetTarget(nullptr, 0, 0, 0);
    Graphics::UnlockSurface(s);
}

}  // namespace

void TextControl::RenderText(Surface** out, int32_t colour) {
    if (!out) return;
    // Zeroed first so that a text with no usable size also measures 0 by 0 instead of keeping the
    // size of an earlier rendering.
    RenderWidth = RenderHeight = 0;
    if (TextSize < 1) return;
    // From a file anything may come; the outline costs its radius squared
    // per pixel, so both it and the surface are bounded.
    if (Outline < 0 || Outline > kTextOutlineMost) {
        LogPrintf("TextControl '%s': OUTLINE %d kept within 0..%d\n", Name, int(Outline), kTextOutlineMost);
        Outline = std::clamp(Outline, int32_t(0), kTextOutlineMost);
    }
    if (TextSize > kTextSurfaceMost) {
        LogPrintf("TextControl '%s': TEXT_SIZE %d kept to %d\n", Name, int(TextSize), kTextSurfaceMost);
        TextSize = kTextSurfaceMost;
    }
    if (TextRectOn) {
        RenderRect(out, colour);
        return;
    }
    ::Font* font = &Fonts[std::clamp(Font, 0, kFontCount - 1)];
    font->SetSize(TextSize);
    int w = 0, h = 0;
    MeasureText(&w, &h);
    // Room for the outline and the letters' overhang: TextSize 16 with Outline 4 gives 16 / 8 + 4
    // = 6, so a text measured at 100 by 18 gets a surface of 106 by 24, printed from x 4, y 16.
    const int pad = TextSize / 8 + Outline;
    RenderWidth = std::min(w + pad, kTextSurfaceMost);
    RenderHeight = std::min(h + pad, kTextSurfaceMost);
    Surface* s = OpenTextSurface(RenderWidth, RenderHeight, font);
    if (!s) return;
    font->SetAntialias(AntialiasMode, uint32_t(AntialiasColor));
    const int x = Outline;
    const int y = TextSize * 3 / 4 + Outline;
    const uint16_t t = Graphics::RGBTo16(uint32_t(colour));
    const bool outlined = Outline != 0 && OutlineColor != colour;
    if (Shadow) ::Font::PrintW(font, x + Shadow, y + Shadow, uint32_t(ShadowColor), u"%s", Text);
    if (outlined) {
        // Antialiasing is off for this first print because TextOutlinePass finds the letters by
        // pixels exactly equal to t; blended edge pixels would be missed.
        font->SetAntialias(0, 0);
        ::Font::PrintW(font, x, y, uint32_t(colour), u"%s", Text);
        TextOutlinePass(s, t, Outline, uint32_t(OutlineColor));
    }
    if (Effect != 0 && OutlineColor != colour) {
        font->SetAntialias(2, 0);
        ::Font::PrintW(font, x, y, uint32_t(colour), u"%s", Text);
        // Runs last, on the letters just printed over the outline; it changes only pixels still
        // exactly equal to t, so the outline around them stays.
        TextShadingPass(s, t);
    } else {
        if (outlined)
            font->SetAntialias(2, 0);
        else
            font->SetAntialias(AntialiasMode, uint32_t(AntialiasColor));
        ::Font::PrintW(font, x, y, uint32_t(colour), u"%s", Text);
    }
    CloseTextSurface(s, font);
    *out = s;
}

// The rectangle gives the size only; the words are laid out in it, centred
// unless their tags say otherwise, in font 1 without outline or shading.
void TextControl::RenderRect(Surface** out, int32_t colour) {
    ::Font* font = &Fonts[1];
    font->SetSize(TextSize);
    // Worked out in 64 bits because the corners may be any numbers; the result is then clamped. A
    // rectangle turned inside out ends at 0, for which OpenTextSurface returns null and nothing is
    // rendered.
    const int64_t w = int64_t(TextRect.right) - TextRect.left + TextSize / 8;
    const int64_t h = int64_t(TextRect.bottom) - TextRect.top + TextSize / 8;
    RenderWidth = int32_t(std::clamp<int64_t>(w, 0, kTextSurfaceMost));
    RenderHeight = int32_t(std::clamp<int64_t>(h, 0, kTextSurfaceMost));
    Surface* s = OpenTextSurface(RenderWidth, RenderHeight, font);
    if (!s) return;
    font->SetAntialias(AntialiasMode, uint32_t(AntialiasColor));
    std::vector<WordItem> words;
    LayoutRichText(font, Text, std::char_traits<char16_t>::length(Text), 0.0f, float(RenderWidth), 0.0f,
                   float(RenderHeight), colour, kLayoutCX | kLayoutCY, words);
    // The layout has given each word its own place and colour, so a tag in the text can differ
    // from the colour passed in; the shadow keeps ShadowColor throughout.
    for (const WordItem& word : words) {
        const int x = int(word.X), y = TextSize * 3 / 4 + int(word.Y);
        if (Shadow)
            ::Font::Print(font, x + Shadow, y + Shadow, uint32_t(ShadowColor), "%s", word.Word.c_str());
        ::Font::Print(font, x, y, uint32_t(word.Color), "%s", word.Word.c_str());
    }
    CloseTextSurface(s, font);
    *out = s;
}

void TextControl::Draw() {
    Surface* s = SurfaceNormal;
    // The select colour shows 501 ms of every second.
    if (Blinking && plat::TicksMs() % 1000 <= 500) s = SurfaceSelect;
    DrawSurface(s, RenderWidth, RenderHeight);
}

int TextControl::GetWidth() { return RenderWidth; }
int TextControl::GetHeight() { return RenderHeight; }

void TextControl::ExchangeText(char16_t* text, size_t capacity, int get) {
    ExchangeTextField(text, capacity, get);
}

void TextControl::ExchangeValue(int* value, int get) { ExchangeValueAsText(value, get); }

// ---- SLIDER ----

SliderControl::~SliderControl() {
    // Released here because a virtual call made from the base destructor no longer reaches this
    // class's ReleaseSurfaces.
    SafeRelease(SurfaceTrack);
    SafeRelease(SurfaceJog);
}

void SliderControl::ReleaseSurfaces() {
    SafeRelease(SurfaceTrack);
    SafeRelease(SurfaceJog);
}

void SliderControl::BuildSurfaces() {
    ReleaseSurfaces();
    // The base version is not called, so a slider builds its track and jog and none of the
    // pictures per state.
    SurfaceTrack = KeyedSurface(ImageTrack);
    SurfaceJog = KeyedSurface(ImageJog);
}

int SliderControl::GetWidth() { return int(ImageTrack.width); }
int SliderControl::GetHeight() { return int(ImageTrack.height); }

int SliderControl::Usable() {
    // Positions run from 0 to MaxPos - 1. Draw divides by MaxPos - 1 and HandleInput by Width, so
    // these limits also keep both divisions from being by zero.
    if (Width >= 1 && MaxPos >= 2) return 1;
    if (!loggedUnusable_) {
        LogPrintf("SliderControl '%s': WIDTH %d and MAX_POS %d give no path, the slider takes no input\n",
                  Name, int(Width), int(MaxPos));
        loggedUnusable_ = 1;
    }
    return 0;
}

void SliderControl::Draw() {
    const int tw = GetWidth(), th = GetHeight();
    int left = int(AnimX), top = int(AnimY);
    RECT track{0, 0, tw, th};
    Blit::Anchor(&left, &top, &track, unsigned(Align));
    if (SurfaceTrack) BlitClipped(SurfaceTrack, left, top, track);
    if (!SurfaceJog) return;
    // In 64 bits: a file's WIDTH and a stored position may be anything.
    const int64_t along = (Width >= 1 && MaxPos >= 2) ? int64_t(Width) * Position / (int64_t(MaxPos) - 1) : 0;
    // The path is centred on the track. With a track 200 wide, Width 100, MaxPos 11 and Position
    // 5, along is 100 * 5 / 10 = 50 and the margin (200 - 100) / 2 = 50, which puts the jog's
    // centre at left + 100, the middle.
    const int64_t cx64 = left + along + (int64_t(tw) - Width) / 2;
    const int cx = int(std::clamp<int64_t>(cx64, -100000, 100000));
    const int cy = top + th / 2;
    const int jw = SurfaceJog->Width(), jh = SurfaceJog->Height();
    BlitClipped(SurfaceJog, cx - jw / 2, cy - jh / 2, RECT{0, 0, jw, jh});
}

int SliderControl::HandleInput(int* command) {
    if (!Active || !InputEnabled) return 1;
    if (!Usable()) return 1;
    if (IsMouseOver()) {
        if (State != kStateSelect) {
            State = kStateSelect;
            RestartEffect("PickOn");
        }
        // Tests the button being held, not a click, so the jog follows a drag and Command is
        // reported on each frame of it, for as long as the mouse stays over the track.
        if (Input::MouseDown[0]) {
            const RECT r = LayoutRect();
            const int64_t from = (int64_t(GetWidth()) - Width) / 2 + r.left;
            // A press in the margin beside the path counts as its nearer end. With Width 100 and
            // MaxPos 11, px 50 gives 11 * 50 / 100 = 5 and the last pixel, 99, gives 10, which is
            // MaxPos - 1.
            const int px = int(std::clamp<int64_t>(Input::MouseX - from, 0, Width - 1));
            Position = int32_t(int64_t(MaxPos) * px / Width);
            if (command) *command = Command;
        }
    } else if (State == kStateSelect) {
        State = kStateNormal;
        RestartEffect("PickOff");
    }
    return 1;
}

void SliderControl::ExchangeInt(int* value, int get) {
    if (!value) return;
    if (get)
        *value = Position;
    else
        Position = *value;
}

// ---- ANIMATION ----

AnimationControl::AnimationControl() : Control(CONTROL_ANIMATION) { Active = 0; }

AnimationControl::~AnimationControl() { Anim.Clear(); }

void AnimationControl::ReleaseSurfaces() { Anim.Clear(); }

void AnimationControl::BuildSurfaces() {
    if (ScriptPath.empty()) return;
    // Playback is left alone, so an animation rebuilt after the display was lost carries on from
    // where it was; LoadAnimation, which may bring another script, starts it afresh.
    Anim.Clear();
    Anim.Load(ScriptDir.c_str(), ScriptPath.c_str());
}

int AnimationControl::LoadAnimation(const char* script, const char* dir) {
    // Without its directory the pictures cannot be found: nothing loads.
    if (!script || !dir || !*script || !*dir) return 0;
    // Stored before the load is tried: BuildSurfaces reloads from these, so a load that fails now
    // is tried again at the next build.
    ScriptPath = script;
    ScriptDir = dir;
    Anim.Clear();
    Playback = AnimState{};
    return Anim.Load(dir, script);
}

void AnimationControl::Draw() {
    Anim.Update(&Playback, ActionName, 1);
    // Set after Update and before GetFrame, so the frame is looked up with Dir whatever Update
    // left in Playback.
    Playback.direction = Dir;
    Surface* s = nullptr;
    RECT r{};
    Anim.GetFrame(&Playback, &s, &r);
    if (!s) return;
    int x = int(AnimX), y = int(AnimY);
    Blit::Anchor(&x, &y, &r, unsigned(Align));
    BlitClipped(s, x, y, r);
}

int AnimationControl::GetWidth() {
    Surface* s = nullptr;
    RECT r{};
    // The size is that of the frame showing now and can change as the animation plays; r starts as
    // zeros, so without a frame the width is 0.
    Anim.GetFrame(&Playback, &s, &r);
    return r.right - r.left;
}

int AnimationControl::GetHeight() {
    Surface* s = nullptr;
    RECT r{};
    Anim.GetFrame(&Playback, &s, &r);
    return r.bottom - r.top;
}

void AnimationControl::ExchangeTextNarrow(char* text, size_t capacity, int get) {
    if (get || !text || capacity == 0) return;
    // "script, directory, sequence"; blanks around the items do not count.
    std::string items[3];
    // The length is bounded by capacity, so a text that fills its buffer without a terminator is
    // not read past its end.
    const std::string all(text, strnlen(text, capacity));
    size_t start = 0;
    // Items that are not there stay empty: after the last one start is one past the end and the
    // loop stops. A text ending in a comma still passes with start equal to the size, which substr
    // accepts and answers with an empty string.
    for (int i = 0; i < 3 && start <= all.size(); ++i) {
        size_t comma = all.find(',', start);
        if (comma == std::string::npos) comma = all.size();
        std::string item = all.substr(start, comma - start);
        const size_t a = item.find_first_not_of(" \t"), b = item.find_last_not_of(" \t");
        items[i] = a == std::string::npos ? "" : item.substr(a, b - a + 1);
        start = comma + 1;
    }
    // A longer sequence name is cut to 31 characters.
    snprintf(ActionName, sizeof ActionName, "%s", items[2].c_str());
    LoadAnimation(items[0].c_str(), items[1].c_str());
}

// ---- CHECKBOX ----

void CheckboxControl::Draw() {
    // The select picture stands for "checked"; hovering only raises it.
    const int32_t kept = State;
    // The base Draw picks its picture by State, so State is lent to it for the call and then
    // restored; otherwise the hover handling would take a checked box for one under the mouse.
    State = Checked ? kStateSelect : kStateNormal;
    Control::Draw();
    State = kept;
}

int CheckboxControl::HandleInput(int* command) {
    const int result = Control::HandleInput(command);
    // Unlike the edit, key and list controls this one passes the 0 on, and the box has already
    // been switched when the caller sees it, so a value read in answer to the command is the new
    // one.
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
