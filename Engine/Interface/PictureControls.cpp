// The controls drawn from pictures of their own: the slider's track and
// jog, and the animation.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Engine/Core/Input.h"
#include "Engine/Core/Log.h"
#include "Engine/Graphics/Blit.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Interface/Control.h"

namespace {

// A picture as a surface keyed on magenta; null when it has no pixels.
Surface* KeyedSurface(const Bitmap& picture) {
    if (picture.Empty()) return nullptr;
    Surface* s = nullptr;
    if (!Graphics::SurfaceFromBitmap(&picture, &s, 0) || !s) return nullptr;
    // The key is given as a 16-bit pixel value, and the colour-key flag in BlitClipped then leaves
    // the magenta pixels out.
    Graphics::SetColorKey(s, Graphics::RGBTo16(0xFF00FF));
    return s;
}

// Copies the rectangle of surface with its top-left at (x, y), clipped.
void BlitClipped(Surface* surface, int x, int y, RECT src) {
    if (!surface) return;
    if (!Graphics::ClipBlit(&x, &y, &src)) return;
    if (Surface* target = Graphics::DrawTarget())
        target->BltFast(x, y, surface, &src, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
}

}  // namespace

// ---- SLIDER ----

SliderControl::~SliderControl() {
    SafeRelease(SurfaceTrack);
    SafeRelease(SurfaceJog);
}

void SliderControl::ReleaseSurfaces() {
    SafeRelease(SurfaceTrack);
    SafeRelease(SurfaceJog);
}

void SliderControl::BuildSurfaces() {
    // The old surfaces go first, so that building again does not leak them.
    ReleaseSurfaces();
    SurfaceTrack = KeyedSurface(ImageTrack);
    SurfaceJog = KeyedSurface(ImageJog);
}

int SliderControl::GetWidth() { return int(ImageTrack.width); }
int SliderControl::GetHeight() { return int(ImageTrack.height); }

// HandleInput divides by Width and Draw by MaxPos - 1, hence these lower bounds. The message is
// logged once per control, although the question comes up on every input pass.
int SliderControl::Usable() {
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
    // The path of Width pixels is centred on the track picture. With a track 200 wide, Width 160,
    // MaxPos 5 and Position 2, along is 160 * 2 / 4 = 80 and the margin 20, so the jog's centre
    // lies 100 pixels right of left.
    const int64_t cx64 = left + along + (int64_t(tw) - Width) / 2;
    // Clamped so that narrowing to int cannot change the value, however large the stored position.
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
        if (Input::MouseDown[0]) {
            const RECT r = LayoutRect();
            const int64_t from = (int64_t(GetWidth()) - Width) / 2 + r.left;
            // Clamping to Width - 1 keeps Position within 0 to MaxPos - 1: with Width 160 and
            // MaxPos 5, pixel 100 gives 500 / 160 = 3 and pixel 159 gives 795 / 160 = 4. A press
            // beside the path counts as its nearer end.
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

// A nonzero get copies Position out; zero stores the caller's value without a range check, which
// is why Draw must cope with any position.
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

// ScriptPath, ScriptDir and Playback stay, so BuildSurfaces can load the same script again with
// the playback state kept.
void AnimationControl::ReleaseSurfaces() { Anim.Clear(); }

void AnimationControl::BuildSurfaces() {
    if (ScriptPath.empty()) return;
    Anim.Clear();
    Anim.Load(ScriptDir.c_str(), ScriptPath.c_str());
}

int AnimationControl::LoadAnimation(const char* script, const char* dir) {
    // Without its directory the pictures cannot be found: nothing loads.
    if (!script || !dir || !*script || !*dir) return 0;
    // Both paths are stored for a later BuildSurfaces, and Playback is reset because its state
    // belongs to the previous script.
    ScriptPath = script;
    ScriptDir = dir;
    Anim.Clear();
    Playback = AnimState{};
    return Anim.Load(dir, script);
}

void AnimationControl::Draw() {
    Anim.Update(&Playback, ActionName, 1);
    // Set after Update and before GetFrame, so the frame is looked up with Dir whatever Update
    // left there.
    Playback.direction = Dir;
    Surface* s = nullptr;
    RECT r{};
    Anim.GetFrame(&Playback, &s, &r);
    if (!s) return;
    int x = int(AnimX), y = int(AnimY);
    Blit::Anchor(&x, &y, &r, unsigned(Align));
    BlitClipped(s, x, y, r);
}

// Measures the current frame, so the result can change while the animation plays.
int AnimationControl::GetWidth() {
    Surface* s = nullptr;
    RECT r{};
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
    const std::string all(text, strnlen(text, capacity));
    size_t start = 0;
    // Missing items stay empty and a fourth is ignored. After the last item start lies past the
    // end, which stops the loop before substr could throw.
    for (int i = 0; i < 3 && start <= all.size(); ++i) {
        size_t comma = all.find(',', start);
        if (comma == std::string::npos) comma = all.size();
        std::string item = all.substr(start, comma - start);
        const size_t a = item.find_first_not_of(" \t"), b = item.find_last_not_of(" \t");
        items[i] = a == std::string::npos ? "" : item.substr(a, b - a + 1);
        start = comma + 1;
    }
    snprintf(ActionName, sizeof ActionName, "%s", items[2].c_str());
    LoadAnimation(items[0].c_str(), items[1].c_str());
}
