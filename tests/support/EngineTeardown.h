#pragma once
// The engine a test started by hand (processes, sound, input, graphics)
// ended the one way, as the next test expects to find it. A whole run of the
// program ends through replay::EndRun instead.

#include "Engine/Core/Input.h"
#include "Engine/Core/Process.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Sound/FXSystem.h"

namespace wmtest {

inline void ReleaseEngine() {
    ProcessManagerReset();
    FXRelease();
    Input::Release();
    Input::Reset();
    Graphics::Release();
}

}  // namespace wmtest
