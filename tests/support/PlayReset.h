#pragma once
// The play state a whole-engine test starts from, as at program start: the
// screen stack, the process lists, input, the pause edges, the session and
// stage records, the counters that live beside them, the panel's faces and
// the tips' scheduler.

#include "Engine/Core/Input.h"
#include "Engine/Core/Process.h"
#include "Engine/Core/Screen.h"
#include "play/Controls.h"
#include "play/Hud.h"
#include "play/Session.h"
#include "play/Stage.h"
#include "play/Tips.h"
#include "world/Level.h"

namespace playtest {

inline void ResetPlayState() {
    ProcessManagerReset();
    // No screen shown yet: every run's game screen would stay stacked, and
    // after sixteen runs none could be shown.
    Screens.Current = nullptr;
    for (Screen*& s : Screens.Stack) s = nullptr;
    Screens.Depth = 0;
    Input::Reset();
    Controls::ResetPauseEdges();
    SecretIndex = 0;
    GemNameCounter = 0;
    TheSession = Session{};
    TheStage = Stage{};
    TheHud = HudRecord{};  // the panel's faces draw random numbers by their timers
    // The tips' scheduler lives for the program (its entries are read
    // again with each episode).
    TipsObject.TipWait = 0;
    TipsObject.QueueCount = 0;
    TipsObject.TipHandle = ProcessHandle{};
}

}  // namespace playtest
