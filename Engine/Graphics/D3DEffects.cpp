// The flames' and coronas' simulation: the lists the level fills, the fire
// stepped and blurred on the game clock, the resources made and released,
// and each frame's quads handed to the rasteriser (EffectRaster.cpp).

#include "Engine/Graphics/D3DEffects.h"

#include <algorithm>
#include <cstring>

#include "Engine/Core/Clock.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Graphics/EffectPixels.h"
#include "Engine/Graphics/Graphics.h"

D3DEffectsState D3DEffects;

namespace {

int Draw() { return RandomDraw(RandomCursor); }

// Positions come from level files: far off screen is as good as anywhere
// there, and keeps every sum of the quads inside an int.
int Tame(int v) { return std::clamp(v, -(1 << 20), 1 << 20); }
}  // namespace

// Takes the first free slot; when all are taken the corona is dropped silently. Since colour 0
// marks a free slot, a corona added with colour 0 leaves its slot free. Any kind is stored, and
// Shown() decides later whether it is stepped and drawn.
void AddCorona(int x, int y, uint32_t colour, int kind) {
    x = Tame(x);
    y = Tame(y);
    for (Corona& c : D3DEffects.Coronas) {
        if (c.colour != 0) continue;
        c.colour = colour;
        c.x = c.baseX = x;
        c.y = c.baseY = y;
        c.kind = kind;
        c.jitter = 0;
        return;
    }
}

void AddFlame(int x, int y, int halfWidth, int height) {
    x = Tame(x);
    y = Tame(y);
    // With both sizes held to 0..4096 and the position to about a million either way, y - 2 *
    // height in BuildFlameQuads cannot overflow.
    halfWidth = std::clamp(halfWidth, 0, 1 << 12);
    height = std::clamp(height, 0, 1 << 12);
    for (Flame& f : D3DEffects.Flames) {
        if (f.used) continue;
        f.used = -1;
        f.x = x;
        f.y = y;
        f.halfWidth = halfWidth;
        f.height = height;
        return;
    }
}

void BlurFlame(const uint8_t* src, uint8_t* dst, int width, int height, int decay) {
    // One run of cells: row ends wrap into the next row, as the fire always did.
    const int w = width;
    // The bounds keep every read inside src: the last p reads up to width * height - 2 + 2 * width
    // + 1, which for 64 x 64 is cell 4223, the last of 66 rows. The first and last cells of dst
    // are therefore never written.
    for (int p = 1; p <= width * height - 2; ++p) {
        const int s = src[p - 1] + src[p] + src[p + 1] + src[p + w - 1] + src[p + w + 1] +
                      src[p + 2 * w - 1] + src[p + 2 * w] + src[p + 2 * w + 1];
        if (s == 0) {
            dst[p] = 0;
            continue;
        }
        const int v = s / 8;
        // With decay 5, a sum of 80 gives 10 and then 5, but a sum of 40 gives 5 and stays 5. Heat
        // at or below decay fades only through the averaging and its rounding down.
        dst[p] = uint8_t(v > decay ? v - decay : v);
    }
}

