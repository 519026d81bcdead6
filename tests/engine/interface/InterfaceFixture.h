#pragma once
// A fresh working directory with the display, the input and an empty
// process manager over the null backend; frames stepped on the fake clock
// as the shell steps them (poll, update, draw); the menu sounds as a bank of
// one test tone, counted per name.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "Engine/Core/Clock.h"
#include "Engine/Core/DataFile.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Process.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Interface/Control.h"
#include "Engine/Interface/Interface.h"
#include "Engine/Sound/FXSystem.h"
#include "Engine/Sound/Sound.h"
#include "platform/null/NullPlatform.h"
#include "tests/support/EngineTeardown.h"
#include "tests/support/TestSupport.h"

namespace uitest {

class InterfaceFixture : public wmtest::DataDirTest {
protected:
    void SetUp() override {
        DataDirTest::SetUp();
        ProcessManagerReset();
        nullplat::Reset(1000);
        FrameTimerReset();
        ASSERT_EQ(Graphics::Init(800, 600, 0, 0), 1);
        Graphics::DrawTarget()->ColorFill(nullptr, 0);
        ASSERT_EQ(Input::Init(1), 1);
    }
    void TearDown() override {
        wmtest::ReleaseEngine();
        DataDirTest::TearDown();
    }

    // One frame of the shell: the clock moves on by ms, input is polled,
    // the processes run and draw. 125 ms is an exact float number of seconds.
    static void Frame(uint32_t ms = 125) {
        nullplat::AdvanceTicks(ms);
        Input::Poll();
        UpdateProcesses();
        RenderProcesses();
    }
    // One frame as the shell shows it: the same on a cleared back buffer,
    // which is then presented.
    static void PresentedFrame(uint32_t ms) {
        nullplat::AdvanceTicks(ms);
        Input::Poll();
        UpdateProcesses();
        Graphics::DrawTarget()->ColorFill(nullptr, 0);
        RenderProcesses();
        DXFlip(0);
    }
    // A pixel of the last presented frame.
    static uint16_t Pixel(int x, int y) { return nullplat::LastFrame()[size_t(y) * 800 + size_t(x)]; }
    static void MouseTo(int x, int y, bool left = false) {
        nullplat::SetMouse(x - Input::MouseX, y - Input::MouseY, left, false, false);
    }
    static void Frames(int n, uint32_t ms = 125) {
        for (int i = 0; i < n; ++i) Frame(ms);
    }
    static void Parse(Interface& ui, const std::string& text) {
        ui.Parse(text.data(), text.data() + text.size());
    }

    // The menu sounds, each as the same short tone with room for `sources`
    // plays, so that every play in a test leaves a copy behind to be counted.
    static void MenuSounds(std::initializer_list<const char*> names = {"Slide", "Drop", "PickOn", "PickOff",
                                                                       "Click"},
                           int sources = 16) {
        wmtest::WriteFile("Sound/tone.ogg",
                          wmtest::ReadFile(std::string(WM_BINARY_DIR) + "/soundfixtures/mono44100.ogg"));
        std::string bank;
        for (const char* n : names)
            bank += std::string("*SOUND ") + n + "\n{\n *FILE tone.ogg\n *MAX_SOURCES " +
                    std::to_string(sources) + "\n}\n";
        wmtest::WriteFile("Sound/Menu.ini", bank);
        ASSERT_EQ(FXInit(), 0);
    }
    // How often the sound was started since MenuSounds (nothing is pulled,
    // so no copy ends).
    static int Plays(const char* name) {
        int slot = FXFindSample(name);
        if (slot < 0) return -1;
        int n = 0;
        for (int c : aSamples[slot].copies) n += c != 0;
        return n;
    }
};

}  // namespace uitest
