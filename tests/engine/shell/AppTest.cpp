// The shell over the scripted backend: whole runs of AppMain on the fake
// clock (which only moves when the program sleeps or waits), the frame
// step's order and cadence, activation.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "Engine/Core/Clock.h"
#include "Engine/Core/DataFile.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Process.h"
#include "Engine/Core/Screen.h"
#include "Engine/Core/Settings.h"
#include "Engine/Core/StringTable.h"
#include "Engine/Graphics/D3DEffects.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Graphics/Lights.h"
#include "Engine/Shell/App.h"
#include "Engine/Shell/Hooks.h"
#include "Engine/Sound/Music.h"
#include "Engine/Sound/Sound.h"
#include "platform/InstanceLock.h"
#include "platform/KeyCodes.h"
#include "platform/null/NullPlatform.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Runs AppMain() or single calls of FrameStep() on the null platform and compares what happened
// with an expected trace. Hooks, processes and screens append words to g_steps in the order they
// are reached, and the order is usually what is being tested. Log.txt and the saved settings file
// serve as further evidence. The fixture resets the shared globals around each test, but a test
// that calls Run() more than once has to clear the quit flag and the data sources between runs
// itself.
std::vector<std::string> g_steps;
std::string g_episodeIni;  // what the shell handed the world at its start
std::vector<uint32_t> g_frameTimes;

// Runs a number of frames, noting the latched time of each, then asks to quit.
class QuitAfter : public Process {
public:
    explicit QuitAfter(int frames) : frames_(frames) { SetName("QuitAfter"); }
    int Update() override {
        g_frameTimes.push_back(GameClock::Latched);
        // The time is stored before the count is compared, so QuitAfter(40) asks to quit during
        // its 40th update with 40 times noted. The count is that of the shared vector, which
        // SetUp() empties.
        if (int(g_frameTimes.size()) >= frames_) RequestQuit();
        return 1;
    }

private:
    int frames_;
};

// Limits a run by frames instead of real time, because the fake clock says nothing about how long
// the test has taken. At the 100000th update it records a failure and asks to quit, so AppMain()
// can still return through its normal path.
class Watchdog : public Process {
public:
    int Update() override {
        if (++frames_ < 100000) return 1;
        ADD_FAILURE() << "the run did not end";
        RequestQuit();
        return 0;
    }

private:
    int frames_ = 0;
};

class AppTest : public wmtest::TempDirTest {
protected:
    void SetUp() override {
        // The base comes first because Dir() is needed just below, and the relative paths used
        // later are meant to land in the temporary directory.
        wmtest::TempDirTest::SetUp();
        // Our own lock file, away from any game running on this machine.
        oldRuntimeDir_ = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
        setenv("XDG_RUNTIME_DIR", Dir().c_str(), 1);
        LogSetMirror(false);
        Shell.QuitRequested = Shell.AppActive = Shell.EngineReady = 0;
        Shell.LastFrameTime = 0;
        ResetSettingsToDefaults();
        Settings.Fullscreen = 0;
        // A fresh ShellHooks drops whatever the previous test registered. Each test then sets only
        // the hooks it needs.
        Hooks = ShellHooks();
        ProcessManagerReset();
        Input::Reset();
        g_steps.clear();
        g_frameTimes.clear();
        // The one data file the engine cannot start without.
        fs::create_directories("Data/Texts/eng");
        fs::copy_file(fs::path(WM_GEN_DATA_DIR) / "Texts/eng/str_eng.txt", "Data/Texts/eng/str_eng.txt");
    }
    void TearDown() override {
        // Hooks are dropped before anything else is torn down: several of them reach local objects
        // of the test body through static pointers, and those objects are already gone.
        Hooks = ShellHooks();
        ProcessManagerReset();
        // The pointer is cleared without calling Release(), since the screens in these tests are
        // locals of the test body and no longer exist at this point.
        Screens.Current = nullptr;
        Graphics::Release();
        Lights::Release();
        ReleaseD3DEffects();
        Texts.Clear();
        DataSources.Clear();
        ResetSettingsToDefaults();
        if (oldRuntimeDir_.empty())
            unsetenv("XDG_RUNTIME_DIR");
        else
            setenv("XDG_RUNTIME_DIR", oldRuntimeDir_.c_str(), 1);
        wmtest::TempDirTest::TearDown();
    }
    // Builds the argument vector in the form main() receives: program name, arguments, closing
    // null. argc leaves out the null, so one argument gives three entries and an argc of 2. args
    // is taken by value, which gives AppMain() writable strings that live until it returns.
    int Run(std::vector<std::string> args = {}) {
        std::vector<char*> argv;
        std::string exe = "wobblemunk";
        argv.push_back(exe.data());
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // A run whose test forgot to end it fails instead of hanging.
        PushProcess(new Watchdog, 0);
        return AppMain(int(argv.size() - 1), argv.data());
    }
    // Index of the first log line containing text, or -1.
    int LogIndex(const std::string& text) {
        // The log is read again on each call, so an index reflects the file as it is at that
        // moment. Because a missing text gives -1, a check such as "greater than an index known to
        // be 0 or more" also proves that the line exists.
        auto lines = wmtest::ReadLines("Log.txt");
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos) return int(i);
        return -1;
    }
    std::string oldRuntimeDir_;
};

