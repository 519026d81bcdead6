#pragma once
// One frame of the effects as the game screen runs it: the step in the
// animate pass, then the drawing into the current draw target.

#include "Engine/Graphics/D3DEffects.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Graphics/Lights.h"

namespace effecttest {

inline void EffectsFrame() {
    StepD3DEffects();
    DrawD3DEffects(Graphics::DrawTarget());
}

inline void LightsFrame() {
    Lights::StepD3D();
    Lights::DrawD3D(Graphics::DrawTarget());
}

}  // namespace effecttest
