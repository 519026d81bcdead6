#include "tests/play/runs/Replay.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "Engine/Core/Clock.h"
#include "Engine/Core/DataFile.h"
#include "Engine/Core/Process.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Screen.h"
#include "Engine/Core/Settings.h"
#include "Engine/Graphics/D3DEffects.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Graphics/Particles.h"
#include "Engine/Shell/Hooks.h"
#include "Engine/Sound/FXSystem.h"
#include "menus/MenuHooks.h"
#include "menus/ScoreHooks.h"
#include "platform/null/NullPlatform.h"
#include "play/Game.h"
#include "play/MenuSlots.h"
#include "play/PlayHooks.h"
#include "play/Session.h"
#include "play/Stage.h"
#include "tests/support/PlayReset.h"
#include "tests/support/TestSupport.h"
#include "world/World.h"
#include "world/WorldHooks.h"

// The shell's steps the harness drives (Engine/Shell/App.h, whose path size
// clashes with the world's).
int EngineInit(int fullscreen);
void EngineRelease();
int FrameStep();
void AppActivate(int active);

namespace replay {

namespace {

// The frame presented last as a 24-bit BMP (WM_REPLAY_SHOTS names the folder).
void WriteShot(int frame) {
    const char* dir = std::getenv("WM_REPLAY_SHOTS");
    if (!dir) return;
    const std::vector<uint16_t>& px = nullplat::LastFrame();
    const int w = nullplat::LastFrameWidth(), h = nullplat::LastFrameHeight();
    if (w <= 0 || h <= 0 || px.size() < size_t(w) * size_t(h)) return;
    char name[64];
    std::snprintf(name, sizeof name, "/frame%05d.bmp", frame);
    wmtest::WriteBmp24(std::string(dir) + name, w, h, [&](int x, int y) {
        return uint32_t(Graphics::Display.PixelToRGB[px[size_t(y) * size_t(w) + size_t(x)]]);
    });
}

// Copies the test stage's files where the data layer looks before the
// pack: the .ini files are asked for as "Data\...", the compiled levels
// without the prefix. Answers what it copied, to be removed after the run.
std::vector<std::filesystem::path> LayOverlay(const std::string& name) {
    namespace fs = std::filesystem;
    std::vector<fs::path> copied;
    if (name.empty()) return copied;
    struct Root {
        fs::path from, to;
    } const roots[] = {{fs::path(WM_SOURCE_DIR) / "tests/play/stages" / name, "Data"},
                       {fs::path(WM_BINARY_DIR) / "teststages" / name, "."}};
    for (const Root& root : roots) {
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(root.from, ec)) {
            if (!e.is_regular_file() || e.path().extension() == ".lvs") continue;
            const fs::path to = root.to / fs::relative(e.path(), root.from);
            fs::create_directories(to.parent_path());
            fs::copy_file(e.path(), to, fs::copy_options::overwrite_existing);
            copied.push_back(to);
        }
    }
    return copied;
}

}  // namespace

namespace {
bool stopAsked = false;
}  // namespace

void RequestStop() { stopAsked = true; }

std::vector<std::string> Run(const Script& script, const std::function<void(int)>& observe) {
    stopAsked = false;
    // Everything the game keeps for a program run starts as at program start.
    nullplat::Reset(0);
    GameClock::Start();
    FrameTimerReset();
    ApplySettings(script);
    Hooks = ShellHooks();
    RegisterWorldHooks();
    RegisterPlayHooks();
    // The menus too, as the program has them: the win and game-over
    // screens open as they would. A test that watches the menu slots
    // fills them itself first.
    if (!PlayMenus.Open) {
        RegisterMenuHooks();
        RegisterScoreHooks();
    }
    playtest::ResetPlayState();
    ClearParticles();
    D3DEffects.FlameLastStep = 0;  // the flames step on the game clock, which starts again
    Seed(script);
    DataSources.Clear();
    const std::vector<std::filesystem::path> overlay = LayOverlay(script.overlay);
    DataAddSource(wmtest::ShippedPack().c_str(), "Data\\", 1);

    std::vector<std::string> digests(script.expects.size());
    plat::Init();
    plat::WindowDesc desc;
    plat::OpenWindow(desc);
    AppActivate(1);
    if (EngineInit(0) == 1) {
        Play p = ThePlay();
        StartGame(p, script);
        Pads pads;
        for (int frame = 1; frame <= script.frames; ++frame) {
            BeforeFrame(p, script, frame, pads);
            FrameStep();
            if (observe) observe(frame);
            for (size_t i = 0; i < script.expects.size(); ++i)
                if (script.expects[i].frame == frame) {
                    digests[i] = Hex(StateDigest());
                    WriteShot(frame);
                }
            if (stopAsked) break;
        }
    }
    EndRun();
    DataSources.Clear();
    for (const std::filesystem::path& f : overlay) std::filesystem::remove(f);
    return digests;
}

}  // namespace replay
