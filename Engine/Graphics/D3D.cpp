/*
 * Stores render states, stage states and texture pointers as plain values for other code to read
 * back; nothing is drawn here. Setters drop an index outside their table and getters answer it
 * with 0 or null, so neither touches memory beyond the arrays. BeginScene and EndScene only flip a
 * flag and must alternate.
 */
#include "Engine/Graphics/D3D.h"

D3DDevice::D3DDevice(Surface* target) : target_(target) {
    render_[D3DRENDERSTATE_SHADEMODE] = D3DSHADE_FLAT;
    render_[D3DRENDERSTATE_SRCBLEND] = D3DBLEND_ONE;
    render_[D3DRENDERSTATE_DESTBLEND] = D3DBLEND_ZERO;
    render_[D3DRENDERSTATE_LIGHTING] = 1;
    for (int st = 0; st < kStages; ++st) {
        // Only stage 0 starts active; a later stage needs its own colour operation set before it
        // counts as enabled.
        stage_[st][D3DTSS_COLOROP] = st == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        stage_[st][D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        stage_[st][D3DTSS_COLORARG2] = D3DTA_DIFFUSE;
        stage_[st][D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
        stage_[st][D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
        stage_[st][D3DTSS_MAGFILTER] = D3DTFG_POINT;
        stage_[st][D3DTSS_MINFILTER] = D3DTFN_POINT;
    }
}

void D3DDevice::SetRenderState(D3DRenderState s, uint32_t value) {
    if (s >= 0 && s < D3DRENDERSTATE_COUNT) render_[s] = value;
}

uint32_t D3DDevice::GetRenderState(D3DRenderState s) const {
    // A 0 can also be a stored value, so it does not prove that the state was out of range.
    return s >= 0 && s < D3DRENDERSTATE_COUNT ? render_[s] : 0;
}

void D3DDevice::SetTextureStageState(int stage, D3DTextureStageState s, uint32_t value) {
    if (stage >= 0 && stage < kStages && s >= 0 && s < D3DTSS_COUNT) stage_[stage][s] = value;
}

uint32_t D3DDevice::GetTextureStageState(int stage, D3DTextureStageState s) const {
    return stage >= 0 && stage < kStages && s >= 0 && s < D3DTSS_COUNT ? stage_[stage][s] : 0;
}

void D3DDevice::SetTexture(int stage, Surface* texture) {
    if (stage >= 0 && stage < kStages) texture_[stage] = texture;
}

Surface* D3DDevice::GetTexture(int stage) const {
    return stage >= 0 && stage < kStages ? texture_[stage] : nullptr;
}

int D3DDevice::BeginScene() {
    // A refused begin leaves the open scene as it was, so one EndScene still closes it.
    if (inScene_) return 0;
    inScene_ = true;
    return 1;
}

int D3DDevice::EndScene() {
    if (!inScene_) return 0;
    inScene_ = false;
    return 1;
}
