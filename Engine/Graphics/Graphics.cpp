/*
 * Sets up the display, converts colours between 24-bit and 16-bit form, creates and clips
 * surfaces, and presents finished frames. The Display record and pBackBuffer are shared by nearly
 * everything here, so Init has to succeed before there is anything to draw into or show. Drawing
 * goes to the surface DrawTarget picks; DXFlip copies the system buffer to the back buffer when
 * that one is in use, then presents the back buffer. Release undoes Init, and Init calls it first
 * when an earlier setup is still held.
 */
#include "Engine/Graphics/Graphics.h"

#include <cstdint>

#include "Engine/Core/Log.h"
#include "platform/Platform.h"

namespace Graphics {

namespace {

// Each channel lands in the top bits of its byte, so full white comes back slightly darker: 0xFFFF
// gives 0xF8FCF8 in 5-6-5, and 0x7FFF gives 0xF8F8F8 in 5-5-5, where bit 15 is ignored.
void FillPixelToRGB(int b555, int* table) {
    for (int p = 0; p < 65536; ++p) {
        int r, g, b = p & 0x1F;
        if (b555) {
            r = (p >> 10) & 0x1F;
            g = (p >> 5) & 0x1F;
            table[p] = (r << 19) | (g << 11) | (b << 3);
        } else {
            r = (p >> 11) & 0x1F;
            g = (p >> 5) & 0x3F;
            table[p] = (r << 19) | (g << 10) | (b << 3);
        }
    }
}

// The entries are already shifted into place, so a pixel is just the OR of three lookups. Only
// green in 5-6-5 keeps six bits; the other channels lose their low three.
void FillColorTables(DisplayState& d) {
    for (int c = 0; c < 256; ++c) {
        d.RedTo16[c] = d.b555 ? (c >> 3) << 10 : (c >> 3) << 11;
        d.GreenTo16[c] = d.b555 ? (c >> 3) << 5 : (c >> 2) << 5;
        d.BlueTo16[c] = c >> 3;
    }
    FillPixelToRGB(d.b555, d.PixelToRGB);
}

}  // namespace

// The tables are usable before Init (tests, tools): 5-6-5 from the start.
DisplayState::DisplayState()
    :
#ifdef WM_PAD_PITCH
      nPitchPad(13)
#else
      nPitchPad(0)
#endif
{
    // Member initialisers run before this body, so b555 already holds its default 0 here.
    FillColorTables(*this);
}

// Built during static initialisation, whose order across source files is not fixed: the
// constructor of a global elsewhere must not count on these tables.
DisplayState Display;
Surface* pBackBuffer = nullptr;

// In 5-6-5, 0xFF8040 becomes 0xF800 | 0x0400 | 0x0008 = 0xFC08. Bits above the low 24 are ignored.
uint16_t RGBTo16(uint32_t color) {
    return uint16_t(Display.RedTo16[(color >> 16) & 0xFF] | Display.GreenTo16[(color >> 8) & 0xFF] |
                    Display.BlueTo16[color & 0xFF]);
}

void BuildPixelToRGBTable(int* table) { FillPixelToRGB(Display.b555, table); }

void BuildColorTables() { FillColorTables(Display); }

// Tests the pointer as well as the flag, so drawing falls back to the back buffer while no system
// buffer exists. DXFlip uses the same test; the two must agree or the frame shown is not the one
// drawn.
Surface* DrawTarget() {
    return Display.bUseSystemBuffer && Display.pSystemBuffer ? Display.pSystemBuffer : pBackBuffer;
}

// A failure returns 0 without undoing the steps before it; what was already made stays in Display
// and pBackBuffer until Release or the next Init.
int Init(int width, int height, int fullscreen, int useSystemBuffer) {
    if (pBackBuffer || Display.pSystemBuffer || Display.pD3DDevice) Release();
    Display.nWidth = unsigned(width);
    Display.nHeight = unsigned(height);
    Display.bUseSystemBuffer = useSystemBuffer;
    LogPrintf("Graphics::Init( %d,%d,%d )\n", width, height, 16);
    LogPrintf("Fullscreen = %d\n", fullscreen);

    // The display object is the window and its presenter.
    if (width <= 0 || height <= 0) {
        LogPrintf("Error: DirectDrawCreateEx-> %s\n", DXErrorName(DDERR_INVALIDPARAMS));
        return 0;
    }
    // A window that is already open is reused and openedWindow is left alone, so Release does not
    // close one that somebody else opened.
    if (!plat::WindowIsOpen()) {
        plat::WindowDesc desc;
        desc.width = width;
        desc.height = height;
        desc.fullscreen = fullscreen != 0;
        if (!plat::OpenWindow(desc)) {
            LogPrintf("Error: DirectDrawCreateEx-> %s\n", DXErrorName(DDERR_NODIRECTDRAWHW));
            return 0;
        }
        Display.openedWindow = true;
    }

    // The presenter takes 5-6-5.
    Display.b555 = 0;
    // Must follow any change of b555, since the tables are not recomputed on lookup.
    BuildColorTables();

    pBackBuffer = Surface::Create(width, height);
    if (!pBackBuffer) {
        if (fullscreen)
            LogPrintf("Error: GetAttachedSurface->%s\n", DXErrorName(DDERR_OUTOFVIDEOMEMORY));
        else
            LogPrintf("Error: Create offscreen surface %s\n", DXErrorName(DDERR_OUTOFVIDEOMEMORY));
        return 0;
    }
    if (useSystemBuffer && !CreateSurface(unsigned(width), unsigned(height), &Display.pSystemBuffer,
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

    // Needs the back buffer, because the device is constructed on it.
    InitD3D();
    ReportVRAM();
    FindScreenshotIndex();
    return 1;
}

// Returns 1 even without a back buffer, and pD3DDevice is then null: test the pointer, not the
// result.
int InitD3D() {
    delete Display.pD3DDevice;
    Display.pD3DDevice = nullptr;
    LogPrintf("Init D3D started\n");
    if (!pBackBuffer) {
        LogPrintf("Error: QueryInterface for IDirect3D failed-> %s\n", DXErrorName(DDERR_INVALIDOBJECT));
        return 1;
    }
    Display.pD3DDevice = new D3DDevice(pBackBuffer);
    return 1;
}

void Release() {
    // The device goes before the back buffer it draws into.
    delete Display.pD3DDevice;
    Display.pD3DDevice = nullptr;
    SafeRelease(pBackBuffer);
    SafeRelease(Display.pSystemBuffer);
    if (Display.openedWindow) {
        plat::CloseWindow();
        Display.openedWindow = false;
    }
}

void RestoreAllSurfaces() {}

void ReportVRAM() {}

int CreateSurface(unsigned width, unsigned height, Surface** out, unsigned caps) {
    if (!out) return 0;
    // Too wide for the screen only earns a warning; the creation goes on. The kMaxSide check below
    // is the one that refuses.
    if (width > Display.nWidth)
        LogPrintf("Warning! Trying to create surface wider than screen resolution(%d,%d)!\n", int(width),
                  int(height));
    if (width == 0 || height == 0 || width > unsigned(Surface::kMaxSide) ||
        height > unsigned(Surface::kMaxSide)) {
        LogPrintf("Error: Graphics::CreateSurface-> %s\n", DXErrorName(DDERR_INVALIDPARAMS));
        return 0;
    }
    // Memory placement as a driver would report it: system memory when asked
    // for, local video memory otherwise.
    unsigned made = caps;
    if (!(caps & DDSCAPS_SYSTEMMEMORY)) made |= DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM;
    Surface* s = Surface::Create(int(width), int(height));
    if (!s) {
        LogPrintf("Error: Graphics::CreateSurface-> %s\n", DXErrorName(DDERR_OUTOFMEMORY));
        return 0;
    }
    // Only a label for the log: where pointers are wider than unsigned, the upper bits are cut
    // off.
    unsigned adr = unsigned(reinterpret_cast<uintptr_t>(s));
    // Two bytes per pixel, without any pitch padding: 640x480 is reported as 614400.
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

// No lock state is kept. Step from row to row by the pitch, not the width, as padding can make it
// larger.
int LockSurface(Surface* surface, uint16_t** pixels, int* pitchInPixels) {
    if (!surface || !pixels || !pitchInPixels) return 0;
    *pixels = surface->Pixels();
    *pitchInPixels = surface->Pitch();
    return 1;
}

int UnlockSurface(Surface* /*surface*/) { return 1; }

void SetColorKey(Surface* surface, uint16_t key) {
    if (surface) surface->SetColorKey(key);
}

// Adjusts x, y and src in place, even when it returns 0. With x = -10 and a source 0..50 wide,
// left becomes 10 and x 0, leaving 40 columns; with x = 780 the same source is cut to 20. At x =
// -60 left passes right and nothing is left to draw.
int ClipBlit(int* x, int* y, RECT* src) {
    if (*x < 0) {
        src->left -= *x;
        *x = 0;
    }
    // Comes after the left clip so that the width tested is the one already trimmed.
    if (*x + (src->right - src->left) > 800) src->right = src->left - *x + 800;
    if (*y < 0) {
        src->top -= *y;
        *y = 0;
    }
    if (*y + (src->bottom - src->top) > int(Display.nHeight))
        src->bottom = src->top - *y + int(Display.nHeight);
    return src->top < src->bottom && src->left < src->right ? 1 : 0;
}

}  // namespace Graphics

void DXFlip(int waitVSync) {
    using namespace Graphics;
    if (!pBackBuffer) return;
    // The presenter is handed only the back buffer, so the system buffer has to be copied there
    // first, without a colour key so that key-coloured pixels are copied too.
    if (Display.bUseSystemBuffer && Display.pSystemBuffer)
        pBackBuffer->BltFast(0, 0, Display.pSystemBuffer, nullptr, DDBLTFAST_NOCOLORKEY);
    plat::Present(pBackBuffer->Pixels(), pBackBuffer->Width(), pBackBuffer->Height(), pBackBuffer->Pitch(),
                  waitVSync != 0);
}

const char* DXErrorName(int result) {
    // The order must follow the numeric order of the codes, as the lookup indexes by result - 1.
    // The row width of 34 just fits the longest name, DDERR_PRIMARYSURFACEALREADYEXISTS, with its
    // terminator.
    static constexpr char kNames[][34] = {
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
    // Catches a name added or dropped without its code, but not two names swapped.
    static_assert(sizeof(kNames) / sizeof(kNames[0]) == DDERR_NOBLTHW, "one name per code");
    if (result >= DDERR_GENERIC && result <= DDERR_NOBLTHW) return kNames[result - 1];
    return "Not defined error";
}