TEST_F(AppTest, AWholeRunStepsFramesSixteenMillisecondsApartThenShutsDown) {
    // This is 256 ms before the 32-bit wrap, while 40 frames at 16 ms span 624 ms. The differences
    // below are taken in unsigned arithmetic, so a step from 0xFFFFFFF0 to 0 still counts as 16.
    nullplat::SetTicks(0xFFFFFF00u);  // the run crosses the clock's wrap
    Hooks.StartGameDirectly = [] { PushProcess(new QuitAfter(40), 0); };
    Hooks.EndGame = [] { g_steps.push_back("EndGame"); };
    Hooks.ReleaseItemDefs = [] { g_steps.push_back("ReleaseItemDefs"); };
    EXPECT_EQ(Run(), 0);

    ASSERT_EQ(g_frameTimes.size(), 40u);
    for (size_t i = 1; i < g_frameTimes.size(); ++i)
        EXPECT_EQ(g_frameTimes[i] - g_frameTimes[i - 1], 16u) << i;
    // The frame in which the quit was requested is still presented, hence 40 and not 39.
    EXPECT_EQ(nullplat::PresentCount(), 40);
    EXPECT_EQ(g_steps, (std::vector<std::string>{"EndGame", "ReleaseItemDefs"}));
    EXPECT_EQ(Processes.ActiveProcessCount, 0);
    EXPECT_FALSE(nullplat::WindowOpen());

    auto lines = wmtest::ReadLines("Log.txt");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("Log start: ", 0), 0u);
    EXPECT_EQ(lines[1], "Version: 2.0");
    // The comparisons below form a chain. active must be at least 2, after the two header lines,
    // and each later index must exceed the one before, so none of them can be the -1 of a missing
    // line.
    int active = LogIndex("WM_ACTIVATEAPP = 1");
    int gfx = LogIndex("Graphics::Init( 800,600,16 )");
    int input = LogIndex("Init input devices...");
    int call = LogIndex("Call EngineRelease()");
    int ret = LogIndex("Return EngineRelease()");
    // The window's first activation comes before the engine starts.
    EXPECT_GE(active, 2);
    EXPECT_GT(gfx, active);
    EXPECT_GT(input, gfx);
    EXPECT_GT(call, input);
    EXPECT_GT(ret, call);
}

// Notes its own deletion, and whether the display still existed then.
class NotesDeletion : public Process {
public:
    ~NotesDeletion() override {
        // Both states are read at the moment of destruction, which places the deletion of
        // processes relative to the release of the display and of the sound engine.
        g_steps.push_back(std::string("process deleted, display ") + (Graphics::pBackBuffer ? "up" : "gone") +
                          ", sound " + (nullplat::AudioOpen() ? "up" : "gone"));
    }
    int Update() override { return 1; }
};

class NotesRelease : public Screen {
public:
    void OnChar(uint8_t) override {}
    const char* GetName() override { return "NotesRelease"; }
    void InitSurface() override {}
    void Release() override {
        // The joystick count tells whether the input devices have been released yet. It is read
        // here, inside Release(), because afterwards the order could no longer be seen.
        g_steps.push_back("screen released, joysticks " + std::to_string(Input::JoystickCount));
    }
    int OnDisplay(Screen*, int) override { return 1; }
    int Update() override { return 1; }
};

