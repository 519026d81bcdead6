#include "Engine/Sound/ModuleStream.h"

#include <algorithm>
#include <cmath>

#include "Engine/Sound/AudioLock.h"
#include "platform/Platform.h"

namespace {

constexpr int kMaxChunk = 1024;
// The module renderer leaves headroom for many channels; our tunes peak
// near -3 dB and sit near -18 dBFS RMS at full volume. At -2.5 dB they
// leave the effects (mastered to -21 dBFS in their loudest 50 ms) standing
// 3 to 6 dB over them in play at the default music volume.
constexpr float kMusicGain = 0.75f;
// Modules mixed hot by other trackers would clip at that gain: a limiter
// holds the music under this ceiling (of full scale). It follows a peak at
// once and lets go over about kReleaseSeconds, so music that stays under
// the ceiling passes untouched.
constexpr float kCeiling = 0.97f;
constexpr float kReleaseSeconds = 0.2f;

}  // namespace

ModuleStream::ModuleStream() {
    songs_.reserve(8);
    scratch_.resize(2 * kMaxChunk);
    music_.resize(2 * kMaxChunk);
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
    if (rate > 0 && rate != releaseRate_) {
        releaseRate_ = rate;
        releaseStep_ = 1.0f - std::exp(-1.0f / (kReleaseSeconds * float(rate)));
    }
    for (int done = 0; done < frames;) {
        const int n = std::min(frames - done, kMaxChunk);
        // Every playing song at its volume, summed at full scale 1.0.
        std::fill(music_.begin(), music_.begin() + 2 * n, 0.0f);
        bool any = false;
        for (Song& s : songs_) {
            if (!s.playing || s.ended) continue;
            any = true;
            const int got = s.player->Render(rate, scratch_.data(), n);
            const float v = kMusicGain * float(s.volume) / 100.0f;
            for (int i = 0; i < 2 * got; ++i) music_[size_t(i)] += scratch_[size_t(i)] * v;
            if (got < n) s.ended = true;  // a module that does not loop has finished
        }
        if (!any) {
            limit_ = 1.0f;  // silence lets go of the limiter at once
            break;
        }
        int32_t* out = acc + 2 * done;
        for (int i = 0; i < n; ++i) {
            float l = music_[size_t(2 * i)], r = music_[size_t(2 * i + 1)];
            const float peak = std::max(std::fabs(l), std::fabs(r));
            // Let go towards unity, but never above what keeps this frame
            // under the ceiling.
            limit_ += (1.0f - limit_) * releaseStep_;
            if (peak * limit_ > kCeiling) limit_ = kCeiling / peak;
            if (!(limit_ > 0.0f)) limit_ = 0.0f;  // a NaN from a broken module
            l *= limit_ * 32767.0f;
            r *= limit_ * 32767.0f;
            out[2 * i] += int32_t(std::lrint(std::clamp(l, -32767.0f, 32767.0f)));
            out[2 * i + 1] += int32_t(std::lrint(std::clamp(r, -32767.0f, 32767.0f)));
        }
        done += n;
    }
}
