#pragma once
// Flames and coronas: the level's light sources shown as textured quads
// added onto the finished frame. There is no 3D device here: a small
// rasteriser of our own covers each screen-space quad with the same pixel
// rules as the old hardware path, samples the 16-bit texture bilinearly,
// modulates by the quad's colour and adds with per-channel saturation.
//
// Each pass runs only when its own resources exist, so a missing corona
// picture costs the coronas and nothing else.

#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/Graphics/FramesHolder.h"

class Surface;

struct Corona {
    uint32_t colour;  // 0xAARRGGBB given to the quad; 0 = free slot
    int32_t x, y;     // current centre
    int32_t baseX, baseY;
    int32_t kind;  // 1, 3 or 5
    int32_t jitter;  // this frame's vertical shake (kinds 1 and 3), set by the step
};

struct Flame {
    int32_t used;  // -1 in use, 0 free
    int32_t x, y;  // bottom centre
    int32_t halfWidth, height;
};

constexpr int kMaxCoronas = 32;
constexpr int kMaxFlames = 32;
constexpr int kFlameWidth = 64;
constexpr int kFlameRows = 66;  // two rows below the texture feed the blur
constexpr int kFlameTextureSize = 64;
constexpr uint32_t kFlameStepMs = 33;

// ---- the rasteriser, open to tests and the benchmark ----------------------

// A 16-bit texture expanded once to 8-bit channels held in 16-bit lanes
// (red at bit 32, green at 16, blue at 0), ready for bilinear sampling.
struct EffectTexture {
    int width = 0, height = 0;
    uint64_t digest = 0;  // of the size and texels: drawn quads are cached by it
    std::vector<uint64_t> texels;
    void FromSurface(const Surface& s);
    void FromPixels(const uint16_t* pixels, int width, int height, int pitch);
    bool Empty() const { return texels.empty(); }
};

// A screen-space quad [x0, x1) x [y0, y1) with texture coordinates at its
// corners (u0, v0 top-left, u1, v1 bottom-right) and one diffuse colour.
struct EffectQuad {
    int x0, y0, x1, y1;
    float u0, v0, u1, v1;
    uint32_t diffuse;  // 0xAARRGGBB; alpha unused
};

// The rasteriser with its working memory: the filter's per-column taps and
// the filtered and drawn pictures of recent quads, kept across frames.
class EffectRaster {
public:
    EffectRaster();
    ~EffectRaster();
    EffectRaster(const EffectRaster&) = delete;
    EffectRaster& operator=(const EffectRaster&) = delete;

    // Adds the quad onto a 16-bit target (clipped to its size). times4 is
    // the flames' four-fold modulation.
    void Draw(uint16_t* pixels, int pitch, int width, int height, const EffectTexture& tex,
              const EffectQuad& q, bool times4);

    struct Work;  // EffectRaster.cpp

private:
    std::unique_ptr<Work> work_;
};

// The coronas' frame step: kinds 1 and 3 take their jitter from the random
// table, a kind-5 corona at the low of its pulse jumps about its base.
void StepCoronas();
// One frame's quads, as the draw makes them from the lists as they stand.
int BuildCoronaQuads(EffectQuad* out, int capacity);
int BuildFlameQuads(EffectQuad* out, int capacity);

// ---- the effects' state ----------------------------------------------------

// Everything of the flames and coronas, from the engine's start to its
// release: the slots the level fills, the resources, the fire and the
// rasteriser that draws them. The fields carry the effects' own names.
struct D3DEffectsState {
    Corona Coronas[kMaxCoronas] = {};
    Flame Flames[kMaxFlames] = {};
    int enabled = 0;  // the flag last given to InitD3DEffects
    Surface* FlameTexture = nullptr;
    Surface* CoronaTexture = nullptr;
    // Empty while the effects are not created.
    std::vector<uint8_t> FlameBuffer;
    uint8_t FlamePalette[256][3] = {};
    uint32_t FlameLastStep = 0;
    uint32_t CoronaPulse = 0;
    // "D3D\Corona.ini": frame k - 1 is the picture of corona kind k, in
    // texels of the sheet as if it were 256 x 256. Empty when not loaded.
    FramesHolder CoronaFrames;
    // The texture the corona pass samples and the flames' expanded texture.
    EffectTexture CoronaEffectTexture;
    EffectTexture FlameEffectTexture;
    // The fire step blurs into this and swaps it with FlameBuffer.
    std::vector<uint8_t> blurTarget;
    EffectRaster raster;
};
extern D3DEffectsState D3DEffects;

// Releases what exists, stores the flag and, when it is set, creates the
// flame texture and buffer, the palette, the corona texture and its frames.
// Returns 0 when anything failed; what was made stays usable.
int InitD3DEffects(int enabled);
void ReleaseD3DEffects();
void ActivateD3DEffects(int active);

void AddCorona(int x, int y, uint32_t colour, int kind);
void AddFlame(int x, int y, int halfWidth, int height);

// Once per game frame: the coronas' pulse, jitter and jumps, and the
// flames' step.
void StepD3DEffects();
// The coronas and flames as they stand, into target.
void DrawD3DEffects(Surface* target);

// At most one fire step per 33 ms of game time; uploads the texture after it.
void StepFlames();
// Each cell := the mean of the eight neighbours of the cell below, less
// decay when above it. src holds two more rows than height.
void BlurFlame(const uint8_t* src, uint8_t* dst, int width, int height, int decay);
void UploadFlameTexture();
