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
#include <vector>

#include "Engine/Graphics/FramesHolder.h"

class Surface;

struct Corona {
    uint32_t colour;  // 0xAARRGGBB given to the quad; 0 = free slot
    int32_t x, y;     // current centre
    int32_t baseX, baseY;
    int32_t kind;  // 1, 3 or 5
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

extern Corona Coronas[kMaxCoronas];
extern Flame Flames[kMaxFlames];
extern int D3DEffectsOn;
extern Surface* FlameTexture;
extern Surface* CoronaTexture;
// Empty while the effects are not created.
extern std::vector<uint8_t> FlameBuffer;
extern uint8_t FlamePalette[256][3];
extern uint32_t FlameLastStep;
extern uint32_t CoronaPulse;

// "D3D\Corona.ini": frame k - 1 is the picture of corona kind k, in texels
// of the sheet as if it were 256 x 256. Empty when not loaded.
extern FramesHolder CoronaFrames;

// Releases what exists, stores the flag and, when it is set, creates the
// flame texture and buffer, the palette, the corona texture and its frames.
// Returns 0 when anything failed; what was made stays usable.
int InitD3DEffects(int enabled);
void ReleaseD3DEffects();
void ActivateD3DEffects(int active);

void AddCorona(int x, int y, uint32_t colour, int kind);
void AddFlame(int x, int y, int halfWidth, int height);

// Once per game frame: the coronas' pulse and the flames' step.
void StepD3DEffects();
// The coronas and flames as they stand, into target.
void DrawD3DEffects(Surface* target);

// At most one fire step per 33 ms of game time; uploads the texture after it.
void StepFlames();
// Each cell := the mean of the eight neighbours of the cell below, less
// decay when above it. src holds two more rows than height.
void BlurFlame(const uint8_t* src, uint8_t* dst, int width, int height, int decay);
void UploadFlameTexture();

// ---- the rasteriser, open to tests and the benchmark ----------------------

// A 16-bit texture expanded once to 8-bit channels held in 16-bit lanes
// (red at bit 32, green at 16, blue at 0), ready for bilinear sampling.
struct EffectTexture {
    int width = 0, height = 0;
    uint32_t generation = 0;  // new with every fill: drawn quads are cached by it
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

// Adds the quad onto a 16-bit target (clipped to its size). times4 is the
// flames' four-fold modulation.
void DrawEffectQuad(uint16_t* pixels, int pitch, int width, int height, const EffectTexture& tex,
                    const EffectQuad& q, bool times4);

// One frame's quads, as the draw makes them: the corona list takes its
// jitter and jumps from the random table and moves kind-5 centres; the
// flame list changes nothing.
int BuildCoronaQuads(EffectQuad* out, int capacity);
int BuildFlameQuads(EffectQuad* out, int capacity);

// The texture the corona pass samples and the flames' expanded texture.
extern EffectTexture CoronaEffectTexture;
extern EffectTexture FlameEffectTexture;
