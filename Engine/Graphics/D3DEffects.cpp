#include "Engine/Graphics/D3DEffects.h"

#include <cstring>

#include "Engine/Core/Clock.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"

Corona Coronas[kMaxCoronas];
Flame Flames[kMaxFlames];
int D3DEffectsOn = 0;
Surface* FlameTexture = nullptr;
Surface* CoronaTexture = nullptr;
std::vector<uint8_t> FlameBuffer;
uint8_t FlamePalette[256][3];
uint32_t FlameLastStep = 0;
uint32_t CoronaPulse = 0;

namespace {

int Draw() { return RandomDraw(RandomCursor); }

std::vector<uint8_t> g_blurTarget;

}  // namespace

void AddCorona(int x, int y, uint32_t colour, int kind) {
    for (Corona& c : Coronas) {
        if (c.colour != 0) continue;
        c.colour = colour;
        c.x = c.baseX = x;
        c.y = c.baseY = y;
        c.kind = kind;
        return;
    }
}

void AddFlame(int x, int y, int halfWidth, int height) {
    for (Flame& f : Flames) {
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
    for (int p = 1; p <= width * height - 2; ++p) {
        const int s = src[p - 1] + src[p] + src[p + 1] + src[p + w - 1] + src[p + w + 1] +
                      src[p + 2 * w - 1] + src[p + 2 * w] + src[p + 2 * w + 1];
        if (s == 0) {
            dst[p] = 0;
            continue;
        }
        const int v = s / 8;
        dst[p] = uint8_t(v > decay ? v - decay : v);
    }
}

void StepFlames() {
    if (FlameBuffer.size() != size_t(kFlameWidth * kFlameRows)) return;
    const uint32_t now = GameClock::Now();
    if (now - FlameLastStep < kFlameStepMs) return;
    FlameLastStep = now;

    uint8_t* b = FlameBuffer.data();
    std::memmove(b, b + kFlameWidth, size_t(63 * kFlameWidth));
    const int n63 = (Draw() % 4) * 2 + 24;
    for (int i = 0; i < n63; ++i) {
        const int v = Draw();
        b[63 * kFlameWidth + 16 + v % 32] = uint8_t(200 + v % 55);
    }
    const int n62 = ((Draw() % 4) + 12) / 2;
    for (int i = 0; i < n62; ++i) {
        const int v = Draw();
        b[62 * kFlameWidth + 24 + v % 16] = uint8_t(200 + v % 55);
    }
    g_blurTarget.assign(FlameBuffer.size(), 0);
    BlurFlame(b, g_blurTarget.data(), kFlameWidth, kFlameTextureSize, 5);
    FlameBuffer.swap(g_blurTarget);
    UploadFlameTexture();
}

void UploadFlameTexture() {}
