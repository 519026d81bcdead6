// The picture's storage, the choice of decoder by the file's first bytes,
// the conversions between depths and sizes, and loading through the data
// files. Each format's decoder has a file of its own (BmpDecoder.cpp,
// PcxDecoder.cpp, TgaDecoder.cpp, JpegDecoder.cpp).

#include "Engine/Graphics/Bitmap.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "Engine/Core/DataFile.h"
#include "Engine/Core/Log.h"
#include "Engine/Graphics/DecoderBytes.h"
#include "Engine/Graphics/Graphics.h"

namespace {

// A display pixel from 8-bit channels, for the current layout.
uint16_t Pack16(int r, int g, int b) {
    // Red lands in bits 10 to 14, green in 5 to 9, blue in 0 to 4. Channels (255, 128, 0) give 31
    // << 10 | 16 << 5 = 0x7E00.
    if (Graphics::Display.b555) return uint16_t(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
    // Green keeps six bits here, so the same (255, 128, 0) gives 31 << 11 | 32 << 5 = 0xFC00.
    return uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// 8-bit channels of a display pixel, each field at the top of its byte.
void Unpack16(uint16_t p, uint8_t& r, uint8_t& g, uint8_t& b) {
    // The low bits stay zero, so a white 5-6-5 pixel unpacks to 248, 252, 248, not 255. Pack16
    // drops those same bits, so unpacking and packing again under one layout returns the original
    // pixel.
    if (Graphics::Display.b555) {
        r = uint8_t((p >> 7) & 0xF8);
        g = uint8_t((p >> 2) & 0xF8);
    } else {
        r = uint8_t((p >> 8) & 0xF8);
        g = uint8_t((p >> 3) & 0xFC);
    }
    b = uint8_t((p << 3) & 0xF8);
}

}  // namespace

// ---- storage ---------------------------------------------------------------

Bitmap::Bitmap(uint32_t w, uint32_t h, uint32_t bitsPerPixel) { Create(w, h, bitsPerPixel); }

// The members already hold their null and zero defaults here, so the Free inside Assign has
// nothing to delete.
Bitmap::Bitmap(const Bitmap& other) { Assign(other); }

Bitmap& Bitmap::operator=(const Bitmap& other) {
    if (this != &other) Assign(other);
    return *this;
}

Bitmap::~Bitmap() { Free(); }

// Ends in the state of a default-constructed picture, so a second call does nothing and the object
// can be filled again.
void Bitmap::Free() {
    delete[] pixels;
    delete[] palette;
    pixels = nullptr;
    palette = nullptr;
    width = height = bpp = size = 0;
}

int Bitmap::Create(uint32_t w, uint32_t h, uint32_t bitsPerPixel) {
    Free();
    if (bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32) return 0;
    // The shape is checked before the multiplication below: at kMaxPixels and 32 bits the product
    // is 4096 x 4096 x 4 = 67,108,864, which fits in 32 bits.
    if (!decode::ShapeOk(w, h)) return 0;
    uint32_t bytes = w * h * (bitsPerPixel / 8);
    pixels = new (std::nothrow) uint8_t[bytes]();
    if (!pixels) return 0;
    if (bitsPerPixel == 8) {
        palette = new (std::nothrow) uint8_t[256 * 4]();
        if (!palette) {
            Free();
            return 0;
        }
    }
    // The shape is recorded once both allocations have succeeded, so a failed Create leaves width,
    // height, bpp and size at 0.
    width = w;
    height = h;
    bpp = bitsPerPixel;
    size = bytes;
    return 1;
}

void Bitmap::Assign(const Bitmap& src) {
    // Without this test a self-assignment would free the very pixels it is about to copy.
    if (this == &src) return;
    Free();
    if (src.pixels && src.size) {
        pixels = new (std::nothrow) uint8_t[src.size];
        // The old storage is already gone, so running out of memory leaves an empty picture, not
        // the previous one.
        if (!pixels) return;
        std::memcpy(pixels, src.pixels, src.size);
    }
    if (src.palette) {
        palette = new (std::nothrow) uint8_t[256 * 4];
        if (!palette) {
            Free();
            return;
        }
        std::memcpy(palette, src.palette, 256 * 4);
    }
    width = src.width;
    height = src.height;
    bpp = src.bpp;
    size = pixels ? src.size : 0;
}

// Moves the storage by handing over pointers, with no allocation and no pixel copy, so it cannot
// fail.
void Bitmap::Take(Bitmap& src) {
    if (this == &src) return;
    Free();
    width = src.width;
    height = src.height;
    bpp = src.bpp;
    size = src.size;
    pixels = src.pixels;
    palette = src.palette;
    // Both pointers must be null before src.Free(), which would otherwise delete the storage this
    // picture now owns. Free then just zeroes the shape fields of src.
    src.pixels = nullptr;
    src.palette = nullptr;
    src.Free();
}

int HasImageExtension(const char* path) {
    if (!path) return 0;
    size_t n = std::strlen(path);
    // A shorter name would make n - 4 wrap around and index far outside the string.
    if (n < 4) return 0;
    char ext[5];
    // The cast matters: tolower is undefined for negative values, which a plain char above 127 can
    // be.
    for (int i = 0; i < 4; ++i) ext[i] = char(std::tolower(static_cast<unsigned char>(path[n - 4 + i])));
    ext[4] = 0;
    return std::strcmp(ext, ".pcx") == 0 || std::strcmp(ext, ".tga") == 0 || std::strcmp(ext, ".bmp") == 0 ||
                   std::strcmp(ext, ".jpg") == 0
               ? 1
               : 0;
}

// ---- decoders --------------------------------------------------------------

int DecodeImage(const uint8_t* data, unsigned size, Bitmap* out) {
    if (!out) return 0;
    // Emptying comes first, so a failure cannot leave the previous picture behind to be taken for
    // the new one.
    out->Free();
    if (!data || size == 0) return decode::Fail("DecodeImage", "empty file");
    // What the file is, not one maker's marker: every JPEG starts with its
    // start-of-image marker (JFIF, Exif-only and Adobe files alike); TGA has
    // no signature, so it comes last.
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return DecodeJPEG(data, size, out);
    if (decode::IsPcxHeader(data, size)) return DecodePCX(data, size, out);
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') return DecodeBMP(data, size, out);
    return DecodeTGA(data, size, out);
}

// ---- conversions -----------------------------------------------------------

RgbImage BitmapToImage(const Bitmap& p) {
    RgbImage img;
    if (p.Empty()) return img;
    if (!img.Create(int(p.width), int(p.height), p.bpp == 32)) return img;
    const size_t n = size_t(p.width) * size_t(p.height);
    // An 8-bit picture that has no palette is read through this zeroed one and comes out black.
    static const uint8_t kNoPalette[256 * 4] = {};
    const uint8_t* pal = p.palette ? p.palette : kNoPalette;
    for (size_t i = 0; i < n; ++i) {
        uint8_t* d = &img.bgr[i * 3];
        switch (p.bpp) {
            case 8:
                std::memcpy(d, pal + size_t(p.pixels[i]) * 4, 3);
                break;
            case 16: {
                // The two bytes are joined low byte first, matching how ConvertFrom and
                // To16WithKey store them, whatever the byte order of the machine.
                uint16_t v = uint16_t(p.pixels[i * 2] | (p.pixels[i * 2 + 1] << 8));
                Unpack16(v, d[2], d[1], d[0]);
                break;
            }
            case 24:
                std::memcpy(d, p.pixels + i * 3, 3);
                break;
            // This is the 32-bit case, the one for which Create above was asked for an alpha
            // plane.
            default:
                std::memcpy(d, p.pixels + i * 4, 3);
                img.alpha[i] = p.pixels[i * 4 + 3];
                break;
        }
    }
    return img;
}

int Bitmap::ConvertFrom(const Bitmap& src) {
    // An 8-bit target is refused because nothing here builds a palette or matches colours to one.
    if (Empty() || src.Empty() || bpp == 8) return 0;
    if (src.bpp == bpp && src.width == width && src.height == height) {
        std::memcpy(pixels, src.pixels, size);
        return 1;
    }
    RgbImage img = BitmapToImage(src);
    if (src.width != width || src.height != height) img = ResampleBSpline(img, int(width), int(height));
    // The loop below indexes img by this picture's size, so an image that could not be made or
    // resampled to that size has to stop here.
    if (img.width != int(width) || img.height != int(height)) return 0;
    const size_t n = size_t(width) * size_t(height);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* s = &img.bgr[i * 3];
        switch (bpp) {
            case 16: {
                uint16_t v = Pack16(s[2], s[1], s[0]);
                pixels[i * 2] = uint8_t(v);
                pixels[i * 2 + 1] = uint8_t(v >> 8);
                break;
            }
            case 24:
                std::memcpy(pixels + i * 3, s, 3);
                break;
            default:
                std::memcpy(pixels + i * 4, s, 3);
                // Without source alpha the byte becomes 0, not 255. To16WithKey with a threshold
                // above 0 would then turn the whole picture into the key colour.
                pixels[i * 4 + 3] = img.HasAlpha() ? img.alpha[i] : 0;
                break;
        }
    }
    return 1;
}

int Bitmap::ChangeDepth(uint32_t bitsPerPixel) {
    if (bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32) return 0;
    if (Empty()) return 0;
    // The conversion goes into a separate picture that is taken over at the end, so a failure
    // leaves this one as it was.
    Bitmap next(width, height, bitsPerPixel);
    if (next.Empty() || !next.ConvertFrom(*this)) return 0;
    Take(next);
    return 1;
}

int Bitmap::To16WithKey(uint32_t key, uint8_t alphaThreshold) {
    if (Empty() || bpp != 32) return 0;
    const size_t n = size_t(width) * size_t(height);
    // The new buffer is obtained before the old one is touched, which keeps the picture intact
    // when memory runs out.
    uint8_t* next = new (std::nothrow) uint8_t[n * 2];
    if (!next) return 0;
    const uint16_t keyPixel = Graphics::RGBTo16(key);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* s = pixels + i * 4;
        // The comparison is strict: with a threshold of 128, alpha 127 becomes the key and 128
        // keeps its colour. A threshold of 0 keys nothing.
        uint16_t v = s[3] < alphaThreshold
                         ? keyPixel
                         : uint16_t(Graphics::Display.RedTo16[s[2]] | Graphics::Display.GreenTo16[s[1]] |
                                    Graphics::Display.BlueTo16[s[0]]);
        next[i * 2] = uint8_t(v);
        next[i * 2 + 1] = uint8_t(v >> 8);
    }
    delete[] pixels;
    delete[] palette;
    palette = nullptr;
    pixels = next;
    bpp = 16;
    size = uint32_t(n * 2);
    return 1;
}

