#pragma once
// The tracker music as the mixer hears it: loaded modules by handle, each
// playing or paused at its own volume, rendered into the mix on the audio
// thread. Every call from the main thread takes the device's lock.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/Sound/Mixer.h"
#include "platform/ModulePlayer.h"

class ModuleStream : public MixStream {
public:
    ModuleStream();
    ~ModuleStream() override;

    // A loaded module, stopped; 0 when data is not a module (error set).
    uint32_t Load(const void* data, size_t size, bool loop, int* error);
    bool SetPosition(uint32_t handle, int order, int row);
    // Starts or resumes where it was paused.
    bool Play(uint32_t handle);
    bool Pause(uint32_t handle);
    // 0..100, linear; applies from the next rendered frame.
    bool SetVolume(uint32_t handle, int volume);
    bool Free(uint32_t handle);
    bool IsPlaying(uint32_t handle) const;
    // The module's order and row (tests and tools).
    bool Position(uint32_t handle, int& order, int& row) const;
    void FreeAll();

    // Adds the playing songs at -2.5 dB, held under full scale by a limiter
    // (instant attack, slow release), so a hot module never clips.
    void MixInto(int32_t* acc, int frames, int rate) override;

private:
    struct Song {
        uint32_t handle = 0;
        std::unique_ptr<plat::ModulePlayer> player;
        bool playing = false;
        bool ended = false;
        int volume = 100;
    };
    Song* Find(uint32_t handle);
    const Song* Find(uint32_t handle) const;

    std::vector<Song> songs_;
    uint32_t nextHandle_ = 1;
    std::vector<float> scratch_;
    std::vector<float> music_;  // the songs summed, before the limiter
    float limit_ = 1.0f;        // the limiter's gain now
    float releaseStep_ = 0.0f;
    int releaseRate_ = 0;
};