void StepFlames() {
    // The buffer is empty while the effects are not created; the exact size also backs the raw row
    // offsets used below.
    if (D3DEffects.FlameBuffer.size() != size_t(kFlameWidth * kFlameRows)) return;
    const uint32_t now = GameClock::Now();
    // The unsigned difference stays right when the clock wraps. Storing now, not the last step
    // plus 33, means a long frame costs one step and is not caught up afterwards.
    if (now - D3DEffects.FlameLastStep < kFlameStepMs) return;
    D3DEffects.FlameLastStep = now;

    uint8_t* b = D3DEffects.FlameBuffer.data();
    // The fire climbs one row: rows 1..63 move onto 0..62. The ranges overlap, so this has to be
    // memmove. New heat is seeded after it, or it would be shifted away from its rows.
    std::memmove(b, b + kFlameWidth, size_t(63 * kFlameWidth));
    // 24, 26, 28 or 30 sparks go into row 63, columns 16..47, with heat 200..254. One number gives
    // both column and heat: 100 lands in column 16 + 4 = 20 with heat 200 + 45 = 245. Sparks may
    // hit the same cell, and the later one wins.
    const int n63 = (Draw() % 4) * 2 + 24;
    for (int i = 0; i < n63; ++i) {
        const int v = Draw();
        b[63 * kFlameWidth + 16 + v % 32] = uint8_t(200 + v % 55);
    }
    // Row 62 gets 6 or 7 sparks, in the narrower columns 24..39.
    const int n62 = ((Draw() % 4) + 12) / 2;
    for (int i = 0; i < n62; ++i) {
        const int v = Draw();
        b[62 * kFlameWidth + 24 + v % 16] = uint8_t(200 + v % 55);
    }
    // Zeroed each time because BlurFlame skips the first and last cell and the two extra rows,
    // which would otherwise keep old values after the swap.
    D3DEffects.blurTarget.assign(D3DEffects.FlameBuffer.size(), 0);
    BlurFlame(b, D3DEffects.blurTarget.data(), kFlameWidth, kFlameTextureSize, 5);
    // After the swap b points into blurTarget, so it must not be used as the fire from here on.
    D3DEffects.FlameBuffer.swap(D3DEffects.blurTarget);
    UploadFlameTexture();
}

// ---- resources --------------------------------------------------------------

namespace {

// Maps heat to red, green and blue: 40 gives (40, 10, 0), 100 gives (100, 50, 0), and everything
// from 128 up is white.
void BuildFlamePalette() {
    for (int i = 0; i < 256; ++i) {
        uint8_t* e = D3DEffects.FlamePalette[i];
        if (i < 64) {
            e[0] = uint8_t(i);
            e[1] = uint8_t(i / 4);
            e[2] = 0;
        } else if (i < 128) {
            e[0] = uint8_t(i);
            e[1] = uint8_t(i / 2);
            e[2] = 0;
        } else {
            e[0] = e[1] = e[2] = 255;
        }
    }
}

// The corona sheet and its frame list; a missing picture leaves the corona
// pass without resources.
int LoadCoronaResources() {
    if (!Graphics::LoadTexture("D3D\\corona32.bmp", &D3DEffects.CoronaTexture)) return 0;
    // The picture is of no use without its frames, so a failure here releases it as well, and the
    // corona pass finds either both or neither.
    if (!D3DEffects.CoronaFrames.Init("D3D\\Corona.ini") || D3DEffects.CoronaFrames.Count() == 0) {
        D3DEffects.CoronaFrames.Clear();
        SafeRelease(D3DEffects.CoronaTexture);
        return 0;
    }
    D3DEffects.CoronaEffectTexture.FromSurface(*D3DEffects.CoronaTexture);
    return 1;
}

}  // namespace

int InitD3DEffects(int enabled) {
    // An activation may come without a deactivation before it.
    ReleaseD3DEffects();
    // Stored even when 0. ReleaseD3DEffects leaves it alone, which lets ActivateD3DEffects create
    // the resources again with the same choice.
    D3DEffects.enabled = enabled;
    if (!enabled) return 1;
    int ok = 1;
    // Each part is made on its own: a missing corona picture must not cost
    // the flames, nor the flames the coronas.
    if (!Graphics::CreateSurface(kFlameTextureSize, kFlameTextureSize, &D3DEffects.FlameTexture,
                                 DDSCAPS_TEXTURE)) {
        LogPrintf("Couldn't create 8bit texture for flame '%s'\n", DXErrorName(DDERR_OUTOFMEMORY));
        ok = 0;
    } else {
        D3DEffects.FlameBuffer.assign(size_t(kFlameWidth * kFlameRows), 0);
        BuildFlamePalette();
        D3DEffects.FlameEffectTexture.FromSurface(*D3DEffects.FlameTexture);
    }
    if (!LoadCoronaResources()) ok = 0;
    return ok;
}

