// Any bytes through the TGA decoder, then through the conversions a loaded
// picture meets.

#include "fuzz/PictureFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzPictureDecoder(DecodeTGA, data, size);
}
