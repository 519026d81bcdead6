#pragma once
// Our software mixer: it plays the part DirectSound played for the game.
// A sample lives in one static buffer that is never played itself; each
// playing copy is a duplicated buffer over the same decoded PCM with its
// own position, volume and pan. Volume and pan are in hundredths of a
// decibel with DirectSound's rules: gain = 10^(mB/2000), -10000 is silence,
// and pan attenuates only the far channel. Copies are resampled to the
// output rate and summed together with one stream (the music); a limiter
// on that sum holds the output under full scale, however many sounds meet.
//
// The audio device's callback pulls Mix on its own thread. Every other
// call takes the device's lock, so the main thread may change voices at any
// time; tests call Mix directly and need no device.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Interleaved signed 16-bit PCM, shared by a sample's buffer and its copies.
struct PcmSound {
    std::vector<int16_t> data;
    int channels = 0;  // 1 or 2
    int rate = 0;      // frames per second
    size_t Frames() const { return channels > 0 ? data.size() / size_t(channels) : 0; }
};

// Something mixed in on every pull besides the buffers (the music).
class MixStream {
public:
    virtual ~MixStream() = default;
    // Adds `frames` stereo frames at `rate` into acc (interleaved left,
    // right, full scale 32767). Runs on the audio thread under the lock.
    virtual void MixInto(int32_t* acc, int frames, int rate) = 0;
};

class Mixer {
public:
    static constexpr int kVolumeMin = -10000;  // silence
    static constexpr int kVolumeMax = 0;
    static constexpr int kPanLeft = -10000;
    static constexpr int kPanRight = 10000;
    // Buffers are bounded: every sample slot with all its copies fits.
    static constexpr int kMaxBuffers = 128 * 17 + 64;

    explicit Mixer(int rate = 44100, int channels = 2);

    int Channels() const { return channels_; }

    // A static buffer over pcm; returns its id (> 0), or 0 when pcm is
    // empty or no buffer is free.
    int CreateBuffer(std::shared_ptr<const PcmSound> pcm);
    // A new buffer sharing id's PCM, stopped at the start, at id's volume
    // and pan; 0 on failure.
    int DuplicateBuffer(int id);
    // Stops and forgets the buffer; unknown ids are ignored.
    void ReleaseBuffer(int id);
    // Plays once from the current position; false for an unknown id.
    bool Play(int id);
    bool IsPlaying(int id) const;
    // Clamped to their ranges.
    void SetVolume(int id, int mB);
    void SetPan(int id, int mB);
    int BufferCount() const;
    int PlayingCount() const;

    // While muted the buffers keep playing but are not heard (DirectSound
    // silenced the game's buffers while it lost the focus).
    void SetMuted(bool muted);

    // The stream mixed in with the buffers; null for none.
    void SetStream(MixStream* stream);

    // Fills `frames` frames (Channels() interleaved). Called by the device
    // callback under the lock, or directly by tests.
    void Mix(int16_t* out, int frames);

    // The linear gain of a volume or pan attenuation in mB.
    static double GainOf(int mB);
    // Left and right gains for a volume and a pan, as the mix applies them.
    static void ChannelGains(int volumeMb, int panMb, double& left, double& right);

    // The device callback: user is the Mixer.
    static void Callback(void* user, int16_t* out, int frames);

    // The highest sample the limiter lets out (either sign), under full
    // scale by half a decibel.
    static constexpr int kCeiling = 30933;
    // How long the limiter takes to let go: its gain climbs back towards
    // unity with this time constant once the sum falls under the ceiling.
    static constexpr double kReleaseSeconds = 0.15;

private:
    struct Buffer {
        std::shared_ptr<const PcmSound> pcm;
        uint64_t pos = 0;  // frames, 32.32 fixed point
        int volume = 0;
        int pan = 0;
        int32_t gainL = 0, gainR = 0;  // Q16
        bool used = false;
        bool playing = false;
    };
    Buffer* Get(int id);
    const Buffer* Get(int id) const;
    static void UpdateGains(Buffer& b);
    // A free slot for pcm, stopped at the start; 0 when the table is full.
    // The caller holds the lock.
    int NewBuffer(std::shared_ptr<const PcmSound> pcm, int volume, int pan);
    void MixVoice(Buffer& b, int32_t* acc, int frames);
    // The summed frames of acc into out, under the ceiling.
    void Limit(const int32_t* acc, int16_t* out, int frames);

    int rate_;
    int channels_;
    bool muted_ = false;
    MixStream* stream_ = nullptr;
    double limit_ = 1.0;        // the limiter's gain now
    double releaseStep_ = 0.0;  // its share of the way back to unity per frame
    std::vector<Buffer> buffers_;
    std::vector<int> freeIds_;
    std::vector<int> active_;  // ids of playing buffers
};

// The engine's mixer while the FX engine runs, else null (tests pull it).
Mixer* FXGetMixer();
