// wm_stage: plays one stage of the Castle in a window, or shows a replay.
//   wm_stage N                a direct game at stage N, one player
//   wm_stage --replay FILE    the recorded game of FILE, frame by frame as
//                             recorded; each expect line's digest is checked
//                             (exit status 1 when one differs)
// Run from the directory holding Wobblemunk.dat and fonts\ (build/run).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "Engine/Core/Clock.h"
#include "Engine/Core/DataFile.h"
#include "Engine/Core/Log.h"
#include "Engine/Graphics/Font.h"
#include "Engine/Shell/App.h"
#include "Engine/Shell/Hooks.h"
#include "menus/MenuHooks.h"
#include "menus/ScoreHooks.h"
#include "platform/Platform.h"
#include "play/Game.h"
#include "play/PlayHooks.h"
#include "play/ReplayScript.h"
#include "play/Session.h"
#include "world/WorldHooks.h"

namespace {

int StartStage = 1;

void RegisterGameHooks() {
    RegisterWorldHooks();
    RegisterPlayHooks();
    RegisterMenuHooks();
    RegisterScoreHooks();
}

// In place of the menu or the direct start: one player at the stage asked,
// through the same new game and stage start as the game's own.
void StartAtStage() {
    Play p = ThePlay();
    p.session.TwoPlayers = 0;
    p.session.SharedLivesMode = 0;
    if (Game::LoadEpisode(p, 0, 0)) Game::NewGame(p, StartStage, 0, 0);
}

int Usage() {
    std::fprintf(stderr,
                 "usage: wm_stage N             play stage N (1..115) in a window\n"
                 "       wm_stage --replay FILE show a replay in a window\n");
    return 2;
}

int PlayStage(const char* arg, char* self) {
    char* end = nullptr;
    const long n = std::strtol(arg, &end, 10);
    if (!*arg || *end || n < 1 || n > 115) return Usage();
    StartStage = int(n);
    RegisterGameHooks();
    Hooks.StartGameDirectly = Hooks.StartMainMenu = StartAtStage;
    char* argv[] = {self, nullptr};
    return AppMain(1, argv);
}

// A replay holds only with sound on: the rules draw random numbers for the
// samples they register. Without a sound device the replay plays on SDL's
// silent one, as the tests do, rather than drift from its digests.
void SilentWhenNoSoundDevice() {
    if (!plat::Init()) return;
    const bool sound = plat::OpenAudio(
        44100, 2,
        [](void*, int16_t* out, int frames) { std::memset(out, 0, size_t(frames) * 2 * sizeof *out); },
        nullptr);
    plat::Shutdown();
    if (sound) return;
    std::fprintf(stderr, "wm_stage: no sound device; the replay plays on a silent one\n");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

int ShowReplay(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "wm_stage: cannot read %s\n", path);
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    replay::Script script;
    std::string error;
    if (!replay::Parse(text.str(), script, error)) {
        std::fprintf(stderr, "wm_stage: %s: %s\n", path, error.c_str());
        return 2;
    }
    if (!script.overlay.empty()) {
        std::fprintf(stderr,
                     "wm_stage: %s plays over the test stage \"%s\"; only the shipped stages are shown\n",
                     path, script.overlay.c_str());
        return 2;
    }

    SilentWhenNoSoundDevice();
    // The clock and the keys are the script's from the first reading on.
    plat::ScriptInput(true);
    GameClock::Start();
    LogStart();
    replay::ApplySettings(script);
    RegisterGameHooks();
    replay::Seed(script);
    DataAddSource("Wobblemunk.dat", "Data\\", 3);
    if (!plat::Init()) return 1;
    plat::WindowDesc desc;
    desc.title = "wm_stage replay";
    if (!plat::OpenWindow(desc)) {
        plat::Shutdown();
        return 1;
    }
    AppActivate(1);
    Fonts[0].Load("fonts\\font0.ttf");
    Fonts[1].Load("fonts\\font1.ttf");
    Fonts[2].Load("fonts\\font2.ttf");

    int differ = 0;
    if (EngineInit(0) == 1) {
        Play p = ThePlay();
        replay::StartGame(p, script);
        replay::Pads pads;
        const uint64_t frequency = plat::PerfFrequency();
        uint64_t due = plat::PerfCounter();
        bool quit = false;
        for (int frame = 1; frame <= script.frames && !quit; ++frame) {
            plat::Event e;
            while (plat::PollEvent(e))
                if (e.type == plat::EventType::Quit || (e.type == plat::EventType::Char && e.ch == 27))
                    quit = true;
            replay::BeforeFrame(p, script, frame, pads);
            FrameStep();
            for (const replay::Expect& x : script.expects)
                if (x.frame == frame) {
                    const std::string got = replay::Hex(replay::StateDigest());
                    const bool same = got == x.digest;
                    differ += !same;
                    std::printf("frame %d: %s %s\n", frame, got.c_str(),
                                same ? "as recorded" : ("recorded " + x.digest).c_str());
                }
            // Sixty frames a second on the real clock (the game's is the script's).
            due += frequency / 60;
            const uint64_t now = plat::PerfCounter();
            if (due > now)
                plat::SleepMs(uint32_t((due - now) * 1000 / frequency));
            else
                due = now;
        }
        std::printf("%s: %d of %zu digests differ\n", path, differ, script.expects.size());
    }
    replay::EndRun();
    return differ ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && argv[1][0] != '-') return PlayStage(argv[1], argv[0]);
    if (argc == 3 && std::string(argv[1]) == "--replay") return ShowReplay(argv[2]);
    return Usage();
}