TEST_F(AppTest, TheShutdownRunsInItsOrder) {
    // A static can be named inside a lambda that captures nothing, so the hook reaches the local
    // screen through this pointer.
    static NotesRelease* screen = nullptr;
    NotesRelease s;
    screen = &s;
    Hooks.StartGameDirectly = [] {
        screen->Show(0);
        // NotesDeletion returns 1 from each update and does not end by itself, so its deletion has
        // to come from the shutdown.
        PushProcess(new NotesDeletion, 1);
        RequestQuit();
    };
    Hooks.EndGame = [] { g_steps.push_back("end game"); };
    Hooks.ClearElementDefs = [] { g_steps.push_back("element defs"); };
    Hooks.FreeLevels = [] { g_steps.push_back("levels"); };
    Hooks.ReleaseLifts = [] { g_steps.push_back("lifts"); };
    Hooks.ReleaseItemDefs = [] { g_steps.push_back("item defs"); };
    // Without a joystick the count would be 0 whether or not the input had been released, and the
    // first entry of the trace would prove nothing.
    nullplat::SetJoystickCount(1);
    EXPECT_EQ(Run(), 0);
    // The input devices go before the screen; the sound engine and the
    // display after the processes, the display last.
    EXPECT_EQ(g_steps,
              (std::vector<std::string>{"screen released, joysticks 0", "end game", "element defs", "levels",
                                        "lifts", "item defs", "process deleted, display up, sound up"}));
    EXPECT_FALSE(nullplat::AudioOpen());
    EXPECT_EQ(Screens.Current, nullptr);
    int saved = LogIndex("Config saved");
    EXPECT_GE(saved, 0);
    EXPECT_LT(saved, LogIndex("Call EngineRelease()"));
}

// FrameStep() is called directly here, without AppMain(), so the test has to open the window and
// start graphics and input itself.
TEST_F(AppTest, PrintScreenHeldDownSavesOneScreenshot) {
    plat::WindowDesc d;
    plat::OpenWindow(d);
    ASSERT_EQ(Graphics::Init(800, 600, 0, 0), 1);
    ASSERT_EQ(Input::Init(1), 1);
    // Two presses: one held over three frames, then a release, then another. That must give
    // screen00 and screen01; a picture for each frame with the key down would give four.
    const bool held[] = {false, true, true, true, false, true};
    uint32_t t = 1000;
    for (bool h : held) {
        nullplat::SetKey(DIK_SYSRQ, h);
        // Each step moves the clock by a full 16 ms, so the frame cap lets every call run and
        // FrameStep() returns 1.
        nullplat::SetTicks(t += 16);
        ASSERT_EQ(FrameStep(), 1);
    }
    EXPECT_TRUE(fs::exists("screen00.jpg"));
    EXPECT_TRUE(fs::exists("screen01.jpg"));
    EXPECT_FALSE(fs::exists("screen02.jpg"));
}

TEST_F(AppTest, ClosingTheWindowRunsTheWholeShutdown) {
    // The end comes from a platform event this time, not from RequestQuit(), and must still lead
    // through EndGame and EngineRelease() to a return value of 0.
    Hooks.StartGameDirectly = [] {
        plat::Event quit;
        quit.type = plat::EventType::Quit;
        nullplat::PushEvent(quit);
    };
    Hooks.EndGame = [] { g_steps.push_back("EndGame"); };
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(g_steps, std::vector<std::string>{"EndGame"});
    EXPECT_GE(LogIndex("Return EngineRelease()"), 0);
    EXPECT_EQ(Shell.EngineReady, 0);
}

TEST_F(AppTest, ASecondCopyDoesNothing) {
    // The lock is held until the end of the test, so it is taken throughout Run(). The second copy
    // returns 0 like an ordinary run, but leaves before it has created a log, opened a window or
    // called the start hook.
    plat::InstanceLock first;
    ASSERT_TRUE(first.Acquire("Wobblemunk.exe running"));
    bool started = false;
    static bool* startedPtr = &started;
    Hooks.StartGameDirectly = [] { *startedPtr = true; };
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(started);
    EXPECT_FALSE(std::filesystem::exists("Log.txt"));
    EXPECT_FALSE(nullplat::WindowOpen());
}

