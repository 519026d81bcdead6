#pragma once
// 16-bit surfaces in memory. Everything the game shows is drawn into these:
// sprite sheets, textures, the back buffer. There is no video memory and no
// lost surface; the platform presenter shows the finished back buffer.
//
// A Surface is
//   - RGB565 pixels (the display format; see Graphics::Display.b555),
//   - a pitch in pixels that may exceed the width (rows are Pitch() pixels
//     apart; code that assumes Pitch() == Width() is wrong, and the test
//     build option WM_PAD_PITCH pads every pitch to catch it),
//   - an optional source colour key used by keyed blits,
//   - reference-counted: Create gives a count of 1, AddRef adds one,
//     Release drops one and deletes the surface at 0. An animation copy that
//     shares a sheet AddRefs it; every owner Releases its own reference.
//     SafeRelease(p) releases and clears a pointer.
//
// Blits follow the old hardware rules: a rectangle that does not lie wholly
// inside its surface is refused with DDERR_INVALIDRECT and nothing at all is
// drawn. Callers that want clipping use Graphics::ClipBlit first.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// A rectangle in pixels; right and bottom are exclusive.
struct RECT {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Result codes of the display layer (DD_OK is success). Their names come
// from DXErrorName.
enum DXResult : int {
    DD_OK = 0,
    DDERR_GENERIC = 1,
    DDERR_UNSUPPORTED,
    DDERR_OUTOFMEMORY,
    DDERR_EXCEPTION,
    DDERR_INVALIDPARAMS,
    DIERR_NOTINITIALIZED,
    E_HANDLE,
    DDERR_INCOMPATIBLEPRIMARY,
    DDERR_INVALIDCAPS,
    DDERR_INVALIDOBJECT,
    DDERR_INVALIDPIXELFORMAT,
    DDERR_NOALPHAHW,
    DDERR_NOCOOPERATIVELEVELSET,
    DDERR_NOEXCLUSIVEMODE,
    DDERR_INVALIDRECT,
    DDERR_NOFLIPHW,
    DDERR_OUTOFVIDEOMEMORY,
    DDERR_NOZBUFFERHW,
    DDERR_NOOVERLAYHW,
    DDERR_SURFACEBUSY,
    DDERR_INVALIDDIRECTDRAWGUID,
    DDERR_WASSTILLDRAWING,
    DDERR_SURFACELOST,
    DDERR_DIRECTDRAWALREADYCREATED,
    DDERR_NODIRECTDRAWHW,
    DDERR_NOEMULATION,
    DDERR_NOMIPMAPHW,
    DDERR_PRIMARYSURFACEALREADYEXISTS,
    DDERR_UNSUPPORTEDMODE,
    DDERR_NOBLTHW,
};

// Surface caps. Graphics::CreateSurface takes them; they only choose the
// memory word of its log line.
constexpr unsigned DDSCAPS_OFFSCREENPLAIN = 0x40;
constexpr unsigned DDSCAPS_SYSTEMMEMORY = 0x800;
constexpr unsigned DDSCAPS_TEXTURE = 0x1000;
constexpr unsigned DDSCAPS_3DDEVICE = 0x2000;
constexpr unsigned DDSCAPS_VIDEOMEMORY = 0x4000;
constexpr unsigned DDSCAPS_LOCALVIDMEM = 0x10000000;

// BltFast flags. DDBLTFAST_WAIT is accepted and means nothing here.
constexpr unsigned DDBLTFAST_NOCOLORKEY = 0x0;
constexpr unsigned DDBLTFAST_SRCCOLORKEY = 0x1;
constexpr unsigned DDBLTFAST_WAIT = 0x10;

class Surface {
public:
    // A new surface with a count of 1, or null for a size of 0, a side over
    // kMaxSide or no memory (the allocation never throws). Pixels start black. Use Graphics::CreateSurface
    // in game code (it logs); this is the bare allocation.
    static Surface* Create(int width, int height);
    static constexpr int kMaxSide = 16384;

    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    unsigned AddRef();
    // Returns the count left; the surface is gone when it is 0.
    unsigned Release();
    unsigned RefCount() const { return refs_; }

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Pitch() const { return pitch_; }  // in pixels, >= Width()
    uint16_t* Pixels() { return pixels_.get(); }
    const uint16_t* Pixels() const { return pixels_.get(); }
    uint16_t* Row(int y) { return pixels_.get() + size_t(y) * size_t(pitch_); }
    const uint16_t* Row(int y) const { return pixels_.get() + size_t(y) * size_t(pitch_); }

    bool HasColorKey() const { return hasKey_; }
    uint16_t ColorKey() const { return key_; }
    void SetColorKey(uint16_t key) {
        key_ = key;
        hasKey_ = true;
    }

    // Copies srcRect of src (null: all of src) to (x, y) of this surface.
    // With DDBLTFAST_SRCCOLORKEY, source pixels equal to src's colour key
    // leave the destination as it was (a source without a key copies every
    // pixel). src may be this surface, also with overlapping rectangles.
    // DDERR_INVALIDRECT (nothing drawn) unless the source rectangle is a
    // non-empty part of src and the destination lies inside this surface;
    // DDERR_INVALIDPARAMS for a null src.
    int BltFast(int x, int y, Surface* src, const RECT* srcRect, unsigned flags);

    // Fills rect (null: the whole surface) with one pixel value; the colour-
    // fill blit. DDERR_INVALIDRECT (nothing drawn) when rect does not fit.
    int ColorFill(const RECT* rect, uint16_t color);

private:
    Surface(int width, int height, int pitch);
    ~Surface() = default;

    int width_;
    int height_;
    int pitch_;
    unsigned refs_ = 1;
    bool hasKey_ = false;
    uint16_t key_ = 0;
    std::unique_ptr<uint16_t[]> pixels_;
};

// Releases p when set and clears it.
inline void SafeRelease(Surface*& p) {
    if (p) p->Release();
    p = nullptr;
}

// Row kernels behind BltFast, exposed for the benchmark and the tests.
// The keyed copy is a select per pixel without a branch, so it vectorises.
void BlitRowCopy(uint16_t* dst, const uint16_t* src, int count);
void BlitRowKeyed(uint16_t* dst, const uint16_t* src, int count, uint16_t key);
