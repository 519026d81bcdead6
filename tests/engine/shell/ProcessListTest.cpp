// The process list overlay as the shell draws it over a frame: F2 shows
// it, and F2 again hides it.

#include <gtest/gtest.h>

#include <filesystem>

#include "Engine/Core/Input.h"
#include "Engine/Core/Process.h"
#include "Engine/Graphics/Font.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Shell/ProcessList.h"
#include "platform/KeyCodes.h"
#include "tests/engine/core/ProcessFixture.h"
#include "tests/support/TestSupport.h"

namespace {

// A process that stays and draws nothing: something for the list to name.
class Stays : public Process {
public:
    Stays() {
        Priority = 50;
        SetName("Test a");
    }
    int Update() override { return 1; }
};

class ProcessTest : public proctest::ProcessManagerTest {};

// Cyan pixels of the overlay in the band of its first line.
int CyanPixels() {
    Surface* t = Graphics::DrawTarget();
    uint16_t* px = nullptr;
    int pitch = 0;
    if (!Graphics::LockSurface(t, &px, &pitch)) return -1;
    int n = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 300; ++x) n += px[y * pitch + x] == Graphics::RGBTo16(0x00FFFF);
    Graphics::UnlockSurface(t);
    return n;
}

TEST_F(ProcessTest, F2TogglesTheProcessListOverlay) {
    std::filesystem::create_directories("fonts");
    std::filesystem::copy_file(std::filesystem::path(WM_GEN_DATA_DIR) / "fonts" / "font0.ttf",
                               "fonts/font0.ttf");
    ASSERT_EQ(Fonts[0].Load("fonts\\font0.ttf"), 1);
    ASSERT_EQ(Graphics::Init(800, 600, 0, 0), 1);
    PushProcess(new Stays, 0);
    auto frame = [](bool f2) {
        Graphics::DrawTarget()->ColorFill(nullptr, 0);
        Input::KeysPressed[DIK_F2] = f2;
        if (UpdateProcesses()) {
            RenderProcesses();
            RenderProcessList();
        }
    };
    frame(false);
    EXPECT_EQ(CyanPixels(), 0);
    frame(true);
    EXPECT_EQ(Processes.ShowProcessList, 1);
    EXPECT_GT(CyanPixels(), 50);
    frame(false);
    EXPECT_GT(CyanPixels(), 50);
    frame(true);
    EXPECT_EQ(Processes.ShowProcessList, 0);
    EXPECT_EQ(CyanPixels(), 0);
    Graphics::Release();
    Fonts[0].Free();
}

}  // namespace
