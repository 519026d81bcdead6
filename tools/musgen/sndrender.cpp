// wm_sndrender OUT.wav FILE [seconds]: plays FILE (Ogg Vorbis or a tracker
// module) through the game's mixer and writes what comes out as a 44.1 kHz
// stereo WAV.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Sound/Mixer.h"
#include "Engine/Sound/ModuleStream.h"
#include "Engine/Sound/OggDecode.h"
#include "tools/common/WriteThrough.h"

namespace {

// Shifts put the low byte first, as WAV needs, whatever the byte order of the host.
void Put32(std::string& o, uint32_t v) {
    for (int i = 0; i < 4; ++i) o.push_back(char((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& o, uint16_t v) {
    o.push_back(char(v & 0xFF));
    o.push_back(char(v >> 8));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: wm_sndrender OUT.wav FILE [seconds]\n");
        return 2;
    }
    std::ifstream f(argv[2], std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // A file that can't be opened and an empty one both end here, as either leaves no bytes.
    if (bytes.empty()) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 1;
    }
    // Text that isn't a number gives 0, which picks the default length further down, as a negative
    // value does.
    double seconds = argc > 3 ? std::atof(argv[3]) : 0;
    Mixer mixer(44100, 2);
    ModuleStream music;
    const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes.data());
    if (bytes.size() >= 4 && std::memcmp(data, "OggS", 4) == 0) {
        std::shared_ptr<PcmSound> pcm = DecodeOggToPcm(data, unsigned(bytes.size()));
        if (!pcm) return 1;
        int id = mixer.CreateBuffer(pcm);
        mixer.Play(id);
        // The sound's own length plus a 0.05 s tail: 88200 frames at 44100 Hz give 2.05 s.
        if (seconds <= 0) seconds = double(pcm->Frames()) / pcm->rate + 0.05;
    } else {
        int err = 0;
        uint32_t h = music.Load(data, bytes.size(), true, &err);
        if (!h) {
            std::fprintf(stderr, "not a module (error %d)\n", err);
            return 1;
        }
        music.SetVolume(h, 100);
        music.Play(h);
        mixer.SetStream(&music);
        if (seconds <= 0) seconds = 30;
    }
    size_t frames = size_t(seconds * 44100);
    // Two samples per frame, left and right, so 30 s is 1323000 frames and 2646000 samples.
    std::vector<int16_t> out(frames * 2);
    mixer.Mix(out.data(), int(frames));
    std::string wav = "RIFF";
    // The RIFF size leaves out its first 8 bytes: 36 bytes of the 44-byte header remain, plus 2
    // bytes per sample.
    Put32(wav, uint32_t(36 + out.size() * 2));
    wav += "WAVEfmt ";
    // A 16-byte format chunk: PCM, two channels, the rate, bytes per second, 4 bytes per frame and
    // 16 bits per sample. These must agree with the mixer's rate and channels above.
    Put32(wav, 16);
    Put16(wav, 1);
    Put16(wav, 2);
    Put32(wav, 44100);
    Put32(wav, 44100 * 4);
    Put16(wav, 4);
    Put16(wav, 16);
    wav += "data";
    Put32(wav, uint32_t(out.size() * 2));
    for (int16_t s : out) Put16(wav, uint16_t(s));
    return toolfile::WriteThrough("wm_sndrender", argv[1], wav) ? 0 : 1;
}
