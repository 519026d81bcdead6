// The TGA decoder: true-colour and colour-mapped pictures, plain or
// run-length coded.

#include <cstring>

#include "Engine/Graphics/Bitmap.h"
#include "Engine/Graphics/DecoderBytes.h"
#include "Engine/Graphics/Graphics.h"

using namespace decode;

namespace {

// A 5-bit channel widened to 8 and 6 bits by repeating its top bits, so
// that 31 becomes 255 (and 63): white stays white.
uint8_t Widen5To8(uint32_t v) { return uint8_t((v << 3) | (v >> 2)); }
uint32_t Widen5To6(uint32_t v) { return (v << 1) | (v >> 4); }

}  // namespace

int DecodeTGA(const uint8_t* data, unsigned size, Bitmap* out) {
    static const char* const kName = "DecodeTGA";
    if (!out) return 0;
    out->Free();
    Bytes f{data, data ? size : 0u};
    if (!f.Has(0, 18)) return Fail(kName, "file too short");
    const uint32_t idLength = f.U8(0);
    const uint32_t type = f.U8(2);
    const uint32_t mapFirst = f.U16(3);  // the index of the map's first entry
    const uint32_t mapLength = f.U16(5);
    const uint32_t mapBits = f.U8(7);
    const int64_t w = f.U16(12), h = f.U16(14);
    const uint32_t depth = f.U8(16);
    const bool topLeft = (f.U8(17) & 0x20) != 0;
    const bool mapped = type == 1 || type == 9;
    const bool rle = type == 9 || type == 10;
    if (!mapped && type != 2 && type != 10) return Fail(kName, "unsupported image type");
    if (mapped ? depth != 8 : (depth != 15 && depth != 16 && depth != 24 && depth != 32))
        return Fail(kName, "unsupported pixel depth");
    if (!ShapeOk(w, h)) return Fail(kName, "bad picture size");
    const uint32_t mapStride = (mapBits + 7) / 8;
    const uint64_t mapAt = 18 + uint64_t(idLength);
    uint64_t pos = mapAt + uint64_t(mapLength) * mapStride;
    const uint32_t inBytes = (depth + 7) / 8;
    const uint64_t total = uint64_t(w) * uint64_t(h);
    // A run packet gives at most 128 pixels: a tiny file cannot claim a huge picture.
    if (!f.Has(pos, 0) || (rle ? total > (f.n - pos) * 128 : !f.Has(pos, total * inBytes)))
        return Fail(kName, "pixel data truncated");

    const uint32_t outBpp = mapped ? 8 : (depth <= 16 ? 16 : 32);
    if (!out->Create(uint32_t(w), uint32_t(h), outBpp)) return Fail(kName, "out of memory");
    if (mapped) {
        // Only the entries the map holds (and the file contains); the rest
        // stay 0. Map entry i is colour mapFirst + i: pixels hold the colour
        // number, not the entry's place in the map.
        for (uint32_t i = 0; i < mapLength && mapFirst + i < 256; ++i) {
            const uint64_t at = mapAt + uint64_t(i) * mapStride;
            if (!f.Has(at, mapStride)) break;
            uint8_t* e = out->palette + size_t(mapFirst + i) * 4;
            if (mapStride >= 3) {
                e[0] = f.d[at];
                e[1] = f.d[at + 1];
                e[2] = f.d[at + 2];
            } else if (mapStride == 2) {
                uint16_t p = f.U16(size_t(at));
                e[0] = Widen5To8(p & 0x1F);
                e[1] = Widen5To8((p >> 5) & 0x1F);
                e[2] = Widen5To8((p >> 10) & 0x1F);
            }
        }
    }
    const size_t outStep = outBpp / 8;
    // Pixel k of the file stream; rows run bottom-up unless the origin bit says top-left.
    auto put = [&](uint64_t k, const uint8_t* s) {
        uint64_t row = k / uint64_t(w), col = k % uint64_t(w);
        if (!topLeft) row = uint64_t(h) - 1 - row;
        uint8_t* d = out->pixels + size_t(row * uint64_t(w) + col) * outStep;
        switch (inBytes) {
            case 1:
                d[0] = s[0];
                break;
            case 2: {
                uint16_t p = uint16_t(s[0] | (s[1] << 8));
                // The file's 5-5-5 fields; on a 5-6-5 display green gets
                // its sixth bit from its top bit, so full green stays full.
                uint16_t v =
                    Graphics::Display.b555
                        ? uint16_t(p & 0x7FFF)
                        : uint16_t(((p & 0x7C00) << 1) | (Widen5To6((p >> 5) & 0x1F) << 5) | (p & 0x1F));
                d[0] = uint8_t(v);
                d[1] = uint8_t(v >> 8);
                break;
            }
            case 3:
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
                d[3] = 0;
                break;
            default:
                std::memcpy(d, s, 4);
                break;
        }
    };
    uint64_t k = 0;
    if (!rle) {
        for (; k < total; ++k, pos += inBytes) put(k, f.d + pos);
        return 1;
    }
    // Packets may run on into the next row; the stream ends with the picture.
    while (k < total) {
        if (!f.Has(pos, 1)) break;
        const uint8_t head = f.d[pos++];
        uint64_t count = uint64_t(head & 0x7F) + 1;
        if (count > total - k) count = total - k;
        if (head & 0x80) {
            if (!f.Has(pos, inBytes)) break;
            for (uint64_t i = 0; i < count; ++i) put(k++, f.d + pos);
            pos += inBytes;
        } else {
            if (!f.Has(pos, count * inBytes)) break;
            for (uint64_t i = 0; i < count; ++i, pos += inBytes) put(k++, f.d + pos);
        }
    }
    if (k < total) {
        out->Free();
        return Fail(kName, "run-length data truncated");
    }
    return 1;
}
