/*
 * Animates, shows, hides and draws menu controls through processes that start one another. A menu
 * sequence pushes one appear or disappear process per control; that process waits out a delay and
 * then runs a named effect, which as a rule leaves the movement to a tween writing the control's
 * AnimX or AnimY. Each parent keeps its child's handle and polls it, and an Update returns 1 while
 * work is left and 0 when done. The processes hold plain pointers to the control, so
 * KillControlProcesses has to run before a control is deleted.
 */
#include "Engine/Interface/InterfaceEffects.h"

#include <strings.h>

#include <cstdio>

#include "Engine/Interface/Control.h"
#include "Engine/Interface/Interface.h"
#include "Engine/Interface/Tooltip.h"
#include "Engine/Sound/Sound.h"

namespace {

void Play(const char* sound) { FXPlaySound(sound, 100, 50); }

// Id 0 stands for no process, so a handle that was never filled counts as finished, just like one
// whose process has gone.
bool Running(ProcessHandle h) { return h.Id != 0 && FindProcess(h) != nullptr; }

void KillIfRunning(ProcessHandle& h) {
    if (h.Id) KillProcess(h);
    h = {};
}

ProcessHandle PushActive(Process* p) { return PushProcess(p, 0, -1); }

// The position in this table is the effect number, which also indexes kTweens, so both tables must
// keep the same order. Eight characters hold seven letters and the terminator.
const char kEffectNames[kEffectCount][8] = {
    "None",    "SlideLX", "SlideTY", "SlideXL", "SlideYT", "SlideRX", "SlideBY",
    "SlideXR", "SlideYB", "Drop",    "PickOn",  "PickOff", "ClickOn",
};

// How a tweened effect moves its control: which coordinate, from where to
// where, how long, with which sound.
enum class Start { Current, Left, Top, Right, Bottom };
// Place is the control's layout position (X or Y); Raised and Lowered lie 5 units above and below
// it.
enum class End { Place, Left, Top, Right, Bottom, Raised, Lowered };
struct Tween {
    bool vertical;
    bool placeOther;  // put the other coordinate on its layout place first
    Start from;
    End to;
    float seconds;
    char sound[16];  // characters, not a pointer: the table stays read-only
};

// Indexed by effect number; None and Drop are handled apart.
const Tween kTweens[kEffectCount] = {
    {},
    {false, true, Start::Left, End::Place, 0.4f, "Menu.Slide"},
    {true, true, Start::Top, End::Place, 0.4f, "Menu.Slide"},
    {false, false, Start::Current, End::Left, 0.4f, "Menu.Slide"},
    {true, false, Start::Current, End::Top, 0.4f, "Menu.Slide"},
    {false, true, Start::Right, End::Place, 0.4f, "Menu.Slide"},
    {true, true, Start::Bottom, End::Place, 0.4f, "Menu.Slide"},
    {false, false, Start::Current, End::Right, 0.4f, "Menu.Slide"},
    {true, false, Start::Current, End::Bottom, 0.4f, "Menu.Slide"},
    {},
    {true, false, Start::Current, End::Raised, 0.2f, "Menu.PickOn"},
    {true, false, Start::Current, End::Place, 0.2f, "Menu.PickOff"},
    {true, false, Start::Current, End::Lowered, 0.2f, "Menu.Click"},
};

float OutsideValue(const OutsidePoints& o, bool vertical, int which) {
    // which: 0 left/top, 1 right/bottom
    if (vertical) return float(which ? o.Bottom : o.Top);
    return float(which ? o.Right : o.Left);
}

}  // namespace

// ---- RenderInterface ----

RenderInterface::RenderInterface(Control* control) : Target(control) {
    SetName("RenderInterface");
    // A Sort of -1 means the control asks for no priority of its own and gets 50.
    Priority = (control && control->Sort != -1) ? control->Sort : 50;
}

int RenderInterface::OnActivate() {
    if (Target) Target->OnActivate();
    return 0;
}

int RenderInterface::OnDeactivate() {
    if (Target) Target->OnDeactivate();
    return 0;
}

void RenderInterface::Render() {
    if (Target) Target->Draw();
}

const char* RenderInterface::GetInfo() { return Target ? Target->Name : "no info"; }

// ---- Delay ----

