#pragma once
// The small processes that draw and move controls: one renderer per
// control, a timer, a float animator, the appear and disappear sequences of
// one control, the named effects (slides, drop, pick and click) with their
// sounds, and the sequences of a whole interface. Each is pushed on the
// active list; whoever starts one keeps only its handle.
//
// A process that targets a control must not outlive it: the owner of a
// control calls KillControlProcesses before deleting it.

#include <cstdint>

#include "Engine/Core/Process.h"

class Control;
class Interface;

constexpr int kInterfaceScreenWidth = 800;
constexpr int kInterfaceScreenHeight = 600;

// Draws its control every frame; runs until killed.
class RenderInterface : public Process {
public:
    Control* Target;

    explicit RenderInterface(Control* control);
    int OnActivate() override;
    int OnDeactivate() override;
    int Update() override { return 1; }
    void Render() override;
    const char* GetInfo() override;
};

// Waits for Seconds of frame time.
class Delay : public Process {
public:
    float Seconds;

    explicit Delay(float seconds);
    int Update() override;
};

// Moves *Destination from From to To in Duration seconds of frame time,
// after a wait of five frames.
class FromToProcess : public Process {
public:
    float From;
    float To;
    float Duration;
    float Elapsed = 0.0f;
    float* Destination;
    int32_t WaitFrames = 5;

    FromToProcess(float* destination, float from, float to, float seconds);
    int Update() override;
};

// A delay, then the control's appear effect; the control then takes input
// and counts as shown.
class AppearInterface : public Process {
public:
    ProcessHandle SubHandle;
    Control* Target;
    int32_t Step = 0;

    explicit AppearInterface(Control* control);
    ~AppearInterface() override;
    int Update() override;
};

// Input off at once, a delay, the disappear effect, then not shown.
class DisappearInterface : public Process {
public:
    ProcessHandle SubHandle;
    Control* Target;
    int32_t Step = 0;

    explicit DisappearInterface(Control* control);
    ~DisappearInterface() override;
    int Update() override;
};

// Effect numbers, in the order of their names.
enum InterfaceEffectNumber : int32_t {
    kEffectNone = 0,
    kEffectSlideLX,
    kEffectSlideTY,
    kEffectSlideXL,
    kEffectSlideYT,
    kEffectSlideRX,
    kEffectSlideBY,
    kEffectSlideXR,
    kEffectSlideYB,
    kEffectDrop,
    kEffectPickOn,
    kEffectPickOff,
    kEffectClickOn,
    kEffectCount
};

// The number of an effect name, compared without regard to case; 0 (None)
// for a name not in the table or null.
int32_t InterfaceEffectByName(const char* name);

// One named effect on a control. Killing it stops the control where it is.
class InterfaceEffect : public Process {
public:
    ProcessHandle SubHandle;
    Control* Target;
    int32_t EffectNumber;
    int32_t Step = 0;
    float Velocity = 0.0f;
    char EffectName[64];

    InterfaceEffect(Control* control, const char* name);
    ~InterfaceEffect() override;
    int Update() override;
    const char* GetInfo() override { return EffectName; }
};

// Where a control of width w and height h with the given anchor lies
// just outside the screen on each side.
struct OutsidePoints {
    int Left, Top, Right, Bottom;
};
OutsidePoints InterfaceOutsidePoints(int align, int w, int h);

// The appear sequences of the controls that appear with their menu; ends
// when all have ended.
class AppearMenu : public Process {
public:
    Interface* Ui;
    ProcessHandle Handles[100];

    explicit AppearMenu(Interface* ui);
    int Update() override;
};

// The disappear sequences of every control of the interface.
class DisappearMenu : public Process {
public:
    Interface* Ui;
    ProcessHandle Handles[100];

    explicit DisappearMenu(Interface* ui);
    int Update() override;
};

// Marks one running frame of a menu; ends at its first update.
class AnimateMenu : public Process {
public:
    Interface* Ui;

    explicit AnimateMenu(Interface* ui);
    int Update() override { return 0; }
};

// Kills every renderer, sequence, effect and animator that works on the
// control, so that it can be deleted.
void KillControlProcesses(const Control* control);