// Frees only the resources. The corona and flame slots, the flag and the pulse stay, so what the
// level added is shown again after the next activation.
void ReleaseD3DEffects() {
    SafeRelease(D3DEffects.FlameTexture);
    SafeRelease(D3DEffects.CoronaTexture);
    D3DEffects.FlameBuffer = {};
    D3DEffects.CoronaFrames.Clear();
    D3DEffects.CoronaEffectTexture = EffectTexture();
    D3DEffects.FlameEffectTexture = EffectTexture();
}

void ActivateD3DEffects(int active) {
    if (active)
        InitD3DEffects(D3DEffects.enabled);
    else
        ReleaseD3DEffects();
}

void UploadFlameTexture() {
    if (!D3DEffects.FlameTexture || D3DEffects.FlameBuffer.size() != size_t(kFlameWidth * kFlameRows)) return;
    uint16_t* pixels = nullptr;
    int pitch = 0;
    if (!Graphics::LockSurface(D3DEffects.FlameTexture, &pixels, &pitch)) return;
    const int w = std::min(D3DEffects.FlameTexture->Width(), kFlameWidth);
    const int h = std::min(D3DEffects.FlameTexture->Height(), kFlameTextureSize);
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = D3DEffects.FlameBuffer.data() + y * kFlameWidth;
        // The pitch counts 16-bit pixels, not bytes, as it is added to a uint16_t pointer.
        uint16_t* dst = pixels + size_t(y) * size_t(pitch);
        for (int x = 0; x < w; ++x) {
            const uint8_t* e = D3DEffects.FlamePalette[src[x]];
            dst[x] = uint16_t(Graphics::Display.RedTo16[e[0]] | Graphics::Display.GreenTo16[e[1]] |
                              Graphics::Display.BlueTo16[e[2]]);
        }
    }
    Graphics::UnlockSurface(D3DEffects.FlameTexture);
    // The rasteriser samples this expanded copy, not the surface. Without the refresh the flames
    // would stand still, as its digest is also what cached quads are looked up by.
    D3DEffects.FlameEffectTexture.FromSurface(*D3DEffects.FlameTexture);
}

// ---- quads ------------------------------------------------------------------

namespace {

// Half the side of a corona's quad: kind 5 swells and shrinks with the pulse.
int CoronaHalfSize(int slot, int kind) {
    // Kind 5 runs a cycle of 64 pulses: t = 0 gives 32, 31 gives 1, 32 gives 0 and 63 gives 31.
    // The 32 added per slot puts neighbouring slots in opposite phase, one at its largest while
    // the next is at 0.
    if (kind != 5) return kind == 1 ? 16 : 48;
    const uint32_t t = D3DEffects.CoronaPulse + 32u * uint32_t(slot);
    return (t & 32) ? int(t % 32) : int(32 - t % 32);
}

// Stepping and quad building share this test, so a corona that is not shown uses up no random
// numbers.
bool Shown(const Corona& c) { return c.colour != 0 && (c.kind == 1 || c.kind == 3 || c.kind == 5); }

}  // namespace

void StepCoronas() {
    for (int i = 0; i < kMaxCoronas; ++i) {
        Corona& c = D3DEffects.Coronas[i];
        if (!Shown(c)) continue;
        c.jitter = c.kind != 5 ? Draw() % 2 : 0;
        // The jump comes at size 0, when nothing of the corona is visible. It is measured from the
        // base, -16..15 each way, so repeated jumps do not drift.
        if (c.kind == 5 && CoronaHalfSize(i, c.kind) == 0) {
            c.x = c.baseX + Draw() % 32 - 16;
            c.y = c.baseY + Draw() % 32 - 16;
        }
    }
}

