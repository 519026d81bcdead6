#pragma once
// Recorded games: the replay file, its digest of the game state and the
// steps that play it on a running engine. The play tests run them over the
// scripted backend; wm_stage shows them in the window. Keys, joysticks and
// the clock go through plat::Script*, so both play the same frames.
//
// A replay file (tests/play/replays/*.replay), one command a line, "#"
// starts a comment:
//   seed N                    the random table's seed
//   stage N                   the stage the new game starts at (default 1)
//   players N shared S        one or two players, shared lives 0/1
//   device P D                player P (1, 2) plays with the keyboard (0) or
//                             a joystick (1), joystick P - 1
//   frames N                  how many frames to run
//   key F CODE down|up        a key (game key code, decimal or 0x..) at frame F
//   joy F INDEX X Y BUTTONS   joystick INDEX: raw axes and a button mask
//   warp F N                  an item's warp by N stages at frame F
//   clear F                   every monster gone at frame F (the stage ends)
//   overlay NAME              the test stage tests/play/stages/NAME (its .ini
//                             files, and its levels as the build compiled
//                             them) laid over the pack as loose files
//   item F NUMBER EFFECT SCORE  a bonus item standing at hero 1's feet
//   letter F HERO LETTER      hero 1 or 2 takes letter 0..5 as from its bubble
//   expect F DIGEST           the state digest after frame F ("-" to record)
// WM_REPLAY_RECORD=1 in the environment rewrites the expect lines of the
// files run with the digests of this build (after an intended rule change).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "play/Play.h"

namespace replay {

struct Event {
    int frame = 0;
    enum Kind { Key, Joy, Warp, Clear, Item, Letter } kind = Key;
    int a = 0, b = 0, c = 0, d = 0;
};

struct Expect {
    int frame = 0;
    std::string digest;
};

struct Script {
    uint32_t seed = 1;
    int stage = 1;
    int players = 2;
    int shared = 1;
    int frames = 0;
    int devices[2] = {0, 0};
    std::string overlay;
    std::vector<Event> events;
    std::vector<Expect> expects;
    std::vector<std::string> lines;  // the file as read, for recording
};

// False (with the reason in error) on a line it cannot read.
bool Parse(const std::string& text, Script& script, std::string& error);

// The digest of the game state now: actor tables, hero stats, play
// counters, the stage frame and number, the random cursors.
uint64_t StateDigest();
std::string Hex(uint64_t v);

// The settings a replay plays under (the defaults, windowed, no frame cap,
// the script's devices), whatever the settings file says.
void ApplySettings(const Script& script);
// The random generators from the script's seed.
void Seed(const Script& script);
// A new game as the script asks: the first episode, its stage and players.
void StartGame(Play p, const Script& script);
// Before frame `frame` runs: its events, then the clock 16 ms on.
struct Pads {
    plat::JoystickState joys[2];
};
void BeforeFrame(Play p, const Script& script, int frame, Pads& pads);

// After a run: the game ended and the engine and the platform down, as the
// program's shutdown does, but with no settings written.
void EndRun();

// The file's text with its expect lines replaced by digests.
std::string WithDigests(const Script& script, const std::vector<std::string>& digests);

}  // namespace replay