TEST_F(AppTest, TheStartFollowsTheSettingsFileAndTheDetailSwitch) {
    struct Case {
        const char* name;
        const char* ini;  // null: no settings file
        std::vector<std::string> args;
        const char* firstActivity;
        int cellSize, d3d;
        const char* savedDetail;
    };
    // Whether a settings file exists decides between the direct start and the menu; an empty file
    // is enough for the menu. The low detail switch is found anywhere inside an argument, but only
    // in lower case. It saves level 0 yet gives cells of 32 with d3d 1, whereas a level 0 read
    // from the file gives cells of 4 with d3d 0.
    const Case cases[] = {
        {"no file", nullptr, {}, "direct", 16, 1, "Detail level = 1"},
        {"empty file", "", {}, "menu", 16, 1, "Detail level = 1"},
        {"detail 2", "Detail level = 2\n", {}, "menu", 8, 1, "Detail level = 2"},
        {"switch inside a word",
         "Detail level = 1\n",
         {"xxforcedetaillevellowyy"},
         "menu",
         32,
         1,
         "Detail level = 0"},
        {"switch in another case",
         "Detail level = 1\n",
         {"ForceDetailLevelLow"},
         "menu",
         16,
         1,
         "Detail level = 1"},
        {"detail 0", "Detail level = 0\n", {}, "menu", 4, 0, "Detail level = 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetSettingsToDefaults();
        fs::remove("Wobblemunk.ini");
        if (c.ini) wmtest::WriteFile("Wobblemunk.ini", std::string("[Settings]\nFullscreen = 0\n") + c.ini);
        // The line above has already written the [Settings] header, even for the case with an
        // empty text. This one overwrites it, so that the "empty file" case really starts from a
        // file of no bytes.
        if (c.ini && !*c.ini) wmtest::WriteFile("Wobblemunk.ini", "");
        g_steps.clear();
        Hooks.StartGameDirectly = [] {
            g_steps.push_back("direct");
            RequestQuit();
        };
        Hooks.StartMainMenu = [] {
            g_steps.push_back("menu");
            RequestQuit();
        };
        Hooks.ClearCurrentLevel = [](const char*) {
            // Still inside the engine's start: the light map comes next.
            g_steps.push_back("level cleared");
        };
        // The item definitions are loaded after the light map has been set up, so this hook can
        // read the cell size that the detail level led to.
        Hooks.LoadItemDefs = [] {
            g_steps.push_back("cells " + std::to_string(Lights::Map.nCellSize) + " d3d " +
                              std::to_string(Lights::Map.bD3D));
            return 1;
        };
        // The previous case ended through RequestQuit(), so the request has to be withdrawn before
        // AppMain() is started again in the same test.
        Shell.QuitRequested = 0;
        EXPECT_EQ(Run(c.args), 0);
        EXPECT_EQ(g_steps, (std::vector<std::string>{
                               "level cleared",
                               "cells " + std::to_string(c.cellSize) + " d3d " + std::to_string(c.d3d),
                               c.firstActivity}));
        // The file must exist even in the case that began without one, because the shutdown writes
        // the settings. The detail level in it is the one after the switch was applied.
        ASSERT_TRUE(fs::exists("Wobblemunk.ini"));
        EXPECT_NE(wmtest::ReadFile("Wobblemunk.ini").find(c.savedDetail), std::string::npos);
        // TearDown() does this between tests. Here AppMain() runs several times within one test,
        // so it is done after each run.
        DataSources.Clear();
    }
}

TEST_F(AppTest, TheEngineStartNamesTheStepsNobodyRegistered) {
    const char* kLevel = "EngineInit: nothing registered for the current level";
    const char* kItems = "EngineInit: nothing registered for the item definitions";
    // The level and item hooks are left unset on purpose. The engine must name each of them in the
    // log, in the order of its start steps, and still run to a return value of 0.
    Hooks.StartGameDirectly = Hooks.StartMainMenu = [] { RequestQuit(); };
    EXPECT_EQ(Run(), 0);
    int input = LogIndex("Init input devices...");
    int level = LogIndex(kLevel), items = LogIndex(kItems);
    EXPECT_GT(level, input);
    EXPECT_GT(items, level);
    EXPECT_LT(items, LogIndex("Call EngineRelease()"));

    DataSources.Clear();
    Hooks.ClearCurrentLevel = [](const char*) {};
    Hooks.LoadItemDefs = [] { return 1; };
    Shell.QuitRequested = 0;
    EXPECT_EQ(Run(), 0);
    // This also relies on each run beginning a new Log.txt, since the messages of the first run
    // would otherwise still be found.
    EXPECT_EQ(LogIndex(kLevel), -1);
    EXPECT_EQ(LogIndex(kItems), -1);
}

TEST_F(AppTest, AFailedEngineStartReleasesThePlatformButSavesNothing) {
    fs::remove_all("Data");  // no text table
    wmtest::WriteFile("Wobblemunk.ini", "[Settings]\nFullscreen = 0\nDetail level = 2\n");
    bool started = false;
    static bool* startedPtr = &started;
    Hooks.StartMainMenu = [] { *startedPtr = true; };
    // The switch is passed so that a save would be noticed: it would leave "Detail level = 0" in
    // the file, while the check below expects the text exactly as it was written, with level 2.
    EXPECT_EQ(Run({"forcedetaillevellow"}), -1);
    EXPECT_FALSE(started);
    EXPECT_FALSE(nullplat::WindowOpen());
    EXPECT_EQ(Graphics::pBackBuffer, nullptr);
    EXPECT_EQ(wmtest::ReadFile("Wobblemunk.ini"), "[Settings]\nFullscreen = 0\nDetail level = 2\n");
    // The player is told why the window went away.
    std::string log = wmtest::ReadFile("Log.txt");
    EXPECT_NE(log.find("Can't load the text table 'Data\\Texts\\eng\\str_eng.txt'"), std::string::npos);
    EXPECT_NE(log.find("The engine could not start (-1)"), std::string::npos);
}

TEST_F(AppTest, NoAudioDeviceTurnsSoundOffForTheRunAndTheFile) {
    wmtest::WriteFile("Wobblemunk.ini", "[Settings]\nFullscreen = 0\nSound enable = 1\n");
    // A missing device does not stop the start: Run() still returns 0. The setting is switched off
    // in memory and then saved, so the 1 in the file becomes a 0.
    nullplat::SetAudioFails(true);
    Hooks.StartMainMenu = [] { RequestQuit(); };
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Settings.SoundEnable, 0);
    EXPECT_NE(wmtest::ReadFile("Wobblemunk.ini").find("Sound enable = 0"), std::string::npos);
}

