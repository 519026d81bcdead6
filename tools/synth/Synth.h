#pragma once
// Small sound-synthesis kit shared by the sound and music tools: seeded
// noise, oscillators with exponential sweeps, envelopes and one-pole and
// state-variable filters. Everything works on float mono buffers in -1..1.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace synth {

constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

// A fixed generator, so every build makes the same sounds.
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed = 1) : state(seed ? seed : 1) {}
    uint32_t Next() {
        state = state * 1664525u + 1013904223u;
        return state;
    }
    float White() { return float(int32_t(Next()) >> 8) / float(1 << 23); }  // -1..1
    float Uniform() { return float(Next() >> 8) / float(1 << 24); }         // 0..1
};

inline size_t Frames(double seconds, int rate) { return size_t(std::max(0.0, seconds) * rate + 0.5); }

// Frequency moving exponentially from f0 to f1 over the buffer.
inline double Sweep(double f0, double f1, double t01) {
    return f0 * std::pow(f1 / f0, std::clamp(t01, 0.0, 1.0));
}

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// Smooths the jump of a square or saw edge over one sample either side,
// so high notes do not fold back into harsh inharmonic tones.
inline double Blep(double t, double dt) {
    if (dt <= 0) return 0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0;
}

// One oscillator voice with an exponential pitch sweep, optional vibrato.
inline Buffer Tone(Wave w, double f0, double f1, double seconds, int rate, double duty = 0.5,
                   double vibHz = 0, double vibDepth = 0, uint32_t seed = 7) {
    Buffer b(Frames(seconds, rate));
    Noise n(seed);
    double phase = 0;
    float held = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / rate;
        double f = Sweep(f0, f1, t / seconds);
        if (vibHz > 0) f *= std::pow(2.0, vibDepth * std::sin(2 * kPi * vibHz * t) / 12.0);
        double prev = phase;
        phase += f / rate;
        phase -= std::floor(phase);
        float v = 0;
        switch (w) {
            case Wave::Sine:
                v = float(std::sin(2 * kPi * phase));
                break;
            case Wave::Square: {
                double sq = (phase < duty ? 1.0 : -1.0) + Blep(phase, f / rate) -
                            Blep(std::fmod(phase + 1.0 - duty, 1.0), f / rate);
                v = float(sq * 0.8);
                break;
            }
            case Wave::Saw:
                v = float((2 * phase - 1 - Blep(phase, f / rate)) * 0.8);
                break;
            case Wave::Triangle:
                v = float(phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase);
                break;
            case Wave::Noise:
                // Sample-and-hold noise at the tone's frequency: pitched hiss.
                if (phase < prev) held = n.White();
                v = held;
                break;
        }
        b[i] = v;
    }
    return b;
}

inline Buffer WhiteNoise(double seconds, int rate, uint32_t seed) {
    Buffer b(Frames(seconds, rate));
    Noise n(seed);
    for (auto& v : b) v = n.White();
    return b;
}

// Attack, then exponential decay to -60 dB at `decay` seconds after it.
inline void EnvPerc(Buffer& b, int rate, double attack, double decay) {
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / rate;
        double g = t < attack ? t / attack : std::exp(-6.9 * (t - attack) / decay);
        b[i] *= float(g);
    }
}

// Linear attack, hold at 1, linear release at the end.
inline void EnvAR(Buffer& b, int rate, double attack, double release) {
    size_t n = b.size();
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / rate;
        double left = double(n - i) / rate;
        double g = 1.0;
        if (attack > 0 && t < attack) g = t / attack;
        if (release > 0 && left < release) g = std::min(g, left / release);
        b[i] *= float(g);
    }
}

// Amplitude modulation (tremolo) at hz with depth 0..1.
inline void Tremolo(Buffer& b, int rate, double hz, double depth) {
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / rate;
        b[i] *= float(1.0 - depth * 0.5 * (1 - std::cos(2 * kPi * hz * t)));
    }
}

// One-pole low pass whose cut-off sweeps from c0 to c1 Hz.
inline void LowPass(Buffer& b, int rate, double c0, double c1) {
    float y = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double c = Sweep(c0, c1, double(i) / double(std::max<size_t>(1, b.size())));
        float a = float(1.0 - std::exp(-2 * kPi * c / rate));
        y += a * (b[i] - y);
        b[i] = y;
    }
}

inline void HighPass(Buffer& b, int rate, double cut) {
    float a = float(std::exp(-2 * kPi * cut / rate));
    float prevIn = 0, y = 0;
    for (auto& v : b) {
        y = a * (y + v - prevIn);
        prevIn = v;
        v = y;
    }
}

// Resonant band pass (state variable), centre sweeping f0 -> f1.
inline void BandPass(Buffer& b, int rate, double f0, double f1, double q) {
    double low = 0, band = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double f = Sweep(f0, f1, double(i) / double(std::max<size_t>(1, b.size())));
        double F = 2 * std::sin(kPi * std::min(f, rate / 6.0) / rate);
        double high = b[i] - low - band / q;
        band += F * high;
        low += F * band;
        b[i] = float(band);
    }
}

// dst += src * gain, starting at `at` seconds; dst grows as needed.
inline void MixAt(Buffer& dst, const Buffer& src, double at, int rate, float gain = 1.0f) {
    size_t off = Frames(at, rate);
    if (dst.size() < off + src.size()) dst.resize(off + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[off + i] += src[i] * gain;
}

inline void Scale(Buffer& b, float g) {
    for (auto& v : b) v *= g;
}

// Scales the peak to `peak` (nothing for silence).
inline void Normalize(Buffer& b, float peak) {
    float m = 0;
    for (float v : b) m = std::max(m, std::fabs(v));
    if (m > 1e-6f) Scale(b, peak / m);
}

// Soft saturation, for warmth and to keep peaks in range.
inline void SoftClip(Buffer& b, float drive) {
    for (auto& v : b) v = float(std::tanh(v * drive) / std::tanh(drive));
}

// Short fades at both ends so that no sound starts or stops with a click.
inline void Declick(Buffer& b, int rate, double seconds = 0.003) {
    size_t n = std::min(b.size() / 2, Frames(seconds, rate));
    for (size_t i = 0; i < n; ++i) {
        float g = float(i) / float(n);
        b[i] *= g;
        b[b.size() - 1 - i] *= g;
    }
}

inline double NoteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

}  // namespace synth
