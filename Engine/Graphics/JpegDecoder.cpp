// The JPEG decoder: the platform's codec decodes, and the picture is made
// 32-bit with its brightness as alpha.

#include <cstdio>
#include <string>
#include <vector>

#include "Engine/Graphics/Bitmap.h"
#include "Engine/Graphics/DecoderBytes.h"
#include "platform/Jpeg.h"

using namespace decode;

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