TEST_F(AppTest, TheEditorWorkspaceNamesTheEpisode) {
    struct Case {
        const char* file;  // null: no file
        const char* path;
    };
    // A missing file and a missing key are different cases. Without the file the Castle episode is
    // used; with a file that lacks the key the path handed over is empty, not the Castle one.
    const Case cases[] = {
        {nullptr, "Levels\\Castle\\episode.ini"},
        {"[Editor settings]\nLast workspace = Levels\\Mine\\episode.ini\n", "Levels\\Mine\\episode.ini"},
        {"[Editor settings]\nSomething else = 1\n", ""},
    };
    for (const Case& c : cases) {
        // The marker keeps a hook that was not called apart from one that was handed an empty
        // path, which the third case expects.
        g_episodeIni = "unset";
        Hooks.ClearCurrentLevel = [](const char* episodeIni) { g_episodeIni = episodeIni; };
        fs::remove_all("Editor");
        if (c.file) wmtest::WriteFile("Editor/settings.ini", c.file);
        Hooks.StartGameDirectly = Hooks.StartMainMenu = [] { RequestQuit(); };
        Shell.QuitRequested = 0;
        EXPECT_EQ(Run(), 0);
        EXPECT_EQ(g_episodeIni, c.path);
        DataSources.Clear();
    }
}

