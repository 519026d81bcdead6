/*
 * Mixes 16-bit sounds of different rates into one output by summing resampled voices in 32-bit
 * accumulators and limiting the sum. Buffers sit in a fixed table addressed by id, and a second
 * list names the ones playing, so a pull walks only those. The control calls change both under
 * AudioLock, while Mix takes no lock itself and relies on its caller for that. In a pull, MixVoice
 * adds each voice, the stream adds its own frames, and Limit turns the sum into output samples.
 */
#include "Engine/Sound/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Engine/Sound/AudioLock.h"

namespace {

constexpr int kChunk = 512;

// Q16 puts unity at 65536, so a gain of 0.1 becomes 6554.
int32_t ToQ16(double g) { return int32_t(std::lround(g * 65536.0)); }

}  // namespace

// A rate of zero or less falls back to 44100, and a channel count other than 1 means stereo.
Mixer::Mixer(int rate, int channels) : rate_(rate > 0 ? rate : 44100), channels_(channels == 1 ? 1 : 2) {
    releaseStep_ = 1.0 - std::exp(-1.0 / (kReleaseSeconds * double(rate_)));
    // Reserving the full table keeps Buffer pointers valid while slots are added, and the two id
    // lists never have to grow under the lock.
    buffers_.reserve(kMaxBuffers);
    active_.reserve(kMaxBuffers);
    freeIds_.reserve(kMaxBuffers);
}

double Mixer::GainOf(int mB) {
    // The formula alone would give 0.00001 at -10000, which ToQ16 rounds to 1 rather than 0, so
    // silence needs its own case.
    if (mB <= kVolumeMin) return 0.0;
    if (mB >= 0) return 1.0;
    return std::pow(10.0, double(mB) / 2000.0);
}

void Mixer::ChannelGains(int volumeMb, int panMb, double& left, double& right) {
    // Attenuations multiply: volume -1000 with pan 1000 gives about 0.316 on the right and 0.1 on
    // the left.
    double g = GainOf(volumeMb);
    left = g;
    right = g;
    // Only the far channel is cut: a pan to the right attenuates the left.
    if (panMb > 0) left *= GainOf(-panMb);
    if (panMb < 0) right *= GainOf(panMb);
}

// Must run after each change of volume or pan, because MixVoice reads only these cached gains.
void Mixer::UpdateGains(Buffer& b) {
    double l = 0, r = 0;
    ChannelGains(b.volume, b.pan, l, r);
    b.gainL = ToQ16(l);
    b.gainR = ToQ16(r);
}

// An id is the slot index plus one, which leaves 0 free to mean failure. The pointer holds only
// while the caller keeps the lock.
Mixer::Buffer* Mixer::Get(int id) {
    if (id <= 0 || id > int(buffers_.size())) return nullptr;
    Buffer& b = buffers_[size_t(id - 1)];
    return b.used ? &b : nullptr;
}
const Mixer::Buffer* Mixer::Get(int id) const {
    if (id <= 0 || id > int(buffers_.size())) return nullptr;
    const Buffer& b = buffers_[size_t(id - 1)];
    return b.used ? &b : nullptr;
}

int Mixer::NewBuffer(std::shared_ptr<const PcmSound> pcm, int volume, int pan) {
    int id = 0;
    if (!freeIds_.empty()) {
        // The id released last is handed out first, so an id can return for a different buffer
        // once it was released.
        id = freeIds_.back();
        freeIds_.pop_back();
    } else if (int(buffers_.size()) < kMaxBuffers) {
        buffers_.emplace_back();  // never reallocates: reserved in the constructor
        id = int(buffers_.size());
    } else {
        return 0;
    }
    Buffer& b = buffers_[size_t(id - 1)];
    b = Buffer();
    b.pcm = std::move(pcm);
    b.volume = volume;
    b.pan = pan;
    b.used = true;
    UpdateGains(b);
    return id;
}

int Mixer::CreateBuffer(std::shared_ptr<const PcmSound> pcm) {
    // MixVoice relies on these checks: it divides samples into one or two channels and reads
    // frames without testing the format again.
    if (!pcm || pcm->Frames() == 0 || pcm->rate <= 0 || pcm->channels < 1 || pcm->channels > 2) return 0;
    AudioLock lock;
    return NewBuffer(std::move(pcm), 0, 0);
}

int Mixer::DuplicateBuffer(int id) {
    AudioLock lock;
    const Buffer* src = Get(id);
    // The PCM pointer is copied into the argument before NewBuffer touches the table, and only the
    // reference is shared, not the samples.
    return src ? NewBuffer(src->pcm, src->volume, src->pan) : 0;
}

void Mixer::ReleaseBuffer(int id) {
    std::shared_ptr<const PcmSound> keep;  // freed outside the lock
    // Declared after keep, so it is destroyed first and the lock is already gone when the PCM may
    // be freed.
    AudioLock lock;
    Buffer* b = Get(id);
    if (!b) return;
    // The id has to leave the active list before its slot is cleared, as MixVoice dereferences the
    // PCM of every id in that list.
    if (b->playing) active_.erase(std::remove(active_.begin(), active_.end(), id), active_.end());
    keep = std::move(b->pcm);
    *b = Buffer();
    freeIds_.push_back(id);
}

bool Mixer::Play(int id) {
    AudioLock lock;
    Buffer* b = Get(id);
    if (!b) return false;
    // A buffer already playing is left at its position, and its id enters the active list only
    // once; a second entry would mix it twice per pull.
    if (!b->playing) {
        // A buffer that played to its end starts again from the beginning.
        if ((b->pos >> 32) >= b->pcm->Frames()) b->pos = 0;
        b->playing = true;
        active_.push_back(id);
    }
    return true;
}

