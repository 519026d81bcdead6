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

// A solid 32-bit picture.
inline void SolidPicture(Bitmap& b, int w, int h, uint32_t rgb) {
    ASSERT_EQ(b.Create(uint32_t(w), uint32_t(h), 32), 1);
    for (int i = 0; i < w * h; ++i) {
        b.pixels[i * 4 + 0] = uint8_t(rgb);
        b.pixels[i * 4 + 1] = uint8_t(rgb >> 8);
        b.pixels[i * 4 + 2] = uint8_t(rgb >> 16);
        b.pixels[i * 4 + 3] = 255;
    }
}

class ControlTestBase : public wmtest::DataDirTest {
protected:
    void SetUp() override {
        DataDirTest::SetUp();
        ASSERT_EQ(Graphics::Init(800, 600, 0, 0), 1);
        ProcessManagerReset();
        ClearInput();
        StringEditorCount = 0;
        FocusedControl = nullptr;
        MenuNavigationEnabled = 1;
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
    // The real font files from the build's generated data.
    static void LoadFont(int index) {
        namespace fs = std::filesystem;
        const std::string name = "font" + std::to_string(index) + ".ttf";
        fs::create_directories("fonts");
        if (!fs::exists("fonts/" + name))
            fs::copy_file(fs::path(WM_GEN_DATA_DIR) / "fonts" / name, "fonts/" + name);
        ASSERT_EQ(Fonts[index].Load(("fonts\\" + name).c_str()), 1);
    }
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
