#pragma once
// The in-memory picture of the game and its decoders.
//
// A Bitmap is width x height pixels of 8, 16, 24 or 32 bits, rows from the
// top down and contiguous (each exactly width x bpp / 8 bytes):
//   32-bit: blue, green, red, alpha bytes;  24-bit: blue, green, red;
//   16-bit: display pixels (Graphics::Display.b555 decides 5-6-5 or 5-5-5);
//   8-bit:  indexes into palette (256 entries of blue, green, red, alpha).
// The picture owns pixels and palette.
//
// Pictures come from ".bmp", ".pcx", ".tga" and ".jpg" files; the first
// bytes, not the name, decide the format. Every decoder bounds every read:
// damaged files fail with a log line (and an empty picture), never a crash.

#include <cstdint>

#include "Engine/Graphics/Image.h"

class Bitmap {
public:
    // Decoders refuse pictures of more pixels than this before allocating.
    static constexpr uint32_t kMaxPixels = 4096u * 4096u;
    static constexpr uint32_t kMaxSide = 16384;

    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t bpp = 0;
    uint8_t* palette = nullptr;  // 256 x 4 bytes, 8-bit pictures only
    uint8_t* pixels = nullptr;
    uint32_t size = 0;  // width x height x bpp / 8

    Bitmap() = default;
    // Pixels of undefined contents (zeroed here); an 8-bit picture also gets
    // a zeroed palette. An impossible shape leaves the picture empty.
    Bitmap(uint32_t w, uint32_t h, uint32_t bitsPerPixel);
    Bitmap(const Bitmap& other);
    Bitmap& operator=(const Bitmap& other);
    ~Bitmap();

    // Frees the old storage and allocates as the sized constructor; 0 for a
    // depth other than 8/16/24/32, a side of 0 or over kMaxSide, or more
    // than kMaxPixels pixels.
    int Create(uint32_t w, uint32_t h, uint32_t bitsPerPixel);
    void Free();
    bool Empty() const { return pixels == nullptr; }

    // A copy of src; whatever this picture held is freed first.
    void Assign(const Bitmap& src);
    // Takes over src's storage, leaving src empty.
    void Take(Bitmap& src);

    // Loads a picture file through the data-file layer. 0 (picture left as
    // it was) for a name without a picture extension; 0 and an empty picture
    // when the file is missing ("Bitmap::Load( %s ) is absent" when
    // logMissing) or cannot be decoded.
    int Load(const char* path, int logMissing);

    // Fills this picture, which already has its size and depth, from src:
    // a byte copy for the same shape, else a conversion (and B-spline
    // resampling when the sizes differ). 0 when either is empty or this is
    // 8-bit.
    int ConvertFrom(const Bitmap& src);
    // Converts in place to 16, 24 or 32 bits; 0 for other depths.
    int ChangeDepth(uint32_t bitsPerPixel);
    // A 32-bit picture becomes 16-bit display pixels: alpha below threshold
    // gives the key colour. 0 and no change unless 32-bit.
    int To16WithKey(uint32_t key, uint8_t alphaThreshold);
    // Alpha of this 32-bit picture := brightness (b + g + r) / 3 of src
    // (8, 24 or 32 bits). Only the area both pictures cover changes; the
    // rest keeps its alpha.
    void SetAlphaFrom(const Bitmap& src);
    // Tints where the mask is bright (brightness > 128): each channel c with
    // the colour's k becomes min(255, 2 * (c * k / 255)). 0 unless both are
    // 32-bit pictures of the same size.
    int Colorize(const Bitmap& mask, uint32_t color);
};

// 1 when the last four characters are ".pcx", ".tga", ".bmp" or ".jpg" in
// any case.
int HasImageExtension(const char* path);

// Decode a whole file held in memory into out (emptied first); 1 or 0.
// DecodeImage picks the decoder by what the file is: the start-of-image
// marker 0xFF 0xD8 0xFF is JPEG, a whole valid PCX header is PCX, "BM" is
// BMP, anything else TGA (the format has no signature).
int DecodeImage(const uint8_t* data, unsigned size, Bitmap* out);
int DecodeBMP(const uint8_t* data, unsigned size, Bitmap* out);
int DecodeTGA(const uint8_t* data, unsigned size, Bitmap* out);
int DecodePCX(const uint8_t* data, unsigned size, Bitmap* out);
int DecodeJPEG(const uint8_t* data, unsigned size, Bitmap* out);

// The picture as a 24-bit working image (alpha plane for 32-bit pictures).
RgbImage BitmapToImage(const Bitmap& picture);
