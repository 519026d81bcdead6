// One second of game sound: 32 copies of samples at mixed rates (mono and
// stereo) plus a playing module, mixed to 44.1 kHz stereo. The counter
// "cpu_per_audio_second" is the CPU time per second of output, i.e. the
// fraction of one core the mix takes in real time.
//
// The peer is SDL: the same 32 voices converted by SDL audio streams and
// summed with SDL_MixAudioFormat (the module rendered the same way).

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "Engine/Sound/Mixer.h"
#include "Engine/Sound/ModuleStream.h"

namespace {

constexpr int kVoices = 32;
constexpr int kRate = 44100;

struct VoiceDef {
    int rate;
    int channels;
};

// The rate repeats every 5 voices and stereo every 3, so the pairing repeats after 15: voice 3 is
// 44100 Hz stereo, voice 5 is 11025 Hz mono. Both benchmarks take their voices from here, which
// keeps their load the same.
VoiceDef Def(int i) {
    static const int rates[] = {11025, 22050, 32000, 44100, 48000};
    return {rates[i % 5], i % 3 == 0 ? 2 : 1};
}

std::shared_ptr<PcmSound> MakePcm(int i) {
    VoiceDef d = Def(i);
    auto p = std::make_shared<PcmSound>();
    p->rate = d.rate;
    p->channels = d.channels;
    size_t frames = size_t(d.rate) * 3;  // longer than one second
    p->data.resize(frames * size_t(d.channels));
    // Samples are interleaved, frame by frame. Adding c shifts the second channel by one radian,
    // so left and right differ, and the step grows with i to give each voice its own pitch.
    for (size_t f = 0; f < frames; ++f)
        for (int c = 0; c < d.channels; ++c)
            p->data[f * size_t(d.channels) + size_t(c)] =
                int16_t(3000 * std::sin(double(f) * (0.01 + 0.001 * i) + c));
    return p;
}

// The tune the music tool made: build/gendata next to build/bench, or
// where WM_GEN_DATA_DIR points.
std::string ReadTune() {
    namespace fs = std::filesystem;
    const char* env = std::getenv("WM_GEN_DATA_DIR");
    std::error_code ec;
    // Without the variable, build/bench/x goes up two levels to build, then into gendata. The ec
    // overload gives an empty path on failure instead of throwing.
    fs::path dir =
        env ? fs::path(env) : fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "gendata";
    // A file that can't be opened yields an empty string, not an error.
    std::ifstream f(dir / "Music" / "Level1.xm", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

void ReportFraction(benchmark::State& state) {
    // The rate is iterations per CPU second and kInvert flips it. Each iteration makes one second
    // of sound, so 100 iterations in 0.5 s of CPU report 0.005.
    state.counters["cpu_per_audio_second"] = benchmark::Counter(
        double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_OurMixer(benchmark::State& state, bool withModule) {
    Mixer mixer(kRate, 2);
    std::vector<int> ids;
    for (int i = 0; i < kVoices; ++i) {
        int id = mixer.CreateBuffer(MakePcm(i));
        mixer.SetVolume(id, -600 - 50 * i);
        mixer.SetPan(id, (i % 7 - 3) * 1000);
        ids.push_back(id);
    }
    ModuleStream music;
    std::string tune = ReadTune();
    if (withModule) {
        uint32_t h = music.Load(tune.data(), tune.size(), true, nullptr);
        if (!h) {
            state.SkipWithError("no generated tune");
            return;
        }
        music.Play(h);
        mixer.SetStream(&music);
    }
    std::vector<int16_t> out(size_t(kRate) * 2);
    for (auto _ : state) {
        // Nothing plays before the first iteration, so this loop also starts the voices.
        for (int id : ids)
            if (!mixer.IsPlaying(id)) mixer.Play(id);  // an ended copy starts again
        mixer.Mix(out.data(), kRate);
        benchmark::DoNotOptimize(out.data());
    }
    ReportFraction(state);
}
BENCHMARK_CAPTURE(BM_OurMixer, voices_and_module, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OurMixer, voices_only, false)->Unit(benchmark::kMillisecond);

void BM_SdlPeer(benchmark::State& state, bool withModule) {
    std::vector<SDL_AudioStream*> streams;
    std::vector<std::shared_ptr<PcmSound>> pcm;
    for (int i = 0; i < kVoices; ++i) {
        VoiceDef d = Def(i);
        streams.push_back(
            SDL_NewAudioStream(AUDIO_S16SYS, Uint8(d.channels), d.rate, AUDIO_S16SYS, 2, kRate));
        pcm.push_back(MakePcm(i));
    }
    ModuleStream music;
    std::string tune = ReadTune();
    uint32_t h = withModule ? music.Load(tune.data(), tune.size(), true, nullptr) : 0;
    if (h) music.Play(h);
    std::vector<int16_t> out(size_t(kRate) * 2), tmp(size_t(kRate) * 2);
    std::vector<int32_t> acc(size_t(kRate) * 2);
    // Two channels of two bytes each: 176400 bytes for one second.
    const int bytes = kRate * 4;
    for (auto _ : state) {
        // SDL_MixAudioFormat adds to what the buffer holds, so each iteration must begin from
        // silence.
        std::fill(out.begin(), out.end(), 0);
        for (int i = 0; i < kVoices; ++i) {
            VoiceDef d = Def(i);
            // One second of the voice's source, converted to the output.
            SDL_AudioStreamClear(streams[size_t(i)]);
            // The length is in bytes, two per sample: voice 0 puts 11025 * 2 * 2 = 44100. The
            // source holds three seconds, so the read stays inside it.
            SDL_AudioStreamPut(streams[size_t(i)], pcm[size_t(i)]->data.data(), d.rate * d.channels * 2);
            // The flush releases the tail that the resampler would otherwise hold back for more
            // input.
            SDL_AudioStreamFlush(streams[size_t(i)]);
            int got = SDL_AudioStreamGet(streams[size_t(i)], tmp.data(), bytes);
            // Only the bytes received are mixed, since tmp past them still holds older samples; an
            // error returns a negative count and adds nothing.
            if (got > 0)
                SDL_MixAudioFormat(reinterpret_cast<Uint8*>(out.data()),
                                   reinterpret_cast<const Uint8*>(tmp.data()), AUDIO_S16SYS, Uint32(got),
                                   SDL_MIX_MAXVOLUME / 2);
        }
        if (h) {
            std::fill(acc.begin(), acc.end(), 0);
            // The module is rendered in blocks of 512 frames; 44100 leaves a last block of 68. The
            // offset doubles because a frame is two samples.
            for (int done = 0; done < kRate; done += 512)
                music.MixInto(acc.data() + 2 * done, std::min(512, kRate - done), kRate);
            // The 32-bit sums are clamped before narrowing, so 40000 becomes 32767 rather than
            // wrapping negative.
            for (size_t k = 0; k < acc.size(); ++k)
                tmp[k] = int16_t(std::max(-32768, std::min(32767, acc[k])));
            SDL_MixAudioFormat(reinterpret_cast<Uint8*>(out.data()),
                               reinterpret_cast<const Uint8*>(tmp.data()), AUDIO_S16SYS, Uint32(bytes),
                               SDL_MIX_MAXVOLUME);
        }
        benchmark::DoNotOptimize(out.data());
    }
    // The vector holds raw pointers, so the streams must be freed by hand.
    for (SDL_AudioStream* s : streams) SDL_FreeAudioStream(s);
    ReportFraction(state);
}
BENCHMARK_CAPTURE(BM_SdlPeer, voices_and_module, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SdlPeer, voices_only, false)->Unit(benchmark::kMillisecond);

}  // namespace

WM_BENCH_MAIN()
