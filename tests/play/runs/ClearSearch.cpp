// The clear search: finds, for each stage, input that clears it from its
// start, and writes it as tests/play/replays/castle_clear_NNN.replay. A
// tool run by hand after the stages or the rules change, not a test:
//   WM_CLEAR_SEARCH=all build/tests/wm_tests_play_runs --gtest_filter=ClearSearch.*
// (or WM_CLEAR_SEARCH=2,5 for some stages). It plays one player on the
// deterministic game: every few frames it forks the whole game once per
// candidate move, plays the move and a short wait in each copy, scores
// where each copy got (monsters left, trapped, the hero's distance to the
// next target, lives) and goes on with the best. It gives up on a stage
// after a bounded number of frames and says so; the replay is played again
// from a fresh start before it is written, with its digests recorded.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Settings.h"
#include "platform/null/NullPlatform.h"
#include "play/MenuSlots.h"
#include "play/Session.h"
#include "play/Stage.h"
#include "tests/play/runs/Replay.h"
#include "tests/play/runs/Stages.h"
#include "tests/support/TestSupport.h"
#include "world/World.h"

namespace fs = std::filesystem;

namespace {

// Tried in turn: another seed gives the stage's monsters other ways.
constexpr uint32_t kSeeds[] = {1234, 4711, 90125};
constexpr int kStartKey = 70;      // fire at this frame starts play
constexpr int kFirstMove = 90;     // the first decision
constexpr int kMoveFrames = 24;    // a move is held this long
constexpr int kWaitFrames = 48;    // then each copy waits before it is scored
constexpr int kMaxFrames = 14000;  // about four minutes: then the stage is given up
constexpr int kParallel = 4;       // copies playing at once

struct KeyEvent {
    int frame;
    int code;
    bool down;
};

// A move: a direction held, jump held, fire tapped at its start.
struct Move {
    int dir;  // -1 left, 0 none, 1 right
    bool jump, fire;
};

std::vector<Move> Moves() {
    std::vector<Move> out;
    for (int dir : {0, -1, 1})
        for (bool jump : {false, true})
            for (bool fire : {false, true}) out.push_back({dir, jump, fire});
    return out;
}

std::vector<KeyEvent> MoveKeys(const Move& m, int from) {
    const int left = Settings.KeyBindings[0][kBindLeft], right = Settings.KeyBindings[0][kBindRight];
    const int up = Settings.KeyBindings[0][kBindUp], fire = Settings.KeyBindings[0][kBindFire];
    std::vector<KeyEvent> out;
    out.push_back({from, left, m.dir < 0});
    out.push_back({from, right, m.dir > 0});
    out.push_back({from, up, m.jump});
    if (m.fire) {
        out.push_back({from, fire, true});
        out.push_back({from + 2, fire, false});
    }
    return out;
}

bool Moved(int stage) { return TheSession.LevelNumber.Get() != stage || Menus::IsOpen(MenuId::WinMenu); }

bool Cleared() { return TheStage.MonstersAlive == 0 && !TheStage.LevelStarting; }

// Where the game got, higher better.
double Score(int stage, int lives0, int hearts0) {
    if (Moved(stage)) return 1e12;
    const Stage& st = TheStage;
    const HeroStats& h = TheSession.Heroes[0];
    double s = 0;
    if (Cleared()) s += 1e10;
    s -= 1e8 * (lives0 - h.lives) + 2e7 * (hearts0 - h.hearts);
    const Creature& hero = st.Creatures[0];
    if (!hero.kind || hero.action == ACT_PAIN || hero.action == ACT_IN_DROP) s -= 1e8;
    int free = 0, trapped = 0;
    double nearFree = 1e9, nearTrapped = 1e9;
    for (int i = kFirstMonsterSlot; i < kMaxCreatures; ++i) {
        const Creature& c = st.Creatures[i];
        if (!c.kind) continue;
        ++free;
        s -= 2e5 * std::max(0, c.hitPoints - 1);  // a boss is worn down hit by hit
        nearFree = std::min(nearFree, double(std::fabs(c.x - hero.x) + 2 * std::fabs(c.y - hero.y)));
    }
    for (const Bubble& b : st.Bubbles) {
        if (!b.active || b.kind < KindVedro) continue;
        ++trapped;
        nearTrapped = std::min(nearTrapped, double(std::hypot(b.x - hero.x, b.y - (hero.y - hero.h / 2))));
    }
    s -= 1e6 * st.MonstersAlive + 5e5 * free;
    if (trapped)
        s -= 300 * nearTrapped;
    else if (free)
        s -= 100 * nearFree;
    return s + h.score;
}

struct Search {
    int stage = 0;
    std::vector<KeyEvent> chosen;   // what the replay will hold
    std::vector<KeyEvent> pending;  // keys to set before their frame
    int clearFrame = 0, endFrame = 0, lives0 = 0, hearts0 = 0;
    bool failed = false;
    // In a forked copy: when to score, and where to.
    int scoreAt = 0, pipeFd = -1;

