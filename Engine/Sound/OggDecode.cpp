#include "Engine/Sound/OggDecode.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "Engine/Core/Log.h"

namespace {

// The file buffer as a vorbisfile data source.
struct MemSource {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

size_t MemRead(void* ptr, size_t size, size_t nmemb, void* src) {
    MemSource& m = *static_cast<MemSource*>(src);
    if (size == 0) return 0;
    size_t want = size * nmemb;
    size_t left = m.size - m.pos;
    size_t n = want < left ? want : left;
    n -= n % size;
    if (n) std::memcpy(ptr, m.data + m.pos, n);
    m.pos += n;
    return n / size;
}

bool HasOggPage(const uint8_t* data, size_t size) { return size >= 4 && std::memcmp(data, "OggS", 4) == 0; }

}  // namespace

void WaveBuffer::Append(const void* bytes, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(bytes);
    data.insert(data.end(), b, b + n);
}

namespace {

// Where the decoded samples go: the little-endian bytes of a WaveBuffer, or
// straight into the mixer's samples (one copy of a long sound, not two).
struct WaveSink {
    WaveBuffer* w;
    void Start(int channels, int rate) {
        w->channels = channels;
        w->rate = rate;
        w->data.clear();
    }
    void Append(const int16_t* v, size_t n) {
        uint8_t bytes[2 * 4096];
        for (size_t i = 0; i < n; ++i) {
            const uint16_t u = uint16_t(v[i]);
            bytes[2 * i] = uint8_t(u & 0xFF);
            bytes[2 * i + 1] = uint8_t(u >> 8);
        }
        w->Append(bytes, 2 * n);
    }
    size_t Length() const { return w->Length(); }
};

struct PcmSink {
    PcmSound* p;
    void Start(int channels, int rate) {
        p->channels = channels;
        p->rate = rate;
        p->data.clear();
    }
    void Append(const int16_t* v, size_t n) { p->data.insert(p->data.end(), v, v + n); }
    size_t Length() const { return p->data.size() * sizeof(int16_t); }
};

template <typename Sink>
int Decode(const uint8_t* data, unsigned size, Sink* out, size_t maxBytes) {
    if (!data || size == 0) {
        LogPrintf("Done.\n");
        return 0;
    }
    if (!HasOggPage(data, size)) {
        if (size >= 4096)
            LogPrintf("Input does not appear to be an Ogg bitstream.\n");
        else
            LogPrintf("Done.\n");
        return 0;
    }
    MemSource src{data, size, 0};
    // Read as a stream, front to back, as the data arrives from the file:
    // chained streams come one after the other, and a file cut short plays
    // as far as it goes. (Opening for seeking would scan to the end first;
    // it refuses a cut file and leaks inside the library on some damaged
    // ones.)
    ov_callbacks cb{MemRead, nullptr, nullptr, nullptr};
    OggVorbis_File vf;
    int rc = ov_open_callbacks(&src, &vf, nullptr, 0, cb);
    if (rc < 0) {
        // ov_open_callbacks clears its own state on failure.
        switch (rc) {
            case OV_ENOTVORBIS:
                LogPrintf("This Ogg bitstream does not contain Vorbis audio data.\n");
                break;
            case OV_EBADHEADER:
                LogPrintf("Corrupt secondary header.  Exiting.\n");
                break;
            case OV_EREAD:
                LogPrintf("End of file before finding all Vorbis headers!\n");
                break;
            default:
                LogPrintf("Error reading first page of Ogg bitstream data.\n");
                break;
        }
        return 0;
    }
    vorbis_info* first = ov_info(&vf, -1);
    if (!first || first->channels < 1 || first->channels > 2 || first->rate <= 0) {
        LogPrintf("Only mono and stereo Vorbis streams are played.\n");
        ov_clear(&vf);
        return 0;
    }
    // The header holds 32 bits unsigned; the mixer takes an int.
    if (first->rate > INT_MAX) {
        LogPrintf("Sample rate %ld cannot be played.\n", first->rate);
        ov_clear(&vf);
        return 0;
    }
    const int channels = first->channels;
    const long rate = first->rate;
    out->Start(channels, int(rate));

    const int conv = 4096 / channels;
    int16_t conversion[4096];
    for (;;) {
        float** pcm = nullptr;
        int link = -1;
        long got = ov_read_float(&vf, &pcm, conv, &link);
        if (got == OV_HOLE) {
            LogPrintf("Corrupt or missing data in bitstream; continuing...\n");
            continue;
        }
        if (got <= 0) break;  // end, or a link that cannot be read
        vorbis_info* vi = ov_info(&vf, link);
        if (!vi || vi->channels != channels || vi->rate != rate) {
            // A chained stream in another format would be garbled: stop.
            LogPrintf("Chained stream of another format; the rest is skipped.\n");
            break;
        }
        bool clipped = false;
        for (int c = 0; c < channels; ++c) {
            const float* mono = pcm[c];
            for (long i = 0; i < got; ++i) {
                // Truncated toward zero, then clipped, as the decoder always did.
                float scaled = mono[i] * 32767.f;
                int v;
                if (!(scaled < 32767.f)) {
                    v = 32767;
                    clipped = clipped || scaled > 32767.f || scaled != scaled;
                } else if (!(scaled > -32768.f)) {
                    v = -32768;
                    clipped = clipped || scaled < -32768.f;
                } else {
                    v = int(scaled);
                }
                conversion[i * channels + c] = int16_t(v);
            }
        }
        if (clipped) LogPrintf("Clipping in frame %ld\n", long(ov_pcm_tell(&vf)));
        out->Append(conversion, size_t(got) * size_t(channels));
        if (out->Length() >= maxBytes) {
            LogPrintf("Sound too long; the rest is skipped.\n");
            break;
        }
    }
    ov_clear(&vf);
    LogPrintf("Done.\n");
    return out->Length() > 0 ? 1 : 0;
}

}  // namespace

int DecodeOggToWave(const uint8_t* data, unsigned size, WaveBuffer* out, size_t maxBytes) {
    if (!out) return 0;
    WaveSink sink{out};
    return Decode(data, size, &sink, maxBytes);
}

std::shared_ptr<PcmSound> DecodeOggToPcm(const uint8_t* data, unsigned size, size_t maxBytes) {
    auto pcm = std::make_shared<PcmSound>();
    PcmSink sink{pcm.get()};
    if (!Decode(data, size, &sink, maxBytes)) return nullptr;
    // The samples live as long as the game: no room left over from growing.
    // A sound cut at the limit is left as it is (the sound banks refuse one
    // cut by their budget, and copying it first would double the peak).
    if (sink.Length() < maxBytes) pcm->data.shrink_to_fit();
    return pcm;
}
