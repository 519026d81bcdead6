#pragma once
// Holds off the audio device's callback for the length of a change to what
// it reads (the mixer's voices, the music streams).

#include "platform/Platform.h"

struct AudioLock {
    AudioLock() { plat::LockAudio(); }
    ~AudioLock() { plat::UnlockAudio(); }
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;
};
