// Start-up, the main loop with its frame step, activation and the shutdown.
//
// Order of start-up: clock, single instance, log, settings, the detail
// switch, the random table, the data sources, the window, the fonts, the
// engine, the first activity. The shutdown runs after the main loop
// whatever ended it; a failed engine start releases the platform but writes
// no settings.

#include "Engine/Shell/App.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "Engine/Core/Clock.h"
#include "Engine/Core/DataFile.h"
#include "Engine/Core/IniFile.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Process.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Screen.h"
#include "Engine/Core/Settings.h"
#include "Engine/Core/StringTable.h"
#include "Engine/Graphics/D3DEffects.h"
#include "Engine/Graphics/Font.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Graphics/Lights.h"
#include "Engine/Graphics/LoadScreen.h"
#include "Engine/Shell/Hooks.h"
#include "Engine/Shell/ProcessList.h"
#include "Engine/Sound/FXSystem.h"
#include "Engine/Sound/Music.h"
#include "Engine/Sound/Sound.h"
#include "platform/InstanceLock.h"
#include "platform/KeyCodes.h"
#include "platform/Platform.h"

ShellRecord Shell;

ShellHooks Hooks;

namespace {

constexpr uint32_t kFrameMs = 16;
constexpr const char* kEngineProgress = "Data\\engine_progress.ini";

// ---- events and the loop --------------------------------------------------

void HandleEvent(const plat::Event& e) {
    switch (e.type) {
        case plat::EventType::Quit:
            Shell.QuitRequested = 1;
            break;
        case plat::EventType::FocusGained:
            AppActivate(1);
            break;
        case plat::EventType::FocusLost:
            AppActivate(0);
            break;
        case plat::EventType::Char:
            Screen::SendChar(e.ch, 0);
            break;
        case plat::EventType::None:
            break;
    }
}

// Events first; a frame step when none waits and the application is active.
// The 60 FPS cap and an inactive application wait in the platform's event
// wait instead of spinning.
void RunMainLoop() {
    while (!Shell.QuitRequested) {
        plat::Event e;
        if (plat::PollEvent(e)) {
            HandleEvent(e);
            continue;
        }
        if (!Shell.AppActive) {
            if (plat::WaitEvent(e, 10)) HandleEvent(e);
            continue;
        }
        if (FrameStep()) continue;
        // Held back by the cap: wait until the step is due. The last
        // millisecond is slept alone, so the wait never overshoots by much.
        uint32_t left = kFrameMs - (plat::TicksMs() - Shell.LastFrameTime);
        if (left > kFrameMs) continue;  // due already
        if (left >= 2) {
            if (plat::WaitEvent(e, int(left - 1))) HandleEvent(e);
        } else {
            plat::SleepMs(1);
        }
    }
}

// The command line's one switch, anywhere in it, with case.
bool HasDetailSwitch(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i] ? argv[i] : "";
    }
    return line.find("forcedetaillevellow") != std::string::npos;
}

// A start-up step whose layer registered nothing is named in the log, so a
// run without it is plain to see.
void NoteMissingStep(const char* step) { LogPrintf("EngineInit: nothing registered for %s\n", step); }

// A quit while a load runs: the load cannot be left halfway and may take
// long, so what a shutdown keeps is kept now (the settings, the posting
// worker stopped, the display given back) and the process ends at once.
// Every file the game writes is written whole, so nothing is left half.
[[noreturn]] void QuitDuringLoading() {
    LogPrintf("Quit while loading: the settings are saved and the game ends now\n");
    if (Hooks.StopWorkers) Hooks.StopWorkers();
    SaveSettings();
    plat::Shutdown();
    std::_Exit(0);
}

void ReleasePlatform() {
    Input::Release();
    Graphics::Release();
    plat::Shutdown();
}

}  // namespace

void RequestQuit() { Shell.QuitRequested = 1; }

int EngineInit(int fullscreen) {
    Shell.EngineReady = 0;
    if (!Graphics::Init(800, 600, fullscreen, 0)) return 0;
    if (!Input::Init(1)) return -1;
    if (!Texts.Load("Data\\Texts\\eng\\str_eng.txt")) return -1;
    BeginLoading(kEngineProgress, Texts.GetText("Loading_engine"));
    if (Settings.SoundEnable && FXInit(nullptr) != 0) Settings.SoundEnable = 0;

    char episodeIni[kEpisodeIniPathSize];
    std::snprintf(episodeIni, sizeof episodeIni, "%s", kDefaultEpisodeIni);
    IniFile editor("Editor\\settings.ini");
    if (editor.Data) editor.GetString("Editor settings", "Last workspace", "", episodeIni, sizeof episodeIni);

    if (Hooks.ClearCurrentLevel)
        Hooks.ClearCurrentLevel(episodeIni);
    else
        NoteMissingStep("the current level");
    if (EffectsEnabled) {
        int cell = Settings.DetailLevel == 0 ? 32 : (Settings.DetailLevel == 1 ? 16 : 8);
        Lights::Init(cell, 1);
    } else {
        Lights::Init(4, 0);
    }
    InitD3DEffects(EffectsEnabled);
    if (Hooks.LoadItemDefs)
        Hooks.LoadItemDefs();
    else
        NoteMissingStep("the item definitions");
    EndLoading(kEngineProgress);
    Shell.EngineReady = 1;
    return 1;
}

