// Any bytes as effect geometry: quads of any size and place over a small
// target of any pitch, then a light grid of any cell size with lights of any
// position, radius and colour, shadowed by a map of solid tiles, multiplied
// onto a field of any size. Nothing may read or write outside its arrays.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Graphics/D3DEffects.h"
#include "Engine/Graphics/EffectPixels.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Graphics/Lights.h"

namespace {

// Once the bytes run out, each read gives zero, so a short or empty input still drives the whole
// run, and the same bytes repeat the same case.
struct Reader {
    const uint8_t* p;
    size_t n;
    uint32_t U8() { return n ? (--n, *p++) : 0; }
    uint32_t U16() { return U8() | U8() << 8; }
    uint32_t U32() { return U16() | U16() << 16; }
    int32_t S32() { return int32_t(U32()); }
    float F() {
        // Texture coordinates over a sane range, plus the odd huge one.
        const uint32_t v = U16();
        // With the top bit clear the value runs from 0 to just under 4: 0x2000 is 8192 / 8192 =
        // 1.0. With it set the value is negative and large: 0xFFFF is -1 * 4096 = -4096.
        return (v & 0x8000) ? float(int16_t(v)) * 4096.0f : float(int16_t(v)) / 8192.0f;
    }
};

class FuzzLevel : public LightLevel {
public:
    Light lights[kLevelLights] = {};
    uint8_t solid[22][32] = {};
    int rect[4] = {0, 0, 800, 544};
    Light* LevelLights() override { return lights; }
    // Green at 300 and blue at -5 lie outside 0..255, so the light code meets ambient levels that
    // do not fit a byte.
    int AmbientRed() const override { return 40; }
    int AmbientGreen() const override { return 300; }
    int AmbientBlue() const override { return -5; }
    // Gives modes 1 to 4 from the first light: kind 6 has low bits 2, so mode 3.
    int LightMode() const override { return 1 + int(lights[0].kind & 3); }
    // Tiles beyond the 22 by 32 map count as open, so a query past the edge never indexes the
    // array.
    bool TileSolid(int r, int c) const override {
        return r >= 0 && r < 22 && c >= 0 && c < 32 && solid[r][c];
    }
    void RedrawRectangle(int& l, int& t, int& r, int& b) const override {
        l = rect[0];
        t = rect[1];
        r = rect[2];
        b = rect[3];
    }
};
// The hook is a plain function without arguments, so it finds the level through this pointer.
FuzzLevel* g_level = nullptr;
LightLevel* Hook() { return g_level; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = [] {
        LogSetMirror(false);
        Graphics::BuildColorTables();
        return true;
    }();
    (void)once;
    Reader in{data, size};
    EffectFastPaths = (in.U8() & 1) == 0;

    // Quads.
    const int tw = 1 + int(in.U8() % 64), th = 1 + int(in.U8() % 64);
    std::vector<uint16_t> texels(size_t(tw * th));
    for (uint16_t& t : texels) t = uint16_t(in.U16());
    EffectTexture tex;
    tex.FromPixels(texels.data(), tw, th, tw);
    EffectRaster raster;
    const int w = 1 + int(in.U8() % 80), h = 1 + int(in.U8() % 80), pitch = w + int(in.U8() % 9);
    // Holds exactly pitch * h pixels, so a write past the last row leaves the allocation, where a
    // sanitizer can see it.
    std::vector<uint16_t> target(size_t(pitch * h), 0x1234);
    const int quads = int(in.U8() % 6);
    for (int i = 0; i < quads; ++i) {
        EffectQuad q;
        q.x0 = int(int16_t(in.U16()));
        q.y0 = int(int16_t(in.U16()));
        // The width runs from -20 to 379, so empty and reversed quads occur: a draw of 5 puts x1
        // 15 left of x0.
        q.x1 = q.x0 + int(in.U16() % 400) - 20;
        q.y1 = q.y0 + int(in.U16() % 400) - 20;
        q.u0 = in.F();
        q.v0 = in.F();
        q.u1 = in.F();
        q.v1 = in.F();
        q.diffuse = in.U32();
        raster.Draw(target.data(), pitch, w, h, tex, q, (in.U8() & 1) != 0);
    }

    // The light grid.
    static FuzzLevel level;
    // The level is static, so without this reset the lights and tiles of the previous input would
    // leak into this one.
    level = FuzzLevel{};
    g_level = &level;
    Lights::SetLevelHook(&Hook);
    const int cells[] = {4, 8, 16, 32, 7, 3, 544, 0};
    const uint32_t pick = in.U8();
    // One byte sets both arguments: 13 picks cells[5] = 3, and its bit 8 makes the flag true.
    const int cell = cells[pick % 8];
    Lights::Init(cell, (pick & 8) != 0);
    for (int r = 0; r < 22; ++r)
        for (int c = 0; c < 32; c += 8) {
            const uint32_t bits = in.U8();
            for (int k = 0; k < 8; ++k) level.solid[r][c + k] = (bits >> k) & 1;
        }
    const int lights = int(in.U8() % kLevelLights);
    for (int i = 0; i < lights; ++i) {
        Light& l = level.lights[i];
        l.used = int32_t(in.U8() & 1);
        // A leading byte chooses between any 32-bit value and one from -100 to 899, so lights land
        // near the field often enough to matter.
        l.x = (in.U8() & 1) ? in.S32() : int32_t(in.U16() % 1000) - 100;
        l.y = (in.U8() & 1) ? in.S32() : int32_t(in.U16() % 700) - 100;
        l.radius = (in.U8() & 1) ? in.S32() : int32_t(in.U16() % 400) - 20;
        l.red = in.S32() % 1000;
        l.green = int32_t(in.U8());
        l.blue = int32_t(in.U8());
        l.kind = int32_t(in.U8() % 8);
    }
    for (int i = 0; i < 4; ++i) level.rect[i] = int(int16_t(in.U16()));
    Lights::BuildStatic();
    for (int i = 0; i < 4; ++i) Lights::AddTemporary(in.S32(), in.S32(), in.S32(), in.U32(), in.S32());
    const int fw = int(in.U16() % 900), fh = int(in.U16() % 700);
    // At least one pixel is allocated, while Multiply still receives a width or height of 0.
    std::vector<uint16_t> field(size_t(std::max(fw, 1)) * size_t(std::max(fh, 1)), 0x5A5A);
    Lights::UpdateD3D();
    if (Lights::Map.bD3D) Lights::Multiply(field.data(), std::max(fw, 1), fw, fh);
    std::vector<uint16_t> picture(size_t(800 * 544), 0x5A5A);
    Lights::ApplySoftware(picture.data(), 800);

    Lights::SetLevelHook(nullptr);
    Lights::Release();
    // Temporary lights live in a global array, so they are wiped here, as the hook and fast-path
    // switch are reset, to keep inputs independent.
    std::memset(TempLights, 0, sizeof TempLights);
    EffectFastPaths = true;
    return 0;
}
