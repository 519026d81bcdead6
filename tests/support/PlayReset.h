#pragma once
// The play state a whole-engine test starts from, as at program start: the
// engine's screen stack, process lists and input, then fresh play records
// (the world, the game in progress, the stage, what play keeps for the run
// and the pictures of play).

#include "Engine/Core/Input.h"
#include "Engine/Core/Process.h"
#include "Engine/Core/Screen.h"
#include "play/PlayRun.h"
#include "play/Session.h"
#include "play/Stage.h"
#include "world/World.h"

namespace playtest {

inline void ResetPlayState() {
    ProcessManagerReset();
    // No screen shown yet: every run's game screen would stay stacked, and
    // after sixteen runs none could be shown.
    Screens.Current = nullptr;
    for (Screen*& s : Screens.Stack) s = nullptr;
    Screens.Depth = 0;
    Input::Reset();
    TheWorld = World();
    TheSession = Session{};
    TheStage = Stage{};
    ThePlayRun = PlayRun{};
    PlayAnims = PlayAnimations{};
}

}  // namespace playtest
