// Sample decoding from arbitrary bytes, as a sound file from a bank goes.

#include <cstddef>
#include <cstdint>

#include "Engine/Sound/OggDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 24)) return 0;
    WaveBuffer w;
    if (DecodeOggToWave(data, unsigned(size), &w)) {
        // What comes back is whole frames of the stated format.
        if (w.channels < 1 || w.channels > 2 || w.rate <= 0 || w.Length() % size_t(2 * w.channels) != 0)
            __builtin_trap();
    }
    return 0;
}
