// Pictures into surfaces, and screenshots.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Core/SafeFile.h"
#include "Engine/Graphics/Bitmap.h"
#include "Engine/Graphics/Graphics.h"
#include "platform/Jpeg.h"

namespace Graphics {

namespace {

// Copies a 16-bit picture row by row into a new surface.
Surface* MakeSurface(const Bitmap& pic16, unsigned caps, int* created) {
    // A null result with *created set means that the surface was made but could not be locked.
    Surface* s = nullptr;
    *created = CreateSurface(pic16.width, pic16.height, &s, caps);
    if (!*created) return nullptr;
    uint16_t* px = nullptr;
    int pitch = 0;
    if (!LockSurface(s, &px, &pitch)) {
        SafeRelease(s);
        return nullptr;
    }
    // The picture's rows are packed while the surface's lie pitch pixels apart, so copying the
    // block in one go would shear the picture whenever pitch exceeds the width.
    const size_t rowBytes = size_t(pic16.width) * 2;
    for (uint32_t y = 0; y < pic16.height; ++y)
        std::memcpy(px + size_t(y) * size_t(pitch), pic16.pixels + size_t(y) * rowBytes, rowBytes);
    UnlockSurface(s);
    return s;
}

Surface* FromBitmap(const Bitmap& pic, unsigned caps, int* created) {
    *created = 0;
    if (pic.Empty()) return nullptr;
    if (pic.bpp == 16) return MakeSurface(pic, caps, created);
    // Other depths go through a temporary 16-bit picture, which may die here because MakeSurface
    // copies its pixels.
    Bitmap pic16(pic.width, pic.height, 16);
    if (pic16.Empty() || !pic16.ConvertFrom(pic)) return nullptr;
    return MakeSurface(pic16, caps, created);
}

std::string ScreenshotName(int n) {
    char name[32];
    // Two digits are the minimum: 7 gives screen07.jpg and 123 gives screen123.jpg.
    std::snprintf(name, sizeof name, "screen%02d.jpg", n);
    return name;
}

// The picture file, or false after "Can't load file '%s'".
bool LoadPicture(const char* path, Bitmap& pic) {
    if (pic.Load(path, 1)) return true;
    LogPrintf("Can't load file '%s'\n", path ? path : "");
    return false;
}

// Looks at a link itself, so a dangling one counts as taken. A status that cannot be read is not
// not_found either, so that name is passed over too.
bool NameTaken(const std::string& name) {
    std::error_code ec;
    return std::filesystem::symlink_status(name, ec).type() != std::filesystem::file_type::not_found;
}

}  // namespace

// On success the caller owns the one reference in *out. Otherwise *out is null; a pointer it held
// before is overwritten, not released.
int SurfaceFromBitmap(const Bitmap* picture, Surface** out, int systemMemory) {
    if (!out) return 0;
    int created = 0;
    *out = picture ? FromBitmap(*picture,
                                systemMemory ? DDSCAPS_SYSTEMMEMORY | DDSCAPS_OFFSCREENPLAIN
                                             : DDSCAPS_OFFSCREENPLAIN,
                                &created)
                   : nullptr;
    return *out ? 1 : 0;
}

int LoadSurface(const char* path, Surface** out, int systemMemory) {
    if (!out) return 0;
    *out = nullptr;
    Bitmap pic;
    if (!LoadPicture(path, pic)) return 0;
    return SurfaceFromBitmap(&pic, out, systemMemory);
}

int LoadTexture(const char* path, Surface** out) {
    if (!out) return 0;
    *out = nullptr;
    Bitmap pic;
    if (!LoadPicture(path, pic)) return 0;
    int created = 0;
    *out = FromBitmap(pic, DDSCAPS_TEXTURE | DDSCAPS_VIDEOMEMORY, &created);
    // Also reached when the conversion to 16 bits failed, since created is still 0 then. A failed
    // lock leaves it set and logs nothing here.
    if (!created) LogPrintf("Failed to create texture for '%s'\n", path);
    return *out ? 1 : 0;
}

// The result is a new object that the caller must delete.
RgbImage* BitmapToCxImage(const Bitmap* picture) {
    if (!picture || picture->Empty()) return nullptr;
    return new (std::nothrow) RgbImage(BitmapToImage(*picture));
}

// With screen00 to screen02 and screen05 present this finds 3. SaveScreenshot goes on from there
// and tests each name again, so after saving 3 and 4 it skips to 6.
void FindScreenshotIndex() {
    int n = 0;
    while (n < 100000 && NameTaken(ScreenshotName(n))) ++n;
    Display.nScreenshot = n;
}

void SaveScreenshot() {
    // The first free name from here on: files the player kept after a gap
    // in the numbering are never replaced.
    int n = Display.nScreenshot;
    while (n < Display.nScreenshot + 100000 && NameTaken(ScreenshotName(n))) ++n;
    const std::string name = ScreenshotName(n);
    // Moved on before the lock or the encoding can fail, so a failed shot still uses up its
    // number.
    Display.nScreenshot = n + 1;

    uint16_t* px = nullptr;
    int pitch = 0;
    if (!LockSurface(pBackBuffer, &px, &pitch)) return;
    const int w = pBackBuffer->Width(), h = pBackBuffer->Height();
    std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3);
    for (int y = 0; y < h; ++y) {
        const uint16_t* s = px + size_t(y) * size_t(pitch);
        uint8_t* d = &rgb[size_t(y) * size_t(w) * 3];
        for (int x = 0; x < w; ++x, d += 3) {
            // The table turns a display pixel into red, green and blue bytes in one int: 0xFF8000
            // is stored as 255, 128, 0.
            int c = Display.PixelToRGB[s[x]];
            d[0] = uint8_t(c >> 16);
            d[1] = uint8_t(c >> 8);
            d[2] = uint8_t(c);
        }
    }
    // rgb holds a full copy, so the back buffer need not stay locked during the encoding and the
    // file write.
    UnlockSurface(pBackBuffer);

    std::vector<uint8_t> jpeg;
    std::string error;
    if (!platjpeg::EncodeRGB(rgb.data(), w, h, w * 3, 75, jpeg, &error)) {
        LogPrintf("Can't save screenshot '%s': %s\n", name.c_str(), error.c_str());
        return;
    }
    // Written aside, then moved under its name without replacing a file
    // that appeared meanwhile; a half-written file never shows.
    const bool ok = WriteFileWhole(name, jpeg.data(), jpeg.size(), false, &error);
    if (!ok) LogPrintf("Can't save screenshot '%s'\n", name.c_str());
}

}  // namespace Graphics
