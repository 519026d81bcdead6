#pragma once
// The body the single-format picture targets share: any bytes through one
// decoder, then through the conversions a loaded picture meets.

#include <cstddef>
#include <cstdint>

#include "Engine/Core/Log.h"
#include "Engine/Graphics/Bitmap.h"

using PictureDecoder = int (*)(const uint8_t* data, unsigned size, Bitmap* out);

inline int FuzzPictureDecoder(PictureDecoder decode, const uint8_t* data, size_t size) {
    static bool quiet = (LogSetMirror(false), true);
    (void)quiet;
    if (size > (1u << 24)) return 0;
    Bitmap pic;
    if (!decode(data, unsigned(size), &pic)) return 0;
    Bitmap half(pic.width / 2 + 1, pic.height / 2 + 1, 32);
    half.ConvertFrom(pic);
    half.SetAlphaFrom(pic);
    pic.ChangeDepth(32);
    pic.To16WithKey(0xFF00FF, 128);
    return 0;
}
