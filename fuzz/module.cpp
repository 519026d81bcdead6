// Module loading from arbitrary bytes through our module layer: load, jump,
// render a little through the mixer, free.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Engine/Sound/Mixer.h"
#include "Engine/Sound/ModuleStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    Mixer mixer(44100, 2);
    ModuleStream music;
    mixer.SetStream(&music);
    int error = 0;
    uint32_t h = music.Load(data, size, true, &error);
    if (!h) return 0;
    music.SetPosition(h, size % 3, int(size % 64));
    music.SetVolume(h, 80);
    music.Play(h);
    std::vector<int16_t> out(2 * 2048);
    mixer.Mix(out.data(), 2048);
    music.Pause(h);
    mixer.Mix(out.data(), 256);
    music.Free(h);
    return 0;
}