Delay::Delay(float seconds) : Seconds(seconds) { SetName("Delay"); }

// With 0.1 s to wait and frames of 0.04 s, 0.06 and 0.02 are left, then the third update ends it.
// A delay of 0 or less ends on its first update.
int Delay::Update() {
    Seconds -= Processes.FrameTime;
    return Seconds > 0.0f ? 1 : 0;
}

// ---- FromToProcess ----

FromToProcess::FromToProcess(float* destination, float from, float to, float seconds)
    : From(from), To(to), Duration(seconds), Destination(destination) {
    SetName("FromToProcess");
    // The start value is written at once, so the control already stands there before the first
    // update.
    if (Destination) *Destination = From;
}

int FromToProcess::Update() {
    // Waiting frames add nothing to Elapsed, so the full duration still lies ahead when they are
    // used up.
    if (WaitFrames > 0) {
        --WaitFrames;
        return 1;
    }
    Elapsed += Processes.FrameTime;
    // A duration of 0 or less jumps to the end (no division by zero).
    if (Duration <= 0.0f || Elapsed > Duration) {
        // The last frame usually oversteps the duration, so To is written exactly instead of a
        // value beyond it.
        if (Destination) *Destination = To;
        return 0;
    }
    // From 100 to 95 in 0.2 s gives 100 + 0.1 * -5 / 0.2 = 97.5 after 0.1 s.
    if (Destination) *Destination = From + Elapsed * (To - From) / Duration;
    return 1;
}

// ---- AppearInterface and DisappearInterface ----

AppearInterface::AppearInterface(Control* control) : Target(control) { SetName("AppearInterface"); }

// The delay or effect is a process of its own and would run on after its sequence was killed.
AppearInterface::~AppearInterface() { KillIfRunning(SubHandle); }

int AppearInterface::Update() {
    if (!Target) return 0;
    switch (Step) {
        case 0:
            SubHandle = PushActive(new Delay(Target->AppearDelay));
            Step = 1;
            return 1;
        case 1:
            if (Running(SubHandle)) return 1;
            // Created only when the delay is over, so an effect that starts from the current
            // position takes the one the control has by then.
            SubHandle = PushActive(new InterfaceEffect(Target, Target->AppearEffect));
            Step = 2;
            return 1;
        default:
            if (Running(SubHandle)) return 1;
            SubHandle = {};
            // Set only after the effect has ended; until then this sequence leaves both flags as
            // they were.
            Target->InputEnabled = 1;
            Target->Shown = 1;
            return 0;
    }
}

DisappearInterface::DisappearInterface(Control* control) : Target(control) { SetName("DisappearInterface"); }

DisappearInterface::~DisappearInterface() { KillIfRunning(SubHandle); }

int DisappearInterface::Update() {
    if (!Target) return 0;
    switch (Step) {
        case 0:
            // Input goes off before the delay, so the control cannot be used while it waits or
            // moves out. Shown stays set until the effect is over.
            Target->InputEnabled = 0;
            SubHandle = PushActive(new Delay(Target->DisappearDelay));
            Step = 1;
            return 1;
        case 1:
            if (Running(SubHandle)) return 1;
            SubHandle = PushActive(new InterfaceEffect(Target, Target->DisappearEffect));
            Step = 2;
            return 1;
        default:
            if (Running(SubHandle)) return 1;
            SubHandle = {};
            Target->Shown = 0;
            return 0;
    }
}

// ---- InterfaceEffect ----

int32_t InterfaceEffectByName(const char* name) {
    // A null or unknown name becomes None, which places the control without movement; case does
    // not matter.
    if (!name) return kEffectNone;
    for (int32_t i = 0; i < kEffectCount; ++i)
        if (strcasecmp(name, kEffectNames[i]) == 0) return i;
    return kEffectNone;
}