    void Apply(int frame) {
        // Keys for the next frame are set now, after this one ran.
        for (const KeyEvent& k : pending)
            if (k.frame == frame + 1) nullplat::SetKey(k.code, k.down);
        pending.erase(std::remove_if(pending.begin(), pending.end(),
                                     [&](const KeyEvent& k) { return k.frame <= frame + 1; }),
                      pending.end());
    }

    // Forks one copy per move, each scored kMoveFrames + kWaitFrames on.
    Move Choose(int frame) {
        const std::vector<Move> moves = Moves();
        std::vector<double> scores(moves.size(), -1e300);
        for (size_t first = 0; first < moves.size(); first += kParallel) {
            std::vector<std::pair<pid_t, int>> running;
            for (size_t i = first; i < std::min(moves.size(), first + kParallel); ++i) {
                int fds[2];
                if (pipe(fds) != 0) continue;
                std::fflush(nullptr);
                const pid_t pid = fork();
                if (pid == 0) {
                    close(fds[0]);
                    pipeFd = fds[1];
                    scoreAt = frame + kMoveFrames + kWaitFrames;
                    for (const KeyEvent& k : MoveKeys(moves[i], frame + 1)) pending.push_back(k);
                    for (int code : {Settings.KeyBindings[0][kBindLeft], Settings.KeyBindings[0][kBindRight],
                                     Settings.KeyBindings[0][kBindUp]})
                        pending.push_back({frame + 1 + kMoveFrames, code, false});
                    return moves[i];  // the copy plays on in Run
                }
                close(fds[1]);
                running.push_back({pid, fds[0]});
                (void)i;
            }
            for (size_t j = 0; j < running.size(); ++j) {
                double v = -1e300;
                if (read(running[j].second, &v, sizeof v) != sizeof v) v = -1e300;
                close(running[j].second);
                waitpid(running[j].first, nullptr, 0);
                scores[first + j] = v;
            }
        }
        const size_t best = size_t(std::max_element(scores.begin(), scores.end()) - scores.begin());
        return moves[best];
    }

