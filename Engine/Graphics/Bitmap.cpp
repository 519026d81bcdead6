#include "Engine/Graphics/Bitmap.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "Engine/Core/DataFile.h"
#include "Engine/Core/Log.h"
#include "Engine/Graphics/Graphics.h"
#include "platform/Jpeg.h"

namespace {

// Bounds-checked little-endian reads of a file held in memory. Every read
// first asks Has(); the getters assume it was asked.
struct Bytes {
    const uint8_t* d;
    size_t n;
    bool Has(uint64_t off, uint64_t len) const { return off <= n && len <= n - off; }
    uint8_t U8(size_t off) const { return d[off]; }
    uint16_t U16(size_t off) const { return uint16_t(d[off] | (d[off + 1] << 8)); }
    int16_t I16(size_t off) const { return int16_t(U16(off)); }
    uint32_t U32(size_t off) const {
        return uint32_t(d[off]) | (uint32_t(d[off + 1]) << 8) | (uint32_t(d[off + 2]) << 16) |
               (uint32_t(d[off + 3]) << 24);
    }
    int32_t I32(size_t off) const { return int32_t(U32(off)); }
};

int Fail(const char* decoder, const char* why) {
    LogPrintf("%s: %s\n", decoder, why);
    return 0;
}

bool ShapeOk(int64_t w, int64_t h) {
    return w > 0 && h > 0 && w <= Bitmap::kMaxSide && h <= Bitmap::kMaxSide &&
           uint64_t(w) * uint64_t(h) <= Bitmap::kMaxPixels;
}

// A display pixel from 8-bit channels, for the current layout.
uint16_t Pack16(int r, int g, int b) {
    if (Graphics::b555) return uint16_t(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
    return uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// 8-bit channels of a display pixel, each field at the top of its byte.
void Unpack16(uint16_t p, uint8_t& r, uint8_t& g, uint8_t& b) {
    if (Graphics::b555) {
        r = uint8_t((p >> 7) & 0xF8);
        g = uint8_t((p >> 2) & 0xF8);
    } else {
        r = uint8_t((p >> 8) & 0xF8);
        g = uint8_t((p >> 3) & 0xFC);
    }
    b = uint8_t((p << 3) & 0xF8);
}

// One channel of a bit-field pixel scaled to 8 bits.
uint8_t FieldTo8(uint32_t px, uint32_t mask) {
    if (!mask) return 0;
    int shift = __builtin_ctz(mask);
    uint32_t v = (px & mask) >> shift;
    uint32_t m = mask >> shift;
    int bits = 32 - __builtin_clz(m);
    if (bits >= 8) return uint8_t(v >> (bits - 8));
    return uint8_t(v * 255u / m);
}

// A 5-bit channel widened to 8 and 6 bits by repeating its top bits, so
// that 31 becomes 255 (and 63): white stays white.
uint8_t Widen5To8(uint32_t v) { return uint8_t((v << 3) | (v >> 2)); }
uint32_t Widen5To6(uint32_t v) { return (v << 1) | (v >> 4); }

// A PCX file by its whole header: the maker byte, a known version, run-
// length encoding, a known sample size, an extent that is not backwards and
// one to four colour layers. A TGA whose ID field is 10 bytes long also
// starts with 0x0A, but fails the rest.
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

}  // namespace

// ---- storage ---------------------------------------------------------------

Bitmap::Bitmap(uint32_t w, uint32_t h, uint32_t bitsPerPixel) { Create(w, h, bitsPerPixel); }

Bitmap::Bitmap(const Bitmap& other) { Assign(other); }

Bitmap& Bitmap::operator=(const Bitmap& other) {
    if (this != &other) Assign(other);
    return *this;
}

Bitmap::~Bitmap() { Free(); }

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
    if (!ShapeOk(w, h)) return 0;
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
    width = w;
    height = h;
    bpp = bitsPerPixel;
    size = bytes;
    return 1;
}

void Bitmap::Assign(const Bitmap& src) {
    if (this == &src) return;
    Free();
    if (src.pixels && src.size) {
        pixels = new (std::nothrow) uint8_t[src.size];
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

void Bitmap::Take(Bitmap& src) {
    if (this == &src) return;
    Free();
    width = src.width;
    height = src.height;
    bpp = src.bpp;
    size = src.size;
    pixels = src.pixels;
    palette = src.palette;
    src.pixels = nullptr;
    src.palette = nullptr;
    src.Free();
}

int HasImageExtension(const char* path) {
    if (!path) return 0;
    size_t n = std::strlen(path);
    if (n < 4) return 0;
    char ext[5];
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
    out->Free();
    if (!data || size == 0) return Fail("DecodeImage", "empty file");
    // What the file is, not one maker's marker: every JPEG starts with its
    // start-of-image marker (JFIF, Exif-only and Adobe files alike); TGA has
    // no signature, so it comes last.
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return DecodeJPEG(data, size, out);
    if (IsPcxHeader(data, size)) return DecodePCX(data, size, out);
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') return DecodeBMP(data, size, out);
    return DecodeTGA(data, size, out);
}

int DecodeBMP(const uint8_t* data, unsigned size, Bitmap* out) {
    static const char* const kName = "DecodeBMP";
    if (!out) return 0;
    out->Free();
    Bytes f{data, data ? size : 0u};
    if (!f.Has(0, 18)) return Fail(kName, "file too short");
    const uint32_t header = f.U32(14);
    if (header < 40 || !f.Has(14, header)) return Fail(kName, "unsupported or truncated info header");
    const uint32_t offset = f.U32(10);
    const int64_t w = f.I32(18);
    int64_t h = f.I32(22);
    const uint32_t bits = f.U16(28);
    const uint32_t compression = f.U32(30);
    const uint32_t used = f.U32(46);
    const bool topDown = h < 0;
    if (topDown) h = -h;
    if (!ShapeOk(w, h)) return Fail(kName, "bad picture size");
    if (bits != 8 && bits != 24 && bits != 32)
        return Fail(kName, "unsupported depth (8, 24 or 32 bits only)");
    const bool fields = compression == 3 && bits == 32;
    if (compression != 0 && !fields) return Fail(kName, "compressed files are not supported");

    uint32_t masks[3] = {0xFF0000u, 0xFF00u, 0xFFu};
    if (fields) {
        if (!f.Has(54, 12)) return Fail(kName, "bit fields missing");
        for (int i = 0; i < 3; ++i) masks[i] = f.U32(54 + size_t(i) * 4);
    }

    const uint64_t stride = ((uint64_t(w) * bits + 31) / 32) * 4;
    const uint64_t rowBytes = uint64_t(w) * bits / 8;
    // The last row's padding may be missing; its pixels may not.
    if (!f.Has(offset, stride * uint64_t(h - 1) + rowBytes)) return Fail(kName, "pixel data truncated");

    if (!out->Create(uint32_t(w), uint32_t(h), bits == 8 ? 8 : 32)) return Fail(kName, "out of memory");
    if (bits == 8) {
        // The palette follows the info header, whatever its size; read the
        // entries the file holds.
        uint64_t count = used == 0 || used > 256 ? 256 : used;
        const uint64_t at = 14 + uint64_t(header);
        uint64_t avail = f.Has(at, 0) ? (f.n - at) / 4 : 0;
        if (count > avail) count = avail;
        std::memcpy(out->palette, f.d + at, size_t(count) * 4);
    }
    for (int64_t r = 0; r < h; ++r) {
        const uint8_t* s = f.d + offset + size_t(r) * stride;
        uint8_t* d = out->pixels + size_t(topDown ? r : h - 1 - r) * size_t(w) * (bits == 8 ? 1 : 4);
        if (bits == 8) {
            std::memcpy(d, s, size_t(w));
        } else if (fields) {
            for (int64_t x = 0; x < w; ++x, s += 4, d += 4) {
                uint32_t px =
                    uint32_t(s[0]) | (uint32_t(s[1]) << 8) | (uint32_t(s[2]) << 16) | (uint32_t(s[3]) << 24);
                d[0] = FieldTo8(px, masks[2]);
                d[1] = FieldTo8(px, masks[1]);
                d[2] = FieldTo8(px, masks[0]);
                d[3] = 0;
            }
        } else {
            const size_t step = bits / 8;
            for (int64_t x = 0; x < w; ++x, s += step, d += 4) {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
                d[3] = 0;
            }
        }
    }
    return 1;
}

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
                    Graphics::b555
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

int DecodePCX(const uint8_t* data, unsigned size, Bitmap* out) {
    static const char* const kName = "DecodePCX";
    if (!out) return 0;
    out->Free();
    Bytes f{data, data ? size : 0u};
    if (!f.Has(0, 128)) return Fail(kName, "file too short");
    if (f.U8(3) != 8) return Fail(kName, "unsupported sample size (8 bits only)");
    const int64_t w = int64_t(f.I16(8)) - f.I16(4) + 1;
    const int64_t h = int64_t(f.I16(10)) - f.I16(6) + 1;
    const uint32_t layers = f.U8(65);
    if (layers != 1 && layers != 3) return Fail(kName, "unsupported layer count (1 or 3 only)");
    if (!ShapeOk(w, h)) return Fail(kName, "bad picture size");
    // Each layer's row is bytes-per-line long (even, so possibly one more
    // than the width); old writers leave it 0.
    int64_t perLine = f.U16(66);
    if (perLine < w) perLine = w;
    const uint64_t rowBytes = uint64_t(perLine) * layers;
    const uint64_t total = rowBytes * uint64_t(h);
    // Two bytes of run give at most 63: a tiny file cannot claim a huge picture.
    if (total > (f.n - 128) * 32) return Fail(kName, "run-length data truncated");
    if (layers == 1 && f.n < 128 + 768) return Fail(kName, "palette missing");

    std::vector<uint8_t> plane;
    if (!TryAssign(plane, size_t(total), uint8_t(0))) return Fail(kName, "out of memory");
    size_t pos = 128, o = 0;
    while (o < total) {
        if (pos >= f.n) return Fail(kName, "run-length data truncated");
        uint8_t b = f.d[pos++];
        if (b >= 0xC0) {
            if (pos >= f.n) return Fail(kName, "run-length data truncated");
            uint8_t v = f.d[pos++];
            size_t count = b & 0x3F;
            if (count > total - o) count = size_t(total - o);
            std::memset(&plane[o], v, count);
            o += count;
        } else {
            plane[o++] = b;
        }
    }

    if (!out->Create(uint32_t(w), uint32_t(h), layers == 1 ? 8 : 32)) return Fail(kName, "out of memory");
    if (layers == 1) {
        const uint8_t* pal = f.d + f.n - 768;
        for (int i = 0; i < 256; ++i) {
            out->palette[i * 4 + 0] = pal[i * 3 + 2];
            out->palette[i * 4 + 1] = pal[i * 3 + 1];
            out->palette[i * 4 + 2] = pal[i * 3 + 0];
            out->palette[i * 4 + 3] = 255;
        }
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

int DecodeJPEG(const uint8_t* data, unsigned size, Bitmap* out) {
    if (!out) return 0;
    out->Free();
    std::vector<uint8_t> bgrx;
    int w = 0, h = 0;
    std::string error;
    if (!platjpeg::DecodeBGRX(data, size, Bitmap::kMaxPixels, bgrx, w, h, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return Fail("DecodeJPEG", error.c_str());
    }
    if (!out->Create(uint32_t(w), uint32_t(h), 32)) return Fail("DecodeJPEG", "bad picture size");
    // A JPEG picture carries its brightness as alpha.
    for (size_t i = 0; i < size_t(w) * size_t(h); ++i) {
        uint8_t* d = out->pixels + i * 4;
        const uint8_t* s = &bgrx[i * 4];
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
        d[3] = uint8_t((s[0] + s[1] + s[2]) / 3);
    }
    return 1;
}

// ---- conversions -----------------------------------------------------------

RgbImage BitmapToImage(const Bitmap& p) {
    RgbImage img;
    if (p.Empty()) return img;
    if (!img.Create(int(p.width), int(p.height), p.bpp == 32)) return img;
    const size_t n = size_t(p.width) * size_t(p.height);
    static const uint8_t kNoPalette[256 * 4] = {};
    const uint8_t* pal = p.palette ? p.palette : kNoPalette;
    for (size_t i = 0; i < n; ++i) {
        uint8_t* d = &img.bgr[i * 3];
        switch (p.bpp) {
            case 8:
                std::memcpy(d, pal + size_t(p.pixels[i]) * 4, 3);
                break;
            case 16: {
                uint16_t v = uint16_t(p.pixels[i * 2] | (p.pixels[i * 2 + 1] << 8));
                Unpack16(v, d[2], d[1], d[0]);
                break;
            }
            case 24:
                std::memcpy(d, p.pixels + i * 3, 3);
                break;
            default:
                std::memcpy(d, p.pixels + i * 4, 3);
                img.alpha[i] = p.pixels[i * 4 + 3];
                break;
        }
    }
    return img;
}

int Bitmap::ConvertFrom(const Bitmap& src) {
    if (Empty() || src.Empty() || bpp == 8) return 0;
    if (src.bpp == bpp && src.width == width && src.height == height) {
        std::memcpy(pixels, src.pixels, size);
        return 1;
    }
    RgbImage img = BitmapToImage(src);
    if (src.width != width || src.height != height) img = ResampleBSpline(img, int(width), int(height));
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
                pixels[i * 4 + 3] = img.HasAlpha() ? img.alpha[i] : 0;
                break;
        }
    }
    return 1;
}

int Bitmap::ChangeDepth(uint32_t bitsPerPixel) {
    if (bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32) return 0;
    if (Empty()) return 0;
    Bitmap next(width, height, bitsPerPixel);
    if (next.Empty() || !next.ConvertFrom(*this)) return 0;
    Take(next);
    return 1;
}

int Bitmap::To16WithKey(uint32_t key, uint8_t alphaThreshold) {
    if (Empty() || bpp != 32) return 0;
    const size_t n = size_t(width) * size_t(height);
    uint8_t* next = new (std::nothrow) uint8_t[n * 2];
    if (!next) return 0;
    const uint16_t keyPixel = Graphics::RGBTo16(key);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* s = pixels + i * 4;
        uint16_t v =
            s[3] < alphaThreshold
                ? keyPixel
                : uint16_t(Graphics::RedTo16[s[2]] | Graphics::GreenTo16[s[1]] | Graphics::BlueTo16[s[0]]);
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
    const uint32_t w = width < src.width ? width : src.width;
    const uint32_t h = height < src.height ? height : src.height;
    const size_t step = src.bpp / 8;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const uint8_t* s = src.pixels + (size_t(y) * src.width + x) * step;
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
        if ((m[0] + m[1] + m[2]) / 3 <= 128) continue;
        uint8_t* p = pixels + i * 4;
        for (int c = 0; c < 3; ++c) {
            uint32_t v = 2 * (p[c] * k[c] / 255);
            p[c] = uint8_t(v > 255 ? 255 : v);
        }
    }
    return 1;
}

// ---- loading ---------------------------------------------------------------

int Bitmap::Load(const char* path, int logMissing) {
    if (!HasImageExtension(path)) return 0;
    Free();
    FileBuffer data = DataLoadFile(path);
    if (!data) {
        if (logMissing) LogPrintf("Bitmap::Load( %s ) is absent\n", path);
        return 0;
    }
    int size = DataGetFileSize();
    int ok = DecodeImage(reinterpret_cast<const uint8_t*>(data), size > 0 ? unsigned(size) : 0u, this);
    DataFreeFile(data);
    // The decoder's line says what is wrong; this one says with which file.
    if (!ok) LogPrintf("Bitmap::Load( %s ): the picture cannot be decoded\n", path);
    return ok;
}