// Gives the anchor coordinates at which a control of this size lies just off each screen edge. For
// a width of 100, Left and Right are -100 and W when anchored at its left, -50 and W + 50 at its
// centre, 0 and W + 100 at its right.
OutsidePoints InterfaceOutsidePoints(int align, int w, int h) {
    const int W = kInterfaceScreenWidth, H = kInterfaceScreenHeight;
    if (align < 0 || align > 8) align = 0;  // as the anchor helper does
    int col = align % 3, row = align / 3;   // 0 left/top, 1 centre, 2 right/bottom
    OutsidePoints o;
    // The left point puts the right edge on the screen's left edge, the right
    // point the left edge on its right edge; likewise top and bottom.
    o.Left = col == 0 ? -w : (col == 1 ? -(w / 2) : 0);
    o.Right = col == 0 ? W : (col == 1 ? W + w / 2 : W + w);
    o.Top = row == 0 ? -h : (row == 1 ? -(h / 2) : 0);
    o.Bottom = row == 0 ? H : (row == 1 ? H + h / 2 : H + h);
    return o;
}

InterfaceEffect::InterfaceEffect(Control* control, const char* name)
    : Target(control), EffectNumber(InterfaceEffectByName(name)) {
    SetName("InterfaceEffect");
    // Null is kept as an empty string, and a name too long for the buffer is cut off.
    std::snprintf(EffectName, sizeof EffectName, "%s", name ? name : "");
}

// A killed effect takes its animator with it, so the control stops where
// it is and the next effect starts from there.
InterfaceEffect::~InterfaceEffect() { KillIfRunning(SubHandle); }

// None ends in its first update and Drop moves the control itself frame by frame. The others start
// a tween in their first update and afterwards only wait for it.
int InterfaceEffect::Update() {
    if (!Target) {
        KillIfRunning(SubHandle);
        return 0;
    }
    Control& c = *Target;
    // None still puts the control on its layout place, wherever an earlier effect left it. The
    // range test also guards the index into kTweens.
    if (EffectNumber == kEffectNone || EffectNumber < 0 || EffectNumber >= kEffectCount) {
        c.AnimX = float(c.X);
        c.AnimY = float(c.Y);
        return 0;
    }
    if (EffectNumber == kEffectDrop) {
        // Counted in frames, not time: gravity 0.5 a frame, two bounces that
        // each keep half the speed, then it rests on its place.
        auto move = [&] {
            // Speed grows before the move: starting from 5.0, the first step is 5.5 units, the
            // next 6.0.
            Velocity += 0.5f;
            c.AnimY += Velocity;
            return 1;
        };
        switch (Step) {
            case 0:
                Play("Menu.Slide");
                c.AnimX = float(c.X);
                // The fall starts at half the control's own height, so a control 40 high starts at
                // 20 whatever its Y.
                c.AnimY = float(c.GetHeight() / 2);
                Velocity = 5.0f;
                Step = 1;
                return 1;
            case 1:
                // The first landing. A speed of 12 turns into -6, so the control rises again; its
                // position is not corrected here.
                if (c.AnimY >= float(c.Y)) {
                    Play("Menu.Drop");
                    Velocity *= -0.5f;
                    Step = 2;
                    return 1;
                }
                return move();
            case 2:
                // Just after a bounce the control may still be below its place while rising.
                // Without the speed test that would count as another landing and send it down
                // again.
                if (Velocity > 0.0f && c.AnimY > float(c.Y)) {
                    Play("Menu.Drop");
                    Velocity *= -0.5f;
                    Step = 3;
                    return 1;
                }
                return move();
            default:
                if (Velocity > 0.0f && c.AnimY > float(c.Y)) {
                    Play("Menu.Drop");
                    // The third landing ends the effect; the control has usually sunk past its
                    // place, so it is set exactly on it.
                    c.AnimY = float(c.Y);
                    return 0;
                }
                return move();
        }
    }

    if (Step == 1) return Running(SubHandle) ? 1 : 0;

    const Tween& t = kTweens[EffectNumber];
    Play(t.sound);
    OutsidePoints o = InterfaceOutsidePoints(c.Align, c.GetWidth(), c.GetHeight());
    float* coord = t.vertical ? &c.AnimY : &c.AnimX;
    float place = float(t.vertical ? c.Y : c.X);
    if (t.placeOther) {
        if (t.vertical)
            c.AnimX = float(c.X);
        else
            c.AnimY = float(c.Y);
    }
    float from = *coord;
    // SlideLX on a left-anchored control 200 wide with X 30 runs from -200 to 30. Start::Current
    // keeps the coordinate read above, so a control caught in mid-movement does not jump.
    if (t.from == Start::Left || t.from == Start::Top) from = OutsideValue(o, t.vertical, 0);
    if (t.from == Start::Right || t.from == Start::Bottom) from = OutsideValue(o, t.vertical, 1);
    float to = place;
    if (t.to == End::Left || t.to == End::Top) to = OutsideValue(o, t.vertical, 0);
    if (t.to == End::Right || t.to == End::Bottom) to = OutsideValue(o, t.vertical, 1);
    // Measured from the layout place, not from the current position, so repeated PickOns do not
    // lift the control higher and higher. Y grows downward, hence the minus.
    if (t.to == End::Raised) to = place - 5.0f;
    if (t.to == End::Lowered) to = place + 5.0f;
    SubHandle = PushActive(new FromToProcess(coord, from, to, t.seconds));

    if (EffectNumber == kEffectPickOn) {
        // An empty tip only closes the one shown.
        ShowTooltip(c.Tip);
    } else if (EffectNumber == kEffectPickOff) {
        // A cleared flag spares the tip for one PickOff only: it is set again here, so the next
        // PickOff closes the tip.
        if (c.TipClosesOnPickOff)
            ShowTooltip(nullptr);
        else
            c.TipClosesOnPickOff = 1;
    }
    Step = 1;
    return 1;
}

