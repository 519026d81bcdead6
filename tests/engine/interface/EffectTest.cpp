// The interface effect processes on the process manager: timers and the
// animator, the outside points of every anchor, slides, the frame-counted
// drop with its bounces and sounds, the hover effects, and the appear and
// disappear sequences of one control.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "Engine/Interface/Control.h"
#include "Engine/Interface/InterfaceEffects.h"
#include "tests/engine/interface/InterfaceFixture.h"

namespace {

class EffectTest : public uitest::InterfaceFixture {
protected:
    // A button of w x h pixels at (x, y), anchored at its centre.
    std::unique_ptr<ButtonControl> Button(int w, int h, int x, int y, int align = 4) {
        auto c = std::make_unique<ButtonControl>();
        c->ImageNormal.Create(uint32_t(w), uint32_t(h), 16);
        c->X = x;
        c->Y = y;
        c->Align = align;
        c->Active = 1;
        return c;
    }
    static bool Runs(ProcessHandle h) { return FindProcess(h) != nullptr; }
    // Frames until the process has gone (at most limit).
    static int RunOut(ProcessHandle h, int limit = 200, uint32_t ms = 125) {
        int n = 0;
        while (Runs(h) && n < limit) {
            Frame(ms);
            ++n;
        }
        return n;
    }
};

TEST_F(EffectTest, ADelayOfNothingEndsAtItsFirstUpdate) {
    ProcessHandle d = PushProcess(new Delay(0.0f), 0);
    Frame();
    EXPECT_FALSE(Runs(d));
    ProcessHandle d2 = PushProcess(new Delay(0.3f), 0);
    EXPECT_EQ(RunOut(d2), 3);  // 0.125 s a frame: 0.175, 0.05, then gone
}

TEST_F(EffectTest, TheAnimatorWaitsFiveFramesThenFollowsTheTime) {
    float v = 7.0f;
    ProcessHandle h = PushProcess(new FromToProcess(&v, 10.0f, 20.0f, 0.5f), 0);
    EXPECT_EQ(v, 10.0f);  // written at once
    Frames(5);
    EXPECT_EQ(v, 10.0f);
    Frame();
    EXPECT_FLOAT_EQ(v, 12.5f);
    Frames(3);
    EXPECT_FLOAT_EQ(v, 20.0f);  // 0.5 s exactly is not yet past the end
    EXPECT_TRUE(Runs(h));
    Frame();
    EXPECT_EQ(v, 20.0f);
    EXPECT_FALSE(Runs(h));
}

TEST_F(EffectTest, OutsidePointsOfTheNineAnchors) {
    // Odd sizes: halves round toward zero.
    struct Case {
        int align, left, top, right, bottom;
    } cases[] = {
        {0, -201, -41, 800, 600}, {1, -100, -41, 900, 600}, {2, 0, -41, 1001, 600},
        {3, -201, -20, 800, 620}, {4, -100, -20, 900, 620}, {5, 0, -20, 1001, 620},
        {6, -201, 0, 800, 641},   {7, -100, 0, 900, 641},   {8, 0, 0, 1001, 641},
    };
    for (const Case& k : cases) {
        OutsidePoints o = InterfaceOutsidePoints(k.align, 201, 41);
        EXPECT_EQ(o.Left, k.left) << k.align;
        EXPECT_EQ(o.Top, k.top) << k.align;
        EXPECT_EQ(o.Right, k.right) << k.align;
        EXPECT_EQ(o.Bottom, k.bottom) << k.align;
    }
}

TEST_F(EffectTest, SlidesComeInFromOutsideAndGoOutFromWhereTheyAre) {
    MenuSounds();
    struct Case {
        const char* name;
        float startX, startY;  // after the effect's first update
        float endX, endY;
    } cases[] = {
        {"SlideLX", -100, 300, 400, 300}, {"SlideRX", 900, 300, 400, 300},  {"SlideTY", 400, -20, 400, 300},
        {"SlideBY", 400, 620, 400, 300},  {"SlideXL", 410, 290, -100, 290}, {"SlideXR", 410, 290, 900, 290},
        {"SlideYT", 410, 290, 410, -20},  {"SlideYB", 410, 290, 410, 620},
    };
    int slides = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto c = Button(200, 40, 400, 300);
        c->AnimX = 410;  // somewhere off its place
        c->AnimY = 290;
        ProcessHandle h = PushProcess(new InterfaceEffect(c.get(), k.name), 0);
        Frame();
        EXPECT_EQ(c->AnimX, k.startX);
        EXPECT_EQ(c->AnimY, k.startY);
        EXPECT_EQ(Plays("Menu.Slide"), ++slides);
        // Five frames of waiting, 0.4 s, one frame to notice the end.
        EXPECT_EQ(RunOut(h), 4 + 4 + 1);
        EXPECT_EQ(c->AnimX, k.endX);
        EXPECT_EQ(c->AnimY, k.endY);
    }
}

