/*
 * Implements the behaviour that menu controls share, and the table that creates each kind.
 * BuildSurfaces turns the three state pictures into surfaces with the text already printed on
 * them, Draw shows the one for the current state, and HandleInput changes the state from mouse and
 * hotkey. A click is not reported at once: it starts an effect, and a later HandleInput call
 * delivers the command when that effect has ended. The Exchange methods carry values between a
 * control and its caller, where a nonzero get means out of the control.
 */
#include "Engine/Interface/Control.h"

#include <strings.h>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "Engine/Core/Convert.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/Log.h"
#include "Engine/Graphics/Blit.h"
#include "Engine/Graphics/Font.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Interface/ControlMenu.h"
#include "Engine/Interface/TextEntry.h"

namespace {

// Copies a UTF-16 text into a buffer of cap characters, cut and terminated.
void CopyWide(char16_t* dst, size_t cap, const char16_t* src) {
    // A null source gives an empty text, and one character of cap is kept for the terminator.
    if (!dst || cap == 0) return;
    size_t i = 0;
    if (src)
        for (; i + 1 < cap && src[i]; ++i) dst[i] = src[i];
    dst[i] = 0;
}

// Pure magenta in a picture is the see-through colour of its surface.
uint16_t MagentaKey() { return Graphics::RGBTo16(0xFF00FF); }

// The smallest size a text printed on a picture is shrunk to.
constexpr int kSmallestPictureText = 10;

}  // namespace

Control::Control(int32_t kind) : Kind(kind) {}

Control::~Control() {
    // Only the base surfaces: a kind that keeps more releases them in its
    // own destructor, before this one runs.
    SafeRelease(SurfaceNormal);
    SafeRelease(SurfaceSelect);
    SafeRelease(SurfaceDisable);
}

int Control::OnActivate() {
    BuildSurfaces();
    return 0;
}

int Control::OnDeactivate() {
    ReleaseSurfaces();
    return 0;
}

// With bit 0 set the object deletes itself, so it must come from new and not be touched
// afterwards. Otherwise only the pictures and surfaces go and the object remains.
void Control::Destroy(int flags) {
    if (flags & 1) {
        delete this;
        return;
    }
    ReleaseSurfaces();
    ImageNormal.Free();
    ImageSelect.Free();
    ImageDisable.Free();
}

void Control::ReleaseSurfaces() {
    SafeRelease(SurfaceNormal);
    SafeRelease(SurfaceSelect);
    SafeRelease(SurfaceDisable);
}

// The text is baked into the surfaces, so a change to Text, a colour or a picture shows only after
// this has run again.
void Control::BuildSurfaces() {
    ReleaseSurfaces();
    Bitmap* pictures[3] = {&ImageNormal, &ImageSelect, &ImageDisable};
    Surface** surfaces[3] = {&SurfaceNormal, &SurfaceSelect, &SurfaceDisable};
    const int32_t colours[3] = {ColorNormal, ColorSelect, ColorDisable};
    for (int i = 0; i < 3; ++i) {
        if (pictures[i]->Empty()) continue;
        Surface* s = nullptr;
        // A state that gets no surface stays null, and DrawSurface then draws nothing for it.
        if (!Graphics::SurfaceFromBitmap(pictures[i], &s, 0) || !s) continue;
        Graphics::SetColorKey(s, MagentaKey());
        *surfaces[i] = s;
    }
    if (Text[0] == 0 || TextSize < 1) return;
    ::Font* font = &Fonts[std::clamp(Font, 0, kFontCount - 1)];
    for (int i = 0; i < 3; ++i) {
        Surface* s = *surfaces[i];
        if (!s) continue;
        uint16_t* pixels = nullptr;
        int pitch = 0;
        // A failed lock leaves that picture usable, just without its text.
        if (!Graphics::LockSurface(s, &pixels, &pitch)) continue;
        const int w = int(pictures[i]->width), h = int(pictures[i]->height);
        font->SetClip(RECT{0, 0, w, h});
        font->SetAntialias(2, 0);
        font->SetTarget(pixels, pitch, s->Width(), s->Height());
        int size = std::min(h, int(TextSize));
        // FitText leaves the font at the size it settled on; the measuring and printing below rely
        // on that.
        const std::u16string shown = FitText(font, w, h, &size);
        const int tw = ::Font::TextWidthW(font, u"%s", shown.c_str());
        const int x = (w - tw) / 2;
        // With h 40 and size 20 this gives 25: letters that reach size / 2 above y span 15 to 25,
        // the middle of the picture.
        const int y = h - (h - size / 2) / 2;
        // The shadow goes first so that the text covers it.
        if (Shadow) ::Font::PrintW(font, x + Shadow, y + Shadow, uint32_t(ShadowColor), u"%s", shown.c_str());
        ::Font::PrintW(font, x, y, uint32_t(colours[i]), u"%s", shown.c_str());
        // The font comes from a shared table, so it must not keep a pointer to pixels that are
        // about to be unlocked.
        font->SetTarget(nullptr, 0, 0, 0);
        Graphics::UnlockSurface(s);
    }
}

