/*
 * Keeps the 16-bit display state and carries a frame from drawing to the window. Init opens the
 * window if needed, builds the colour tables, makes the back buffer and the optional system
 * buffer, then puts the 3-D device on the back buffer. Drawers use DrawTarget, and DXFlip brings a
 * system buffer into the back buffer before presenting it. The globals below are shared by these
 * steps, so the buffers and device exist only between Init and Release, while the colour tables
 * work from program start.
 */
#include "Engine/Graphics/Graphics.h"

#include <cstdint>

#include "Engine/Core/Log.h"
#include "platform/Platform.h"

namespace Graphics {

unsigned nWidth = 800;
unsigned nHeight = 600;
unsigned nBitsPerPixel = 16;
int bFullscreen = 0;
int bUseSystemBuffer = 0;
int b555 = 0;

Surface* pBackBuffer = nullptr;
Surface* pSystemBuffer = nullptr;
D3DInterface* pD3D = nullptr;
D3DDevice* pD3DDevice = nullptr;

// Each entry is already shifted to its place in the pixel, so a colour is converted by OR-ing
// three lookups.
int RedTo16[256];
int GreenTo16[256];
int BlueTo16[256];
int PixelToRGB[65536];

namespace {

// Records window ownership: set only when Init itself opens the window, so Release leaves a window
// opened elsewhere alone.
bool g_openedWindow = false;

// The tables are usable before Init (tests, tools): 5-6-5 from the start.
struct TablesAtStart {
    // b555 has a constant initialiser, so it is already 0 when this constructor runs at program
    // start.
    TablesAtStart() { BuildColorTables(); }
} g_tablesAtStart;

}  // namespace

uint16_t RGBTo16(uint32_t color) {
    // Bits above the low 24 are ignored. In 5-6-5, 0xFF8040 gives 0xF800 | 0x0400 | 0x0008 =
    // 0xFC08.
    return uint16_t(RedTo16[(color >> 16) & 0xFF] | GreenTo16[(color >> 8) & 0xFF] | BlueTo16[color & 0xFF]);
}

void BuildPixelToRGBTable(int* table) {
    for (int p = 0; p < 65536; ++p) {
        int r, g, b = p & 0x1F;
        if (b555) {
            r = (p >> 10) & 0x1F;
            g = (p >> 5) & 0x1F;
            table[p] = (r << 19) | (g << 11) | (b << 3);
        } else {
            r = (p >> 11) & 0x1F;
            g = (p >> 5) & 0x3F;
            // Each channel moves to the top of its byte: green has six bits, so it shifts by 8 + 2
            // where five-bit channels add 3. Pixel 0xFC08 becomes 0xF88040; the bits dropped on
            // the way in stay 0.
            table[p] = (r << 19) | (g << 10) | (b << 3);
        }
    }
}

void BuildColorTables() {
    for (int c = 0; c < 256; ++c) {
        // The low bits are cut off, not rounded: five bits are kept per channel, or six for green
        // in 5-6-5. Red starts at bit 10 or 11 to make room for that green.
        RedTo16[c] = b555 ? (c >> 3) << 10 : (c >> 3) << 11;
        GreenTo16[c] = b555 ? (c >> 3) << 5 : (c >> 2) << 5;
        BlueTo16[c] = c >> 3;
    }
    BuildPixelToRGBTable(PixelToRGB);
}

// Falls back to the back buffer when the flag is set but no system buffer exists; the result is
// null before Init.
Surface* DrawTarget() { return bUseSystemBuffer && pSystemBuffer ? pSystemBuffer : pBackBuffer; }

int Init(int width, int height, int fullscreen, int useSystemBuffer) {
    // A repeated Init starts afresh. Release also closes a window that Init opened, so the check
    // below opens one with the new size.
    if (pBackBuffer || pSystemBuffer || pD3DDevice) Release();
    nWidth = unsigned(width);
    nHeight = unsigned(height);
    nBitsPerPixel = 16;
    bFullscreen = fullscreen;
    bUseSystemBuffer = useSystemBuffer;
    LogPrintf("Graphics::Init( %d,%d,%d )\n", width, height, 16);
    LogPrintf("Fullscreen = %d\n", fullscreen);

    // The display object is the window and its presenter.
    if (width <= 0 || height <= 0) {
        LogPrintf("Error: DirectDrawCreateEx-> %s\n", DXErrorName(DDERR_INVALIDPARAMS));
        return 0;
    }
    // A window that is already open is used as it is; the size and mode asked for are not applied
    // to it.
    if (!plat::WindowIsOpen()) {
        plat::WindowDesc desc;
        desc.width = width;
        desc.height = height;
        desc.fullscreen = fullscreen != 0;
        if (!plat::OpenWindow(desc)) {
            LogPrintf("Error: DirectDrawCreateEx-> %s\n", DXErrorName(DDERR_NODIRECTDRAWHW));
            return 0;
        }
        g_openedWindow = true;
    }

    // The presenter takes 5-6-5.
    b555 = 0;
    BuildColorTables();

    pBackBuffer = Surface::Create(width, height, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE);
    if (!pBackBuffer) {
        if (fullscreen)
            LogPrintf("Error: GetAttachedSurface->%s\n", DXErrorName(DDERR_OUTOFVIDEOMEMORY));
        else
            LogPrintf("Error: Create offscreen surface %s\n", DXErrorName(DDERR_OUTOFVIDEOMEMORY));
        return 0;
    }
    // nWidth was set above, so the width warning in CreateSurface stays quiet here. A failure from
    // here on leaves the back buffer in place until Release or the next Init.
    if (useSystemBuffer && !CreateSurface(unsigned(width), unsigned(height), &pSystemBuffer,
                                          DDSCAPS_SYSTEMMEMORY | DDSCAPS_OFFSCREENPLAIN)) {
        LogPrintf("Error: Create additional system buffer\n");
        return 0;
    }
    uint16_t* px = nullptr;
    int pitch = 0;
    if (!LockSurface(pBackBuffer, &px, &pitch)) {
        LogPrintf("Error: Lock surface (define lPitch) %s\n", DXErrorName(DDERR_SURFACEBUSY));
        return 0;
    }
    UnlockSurface(pBackBuffer);

    InitD3D();
    ReportVRAM();
    FindScreenshotIndex();
    return 1;
}

int InitD3D() {
    // Deleting the old pair first lets this be called again without a leak. Without a back buffer
    // both pointers stay null and the result is still 1, so test pD3DDevice rather than the return
    // value.
    delete pD3DDevice;
    pD3DDevice = nullptr;
    delete pD3D;
    pD3D = nullptr;
    LogPrintf("Init D3D started\n");
    if (!pBackBuffer) {
        LogPrintf("Error: QueryInterface for IDirect3D failed-> %s\n", DXErrorName(DDERR_INVALIDOBJECT));
        return 1;
    }
    pD3D = new D3DInterface;
    pD3DDevice = new D3DDevice(pBackBuffer);
    D3DDevice& d = *pD3DDevice;
    d.SetRenderState(D3DRENDERSTATE_DITHERENABLE, 1);
    d.SetRenderState(D3DRENDERSTATE_ALPHATESTENABLE, 1);
    d.SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
    d.SetRenderState(D3DRENDERSTATE_LIGHTING, 0);
    d.SetRenderState(D3DRENDERSTATE_SHADEMODE, D3DSHADE_GOURAUD);
    for (int st = 0; st < D3DDevice::kStages; ++st) {
        d.SetTextureStageState(st, D3DTSS_MAGFILTER, D3DTFG_LINEAR);
        d.SetTextureStageState(st, D3DTSS_MINFILTER, D3DTFN_LINEAR);
        d.SetTextureStageState(st, D3DTSS_ADDRESSU, D3DTADDRESS_MIRROR);
        d.SetTextureStageState(st, D3DTSS_ADDRESSV, D3DTADDRESS_MIRROR);
    }
    return 1;
}

void Release() {
    // The device was built on the back buffer, so it goes before that surface is released.
    delete pD3DDevice;
    pD3DDevice = nullptr;
    delete pD3D;
    pD3D = nullptr;
    SafeRelease(pBackBuffer);
    SafeRelease(pSystemBuffer);
    if (g_openedWindow) {
        plat::CloseWindow();
        g_openedWindow = false;
    }
}

void RestoreAllSurfaces() {}

void ReportVRAM() {}

int CreateSurface(unsigned width, unsigned height, Surface** out, unsigned caps) {
    if (!out) return 0;
    if (width > nWidth)
        LogPrintf("Warning! Trying to create surface wider than screen resolution(%d,%d)!\n", int(width),
                  int(height));
    // Both sides are bounded before they are cast to int and multiplied for the byte count.
    if (width == 0 || height == 0 || width > unsigned(Surface::kMaxSide) ||
        height > unsigned(Surface::kMaxSide)) {
        LogPrintf("Error: Graphics::CreateSurface-> %s\n", DXErrorName(DDERR_INVALIDPARAMS));
        return 0;
    }
    // Memory placement as a driver would report it: system memory when asked
    // for, local video memory otherwise.
    unsigned made = caps;
    if (!(caps & DDSCAPS_SYSTEMMEMORY)) made |= DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM;
    Surface* s = Surface::Create(int(width), int(height), made);
    if (!s) {
        LogPrintf("Error: Graphics::CreateSurface-> %s\n", DXErrorName(DDERR_OUTOFMEMORY));
        return 0;
    }
    // Cut to 32 bits for the log line only; it is never turned back into a pointer.
    unsigned adr = unsigned(reinterpret_cast<uintptr_t>(s));
    int bytes = int(width * height * 2);
    if (made & DDSCAPS_SYSTEMMEMORY)
        LogPrintf("Surface has been created adr: %x (%dx%dx16bit) == %d bytes [system]\n", adr, int(width),
                  int(height), bytes);
    else
        LogPrintf("Surface has been created adr: %x (%dx%dx16bit) == %d bytes [%s]\n", adr, int(width),
                  int(height), bytes, (made & DDSCAPS_LOCALVIDMEM) ? "vram" : "agp");
    ReportVRAM();
    *out = s;
    LogPrintf("\n");
    return 1;
}

int LockSurface(Surface* surface, uint16_t** pixels, int* pitchInPixels) {
    if (!surface || !pixels || !pitchInPixels) return 0;
    *pixels = surface->Pixels();
    *pitchInPixels = surface->Pitch();
    return 1;
}

// Locking only hands out the surface's pointer and pitch, so there is nothing to undo.
int UnlockSurface(Surface* /*surface*/) { return 1; }

void SetColorKey(Surface* surface, uint16_t key) {
    if (surface) surface->SetColorKey(key);
}

int ClipBlit(int* x, int* y, RECT* src) {
    // Cutting the left edge comes first, because the right-hand test uses the narrowed width. With
    // x = -10 and a source of 0..50, the source becomes 10..50 drawn at 0.
    if (*x < 0) {
        src->left -= *x;
        *x = 0;
    }
    // With x = 780 and a width of 50, right becomes left + 20. At x = 810 it becomes left - 10, an
    // empty rectangle that makes the result 0. The point and rectangle are changed even then.
    if (*x + (src->right - src->left) > 800) src->right = src->left - *x + 800;
    if (*y < 0) {
        src->top -= *y;
        *y = 0;
    }
    if (*y + (src->bottom - src->top) > int(nHeight)) src->bottom = src->top - *y + int(nHeight);
    return src->top < src->bottom && src->left < src->right ? 1 : 0;
}

}  // namespace Graphics