TEST_F(EffectTest, DropFallsBouncesTwiceAndRestsOnItsPlace) {
    MenuSounds();
    auto c = Button(200, 40, 400, 300);
    ProcessHandle h = PushProcess(new InterfaceEffect(c.get(), "Drop"), 0);
    Frame();
    EXPECT_EQ(c->AnimY, 20.0f);
    EXPECT_EQ(c->AnimX, 400.0f);
    EXPECT_EQ(Plays("Menu.Slide"), 1);
    float lowest = 0, highestAfterBounce = 1000;
    bool bounced = false;
    int frames = 0;
    while (Runs(h) && frames < 500) {
        Frame();
        ++frames;
        if (Plays("Menu.Drop") >= 1) bounced = true;
        if (bounced) highestAfterBounce = std::min(highestAfterBounce, c->AnimY);
        lowest = std::max(lowest, c->AnimY);
    }
    EXPECT_FALSE(Runs(h));
    EXPECT_EQ(Plays("Menu.Drop"), 3);
    EXPECT_EQ(c->AnimY, 300.0f);
    EXPECT_GT(lowest, 300.0f);              // it overshoots before each bounce
    EXPECT_LT(highestAfterBounce, 300.0f);  // and jumps up again
    // Frame-counted: the same drop at another frame rate takes as many frames.
    auto d = Button(200, 40, 400, 300);
    ProcessHandle h2 = PushProcess(new InterfaceEffect(d.get(), "Drop"), 0);
    EXPECT_EQ(RunOut(h2, 500, 7), frames + 1);
    EXPECT_EQ(d->AnimY, 300.0f);
}

TEST_F(EffectTest, HoverEffectsReplacingEachOtherLeaveTheControlRaised) {
    MenuSounds();
    auto c = Button(100, 30, 200, 200);
    c->AnimX = 200;
    c->AnimY = 200;
    ProcessHandle h;
    for (const char* name : {"PickOn", "PickOff", "PickOn"}) {
        KillProcess(h);  // as a control does when the next one starts
        h = PushProcess(new InterfaceEffect(c.get(), name), 0);
        Frame();
    }
    RunOut(h);
    EXPECT_EQ(c->AnimY, 195.0f);
    EXPECT_EQ(Processes.ActiveProcessCount, 0);  // the killed effects took their animators along
    EXPECT_EQ(Plays("Menu.PickOn"), 2);
    EXPECT_EQ(Plays("Menu.PickOff"), 1);

    h = PushProcess(new InterfaceEffect(c.get(), "ClickOn"), 0);
    RunOut(h);
    EXPECT_EQ(c->AnimY, 205.0f);
    EXPECT_EQ(Plays("Menu.Click"), 1);
}

TEST_F(EffectTest, PickOffSetsTheTipFlagWhenItDidNotCloseTheTip) {
    auto c = Button(100, 30, 200, 200);
    c->TipClosesOnPickOff = 0;
    ProcessHandle h = PushProcess(new InterfaceEffect(c.get(), "PickOff"), 0);
    RunOut(h);
    EXPECT_EQ(c->TipClosesOnPickOff, 1);
}

