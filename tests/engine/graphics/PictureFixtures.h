#pragma once
// Writers of tiny picture files for the decoder tests (and the fuzz seeds
// they write on request). Each takes the picture top-down as the game holds
// it and lays it out as the file format does.

#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, size_t at, uint32_t v) {
    if (b.size() < at + 2) b.resize(at + 2);
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
inline void Put32(Bytes& b, size_t at, uint32_t v) {
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

struct BmpOptions {
    uint32_t header = 40;  // info-header size (40, 108, 124)
    bool topDown = false;  // negative height
    uint32_t bits = 24;    // 8, 24, 32 (others for refusal tests)
    uint32_t compression = 0;
    uint32_t colorsUsed = 0;
    std::vector<uint32_t> masks;  // bit fields (red, green, blue) after a 40-byte header
};

inline BmpOptions BmpOpts(uint32_t header, bool topDown = false, uint32_t bits = 24,
                          uint32_t compression = 0) {
    BmpOptions o;
    o.header = header;
    o.topDown = topDown;
    o.bits = bits;
    o.compression = compression;
    return o;
}

// pixels: top-down rows of width x bits/8 bytes (8-bit: indexes);
// palette: entries of blue, green, red, reserved.
inline Bytes Bmp(int w, int h, const Bytes& pixels, const BmpOptions& o = {}, const Bytes& palette = {}) {
    Bytes b(14 + o.header, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 14, o.header);
    Put32(b, 18, uint32_t(w));
    Put32(b, 22, uint32_t(o.topDown ? -h : h));
    Put16(b, 26, 1);
    Put16(b, 28, o.bits);
    Put32(b, 30, o.compression);
    Put32(b, 46, o.colorsUsed);
    if (o.header == 40)
        for (uint32_t m : o.masks) {
            size_t at = b.size();
            Put32(b, at, m);
        }
    else
        for (size_t i = 0; i < o.masks.size(); ++i) Put32(b, 54 + i * 4, o.masks[i]);
    b.insert(b.end(), palette.begin(), palette.end());
    Put32(b, 10, uint32_t(b.size()));
    const size_t row = size_t(w) * o.bits / 8, stride = (row + 3) / 4 * 4;
    for (int r = 0; r < h; ++r) {
        int y = o.topDown ? r : h - 1 - r;
        b.insert(b.end(), pixels.begin() + long(y * row), pixels.begin() + long((y + 1) * row));
        b.insert(b.end(), stride - row, 0xEE);  // padding that must not be read as pixels
    }
    Put32(b, 2, uint32_t(b.size()));
    return b;
}

struct TgaOptions {
    uint8_t type = 2;
    uint8_t depth = 24;
    bool topLeft = false;
    uint16_t mapFirst = 0;  // the colour number of the map's first entry
    uint16_t mapLength = 0;
    uint8_t mapBits = 0;
    Bytes id;
    Bytes map;  // mapLength entries of mapBits/8 bytes
};

// body: the pixel data exactly as stored (raw or run-length packets).
inline Bytes Tga(int w, int h, const Bytes& body, const TgaOptions& o) {
    Bytes b(18, 0);
    b[0] = uint8_t(o.id.size());
    b[1] = o.mapLength ? 1 : 0;
    b[2] = o.type;
    Put16(b, 3, o.mapFirst);
    Put16(b, 5, o.mapLength);
    b[7] = o.mapBits;
    Put16(b, 12, uint32_t(w));
    Put16(b, 14, uint32_t(h));
    b[16] = o.depth;
    b[17] = o.topLeft ? 0x20 : 0;
    for (const Bytes* part : {&o.id, &o.map, &body})
        for (uint8_t v : *part) b.push_back(v);
    return b;
}

// Run-length codes one plane row the way PCX writers do (runs, and literal
// bytes below 0xC0).
inline void PcxEncode(Bytes& out, const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n;) {
        size_t run = 1;
        while (i + run < n && run < 63 && p[i + run] == p[i]) ++run;
        if (run > 1 || p[i] >= 0xC0) {
            out.push_back(uint8_t(0xC0 | run));
            out.push_back(p[i]);
        } else {
            out.push_back(p[i]);
        }
        i += run;
    }
}

// layers: 1 (pixels are indexes, palette 256 x RGB appended) or 3 (pixels
// are top-down rows of red, green, blue bytes per pixel). Rows are padded to
// an even bytes-per-line with the byte 0x77.
inline Bytes Pcx(int w, int h, int layers, const Bytes& pixels, const Bytes& paletteRgb = Bytes(768, 0)) {
    Bytes b(128, 0);
    b[0] = 0x0A;
    b[1] = 5;
    b[2] = 1;
    b[3] = 8;
    Put16(b, 4, 10);  // xmin, ymin not at 0: the size is the difference
    Put16(b, 6, 20);
    Put16(b, 8, uint32_t(10 + w - 1));
    Put16(b, 10, uint32_t(20 + h - 1));
    b[65] = uint8_t(layers);
    const int perLine = (w + 1) / 2 * 2;
    Put16(b, 66, uint32_t(perLine));
    for (int y = 0; y < h; ++y) {
        Bytes row;
        for (int l = 0; l < layers; ++l) {
            for (int x = 0; x < w; ++x) row.push_back(pixels[size_t(y * w + x) * layers + l]);
            for (int x = w; x < perLine; ++x) row.push_back(0x77);
        }
        PcxEncode(b, row.data(), row.size());
    }
    if (layers == 1) {
        b.push_back(0x0C);
        b.insert(b.end(), paletteRgb.begin(), paletteRgb.end());
    }
    return b;
}

}  // namespace fixtures
