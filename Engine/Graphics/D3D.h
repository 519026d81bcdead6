#pragma once
// The 3-D device of the game is software: this record keeps the render
// states and texture-stage states as the display's setup and the flame and
// corona passes set them, the surface they draw into and the frame's scene
// bracket. Nothing draws by reading the states: the effects' rasteriser
// (EffectRaster.cpp) is handed its addition and modulation directly, and
// the light map is drawn apart from the device. The getters read the record
// back.

#include <cstdint>

class Surface;

enum D3DRenderState : int {
    D3DRENDERSTATE_DITHERENABLE,
    D3DRENDERSTATE_ALPHATESTENABLE,
    D3DRENDERSTATE_ALPHABLENDENABLE,
    D3DRENDERSTATE_LIGHTING,
    D3DRENDERSTATE_SHADEMODE,
    D3DRENDERSTATE_SRCBLEND,
    D3DRENDERSTATE_DESTBLEND,
    D3DRENDERSTATE_COUNT
};

enum D3DShadeMode : uint32_t { D3DSHADE_FLAT = 1, D3DSHADE_GOURAUD = 2 };

enum D3DBlend : uint32_t {
    D3DBLEND_ZERO = 1,
    D3DBLEND_ONE = 2,
    D3DBLEND_SRCCOLOR = 3,
    D3DBLEND_SRCALPHA = 5,
    D3DBLEND_INVSRCALPHA = 6,
    D3DBLEND_DESTCOLOR = 9,
};

enum D3DTextureStageState : int {
    D3DTSS_COLOROP,
    D3DTSS_COLORARG1,
    D3DTSS_COLORARG2,
    D3DTSS_ADDRESSU,
    D3DTSS_ADDRESSV,
    D3DTSS_MAGFILTER,
    D3DTSS_MINFILTER,
    D3DTSS_COUNT
};

enum D3DTextureOp : uint32_t {
    D3DTOP_DISABLE = 1,
    D3DTOP_SELECTARG1 = 2,
    D3DTOP_SELECTARG2 = 3,
    D3DTOP_MODULATE = 4,
    D3DTOP_MODULATE2X = 5,
    D3DTOP_MODULATE4X = 6,
};
enum D3DTextureArg : uint32_t { D3DTA_DIFFUSE = 0, D3DTA_TEXTURE = 2 };
enum D3DTextureAddress : uint32_t { D3DTADDRESS_WRAP = 1, D3DTADDRESS_MIRROR = 2, D3DTADDRESS_CLAMP = 3 };
enum D3DTextureFilter : uint32_t { D3DTFG_POINT = 1, D3DTFG_LINEAR = 2 };
enum D3DTextureMinFilter : uint32_t { D3DTFN_POINT = 1, D3DTFN_LINEAR = 2 };

class D3DDevice {
public:
    static constexpr int kStages = 8;

    // A device drawing into target (not owned; the back buffer). States
    // start at the usual defaults: no blending, flat shading, stage 0
    // modulating texture by diffuse, wrap addressing, point filtering.
    explicit D3DDevice(Surface* target);

    Surface* Target() const { return target_; }

    void SetRenderState(D3DRenderState s, uint32_t value);
    uint32_t GetRenderState(D3DRenderState s) const;
    // Stages outside 0..7 are ignored (and read as 0).
    void SetTextureStageState(int stage, D3DTextureStageState s, uint32_t value);
    uint32_t GetTextureStageState(int stage, D3DTextureStageState s) const;
    // The texture of a stage (not owned); null for none.
    void SetTexture(int stage, Surface* texture);
    Surface* GetTexture(int stage) const;

    // A scene brackets the frame's 3-D drawing; nested begins fail.
    int BeginScene();
    int EndScene();
    bool InScene() const { return inScene_; }

private:
    Surface* target_;
    bool inScene_ = false;
    uint32_t render_[D3DRENDERSTATE_COUNT] = {};
    uint32_t stage_[kStages][D3DTSS_COUNT] = {};
    Surface* texture_[kStages] = {};
};

// Stands for the 3-D interface of the display object; present whenever the
// device is.
struct D3DInterface {};