    void Observe(int frame) {
        if (scoreAt) {  // a copy
            if (frame >= scoreAt || Moved(stage) || Cleared()) {
                // Sooner is better: a clear found earlier wins.
                const double v = Score(stage, lives0, hearts0) - (Moved(stage) || Cleared() ? frame : 0);
                if (write(pipeFd, &v, sizeof v) != sizeof v) _exit(1);
                _exit(0);
            }
            Apply(frame);
            return;
        }
        if (std::getenv("WM_CLEAR_TRACE") && frame % 240 == 0)
            std::printf("  frame %d: %d monster(s) left, lives %d hearts %d, hero at %.0f,%.0f action %d\n",
                        frame, TheStage.MonstersAlive, TheSession.Heroes[0].lives,
                        TheSession.Heroes[0].hearts, double(TheStage.Creatures[0].x),
                        double(TheStage.Creatures[0].y), TheStage.Creatures[0].action);
        if (frame == kStartKey) lives0 = TheSession.Heroes[0].lives, hearts0 = TheSession.Heroes[0].hearts;
        if (!clearFrame && frame > kStartKey && Cleared()) {
            clearFrame = frame;
            // Let go of everything; the stage ends by itself.
            pending.clear();
            for (int code : {Settings.KeyBindings[0][kBindLeft], Settings.KeyBindings[0][kBindRight],
                             Settings.KeyBindings[0][kBindUp], Settings.KeyBindings[0][kBindFire]}) {
                pending.push_back({frame + 1, code, false});
                chosen.push_back({frame + 1, code, false});
            }
        }
        if (Moved(stage) || Menus::IsOpen(MenuId::GameOver)) {
            endFrame = frame;
            failed = !clearFrame;
            replay::RequestStop();
            return;
        }
        if (frame >= kMaxFrames) {
            failed = true;
            replay::RequestStop();
            return;
        }
        if (!clearFrame && frame >= kFirstMove && (frame - kFirstMove) % kMoveFrames == 0) {
            const Move m = Choose(frame);
            if (scoreAt) {  // this is a copy now
                Apply(frame);
                return;
            }
            for (const KeyEvent& k : MoveKeys(m, frame + 1)) {
                pending.push_back(k);
                chosen.push_back(k);
            }
        }
        Apply(frame);
    }
};

std::string ReplayText(uint32_t seed, int stage, const std::vector<KeyEvent>& keys, int frames,
                       int clearFrame) {
    std::ostringstream out;
    out << "# Clears stage " << stage << " of the castle from its start, one player: input found by\n"
        << "# the clear search (tests/play/runs/ClearSearch.cpp; see tests/play/README.md to\n"
        << "# make it again). The stage is cleared at frame " << clearFrame << " and over by frame " << frames
        << ".\n"
        << "seed " << seed << "\nstage " << stage << "\nplayers 1 shared 0\nframes " << frames << "\n\n"
        << std::hex << std::uppercase << "key " << std::dec << kStartKey << " 0x" << std::hex
        << int(Settings.KeyBindings[0][kBindFire]) << std::dec << " down   # fire: play starts\nkey "
        << kStartKey + 2 << " 0x" << std::hex << int(Settings.KeyBindings[0][kBindFire]) << std::dec
        << std::nouppercase << " up\n";
    // Only the changes: a key set to what it already is says nothing.
    std::vector<int> state(256, 0);
    for (const KeyEvent& k : keys) {
        if (state[size_t(k.code)] == int(k.down)) continue;
        state[size_t(k.code)] = k.down;
        out << "key " << k.frame << " 0x" << std::hex << std::uppercase << k.code << std::dec
            << std::nouppercase << (k.down ? " down" : " up") << "\n";
    }
    out << "\nexpect " << clearFrame << " -\nexpect " << frames << " -\n";
    return out.str();
}

class ClearSearch : public wmtest::DataDirTest {};

TEST_F(ClearSearch, WritesAClearingReplayPerStage) {
    const char* which = std::getenv("WM_CLEAR_SEARCH");
    if (!which) GTEST_SKIP() << "a tool: WM_CLEAR_SEARCH=all (or stage numbers) runs it";
    std::vector<int> stages = playtest::ShippedStages();
    if (std::string(which) != "all") {
        std::vector<int> asked;
        std::istringstream in(which);
        for (std::string n; std::getline(in, n, ',');) asked.push_back(std::atoi(n.c_str()));
        stages = asked;
    }
    ASSERT_FALSE(stages.empty());
    for (int stage : stages) {
        const auto start = std::chrono::steady_clock::now();
        Search search;
        uint32_t seed = 0;
        for (uint32_t s : kSeeds) {
            replay::Script script;
            script.seed = seed = s;
            script.stage = stage;
            script.players = 1;
            script.shared = 0;
            script.frames = kMaxFrames + 1;
            script.events.push_back(
                {kStartKey, replay::Event::Key, Settings.KeyBindings[0][kBindFire], 1, 0, 0});
            script.events.push_back(
                {kStartKey + 2, replay::Event::Key, Settings.KeyBindings[0][kBindFire], 0, 0, 0});
            search = Search();
            search.stage = stage;
            replay::Run(script, [&](int f) { search.Observe(f); });
            if (!search.failed && search.clearFrame) break;
            std::printf("stage %d: seed %u found nothing\n", stage, s);
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (search.failed || !search.clearFrame) {
            ADD_FAILURE() << "stage " << stage << ": no clearing input found in " << kMaxFrames
                          << " frames by " << std::size(kSeeds) << " seeds (" << seconds << " s)";
            continue;
        }
        // Played again from a fresh start, as the harness will.
        const int frames = search.endFrame + 30;
        const std::string text = ReplayText(seed, stage, search.chosen, frames, search.clearFrame);
        replay::Script check;
        std::string error;
        ASSERT_TRUE(replay::Parse(text, check, error)) << error;
        bool moved = false;
        const auto digests = replay::Run(check, [&](int) { moved = moved || Moved(stage); });
        if (!moved) {
            ADD_FAILURE() << "stage " << stage << ": the found input does not clear it when played again";
            continue;
        }
        char name[64];
        std::snprintf(name, sizeof name, "castle_clear_%03d.replay", stage);
        const fs::path out = fs::path(WM_SOURCE_DIR) / "tests/play/replays" / name;
        wmtest::WriteFile(out, replay::WithDigests(check, digests));
        std::printf("stage %d: cleared at frame %d, left at %d; searched in %.1f s -> %s\n", stage,
                    search.clearFrame, search.endFrame, seconds, out.string().c_str());
    }
}

}  // namespace