// A screen and a process that note what they see of the frame.
class StepScreen : public Screen {
public:
    void OnChar(uint8_t) override {}
    const char* GetName() override { return "StepScreen"; }
    void InitSurface() override {}
    void Release() override {}
    int OnDisplay(Screen*, int) override { return 1; }
    int Update() override {
        // Update() reports the key and the latched time as it finds them. With the key set and the
        // clock at 5000 just before the step, "key=1 t=5000" shows that input and clock were both
        // read before the screen was updated.
        g_steps.push_back("screen key=" + std::to_string(Input::KeysPressed[DIK_SPACE]) +
                          " t=" + std::to_string(GameClock::Latched));
        Graphics::DrawTarget()->ColorFill(nullptr, 0x1111);
        return 1;
    }
};

class StepProcess : public Process {
public:
    int Update() override {
        g_steps.push_back("update presents=" + std::to_string(nullplat::PresentCount()));
        return 1;
    }
    void Render() override {
        g_steps.push_back("render");
        RECT r{0, 0, 1, 1};
        // Only the top left pixel is painted, over the screen's full fill. In the presented frame
        // pixel 0 is then 0x2222 and pixel 1 is 0x1111; if the screen were drawn after the
        // processes, both would be 0x1111.
        Graphics::DrawTarget()->ColorFill(&r, 0x2222);
    }
};

TEST_F(AppTest, AFrameStepPollsUpdatesDrawsThenPresents) {
    plat::WindowDesc d;
    plat::OpenWindow(d);
    ASSERT_EQ(Graphics::Init(800, 600, 0, 0), 1);
    ASSERT_EQ(Input::Init(1), 1);
    StepScreen screen;
    screen.Show(0);
    PushProcess(new StepProcess, 0);
    nullplat::SetTicks(5000);
    nullplat::SetKey(DIK_SPACE, true);
    ASSERT_EQ(FrameStep(), 1);
    EXPECT_EQ(g_steps, (std::vector<std::string>{"screen key=1 t=5000", "update presents=0", "render"}));
    ASSERT_EQ(nullplat::PresentCount(), 1);
    EXPECT_EQ(nullplat::LastFrame()[0], 0x2222);
    EXPECT_EQ(nullplat::LastFrame()[1], 0x1111);
    EXPECT_TRUE(nullplat::LastPresentVsync());
    // The screen is a local, so it must stop being the current one before it goes out of scope.
    Screen::ReleaseCurrent();
}

TEST_F(AppTest, TheCapAllowsOneStepPerSixteenMillisecondsAcrossTheWrap) {
    plat::WindowDesc d;
    plat::OpenWindow(d);
    ASSERT_EQ(Graphics::Init(800, 600, 0, 0), 1);
    struct Case {
        uint32_t at;
        int ran;
    };
    // Eight milliseconds before the wrap, so t + 15 is already 7 and t + 16 is 8. The gap is
    // counted from the last step that ran: t + 31 is 15 ms after t + 16 and is refused, t + 32 is
    // 16 ms after it and runs.
    const uint32_t t = 0xFFFFFFF8u;
    const Case cases[] = {{t, 1},      {t + 15, 0}, {t + 16, 1}, {t + 17, 0},
                          {t + 31, 0}, {t + 32, 1}, {t + 100, 1}};
    for (const Case& c : cases) {
        nullplat::SetTicks(c.at);
        EXPECT_EQ(FrameStep(), c.ran) << c.at - t;
    }
    // Four of the seven calls ran, and a refused call presents nothing.
    EXPECT_EQ(nullplat::PresentCount(), 4);
}

TEST_F(AppTest, ActivationReachesTheEngineOnlyOnceItIsReady) {
    plat::WindowDesc d;
    plat::OpenWindow(d);
    LogStart();
    Hooks.ActivateWorld = [](int active) { g_steps.push_back("world " + std::to_string(active)); };
    Hooks.ActivateGame = [](int active) { g_steps.push_back("game " + std::to_string(active)); };
    struct Case {
        int engineReady, active;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {0, 1, {"game 1"}},  // before the engine is up
        {0, 1, {}},          // repeated: nothing
        {1, 0, {"world 0", "game 0"}},
        {1, 1, {"world 1", "game 1"}},
    };
    // Set once, outside the loop, because the cases build on each other: each starts from the
    // state the previous one left. The second case repeats the first and changes nothing, so it is
    // not logged either, and four calls give three log lines.
    Shell.AppActive = 0;
    for (const Case& c : cases) {
        Shell.EngineReady = c.engineReady;
        g_steps.clear();
        AppActivate(c.active);
        EXPECT_EQ(g_steps, c.steps);
        EXPECT_EQ(Shell.AppActive, c.active);
    }
    auto lines = wmtest::ReadLines("Log.txt");
    int logged = 0;
    for (auto& l : lines) logged += l.rfind("WM_ACTIVATEAPP = ", 0) == 0;
    EXPECT_EQ(logged, 3);
}