ProcessHandle StartInterfaceEffect(Control* target, const char* name) {
    return PushActive(new InterfaceEffect(target, name));
}

// Controls start their effects through this pointer, so another starter can take its place. It
// must not be null, since they call it without a test.
ProcessHandle (*ControlEffectStarter)(Control*, const char*) = StartInterfaceEffect;

// ---- the sequences of a whole interface ----

AppearMenu::AppearMenu(Interface* ui) : Ui(ui) {
    SetName("AppearMenu");
    if (!Ui) return;
    for (int i = 0; i < Ui->Count && i < kMaxInterfaceControls; ++i) {
        Control* c = Ui->Controls[i];
        // All sequences are pushed together and run side by side, spread out only by each
        // control's AppearDelay. A control left out keeps an empty handle, which counts as
        // finished.
        if (c && c->AppearsWithMenu) Handles[i] = PushActive(new AppearInterface(c));
    }
}

int AppearMenu::Update() {
    for (const ProcessHandle& h : Handles)
        if (Running(h)) return 1;
    return 0;
}

DisappearMenu::DisappearMenu(Interface* ui) : Ui(ui) {
    SetName("DisappearMenu");
    if (!Ui) return;
    // Unlike appearing, this takes in every control, whatever its AppearsWithMenu or Shown says.
    for (int i = 0; i < Ui->Count && i < kMaxInterfaceControls; ++i)
        if (Control* c = Ui->Controls[i]) Handles[i] = PushActive(new DisappearInterface(c));
}

int DisappearMenu::Update() {
    for (const ProcessHandle& h : Handles)
        if (Running(h)) return 1;
    return 0;
}

AnimateMenu::AnimateMenu(Interface* ui) : Ui(ui) { SetName("AnimateMenu"); }

// ---- forgetting a control ----

void KillControlProcesses(const Control* control) {
    if (!control) return;
    // A tween knows no control, only the float it writes, so it is recognised by the address of
    // AnimX or AnimY.
    const float* ax = &control->AnimX;
    const float* ay = &control->AnimY;
    // Killing one may kill others (a sequence takes its delay or effect with
    // it), so start again after every kill.
    for (bool again = true; again;) {
        again = false;
        for (int32_t i = 0; i < Processes.ActiveProcessCount; ++i) {
            Process* p = Processes.ActiveProcesses[i];
            // The whole-menu sequences need no test here: their updates look only at handles, and
            // a killed child counts as finished.
            bool mine = false;
            if (auto* r = dynamic_cast<RenderInterface*>(p))
                mine = r->Target == control;
            else if (auto* a = dynamic_cast<AppearInterface*>(p))
                mine = a->Target == control;
            else if (auto* d = dynamic_cast<DisappearInterface*>(p))
                mine = d->Target == control;
            else if (auto* e = dynamic_cast<InterfaceEffect*>(p))
                mine = e->Target == control;
            else if (auto* f = dynamic_cast<FromToProcess*>(p))
                mine = f->Destination == ax || f->Destination == ay;
            if (mine) {
                KillProcess(p->ListFlag, p->Id);
                again = true;
                break;
            }
        }
    }
}
