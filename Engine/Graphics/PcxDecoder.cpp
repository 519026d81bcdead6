// The PCX decoder, and the header test that tells a PCX file from a TGA.

#include <cstring>

#include "Engine/Graphics/Bitmap.h"
#include "Engine/Graphics/DecoderBytes.h"

using namespace decode;

namespace decode {

// Tests several fields because a TGA may also begin with byte 10, its ID length. It accepts
// pictures that DecodePCX then refuses, such as 4-bit samples or two layers.
bool IsPcxHeader(const uint8_t* d, size_t n) {
    if (n < 128 || d[0] != 0x0A) return false;
    const uint8_t version = d[1], bits = d[3], layers = d[65];
    if (version != 0 && version != 2 && version != 3 && version != 4 && version != 5) return false;
    if (d[2] != 1) return false;
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8) return false;
    if (layers < 1 || layers > 4) return false;
    const int xmin = int16_t(d[4] | (d[5] << 8)), ymin = int16_t(d[6] | (d[7] << 8));
    const int xmax = int16_t(d[8] | (d[9] << 8)), ymax = int16_t(d[10] | (d[11] << 8));
    return xmax >= xmin && ymax >= ymin;
}

}  // namespace decode

// Unpacks the whole run-length stream into plane and creates the picture only afterwards, so a
// damaged file leaves out freed instead of half filled. What out held before is gone even on
// failure.
int DecodePCX(const uint8_t* data, unsigned size, Bitmap* out) {
    static const char* const kName = "DecodePCX";
    if (!out) return 0;
    out->Free();
    Bytes f{data, data ? size : 0u};
    if (!f.Has(0, 128)) return Fail(kName, "file too short");
    if (f.U8(3) != 8) return Fail(kName, "unsupported sample size (8 bits only)");
    // The corners are inclusive, so xmin 0 and xmax 319 give a width of 320.
    const int64_t w = int64_t(f.I16(8)) - f.I16(4) + 1;
    const int64_t h = int64_t(f.I16(10)) - f.I16(6) + 1;
    const uint32_t layers = f.U8(65);
    if (layers != 1 && layers != 3) return Fail(kName, "unsupported layer count (1 or 3 only)");
    if (!ShapeOk(w, h)) return Fail(kName, "bad picture size");
    // Each layer's row is bytes-per-line long (even, so possibly one more
    // than the width); old writers leave it 0.
    int64_t perLine = f.U16(66);
    if (perLine < w) perLine = w;
    // With width 5, 6 bytes per line and 3 layers, a row takes 18 bytes: red at 0, green at 6,
    // blue at 12.
    const uint64_t rowBytes = uint64_t(perLine) * layers;
    const uint64_t total = rowBytes * uint64_t(h);
    // Two bytes of run give at most 63: a tiny file cannot claim a huge picture.
    if (total > (f.n - 128) * 32) return Fail(kName, "run-length data truncated");
    if (layers == 1 && f.n < 128 + 768) return Fail(kName, "palette missing");

    std::vector<uint8_t> plane;
    if (!TryAssign(plane, size_t(total), uint8_t(0))) return Fail(kName, "out of memory");
    size_t pos = 128, o = 0;
    // Runs may cross row and layer ends, since only the total is counted.
    while (o < total) {
        if (pos >= f.n) return Fail(kName, "run-length data truncated");
        uint8_t b = f.d[pos++];
        // The top two bits mark a run: 0xC5 0x20 stands for five bytes of 0x20. A value of 0xC0 or
        // more must therefore come as a run itself, such as 0xC1 0xC8.
        if (b >= 0xC0) {
            if (pos >= f.n) return Fail(kName, "run-length data truncated");
            uint8_t v = f.d[pos++];
            size_t count = b & 0x3F;
            // Cuts a run that goes past the picture, so the memset stays inside plane.
            if (count > total - o) count = size_t(total - o);
            std::memset(&plane[o], v, count);
            o += count;
        } else {
            plane[o++] = b;
        }
    }

    if (!out->Create(uint32_t(w), uint32_t(h), layers == 1 ? 8 : 32)) return Fail(kName, "out of memory");
    if (layers == 1) {
        // Counted from the end of the file, so it does not depend on where the run data stopped;
        // the size check above keeps it behind the header.
        const uint8_t* pal = f.d + f.n - 768;
        for (int i = 0; i < 256; ++i) {
            out->palette[i * 4 + 0] = pal[i * 3 + 2];
            out->palette[i * 4 + 1] = pal[i * 3 + 1];
            out->palette[i * 4 + 2] = pal[i * 3 + 0];
            out->palette[i * 4 + 3] = 255;
        }
        // Steps by rowBytes in plane but by w in the picture, which drops the padding of each
        // line.
        for (int64_t y = 0; y < h; ++y)
            std::memcpy(out->pixels + size_t(y * w), &plane[size_t(y) * rowBytes], size_t(w));
    } else {
        for (int64_t y = 0; y < h; ++y) {
            const uint8_t* r = &plane[size_t(y) * rowBytes];
            const uint8_t* g = r + perLine;
            const uint8_t* b = g + perLine;
            uint8_t* d = out->pixels + size_t(y * w) * 4;
            for (int64_t x = 0; x < w; ++x, d += 4) {
                d[0] = b[x];
                d[1] = g[x];
                d[2] = r[x];
                d[3] = 255;
            }
        }
    }
    return 1;
}