TEST_F(AppTest, FocusEventsAndTypedCharactersReachTheirSubsystems) {
    struct CharScreen : StepScreen {
        void OnChar(uint8_t ch) override { g_steps.push_back("char " + std::to_string(ch)); }
        int Update() override { return 1; }
    };
    static CharScreen* screen = nullptr;
    CharScreen s;
    screen = &s;
    Hooks.StartGameDirectly = [] {
        screen->Show(0);
        nullplat::PushChar(0xE9);
        plat::Event e;
        e.type = plat::EventType::FocusLost;
        nullplat::PushEvent(e);
        e.type = plat::EventType::FocusGained;
        nullplat::PushEvent(e);
        // Quit is queued behind the two focus events, so both have been handled by the time the
        // run ends.
        e.type = plat::EventType::Quit;
        nullplat::PushEvent(e);
    };
    Hooks.ActivateGame = [](int active) { g_steps.push_back("game " + std::to_string(active)); };
    EXPECT_EQ(Run(), 0);
    // The first "game 1" is the window's own activation, before any event.
    EXPECT_EQ(g_steps, (std::vector<std::string>{"game 1", "char 233", "game 0", "game 1"}));
    EXPECT_EQ(Screens.LastChar, 0xE9);
}

// Stands in for the module library: a module file holds its own name.
class TunePlayer : public MusicPlayer {
public:
    struct Tune {
        std::string name;
        bool playing = false;
    };
    std::map<uint32_t, Tune> tunes;
    // Handles count up from 1 and a freed one is not handed out again, so a stale handle, or 0,
    // finds no tune.
    uint32_t next = 1;
    uint32_t Load(const uint8_t* data, unsigned size, unsigned) override {
        tunes[next].name.assign(reinterpret_cast<const char*>(data), size);
        return next++;
    }
    bool SetPosition(uint32_t, int, int) override { return true; }
    // count() is asked first, so an unknown handle gives false and operator[] does not add an
    // entry for it. The assignment is part of the result: it yields true here, while Pause()
    // stores false and negates it.
    bool Play(uint32_t h) override { return tunes.count(h) && (tunes[h].playing = true); }
    bool Pause(uint32_t h) override { return tunes.count(h) && !(tunes[h].playing = false); }
    bool SetVolume(uint32_t, int) override { return true; }
    void Free(uint32_t h) override { tunes.erase(h); }
    int ErrorCode() override { return 0; }
    // "A playing", "A paused" or "none".
    std::string Now() {
        // Looks up the handle the engine itself holds as current, so the answer shows the engine's
        // choice of tune and not merely the last one loaded.
        auto it = tunes.find(Music.MusicHandle);
        if (it == tunes.end()) return "none";
        return it->second.name + (it->second.playing ? " playing" : " paused");
    }
};
TunePlayer* g_tunes = nullptr;

// Notes each tune that starts and the activation calls; switches the
// application away and back once the play list has moved on, then quits.
class ActivationWatcher : public Process {
public:
    int OnActivate() override {
        g_steps.push_back("process on");
        return 0;
    }
    int OnDeactivate() override {
        g_steps.push_back("process off");
        return 0;
    }
    int Update() override {
        ++frames_;
        if (frames_ == 1)
            g_steps.push_back(std::string("audio ") + (nullplat::AudioOpen() ? "open" : "closed"));
        const std::string now = g_tunes->Now();
        // Only changes are noted, so a tune that plays for many frames adds one entry. last_
        // starts as "none", which keeps the silence before the first tune out of the trace.
        if (now != last_) g_steps.push_back("tune " + now);
        last_ = now;
        // The switch happens once: frames_ is at least 1 here, so a switchedAt_ of 0 can only mean
        // "not yet". The focus events are queued and take effect after this update.
        if (now.rfind("B ", 0) == 0 && !switchedAt_) {
            switchedAt_ = frames_;
            plat::Event e;
            e.type = plat::EventType::FocusLost;
            nullplat::PushEvent(e);
            e.type = plat::EventType::FocusGained;
            nullplat::PushEvent(e);
        }
        // Leaves a few frames for the queued events: switched at frame 200, it quits at 203. The
        // limit of 400 ends a run whose play list never reaches B, which then fails on its trace
        // well before the Watchdog steps in.
        if (frames_ >= 400 || (switchedAt_ && frames_ > switchedAt_ + 2)) RequestQuit();
        return 1;
    }

private:
    int frames_ = 0, switchedAt_ = 0;
    std::string last_ = "none";
};

