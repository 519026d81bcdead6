/*
 * One flag pairs the calls: a begin or end out of turn returns 0 and changes nothing.
 */
#include "Engine/Graphics/D3D.h"

int D3DDevice::BeginScene() {
    if (inScene_) return 0;
    inScene_ = true;
    return 1;
}

int D3DDevice::EndScene() {
    if (!inScene_) return 0;
    inScene_ = false;
    return 1;
}