void Bitmap::SetAlphaFrom(const Bitmap& src) {
    if (Empty() || bpp != 32 || src.Empty()) return;
    if (src.bpp != 8 && src.bpp != 24 && src.bpp != 32) return;
    if (src.bpp == 8 && !src.palette) return;
    // The pictures are aligned at their top left corners, and the smaller width and height bound
    // the loop.
    const uint32_t w = width < src.width ? width : src.width;
    const uint32_t h = height < src.height ? height : src.height;
    const size_t step = src.bpp / 8;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            // Each picture is addressed with its own width, since the row lengths may differ.
            const uint8_t* s = src.pixels + (size_t(y) * src.width + x) * step;
            // An index is replaced by its palette entry, whose first three bytes are also blue,
            // green and red, so the average below serves every depth.
            if (src.bpp == 8) s = src.palette + size_t(*s) * 4;
            pixels[(size_t(y) * width + x) * 4 + 3] = uint8_t((s[0] + s[1] + s[2]) / 3);
        }
}

int Bitmap::Colorize(const Bitmap& mask, uint32_t color) {
    if (Empty() || mask.Empty() || bpp != 32 || mask.bpp != 32 || width != mask.width ||
        height != mask.height)
        return 0;
    const uint32_t k[3] = {color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF};  // blue, green, red
    const size_t n = size_t(width) * size_t(height);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* m = mask.pixels + i * 4;
        // The mean is an integer division: a mask pixel of 128, 128, 130 averages 128 and is
        // skipped, while 129 in all three is tinted.
        if ((m[0] + m[1] + m[2]) / 3 <= 128) continue;
        uint8_t* p = pixels + i * 4;
        for (int c = 0; c < 3; ++c) {
            // A channel of 200 with k = 128 gives 200 * 128 / 255 = 100, doubled to 200. With k =
            // 255 it would reach 400 and is held at 255. Alpha is not touched.
            uint32_t v = 2 * (p[c] * k[c] / 255);
            p[c] = uint8_t(v > 255 ? 255 : v);
        }
    }
    return 1;
}

