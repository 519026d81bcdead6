#include "Engine/Sound/ModuleStream.h"

#include <algorithm>
#include <cmath>

#include "Engine/Sound/AudioLock.h"
#include "platform/Platform.h"

namespace {

constexpr int kMaxChunk = 1024;
// The module renderer leaves headroom for many channels; our tunes peak
// near -7 dB, so they get +4 dB to sit level with the sound effects.
constexpr float kMusicGain = 1.585f;

}  // namespace

ModuleStream::ModuleStream() {
    songs_.reserve(8);
    scratch_.resize(2 * kMaxChunk);
}

ModuleStream::~ModuleStream() { FreeAll(); }

ModuleStream::Song* ModuleStream::Find(uint32_t handle) {
    for (Song& s : songs_)
        if (s.handle == handle && handle != 0) return &s;
    return nullptr;
}
const ModuleStream::Song* ModuleStream::Find(uint32_t handle) const {
    for (const Song& s : songs_)
        if (s.handle == handle && handle != 0) return &s;
    return nullptr;
}

uint32_t ModuleStream::Load(const void* data, size_t size, bool loop, int* error) {
    // Parsing happens outside the lock: it may take a while.
    std::unique_ptr<plat::ModulePlayer> p = plat::ModulePlayer::Load(data, size, error);
    if (!p) return 0;
    p->SetLoopForever(loop);
    Song s;
    s.player = std::move(p);
    AudioLock lock;
    s.handle = nextHandle_++;
    if (nextHandle_ == 0) nextHandle_ = 1;
    songs_.push_back(std::move(s));
    return songs_.back().handle;
}

bool ModuleStream::SetPosition(uint32_t handle, int order, int row) {
    AudioLock lock;
    Song* s = Find(handle);
    if (!s) return false;
    s->ended = false;
    return s->player->SetPosition(order, row);
}

bool ModuleStream::Play(uint32_t handle) {
    AudioLock lock;
    Song* s = Find(handle);
    if (!s) return false;
    s->playing = true;
    return true;
}

bool ModuleStream::Pause(uint32_t handle) {
    AudioLock lock;
    Song* s = Find(handle);
    if (!s) return false;
    s->playing = false;
    return true;
}

bool ModuleStream::SetVolume(uint32_t handle, int volume) {
    AudioLock lock;
    Song* s = Find(handle);
    if (!s) return false;
    s->volume = std::clamp(volume, 0, 100);
    return true;
}

bool ModuleStream::Free(uint32_t handle) {
    std::unique_ptr<plat::ModulePlayer> gone;  // destroyed outside the lock
    AudioLock lock;
    for (size_t i = 0; i < songs_.size(); ++i) {
        if (songs_[i].handle == handle && handle != 0) {
            gone = std::move(songs_[i].player);
            songs_.erase(songs_.begin() + long(i));
            return true;
        }
    }
    return false;
}

bool ModuleStream::IsPlaying(uint32_t handle) const {
    AudioLock lock;
    const Song* s = Find(handle);
    return s && s->playing && !s->ended;
}

bool ModuleStream::Position(uint32_t handle, int& order, int& row) const {
    AudioLock lock;
    const Song* s = Find(handle);
    if (!s) return false;
    order = s->player->Order();
    row = s->player->Row();
    return true;
}

void ModuleStream::FreeAll() {
    std::vector<Song> gone;
    AudioLock lock;
    gone.swap(songs_);
    songs_.reserve(8);
}

void ModuleStream::MixInto(int32_t* acc, int frames, int rate) {
    for (Song& s : songs_) {
        if (!s.playing || s.ended) continue;
        int done = 0;
        while (done < frames) {
            int n = std::min(frames - done, kMaxChunk);
            int got = s.player->Render(rate, scratch_.data(), n);
            const float g = 32767.0f * kMusicGain * float(s.volume) / 100.0f;
            for (int i = 0; i < 2 * got; ++i) {
                float v = scratch_[size_t(i)] * g;
                v = std::clamp(v, -65536.0f, 65536.0f);
                acc[2 * done + i] += int32_t(std::lrint(v));
            }
            done += got;
            if (got < n) {
                s.ended = true;  // a module that does not loop has finished
                break;
            }
        }
    }
}