void DXFlip(int waitVSync) {
    using namespace Graphics;
    if (!pBackBuffer) return;
    // The presenter is given the back buffer only, so the system buffer is copied over it first,
    // without a colour key so that no pixel is skipped.
    if (bUseSystemBuffer && pSystemBuffer)
        pBackBuffer->BltFast(0, 0, pSystemBuffer, nullptr, DDBLTFAST_NOCOLORKEY);
    plat::Present(pBackBuffer->Pixels(), pBackBuffer->Width(), pBackBuffer->Height(), pBackBuffer->Pitch(),
                  waitVSync != 0);
}

const char* DXErrorName(int result) {
    static const char* const kNames[] = {
        "DDERR_GENERIC",
        "DDERR_UNSUPPORTED",
        "DDERR_OUTOFMEMORY",
        "DDERR_EXCEPTION",
        "DDERR_INVALIDPARAMS",
        "DIERR_NOTINITIALIZED",
        "E_HANDLE",
        "DDERR_INCOMPATIBLEPRIMARY",
        "DDERR_INVALIDCAPS",
        "DDERR_INVALIDOBJECT",
        "DDERR_INVALIDPIXELFORMAT",
        "DDERR_NOALPHAHW",
        "DDERR_NOCOOPERATIVELEVELSET",
        "DDERR_NOEXCLUSIVEMODE",
        "DDERR_INVALIDRECT",
        "DDERR_NOFLIPHW",
        "DDERR_OUTOFVIDEOMEMORY",
        "DDERR_NOZBUFFERHW",
        "DDERR_NOOVERLAYHW",
        "DDERR_SURFACEBUSY",
        "DDERR_INVALIDDIRECTDRAWGUID",
        "DDERR_WASSTILLDRAWING",
        "DDERR_SURFACELOST",
        "DDERR_DIRECTDRAWALREADYCREATED",
        "DDERR_NODIRECTDRAWHW",
        "DDERR_NOEMULATION",
        "DDERR_NOMIPMAPHW",
        "DDERR_PRIMARYSURFACEALREADYEXISTS",
        "DDERR_UNSUPPORTEDMODE",
        "DDERR_NOBLTHW",
    };
    // This checks the number of names, not their order: a new code needs its name at the matching
    // position.
    static_assert(sizeof(kNames) / sizeof(kNames[0]) == DDERR_NOBLTHW, "one name per code");
    // Codes start at 1 and the array at 0, so 5 reads entry 4, "DDERR_INVALIDPARAMS". The range
    // test keeps 0 and negative results out of the array.
    if (result >= DDERR_GENERIC && result <= DDERR_NOBLTHW) return kNames[result - 1];
    return "Not defined error";
}