int BuildCoronaQuads(EffectQuad* out, int capacity) {
    int n = 0;
    for (int i = 0; i < kMaxCoronas; ++i) {
        const Corona& c = D3DEffects.Coronas[i];
        if (!Shown(c)) continue;
        const int h = CoronaHalfSize(i, c.kind);
        RECT f;
        // A kind without a frame in the list is skipped, and so is whatever exceeds capacity.
        if (!D3DEffects.CoronaFrames.GetRect(c.kind - 1, &f) || n >= capacity) continue;
        EffectQuad& q = out[n++];
        // At half size 0 the quad is empty, and EffectRaster::Draw returns at once for it.
        q.x0 = c.x - h;
        q.x1 = c.x + h;
        q.y0 = c.y + c.jitter - h;
        q.y1 = c.y + c.jitter + h;
        // Always divided by 256, whatever the sheet's real size: a frame edge at 64 becomes 0.25
        // of the texture.
        q.u0 = float(f.left) / 256.0f;
        q.v0 = float(f.top) / 256.0f;
        q.u1 = float(f.right) / 256.0f;
        q.v1 = float(f.bottom) / 256.0f;
        q.diffuse = c.colour;
    }
    return n;
}

int BuildFlameQuads(EffectQuad* out, int capacity) {
    int n = 0;
    for (const Flame& f : D3DEffects.Flames) {
        if (!f.used || n >= capacity) continue;
        EffectQuad& q = out[n++];
        q.x0 = f.x - f.halfWidth;
        q.x1 = f.x + f.halfWidth;
        // The quad stands on y and rises twice the height: y = 300 with height 40 covers rows 220
        // to 299.
        q.y0 = f.y - 2 * f.height;
        q.y1 = f.y;
        // v stops at 62/64: the two bottom rows are where new heat is seeded.
        q.u0 = 0.0f;
        q.v0 = 0.0f;
        q.u1 = 1.0f;
        q.v1 = 0.96875f;
        q.diffuse = 0xFFFFFFFFu;
    }
    return n;
}

namespace {

// Draws the quads, added onto the target.
void DrawAdditiveQuads(Surface* target, const EffectTexture& picture, const EffectQuad* quads, int n,
                       bool flame) {
    if (!target) return;
    for (int i = 0; i < n; ++i)
        D3DEffects.raster.Draw(target->Pixels(), target->Pitch(), target->Width(), target->Height(), picture,
                               quads[i], flame);
}

}  // namespace

void StepD3DEffects() {
    if (!D3DEffects.enabled) return;
    // Advanced before StepCoronas, so the size tested there is the size the following draw uses.
    // The counter's wrap is seamless because 2^32 is a multiple of the 64-pulse cycle.
    ++D3DEffects.CoronaPulse;
    // Only coronas that are drawn take their numbers, as they always did.
    if (!D3DEffects.CoronaEffectTexture.Empty() && D3DEffects.CoronaFrames.Count() > 0) StepCoronas();
    if (D3DEffects.FlameTexture && !D3DEffects.FlameBuffer.empty()) StepFlames();
}

void DrawD3DEffects(Surface* target) {
    if (!D3DEffects.enabled) return;
    // One array serves both passes in turn, so it is sized for the longer list.
    EffectQuad quads[kMaxCoronas > kMaxFlames ? kMaxCoronas : kMaxFlames];

    if (!D3DEffects.CoronaEffectTexture.Empty() && D3DEffects.CoronaFrames.Count() > 0) {
        const int n = BuildCoronaQuads(quads, kMaxCoronas);
        DrawAdditiveQuads(target, D3DEffects.CoronaEffectTexture, quads, n, false);
    }

    if (D3DEffects.FlameTexture && !D3DEffects.FlameBuffer.empty()) {
        const int n = BuildFlameQuads(quads, kMaxFlames);
        DrawAdditiveQuads(target, D3DEffects.FlameEffectTexture, quads, n, true);
    }
}
