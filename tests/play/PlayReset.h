#pragma once
// The play state a whole-engine test starts from, as at program start: the
// process lists, input, the pause edges, the session and stage records and
// the counters that live beside them.

#include "Engine/Core/Input.h"
#include "Engine/Core/Process.h"
#include "play/Controls.h"
#include "play/Session.h"
#include "play/Stage.h"
#include "world/Level.h"

namespace playtest {

inline void ResetPlayState() {
    ProcessManagerReset();
    Input::Reset();
    Controls::ResetPauseEdges();
    SecretIndex = 0;
    GemNameCounter = 0;
    TheSession = Session{};
    TheStage = Stage{};
}

}  // namespace playtest
