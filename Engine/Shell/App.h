#pragma once
// The program's entry and its one thread of control: a single instance,
// the log and the settings, the window, the engine, the first activity, the
// main loop with its frame step, activation, and the shutdown.

#include <cstdint>

// The program; app/main.cpp hands over the command line.
int AppMain(int argc, char** argv);

// The shell's own state, for the run of the program.
struct ShellRecord {
    int32_t QuitRequested = 0;   // 1 ends the main loop after the current pass
    int32_t AppActive = 0;       // frame steps run only while non-zero
    int32_t EngineReady = 0;     // 1 from a successful EngineInit until EngineRelease
    uint32_t LastFrameTime = 0;  // platform ms of the last frame step that ran
    // 1 until a settings file has been read: without one the first activity
    // is a game started at once instead of the main menu.
    int32_t StartDirectly = 1;
};
extern ShellRecord Shell;
// The episode description used when a game starts without a path. The
// editor's last workspace replaces it at engine start: the shell hands it
// to the world (ShellHooks::ClearCurrentLevel).
constexpr int kEpisodeIniPathSize = 256;
constexpr char kDefaultEpisodeIni[] = "Levels\\Castle\\episode.ini";

void RequestQuit();

// 1 on success, 0 when the graphics layer failed, -1 when the input devices
// or the text table failed.
int EngineInit(int fullscreen);
void EngineRelease();
// Restores or releases engine resources; nothing before EngineReady.
void EngineActivate(int active);

// One frame: 1 when it ran, 0 when the 60 FPS cap held it back.
int FrameStep();
// The application was switched to (1) or away from (0): every subsystem is
// told. A repeated state changes nothing.
void AppActivate(int active);
// The shutdown steps after the main loop, whatever ended it.
void AppShutdown();