class ActivationScreen : public Screen {
public:
    void OnChar(uint8_t) override {}
    const char* GetName() override { return "ActivationScreen"; }
    void InitSurface() override { g_steps.push_back("screen on"); }
    void Release() override { g_steps.push_back("screen off"); }
    int OnDisplay(Screen*, int) override { return 1; }
    int Update() override { return 1; }
};

// One whole run with the data in loose files under "Data\": the frame step
// moves the episode's play list on, and switching away and back reaches the
// processes, the light map, the screen and the music. The sound engine is
// started only when the settings allow sound.
TEST_F(AppTest, AWholeRunPlaysThePlayListAndTellsEverySubsystemOfActivation) {
    // Each module file holds a single letter, which TunePlayer keeps as the tune's name. That is
    // how "A" and "B" get into the trace.
    wmtest::WriteFile("Data/Music/Music.ini", "*MUSIC A\n{\n *FILE a.xm\n}\n*MUSIC B\n{\n *FILE b.xm\n}\n");
    wmtest::WriteFile("Data/Music/a.xm", "A");
    wmtest::WriteFile("Data/Music/b.xm", "B");
    wmtest::WriteFile("Data/Levels/Castle/music_list.ini", "*TRACK A, 1\n*TRACK B, 1\n");
    for (int sound : {0, 1}) {
        SCOPED_TRACE("sound " + std::to_string(sound));
        ResetSettingsToDefaults();
        wmtest::WriteFile("Wobblemunk.ini",
                          "[Settings]\nFullscreen = 0\nSound enable = " + std::to_string(sound) + "\n");
        TunePlayer tunes;
        g_tunes = &tunes;
        // The engine is given a pointer to a local of this loop, so it is taken back after the
        // run, before tunes goes out of scope.
        FXSetMusicPlayer(&tunes);
        static ActivationScreen* screen = nullptr;
        ActivationScreen s;
        screen = &s;
        g_steps.clear();
        Hooks.StartMainMenu = [] {
            screen->Show(0);
            FXLoadMusicList();
            FXLoadPlayList("Levels\\Castle\\music_list.ini");
            PushProcess(new ActivationWatcher, 0);
        };
        // This hook is the last to be told, so its entry records what the others have done: when
        // leaving, the light map is already released and the tune paused; when returning, both are
        // back.
        Hooks.ActivateGame = [](int active) {
            g_steps.push_back("game " + std::to_string(active) + ", lights " +
                              (Lights::Ready() ? "ready" : "released") + ", tune " + g_tunes->Now());
        };
        Shell.QuitRequested = Shell.AppActive = 0;
        EXPECT_EQ(Run(), 0);
        FXSetMusicPlayer(nullptr);
        FXResetMusicState();
        DataSources.Clear();
        // Both runs must give the same trace except for the audio entry: with sound disabled the
        // audio device stays closed, but the play list still moves from A to B.
        EXPECT_EQ(g_steps, (std::vector<std::string>{
                               // The window's own activation, before the engine starts.
                               "game 1, lights released, tune none", "screen on",
                               sound ? "audio open" : "audio closed", "tune A playing",
                               "tune B playing",  // once A has faded out
                               "process off", "screen off", "game 0, lights released, tune B paused",
                               "process on", "screen on", "game 1, lights ready, tune B playing",
                               "screen off",  // the shutdown
                           }));
        // The screen of this round is about to be destroyed, and the next round must not start
        // with a pointer to it.
        Screens.Current = nullptr;
    }
}

}  // namespace
