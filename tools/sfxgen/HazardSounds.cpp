#include "HazardSounds.h"

#include "Master.h"

using namespace synth;

namespace specialsfx {

// A bright rising chime over a crisp frosty hiss.
Buffer AddIce(int r) {
    Buffer out;
    const double notes[] = {79, 86, 91, 98};
    for (int i = 0; i < 4; ++i) {
        Buffer p = Tone(Wave::Sine, NoteHz(notes[i]), NoteHz(notes[i]), 0.3, r);
        Buffer over = Tone(Wave::Sine, NoteHz(notes[i]) * 2.76, NoteHz(notes[i]) * 2.76, 0.2, r);
        MixAt(p, over, 0, r, 0.3f);
        EnvPerc(p, r, 0.002, 0.28);
        MixAt(out, p, i * 0.05, r, 0.6f);
    }
    Buffer frost = WhiteNoise(0.35, r, 201);
    HighPass(frost, r, 5000);
    EnvAR(frost, r, 0.04, 0.25);
    MixAt(out, frost, 0, r, 0.25f);
    master::Master(out, r);
    return out;
}

// A low roar with crackles; short, since it is asked for every frame
// while cells burn and only a source that has finished plays again.
Buffer Fire(int r) {
    Buffer roar = WhiteNoise(0.5, r, 211);
    LowPass(roar, r, 500, 900);
    Tremolo(roar, r, 7, 0.4);
    EnvAR(roar, r, 0.05, 0.2);
    Noise n(212);
    for (int i = 0; i < 9; ++i) {
        Buffer crack = WhiteNoise(0.008, r, 220 + uint32_t(i));
        BandPass(crack, r, 2500, 1800, 1.5);
        EnvPerc(crack, r, 0.0005, 0.007);
        MixAt(roar, crack, 0.45 * n.Uniform(), r, 0.5f);
    }
    master::Master(roar, r, master::Place::Ambient);
    return roar;
}

// Frost creeping: a soft high hiss with small glassy ticks, quiet, since
// it is asked for every frame while ice lies.
Buffer Ice(int r) {
    Buffer frost = WhiteNoise(0.5, r, 231);
    HighPass(frost, r, 4000);
    Tremolo(frost, r, 5, 0.5);
    EnvAR(frost, r, 0.08, 0.2);
    Noise n(232);
    for (int i = 0; i < 6; ++i) {
        const double f = 3200 + 2400 * n.Uniform();
        Buffer tick = Tone(Wave::Sine, f, f * 1.02, 0.05, r);
        EnvPerc(tick, r, 0.001, 0.045);
        MixAt(frost, tick, 0.42 * n.Uniform(), r, 0.35f);
    }
    master::Master(frost, r, master::Place::Ambient);
    return frost;
}

}  // namespace specialsfx
