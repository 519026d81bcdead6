#pragma once
// The replay harness: the whole engine over the scripted backend, a game
// started as the direct start does (the menus registered as in the program), stepped frame by frame on a
// clock that moves 16 ms a frame, with scripted keys and joysticks, the full frame (play update and drawing)
// and a digest of the game state.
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
#include <functional>
#include <string>
#include <vector>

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

// Runs the script from a fresh engine in the current directory (which must
// hold nothing of the game's); observe, when given, is called after every
// frame with its number. Returns the digest after each expect's frame, in
// the expects' order. The engine is shut down again at the end.
std::vector<std::string> Run(const Script& script, const std::function<void(int)>& observe = {});

// Asked from observe: Run ends after the frame just run.
void RequestStop();

// The file's text with its expect lines replaced by digests.
std::string WithDigests(const Script& script, const std::vector<std::string>& digests);

}  // namespace replay