bool Mixer::IsPlaying(int id) const {
    AudioLock lock;
    const Buffer* b = Get(id);
    return b && b->playing;
}

void Mixer::SetVolume(int id, int mB) {
    AudioLock lock;
    Buffer* b = Get(id);
    if (!b) return;
    b->volume = std::clamp(mB, kVolumeMin, kVolumeMax);
    UpdateGains(*b);
}

void Mixer::SetPan(int id, int mB) {
    AudioLock lock;
    Buffer* b = Get(id);
    if (!b) return;
    b->pan = std::clamp(mB, kPanLeft, kPanRight);
    UpdateGains(*b);
}

int Mixer::BufferCount() const {
    AudioLock lock;
    // Slots are never removed from the table, so the ones in use are those ever created less those
    // waiting for reuse.
    return int(buffers_.size() - freeIds_.size());
}

int Mixer::PlayingCount() const {
    AudioLock lock;
    return int(active_.size());
}

void Mixer::SetMuted(bool muted) {
    AudioLock lock;
    muted_ = muted;
}

void Mixer::SetStream(MixStream* stream) {
    AudioLock lock;
    stream_ = stream;
}

void Mixer::MixVoice(Buffer& b, int32_t* acc, int frames) {
    const PcmSound& p = *b.pcm;
    const size_t total = p.Frames();
    const int16_t* d = p.data.data();
    // Step in 32.32 frames of the source per output frame.
    const uint64_t step = (uint64_t(unsigned(p.rate)) << 32) / uint64_t(unsigned(rate_));
    // Muting zeroes the gains but not the step, so positions advance as usual and a sound may end
    // unheard.
    const int32_t gl = muted_ ? 0 : b.gainL;
    const int32_t gr = muted_ ? 0 : b.gainR;
    uint64_t pos = b.pos;
    for (int i = 0; i < frames; ++i) {
        size_t f = size_t(pos >> 32);
        if (f >= total) {
            b.playing = false;
            break;
        }
        // Linear interpolation towards the next frame (the last one holds).
        // The step times the fraction needs more than 32 bits at full scale.
        const int64_t frac = int64_t((pos >> 16) & 0xFFFF);
        // At the last frame both ends of the interpolation are the same sample, which keeps the
        // read inside the data.
        size_t g = f + 1 < total ? f + 1 : f;
        // Halfway (fraction 32768) between 0 and 1000 this gives 500.
        auto lerp = [frac](int32_t a, int32_t c) { return a + int32_t((int64_t(c - a) * frac) >> 16); };
        int32_t l, r;
        if (p.channels == 1) {
            l = r = lerp(d[f], d[g]);
        } else {
            l = lerp(d[2 * f], d[2 * g]);
            r = lerp(d[2 * f + 1], d[2 * g + 1]);
        }
        // The product needs 64 bits, since 32767 times 65536 overflows 32. The sum does not: 2240
        // full-scale voices reach about 73 million.
        acc[2 * i] += int32_t((int64_t(l) * gl) >> 16);
        acc[2 * i + 1] += int32_t((int64_t(r) * gr) >> 16);
        pos += step;
    }
    b.pos = pos;
    // Catches a sound that ends exactly with the chunk, so Mix drops it now instead of on the next
    // pass.
    if ((pos >> 32) >= total) b.playing = false;
}

void Mixer::Mix(int16_t* out, int frames) {
    int32_t acc[2 * kChunk];
    while (frames > 0) {
        int n = std::min(frames, kChunk);
        std::fill(acc, acc + 2 * n, 0);
        // k stays put after a removal, because the id moved into its place has not been mixed yet.
        for (size_t k = 0; k < active_.size();) {
            Buffer& b = buffers_[size_t(active_[k] - 1)];
            MixVoice(b, acc, n);
            if (!b.playing) {
                active_[k] = active_.back();  // order does not matter to a sum
                active_.pop_back();
            } else {
                ++k;
            }
        }
        if (stream_) stream_->MixInto(acc, n, rate_);
        Limit(acc, out, n);
        out += n * channels_;
        frames -= n;
    }
}

// The gain carries over from chunk to chunk, so a release continues smoothly across pulls.
void Mixer::Limit(const int32_t* acc, int16_t* out, int frames) {
    // Nothing sounding: let go at once, so what starts after a silence
    // plays at its own level from its first sample.
    if (std::all_of(acc, acc + 2 * frames, [](int32_t v) { return v == 0; })) limit_ = 1.0;
    for (int i = 0; i < frames; ++i) {
        int32_t l = acc[2 * i], r = acc[2 * i + 1];
        // Mono output averages the sides before the peak is taken, so the limiter judges what is
        // really written.
        if (channels_ == 1) l = r = (l + r) / 2;
        const double peak = double(std::max(std::abs(l), std::abs(r)));
        // Back towards unity, but never above what keeps this frame under
        // the ceiling: a peak is caught in the frame it comes.
        limit_ += (1.0 - limit_) * releaseStep_;
        // A peak of 61866 sets the gain to 0.5 and comes out at 30933; later frames then climb
        // back by releaseStep_ of the remaining distance.
        if (peak * limit_ > kCeiling) limit_ = kCeiling / peak;
        auto put = [this](int32_t v) {
            long s = std::lround(double(v) * limit_);
            return int16_t(std::clamp(s, long(-kCeiling), long(kCeiling)));
        };
        if (channels_ == 2) {
            out[2 * i] = put(l);
            out[2 * i + 1] = put(r);
        } else {
            out[i] = put(l);
        }
    }
}

void Mixer::Callback(void* user, int16_t* out, int frames) { static_cast<Mixer*>(user)->Mix(out, frames); }