std::u16string Control::FitText(::Font* font, int w, int h, int* size) const {
    // A button's ends are rounded: the text keeps a quarter of the height
    // clear of each side. A text too wide for the rest is printed smaller,
    // down to a size still read; one wider still is cut, with an ellipsis.
    const int room = w - 2 * (h / 4);
    // For a 200 by 40 picture room is 180. The shadow counts towards the text's width; a negative
    // one adds nothing.
    const int shadow = std::max(0, int(Shadow));
    auto width = [&](const std::u16string& t) { return ::Font::TextWidthW(font, u"%s", t.c_str()) + shadow; };
    std::u16string text = Text;
    font->SetSize(*size);
    while (width(text) > room && *size > kSmallestPictureText) font->SetSize(--*size);
    if (width(text) <= room) return text;
    if (CutsTextAtStart()) {
        while (!text.empty() && width(u"\u2026" + text) > room) text.erase(0, 1);
        // When not even one character fits beside the ellipsis, the result is empty rather than a
        // lone ellipsis.
        return text.empty() ? text : u"\u2026" + text;
    }
    while (!text.empty() && width(text + u"\u2026") > room) text.pop_back();
    return text.empty() ? text : text + u"\u2026";
}

void Control::DrawSurface(Surface* surface, int width, int height) {
    if (!surface) return;
    // Drawing uses AnimX and AnimY while LayoutRect uses X and Y, so shifting the picture does not
    // shift the area the mouse hits.
    int x = int(AnimX), y = int(AnimY);
    RECT src{0, 0, width, height};
    Blit::Anchor(&x, &y, &src, unsigned(Align));
    // BltFast refuses a rectangle that sticks out of the target, so the part outside must be cut
    // off first.
    if (!Graphics::ClipBlit(&x, &y, &src)) return;
    Surface* target = Graphics::DrawTarget();
    if (!target) return;
    target->BltFast(x, y, surface, &src, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
}

void Control::Draw() {
    // A control that takes no input looks it, where it has a picture for
    // that: an empty save slot, a button waiting for its moment.
    if (!Active && SurfaceDisable) {
        // The size comes from ImageDisable because GetWidth follows State, which may name another
        // picture.
        DrawSurface(SurfaceDisable, int(ImageDisable.width), int(ImageDisable.height));
        return;
    }
    Surface* s = nullptr;
    switch (State) {
        case kStateNormal:
            s = SurfaceNormal;
            break;
        case kStateSelect:
            s = SurfaceSelect;
            break;
        case kStateDisable:
            s = SurfaceDisable;
            break;
        default:
            return;
    }
    DrawSurface(s, GetWidth(), GetHeight());
}

namespace {

// The picture of the control's state; null in a state without one.
const Bitmap* StateImage(const Control& c) {
    switch (c.State) {
        case kStateNormal:
            return &c.ImageNormal;
        case kStateDisable:
            return &c.ImageDisable;
        case kStateSelect:
            return &c.ImageSelect;
        default:
            return nullptr;
    }
}

}  // namespace

// A state without a picture gives 0, which also makes LayoutRect empty, so the mouse is never over
// such a control.
int Control::GetWidth() {
    const Bitmap* b = StateImage(*this);
    return b ? int(b->width) : 0;
}

int Control::GetHeight() {
    const Bitmap* b = StateImage(*this);
    return b ? int(b->height) : 0;
}

// Kills the effect started before, so the two do not run on the control together, and keeps the
// new handle for HandleInput to wait on.
void Control::RestartEffect(const char* name) {
    KillProcess(EffectHandle);
    EffectHandle = ControlEffectStarter(this, name);
}

// Returns 0 only in the call that completes a click, and *command is written only then; otherwise
// the result is 1. A click pending when the control becomes inactive or hidden waits until it
// takes input again.
int Control::HandleInput(int* command) {
    if (!Active || !InputEnabled || !Shown) return 1;
    // While a text entry or a key capture runs the keys are typed text or
    // the key asked for, not hotkeys.
    if (HotKey > 0 && HotKey < 256 && Input::KeysPressed[HotKey] && TheTextEntry.editors == 0 &&
        TheMenuRunner.hotkeysEnabled) {
        // A hotkey needs neither the mouse nor a particular State, since neither is tested on this
        // path.
        RestartEffect("ClickOn");
        ClickPending = 1;
        return 1;
    }
    if (ClickPending) {
        // Holds the command back while the ClickOn effect still runs.
        if (FindProcess(EffectHandle)) return 1;
        ClickPending = 0;
        if (command) *command = Command;
        // This handle is not kept, so a later RestartEffect does not kill the effect.
        if (!Terminate) ControlEffectStarter(this, "PickOff");
        return 0;
    }
    if (IsMouseOver() && State != kStateDisable) {
        // PickOn starts once on entry; later calls with the mouse still over the control leave the
        // effect alone.
        if (State != kStateSelect) {
            State = kStateSelect;
            RestartEffect("PickOn");
        }
        if (MenuInputSelect()) {
            // A click in the same call as the entry replaces the PickOn just started.
            RestartEffect("ClickOn");
            ClickPending = 1;
        }
        return 1;
    }
    if (State == kStateSelect) {
        State = kStateNormal;
        RestartEffect("PickOff");
    }
    return 1;
}

RECT Control::LayoutRect() {
    const int w = GetWidth(), h = GetHeight();
    int x = X, y = Y;
    RECT r{0, 0, w, h};
    Blit::Anchor(&x, &y, &r, unsigned(Align));
    return RECT{x, y, x + w, y + h};
}

int Control::IsMouseOver() {
    if (!Shown) return 0;
    const RECT r = LayoutRect();
    // The right and bottom edges are exclusive, so two controls that touch do not both claim the
    // shared edge.
    return Input::MouseX >= r.left && Input::MouseX < r.right && Input::MouseY >= r.top &&
                   Input::MouseY < r.bottom
               ? 1
               : 0;
}

void Control::MoveMouseOnto() {
    const RECT r = LayoutRect();
    // Fifteen pixels in from the lower right corner, which lies inside only if both sides are at
    // least 15 long.
    Input::MouseX = r.right - 15;
    Input::MouseY = r.bottom - 15;
}

void Control::SetName(const char* name) {
    Name[0] = 0;
    if (name) snprintf(Name, sizeof Name, "%s", name);
}

// Only stores the text; the surfaces show the old one until BuildSurfaces runs.
void Control::SetText(const char16_t* text) { CopyWide(Text, kControlTextSize, text); }

void Control::MeasureText(int* width, int* height) {
    ::Font* font = &Fonts[std::clamp(Font, 0, kFontCount - 1)];
    // Even an empty text is one line high. With TextSize 16, two lines give 36.
    int h = TextSize + 2, line = 0, widest = 0;
    for (const char16_t* p = Text; *p; ++p) {
        const char16_t c = *p;
        if (c == u'\n') {
            widest = std::max(widest, line);
            line = 0;
            h += TextSize + 2;
        } else if (c == u'\r' || c == 0xFEFF) {
        } else if (c == u'<' && p[1] == u'0' && p[2] == u'x') {
            // A colour code takes no room: its digits and the closing sign.
            p += 3;
            while (*p &&
                   ((*p >= u'0' && *p <= u'9') || (*p >= u'a' && *p <= u'f') || (*p >= u'A' && *p <= u'F')))
                ++p;
            // The loop's own ++p steps over the closing sign, so in "<0xFF0000>Hi" only H and i
            // count. At the terminator that step would run past the end, hence the break.
            if (!*p) break;
        } else {
            line += font->CharWidth(c);
        }
    }
    if (width) *width = std::max(widest, line);
    if (height) *height = h;
}

void Control::ExchangeText(char16_t*, size_t, int) {}

void Control::ExchangeTextNarrow(char* text, size_t capacity, int get) {
    if (!text || capacity == 0) return;
    // The caller's field may be full to its last byte without a terminator.
    const std::string narrow(text, strnlen(text, capacity));
    char16_t wide[kControlTextSize];
    AnsiToWide(wide, kControlTextSize, narrow.c_str());
    ExchangeText(wide, kControlTextSize, get);
    // Runs in both directions, so on a set the caller's field is rewritten too, from the wide
    // copy.
    WideToAnsi(text, capacity, wide);
}

void Control::ExchangeInt(int* value, int get) {
    if (!value) return;
    int v = *value;
    ExchangeValue(&v, get);
    *value = v;
}

// Only the low 8 bits of the control's number come back: 300 would become 44.
void Control::ExchangeByte(uint8_t* value, int get) {
    if (!value) return;
    int v = *value;
    ExchangeValue(&v, get);
    *value = uint8_t(v);
}

// Does nothing here, so ExchangeInt and ExchangeByte then give the caller's number back unchanged.
void Control::ExchangeValue(int*, int) {}

void Control::ExchangeTextField(char16_t* text, size_t capacity, int get) {
    if (!text || capacity == 0) return;
    if (get) {
        CopyWide(text, capacity, Text);
    } else {
        CopyWide(Text, kControlTextSize, text);
        BuildSurfaces();
    }
}

void Control::ExchangeValueAsText(int* value, int get) {
    if (!value) return;
    if (get) {
        // A decimal integer at the start, blanks and a sign allowed; else 0.
        const char16_t* p = Text;
        while (*p == u' ' || *p == u'\t') ++p;
        bool negative = false;
        if (*p == u'-' || *p == u'+') negative = *p++ == u'-';
        long long v = 0;
        // Stops growing at 2147483648, so a long row of digits cannot overflow. The limit is one
        // above the largest int so that -2147483648 can still be read; 9999999999 ends as
        // 2147483647.
        for (; *p >= u'0' && *p <= u'9'; ++p) v = std::min(v * 10 + (*p - u'0'), 1LL << 31);
        if (negative) v = -v;
        *value = int(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
    } else {
        char buf[16];
        snprintf(buf, sizeof buf, "%d", *value);
        AnsiToWide(Text, kControlTextSize, buf);
        BuildSurfaces();
    }
}

// ---- the kinds' table ----

const char ControlKindNames[kControlKindCount][12] = {
    "BUTTON", "EDIT", "KEY", "LIST", "TEXT", "PICTURE", "SLIDER", "JOY", "PASSWORD", "ANIMATION", "CHECKBOX"};

namespace {
template <typename T>
Control* Make() {
    return new T();
}
using MakeControl = Control* (*)();
// Indexed by kind, in step with ControlKindNames: entry 0 is the button in both. A new kind must
// take the same place in each.
constexpr MakeControl kMakers[kControlKindCount] = {
    Make<ButtonControl>,   Make<EditControl>,      Make<KeyControl>,      Make<ListControl>,
    Make<TextControl>,     Make<PictureControl>,   Make<SliderControl>,   Make<JoyControl>,
    Make<PasswordControl>, Make<AnimationControl>, Make<CheckboxControl>,
};
}  // namespace

// The caller owns the new control, for instance to end it with Destroy(1).
Control* CreateControl(int kind) {
    if (kind < 0 || kind >= kControlKindCount) return nullptr;
    return kMakers[kind]();
}

// Ignores case, so "button" gives 0. The -1 for an unknown word may go straight to CreateControl,
// which answers it with null.
int ControlKindFromName(const char* keyword) {
    if (!keyword) return -1;
    for (int k = 0; k < kControlKindCount; ++k)
        if (strcasecmp(keyword, ControlKindNames[k]) == 0) return k;
    return -1;
}
