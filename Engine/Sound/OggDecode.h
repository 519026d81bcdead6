#pragma once
// Ogg Vorbis held in memory -> interleaved signed 16-bit PCM, at load time.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/Sound/Mixer.h"

// A growable byte buffer with the decoded stream's format.
struct WaveBuffer {
    WaveBuffer() { data.reserve(65536); }
    void Append(const void* bytes, size_t n);
    size_t Length() const { return data.size(); }

    std::vector<uint8_t> data;  // little-endian 16-bit samples, interleaved
    int channels = 0;
    int rate = 0;
};

// More PCM than this from one sound file is not a sound effect.
constexpr size_t kMaxOggOutput = size_t(64) << 20;

// 1 with out holding the samples, 0 on failure. The decoder's messages
// ("Done.", and what stopped it) go to the log.
// Only 1- and 2-channel streams are taken; a chained stream of another
// channel count or rate ends the decode there, as does the end of the data.
// Decoding stops once maxBytes of PCM are out ("Sound too long").
int DecodeOggToWave(const uint8_t* data, unsigned size, WaveBuffer* out, size_t maxBytes = kMaxOggOutput);

// The same decode as the mixer takes it; null on failure.
std::shared_ptr<PcmSound> DecodeOggToPcm(const uint8_t* data, unsigned size, size_t maxBytes = kMaxOggOutput);