void EngineRelease() {
    LogPrintf("Call EngineRelease()\n");
    Texts.Clear();
    Lights::Release();
    if (Hooks.ClearElementDefs) Hooks.ClearElementDefs();
    if (Hooks.FreeLevels) Hooks.FreeLevels();
    if (Hooks.ReleaseLifts) Hooks.ReleaseLifts();
    ReleaseD3DEffects();
    if (Hooks.ReleaseItemDefs) Hooks.ReleaseItemDefs();
    Shell.EngineReady = 0;
    LogPrintf("Return EngineRelease()\n");
}

void EngineActivate(int active) {
    if (Shell.EngineReady != 1) return;
    Graphics::RestoreAllSurfaces();
    Lights::Activate(active);
    ActivateD3DEffects(active);
    if (Hooks.ActivateWorld) Hooks.ActivateWorld(active);
}

int FrameStep() {
    uint32_t now = plat::TicksMs();
    if (Settings.Limit60Fps && now - Shell.LastFrameTime < kFrameMs) return 0;
    Shell.LastFrameTime = now;
    GameClock::Latch();
    Input::Poll();
    Screen::UpdateCurrent();
    if (UpdateProcesses()) {
        RenderProcesses();
        RenderProcessList();
    }
    DXFlip(Settings.VSync);
    FXUpdateMusic();
    if (Input::KeysPressed[DIK_SYSRQ]) Graphics::SaveScreenshot();
    return 1;
}

void AppActivate(int active) {
    active = active ? 1 : 0;
    if (active == Shell.AppActive) return;
    LogPrintf("WM_ACTIVATEAPP = %d\n", active);
    Shell.AppActive = active;
    ActivateProcesses(active);
    EngineActivate(active);
    Screen::ActivateCurrent(active);
    Input::SetActive(active);
    FXActivateMusic(active);
    if (Hooks.ActivateGame) Hooks.ActivateGame(active);
}

void AppShutdown() {
    if (Hooks.StopWorkers) Hooks.StopWorkers();
    SaveSettings();
    Input::Release();
    Screen::ReleaseCurrent();
    if (Hooks.EndGame) Hooks.EndGame();
    EngineRelease();
    KillAllProcesses();
    FXRelease();
    Graphics::Release();
    plat::Shutdown();
}

int AppMain(int argc, char** argv) {
    GameClock::Start();
    plat::InstanceLock lock;
    if (!lock.Acquire("Wobblemunk.exe running")) {
        if (lock.GetState() == plat::InstanceLock::State::Busy) {
            // Nothing else: no log, no window. Only the terminal hears of it.
            plat::ShowMessage("Wobblemunk", "already running; this copy leaves");
            return 0;
        }
        // No lock can be made here: better a game without the guard than
        // none at all.
        std::string why = "no single-instance lock (" + lock.Problem() + "); running without it";
        plat::ShowMessage("Wobblemunk", why.c_str());
        LogStart();
        LogPrintf("%s\n", why.c_str());
    } else {
        LogStart();
    }
    int settingsRead = 0;
    LoadSettings(&settingsRead);
    Shell.StartDirectly = settingsRead ? 0 : 1;
    if (Hooks.RemoveLeftTemporaries) Hooks.RemoveLeftTemporaries();
    if (HasDetailSwitch(argc, argv)) Settings.DetailLevel = 0;
    RandomSeed(uint32_t(std::time(nullptr)));
    DataAddSource("Wobblemunk.dat", "Data\\", 3);

    if (!plat::Init()) return -1;
    LoadScreenInstance.quitSlot = QuitDuringLoading;
    // Only while this run lasts: a test of the engine alone keeps the quit.
    struct ClearSlot {
        ~ClearSlot() { LoadScreenInstance.quitSlot = nullptr; }
    } clearSlot;
    plat::WindowDesc desc;
    desc.fullscreen = Settings.Fullscreen != 0;
    desc.pacePresents = true;  // the loading screen's repaints, at most one per display frame
    if (!plat::OpenWindow(desc)) {
        plat::Shutdown();
        return -1;
    }
    LogPrintf("Presenter: %s\n", plat::PresenterInfo());
    // Focus may never be reported (a headless display): the window counts
    // as active from the moment it exists, as if its first activation came
    // with it. The engine is not up yet, so only the shell takes note.
    AppActivate(1);

    Fonts[0].Load("fonts\\font0.ttf");
    Fonts[1].Load("fonts\\font1.ttf");
    Fonts[2].Load("fonts\\font2.ttf");

    if (int rc = EngineInit(Settings.Fullscreen); rc != 1) {
        // Say why on the terminal too: the window is about to vanish.
        LogPrintf("The engine could not start (%d); see the lines above\n", rc);
        plat::ShowMessage("Wobblemunk", "The engine could not start; see Log.txt");
        ReleasePlatform();
        return -1;
    }
    Music.MusicHandle = 0;
    Music.CurrentMusic = -1;

    if (Shell.StartDirectly) {
        if (Hooks.StartGameDirectly) Hooks.StartGameDirectly();
    } else if (Hooks.StartMainMenu) {
        Hooks.StartMainMenu();
    }

    RunMainLoop();
    AppShutdown();
    return 0;
}