// ---- loading ---------------------------------------------------------------

int Bitmap::Load(const char* path, int logMissing) {
    // This test stands before Free, so a name with a wrong extension does not cost the caller the
    // current picture.
    if (!HasImageExtension(path)) return 0;
    Free();
    FileBuffer data = DataLoadFile(path);
    if (!data) {
        if (logMissing) LogPrintf("Bitmap::Load( %s ) is absent\n", path);
        return 0;
    }
    const int size = DataGetFileSize();
    // A negative size counts as 0, which DecodeImage reports as an empty file.
    const unsigned bytes = size > 0 ? unsigned(size) : 0u;
    int ok = DecodeImage(reinterpret_cast<const uint8_t*>(data), bytes, this);
    // The decoder's line says what is wrong; this one says with which file.
    if (!ok) {
        LogPrintf("Bitmap::Load( %s ): the picture cannot be decoded\n", path);
        // A loose file that overrides the pack's gives way to the pack's copy
        // (unless that copy is what was just read).
        if (FileBuffer packed = DataLoadPackedCopy(path, data, size)) {
            // The size is asked for again because it now concerns the packed copy; the earlier
            // value was kept in its own variable for the call above.
            const int packedSize = DataGetFileSize();
            const unsigned packedBytes = packedSize > 0 ? unsigned(packedSize) : 0u;
            if (DecodeImage(reinterpret_cast<const uint8_t*>(packed), packedBytes, this)) {
                LogPrintf("Bitmap::Load( %s ): taken from the pack instead\n", path);
                ok = 1;
            }
            DataFreeFile(packed);
        }
    }
    // The first buffer is released last, because DataLoadPackedCopy still receives it after a
    // failed decode.
    DataFreeFile(data);
    return ok;
}
