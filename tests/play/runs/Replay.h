#pragma once
// The replay harness: the whole engine over the scripted backend, a game
// started as the direct start does (the menus registered as in the program),
// stepped frame by frame on a clock that moves 16 ms a frame, with scripted
// keys and joysticks, the full frame (update, animate and, unless the game
// screen's drawing is off, the drawing pass) and a digest of the game state.
//
// The file format, the digest and the frame steps are in play/ReplayScript.h.

#include <functional>
#include <string>
#include <vector>

#include "play/ReplayScript.h"

namespace replay {

// Runs the script from a fresh engine in the current directory (which must
// hold nothing of the game's); observe, when given, is called after every
// frame with its number. Returns the digest after each expect's frame, in
// the expects' order. The engine is shut down again at the end.
std::vector<std::string> Run(const Script& script, const std::function<void(int)>& observe = {});

// Asked from observe: Run ends after the frame just run.
void RequestStop();

}  // namespace replay