TEST_F(EffectTest, NamesInAnyCaseAndUnknownNamesPlaceAtOnce) {
    EXPECT_EQ(InterfaceEffectByName("slidelx"), kEffectSlideLX);
    EXPECT_EQ(InterfaceEffectByName("DROP"), kEffectDrop);
    EXPECT_EQ(InterfaceEffectByName("Wobble"), kEffectNone);
    EXPECT_EQ(InterfaceEffectByName(""), kEffectNone);
    EXPECT_EQ(InterfaceEffectByName(nullptr), kEffectNone);
    auto c = Button(100, 30, 250, 150);
    ProcessHandle h = PushProcess(new InterfaceEffect(c.get(), "Wobble"), 0);
    Frame();
    EXPECT_FALSE(Runs(h));
    EXPECT_EQ(c->AnimX, 250.0f);
    EXPECT_EQ(c->AnimY, 150.0f);
}

TEST_F(EffectTest, AnAppearWithoutDelayOrEffectEndsAtOnceOnItsPlace) {
    auto c = Button(100, 30, 250, 150);
    ProcessHandle h = PushProcess(new AppearInterface(c.get()), 0);
    // Its delay and its effect each run once, in the frame they are pushed;
    // the frame after the effect it takes input.
    Frames(2);
    EXPECT_EQ(c->AnimX, 250.0f);
    EXPECT_EQ(c->Shown, 0);
    Frame();
    EXPECT_FALSE(Runs(h));
    EXPECT_EQ(c->AnimX, 250.0f);
    EXPECT_EQ(c->Shown, 1);
    EXPECT_EQ(c->InputEnabled, 1);
}

TEST_F(EffectTest, AnAppearKilledInItsDelayLeavesTheControlOut) {
    auto c = Button(100, 30, 250, 150);
    c->AppearDelay = 1.0f;
    std::snprintf(c->AppearEffect, sizeof c->AppearEffect, "SlideLX");
    ProcessHandle h = PushProcess(new AppearInterface(c.get()), 0);
    Frames(3);
    KillProcess(h);
    EXPECT_EQ(Processes.ActiveProcessCount, 0);  // its delay went with it
    Frames(20);
    EXPECT_EQ(c->AnimX, -1000.0f);
    EXPECT_EQ(c->AnimY, -1000.0f);
    EXPECT_EQ(c->Shown, 0);
    EXPECT_EQ(c->InputEnabled, 0);
}

TEST_F(EffectTest, ADisappearStopsInputAtOnceAndHidesAtTheEnd) {
    auto c = Button(100, 30, 250, 150);
    c->Shown = 1;
    c->InputEnabled = 1;
    c->AnimX = 250;
    c->AnimY = 150;
    c->DisappearDelay = 0.2f;
    std::snprintf(c->DisappearEffect, sizeof c->DisappearEffect, "slideyb");
    ProcessHandle h = PushProcess(new DisappearInterface(c.get()), 0);
    Frame();
    EXPECT_EQ(c->InputEnabled, 0);
    EXPECT_EQ(c->Shown, 1);
    RunOut(h);
    EXPECT_EQ(c->Shown, 0);
    EXPECT_EQ(c->InputEnabled, 0);
    EXPECT_EQ(c->AnimY, 615.0f);
}

TEST_F(EffectTest, ARendererDrawsAtItsControlsSortAndNamesIt) {
    auto c = Button(10, 10, 5, 5);
    std::snprintf(c->Name, sizeof c->Name, "_B_Named");
    RenderInterface plain(c.get());
    EXPECT_EQ(plain.Priority, 50);
    EXPECT_STREQ(plain.GetInfo(), "_B_Named");
    EXPECT_STREQ(plain.Name, "RenderInterface");
    c->Sort = 7;
    EXPECT_EQ(RenderInterface(c.get()).Priority, 7);
}

TEST_F(EffectTest, ProcessesOfADeletedControlAreKilledFirst) {
    auto c = Button(100, 30, 250, 150);
    PushProcess(new RenderInterface(c.get()), 0);
    PushProcess(new AppearInterface(c.get()), 0);
    PushProcess(new InterfaceEffect(c.get(), "PickOn"), 0);
    float other = 0;
    PushProcess(new FromToProcess(&other, 0, 1, 1), 0);
    Frame();
    KillControlProcesses(c.get());
    ASSERT_EQ(Processes.ActiveProcessCount, 1);  // only the animator of something else
    c.reset();
    Frames(10);  // nothing writes into the deleted control (checked by the sanitizer build)
}

}  // namespace
