// Any bytes through the picture dispatcher as the loader meets them (a JFIF
// mark at bytes 6..9 sends them to the JPEG decoder), then the conversions.

#include <cstddef>
#include <cstdint>

#include "Engine/Core/Log.h"
#include "Engine/Graphics/Bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (LogSetMirror(false), true);
    (void)quiet;
    if (size > (1u << 24)) return 0;
    Bitmap pic;
    if (!DecodeImage(data, unsigned(size), &pic)) return 0;
    Bitmap other(pic.width + 3, pic.height + 1, 16);
    other.ConvertFrom(pic);
    pic.To16WithKey(0xFF00FF, 160);
    return 0;
}
