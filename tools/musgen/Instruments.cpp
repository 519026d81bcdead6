// The synthesised instruments of every tune. Pitched instruments are tuned
// so that note C-4 plays middle C: their samples run at 33452 Hz (C-4 with
// a relative note of +24) with a loop of whole 128-frame cycles.

#include "Instruments.h"

#include <cmath>

#include "tools/synth/Synth.h"

using namespace synth;

namespace {

constexpr int kRate = 33452;
constexpr int kCycle = 128;  // frames per cycle at middle C

std::vector<int16_t> ToPcm(const Buffer& b, float peak = 0.9f) {
    Buffer c = b;
    Normalize(c, peak);
    std::vector<int16_t> out(c.size());
    for (size_t i = 0; i < c.size(); ++i)
        out[i] = int16_t(std::lrint(std::clamp(c[i], -1.0f, 1.0f) * 32767.0f));
    return out;
}

// One cycle of a waveform built from harmonics (amplitude per harmonic).
Buffer Cycle(const std::vector<double>& harmonics, double phaseSkew = 0) {
    Buffer b(kCycle, 0.0f);
    for (size_t h = 0; h < harmonics.size(); ++h) {
        for (int i = 0; i < kCycle; ++i) {
            double t = double(i) / kCycle;
            b[size_t(i)] +=
                float(harmonics[h] * std::sin(2 * kPi * double(h + 1) * t + phaseSkew * double(h)));
        }
    }
    return b;
}

// A band-limited pulse: harmonics of a square with the given duty.
Buffer PulseCycle(double duty, int harmonics) {
    std::vector<double> hs;
    for (int h = 1; h <= harmonics; ++h) hs.push_back(std::sin(kPi * h * duty) / h);
    return Cycle(hs);
}

Buffer SawCycle(int harmonics, double rolloff) {
    std::vector<double> hs;
    for (int h = 1; h <= harmonics; ++h) hs.push_back(std::pow(double(h), -rolloff));
    return Cycle(hs);
}

// A looped pitched instrument: the loop (whole cycles) played round
// forever while the note is held.
xm::Instrument Looped(const std::string& name, const Buffer& loop) {
    xm::Instrument in;
    in.name = name;
    in.sample = ToPcm(loop, 0.8f);
    in.loopStart = 0;
    in.loopLength = int(in.sample.size());
    in.relativeNote = 24;
    in.finetune = 2;  // 33452 / 128 is a hair under middle C
    return in;
}

// Mixes two detuned copies so the loop beats gently (chorus).
Buffer Chorus(const Buffer& cycle, int cycles, int beat) {
    // Over `cycles` cycles the second voice slips by `beat` whole cycles,
    // so the loop stays seamless.
    size_t n = size_t(cycles) * kCycle;
    Buffer b(n, 0.0f);
    double ratio = double(cycles + beat) / double(cycles);
    for (size_t i = 0; i < n; ++i) {
        double p1 = double(i);
        double p2 = double(i) * ratio;
        auto at = [&](double p) {
            double q = std::fmod(p, double(kCycle));
            size_t k = size_t(q);
            double f = q - double(k);
            return (1 - f) * cycle[k % kCycle] + f * cycle[(k + 1) % kCycle];
        };
        b[i] = float(0.5 * at(p1) + 0.5 * at(p2));
    }
    return b;
}

xm::Instrument Drum(const std::string& name, const Buffer& b, int volume) {
    xm::Instrument in;
    in.name = name;
    in.sample = ToPcm(b, 0.95f);
    in.relativeNote = 24;  // C-4 plays the sample at its own rate
    in.volume = volume;
    return in;
}

}  // namespace

std::vector<xm::Instrument> MakeInstruments(LeadTimbre lead) {
    std::vector<xm::Instrument> ins;

    // 1 Lead, with a gentle chorus and delayed vibrato.
    {
        Buffer cycle;
        switch (lead) {
            case LeadTimbre::Pulse:
                cycle = PulseCycle(0.25, 24);
                break;  // bright and nasal
            case LeadTimbre::Square:
                cycle = PulseCycle(0.5, 24);
                break;  // hollow, like a clarinet
            case LeadTimbre::Saw:
                cycle = SawCycle(18, 1.25);
                break;  // brassy
            case LeadTimbre::Flute:
                cycle = Cycle({1.0, 0.18, 0.06});
                break;  // soft and round
        }
        xm::Instrument in = Looped("Lead", Chorus(cycle, 256, 1));
        in.volEnv = {{0, 0}, {3, 64}, {14, 48}, {40, 40}, {200, 32}};
        in.sustainPoint = 3;
        in.fadeout = 0x500;
        in.vibType = 0;
        in.vibSweep = 60;
        in.vibDepth = 3;
        in.vibRate = 10;
        ins.push_back(in);
    }
    // 2 Bell: bright sine with a few harmonics, decaying (arpeggios, echoes).
    {
        xm::Instrument in = Looped("Bell", Cycle({1.0, 0.0, 0.35, 0.0, 0.2, 0.0, 0.08}));
        in.volEnv = {{0, 64}, {6, 40}, {30, 16}, {90, 0}};
        in.fadeout = 0x800;
        ins.push_back(in);
    }
    // 3 Bass: a rounded saw, punchy at the start.
    {
        xm::Instrument in = Looped("Bass", SawCycle(10, 1.4));
        in.volEnv = {{0, 64}, {4, 52}, {24, 40}, {80, 36}};
        in.sustainPoint = 3;
        in.fadeout = 0xA00;
        ins.push_back(in);
    }
    // 4 Pad: warm triangle-like chorus with a slow swell.
    {
        xm::Instrument in = Looped("Pad", Chorus(Cycle({1.0, 0.25, 0.11, 0.06, 0.04}), 192, 1));
        in.volEnv = {{0, 0}, {24, 64}, {60, 52}};
        in.sustainPoint = 2;
        in.fadeout = 0x300;
        ins.push_back(in);
    }
    // 5 Kick: a sine that drops fast, with a short knock.
    {
        Buffer b = Tone(Wave::Sine, 160, 42, 0.28, kRate);
        EnvPerc(b, kRate, 0.001, 0.28);
        Buffer knock = WhiteNoise(0.01, kRate, 5);
        LowPass(knock, kRate, 3000, 800);
        EnvPerc(knock, kRate, 0.0005, 0.01);
        MixAt(b, knock, 0, kRate, 0.4f);
        SoftClip(b, 1.8f);
        ins.push_back(Drum("Kick", b, 64));
    }
    // 6 Snare: a short tone and a band of noise.
    {
        Buffer b = Tone(Wave::Triangle, 210, 160, 0.16, kRate);
        EnvPerc(b, kRate, 0.001, 0.08);
        Buffer n = WhiteNoise(0.22, kRate, 6);
        BandPass(n, kRate, 4000, 2500, 0.7);
        EnvPerc(n, kRate, 0.001, 0.2);
        MixAt(b, n, 0, kRate, 1.1f);
        ins.push_back(Drum("Snare", b, 56));
    }
    // 7 Closed hat.
    {
        Buffer n = WhiteNoise(0.06, kRate, 7);
        HighPass(n, kRate, 7000);
        EnvPerc(n, kRate, 0.0005, 0.05);
        ins.push_back(Drum("Hat", n, 40));
    }
    // 8 Open hat / crash-ish wash.
    {
        Buffer n = WhiteNoise(0.45, kRate, 8);
        HighPass(n, kRate, 5000);
        EnvPerc(n, kRate, 0.001, 0.42);
        ins.push_back(Drum("OpenHat", n, 36));
    }
    return ins;
}
