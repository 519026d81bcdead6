#pragma once
// The display layer: the display's record and the back buffer, the draw target, surface creation,
// locking, colour keys, clipping, the colour tables, presentation and the
// software 3-D device. Surfaces live in memory (Surface.h); DXFlip hands the
// finished frame to the platform presenter.
//
// Every drawer draws into Graphics::Display.pSystemBuffer when
// Graphics::Display.bUseSystemBuffer is set, else into Graphics::pBackBuffer
// (Graphics::DrawTarget() gives the one in use).

#include <cstdint>

#include "Engine/Graphics/D3D.h"
#include "Engine/Graphics/EffectPixels.h"
#include "Engine/Graphics/Surface.h"

class Bitmap;
struct RgbImage;

namespace Graphics {

// ---- the display (set by Init) ----
// What Init set up, the colour tables of its pixel layout and the screenshot
// count: one record, alive for the whole program. The fields carry the
// display globals' own names.
struct DisplayState {
    DisplayState();

    unsigned nWidth = 800;
    unsigned nHeight = 600;
    int bUseSystemBuffer = 0;
    // 1 for a 5-5-5 pixel layout. The game always runs 5-6-5 (0); the other
    // layout exists for its tables and conversions to be testable.
    int b555 = 0;
    Surface* pSystemBuffer = nullptr;  // null unless bUseSystemBuffer
    D3DDevice* pD3DDevice = nullptr;   // draws into pBackBuffer; made by InitD3D
    bool openedWindow = false;         // Init opened it, so Release closes it
    // Extra pixels added to every new surface's pitch. 0 in the game; the
    // WM_PAD_PITCH build starts it at 13, and tests may set it.
    int nPitchPad;
    // The number the next screenshot tries first: the first free one at Init.
    int nScreenshot = 0;

    // Colour tables for the current b555 (5-6-5 from program start).
    int RedTo16[256];
    int GreenTo16[256];
    int BlueTo16[256];
    int PixelToRGB[65536];  // pixel -> 0x00RRGGBB, low bits of each byte 0

    // What the effects' fast paths know of the tables (CurrentEffectLayout),
    // and the table entries it was worked out from.
    EffectLayout effectLayout;
    int effectSignature[6] = {-1, -1, -1, -1, -1, -1};
};
extern DisplayState Display;

extern Surface* pBackBuffer;

// 0xRRGGBB -> pixel through the three tables.
uint16_t RGBTo16(uint32_t color);
// Fills a 65536-entry pixel -> 0xRRGGBB table for the current b555.
void BuildPixelToRGBTable(int* table);
// Rebuilds all four tables for the current b555 (Init does this).
void BuildColorTables();

// ---- lifetime ----
// Opens the window when the shell has not, sets up the back buffer (and the
// system buffer when asked), the tables and the 3-D device. 1 when ready,
// 0 after a logged failure.
int Init(int width, int height, int fullscreen, int useSystemBuffer);
// (Re)creates Display.pD3DDevice; always 1.
int InitD3D();
// Releases everything Init made; closes the window only if Init opened it.
void Release();
// Nothing is ever lost: surfaces are memory, the presenter rebuilds its own
// texture. Kept for the activation path.
void RestoreAllSurfaces();
// There is no video memory to report; logs nothing.
void ReportVRAM();

// The surface drawers draw into: pSystemBuffer when used, else pBackBuffer.
Surface* DrawTarget();

// ---- surfaces ----
// A new surface in *out (count 1) and 1; 0 after a logged failure, *out
// untouched. caps only choose the "[system]/[vram]/[agp]" word of the log.
int CreateSurface(unsigned width, unsigned height, Surface** out, unsigned caps);
// The first pixel and the pitch in pixels; 0 (outputs untouched) for null.
int LockSurface(Surface* surface, uint16_t** pixels, int* pitchInPixels);
int UnlockSurface(Surface* surface);
void SetColorKey(Surface* surface, uint16_t key);

// Clips a destination point and its source rectangle to the screen; 1 when
// something is left to draw. The horizontal limit is 800, the vertical one
// nHeight.
int ClipBlit(int* x, int* y, RECT* src);

// ---- pictures into surfaces ----
// The picture file as an off-screen surface (system memory when asked) in
// the display format, without a colour key. 1 and *out set; 0 with *out
// null after "Can't load file '%s'" (or the creation failure).
int LoadSurface(const char* path, Surface** out, int systemMemory);
// The same as a texture for the 3-D device; a failed creation also logs
// "Failed to create texture for '%s'".
int LoadTexture(const char* path, Surface** out);
// A picture in memory as an off-screen surface (a 16-bit copy of it when it
// has another depth). 1 and *out set, else 0 and *out null.
int SurfaceFromBitmap(const Bitmap* picture, Surface** out, int systemMemory);

// A new 24-bit working image of the picture (alpha plane for 32-bit
// pictures), rows top-down; the caller deletes it. Null for none.
RgbImage* BitmapToCxImage(const Bitmap* picture);

// ---- screenshots "screen%02d.jpg" in the working directory ----
void FindScreenshotIndex();
// Saves the back buffer as a JPEG (quality 75) under the first free name
// from Display.nScreenshot on; an existing file is never replaced. The number is
// used up even when the file cannot be written (logged, no file left).
void SaveScreenshot();

}  // namespace Graphics

// Shows the finished frame (vsync when waitVSync is non-zero).
void DXFlip(int waitVSync);
// The symbolic name of a result code; "Not defined error" for others.
const char* DXErrorName(int result);
