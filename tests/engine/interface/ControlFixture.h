#pragma once
// Shared set-up of the control tests: the display, an empty process list,
// quiet input, and a stand-in for the effect processes that records which
// effect each control asked for and lives a fixed number of frames, so the
// controls' own timing can be followed frame by frame.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Engine/Core/Input.h"
#include "Engine/Core/Process.h"
#include "Engine/Graphics/Font.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Interface/Control.h"
#include "Engine/Interface/ControlMenu.h"
#include "Engine/Interface/TextEntry.h"
#include "platform/null/NullPlatform.h"
#include "tests/engine/interface/UiArt.h"
#include "tests/support/TestSupport.h"

namespace ctltest {

struct EffectCall {
    std::string control;
    std::string effect;
};

inline std::vector<EffectCall> g_effects;
inline int g_effectFrames = 3;
// Milliseconds of one test frame.
inline uint32_t g_frameMs = 20;

// Ends after g_effectFrames updates.
class FakeEffect : public Process {
public:
    explicit FakeEffect(int frames) : left_(frames) { SetName("FakeEffect"); }
    int Update() override { return --left_ > 0 ? 1 : 0; }

private:
    int left_;
};

inline ProcessHandle RecordEffect(Control* target, const char* name) {
    g_effects.push_back({target ? target->Name : "", name});
    return PushProcess(new FakeEffect(g_effectFrames), 0);
}

// The effect names asked for, in order.
inline std::vector<std::string> EffectNames() {
    std::vector<std::string> out;
    for (const auto& e : g_effects) out.push_back(e.effect);
    return out;
}

using uitest::SolidPicture;

class ControlTestBase : public wmtest::DataDirTest {
protected:
    void SetUp() override {
        DataDirTest::SetUp();
        ASSERT_EQ(Graphics::Init(800, 600, 0, 0), 1);
        ProcessManagerReset();
        ClearInput();
        TheTextEntry = {};
        TheMenuRunner = {};
        g_effects.clear();
        g_effectFrames = 3;
        g_frameMs = 20;
        ControlEffectStarter = RecordEffect;
    }
    void TearDown() override {
        ProcessManagerReset();
        ControlEffectStarter = StartInterfaceEffect;
        for (auto& f : Fonts) f.Free();
        Graphics::Release();
        DataDirTest::TearDown();
    }
    static void ClearInput() {
        std::memset(Input::KeysPressed, 0, sizeof Input::KeysPressed);
        std::memset(Input::Keys, 0, sizeof Input::Keys);
        for (int b = 0; b < 3; ++b) Input::MouseDown[b] = Input::MouseClicked[b] = 0;
        Input::MouseX = Input::MouseY = 0;
        for (auto& j : Input::Joysticks) j = JoystickSlot{};
    }
    static void LoadFont(int index) { uitest::LoadFont(index); }
    // A control that has appeared: shown and taking input at its place.
    static void Appear(Control& c) {
        c.Shown = 1;
        c.InputEnabled = 1;
        c.AnimX = float(c.X);
        c.AnimY = float(c.Y);
    }
    // One menu frame: the control's input, then every running process.
    static int Frame(Control& c, int* command) {
        const int r = c.HandleInput(command);
        UpdateProcesses();
        nullplat::AdvanceTicks(g_frameMs);
        std::memset(Input::KeysPressed, 0, sizeof Input::KeysPressed);
        Input::MouseClicked[0] = 0;
        return r;
    }
    static uint16_t Pixel(int x, int y) { return Graphics::DrawTarget()->Row(y)[x]; }
};

}  // namespace ctltest
