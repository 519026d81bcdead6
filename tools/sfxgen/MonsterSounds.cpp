// The monsters' own sounds by kind: "Creatures.<kind>Walk" at each cycle
// of its walk, "...Landing", and "...Jump" and "...Attack" for the kinds
// that jump and attack (the flyers never jump; the vedro and the ufo never
// attack). Steps are quiet: several monsters walk at once.

#include <utility>

#include "Master.h"
#include "Sounds.h"

using namespace synth;

namespace {

// Takes the buffer by value, so a maker hands over its layers and gets the finished sound back.
// Mastering must come last: it measures the whole mix and rescales it, so a layer added afterwards
// would shift the loudness and could pass the ceiling. It also means the gains inside a maker set
// the balance between layers, not the final level.
Buffer Done(Buffer b, int rate, master::Place place = master::Place::Foreground) {
    master::Master(b, rate, place);
    return b;
}

// The Steps place lowers both targets by 10 dB: the loudest 50 ms aim at -31 dBFS and the peaks
// stay under -22 dBFS.
Buffer Step(Buffer b, int rate) { return Done(std::move(b), rate, master::Place::Steps); }
// Jumps and landings: heard often, from many monsters.
Buffer Soft(Buffer b, int rate) { return Done(std::move(b), rate, master::Place::Soft); }

// Filtered noise without an envelope. The caller shapes it, either directly or, as in PsosAttack,
// after mixing it into another layer.
Buffer Burst(int r, double len, double c0, double c1, double q, uint32_t seed) {
    Buffer b = WhiteNoise(len, r, seed);
    BandPass(b, r, c0, c1, q);
    return b;
}

// A struck-metal tone of a few inharmonic partials.
Buffer Clank(int r, double f, double len, float gain) {
    // Sized in full before mixing, so the partials add into silence of the right length.
    Buffer out(Frames(len, r), 0.0f);
    float amp = gain;
    // For f = 820 the partials lie at 820, 2263 and 4428 Hz with gains 1, 0.55 and 0.3025 of the
    // first. The top one must stay under half the sample rate or it folds back: at 22050 Hz that
    // keeps f below about 2040.
    for (double ratio : {1.0, 2.76, 5.4}) {
        Buffer p = Tone(Wave::Sine, f * ratio, f * ratio, len, r);
        // Higher partials get a shorter decay, as in struck metal: with len 0.12 the three decays
        // are 0.08, 0.050 and 0.032 s.
        EnvPerc(p, r, 0.001, len / (1.0 + ratio * 0.5));
        MixAt(out, p, 0, r, amp);
        amp *= 0.55f;
    }
    return out;
}

// A blow: a sine falling from f0 to 40 Hz under a short burst of noise for the contact. f0 has to
// be above 40, or the pitch would rise instead of fall.
Buffer Thump(int r, double f0, double len, uint32_t seed) {
    Buffer b = Tone(Wave::Sine, f0, 40, len, r);
    EnvPerc(b, r, 0.002, len);
    // The contact noise lasts 60 ms whatever len is, so a long thump gets a longer body but the
    // same knock.
    Buffer n = Burst(r, 0.06, 800, 200, 0.7, seed);
    EnvPerc(n, r, 0.001, 0.05);
    MixAt(b, n, 0, r, 0.5f);
    return b;
}

// A spring: a tone bending up, wobbling.
Buffer Boing(int r, double f0, double f1, double len, Wave w) {
    // The 0.5 only fills the place of the duty, so that the two numbers of the wobble can follow
    // it.
    Buffer b = Tone(w, f0, f1, len, r, 0.5, 18, 0.6);
    LowPass(b, r, 2500, 1500);
    EnvPerc(b, r, 0.004, len);
    return b;
}

// ---- walking ----------------------------------------------------------------

Buffer VedroWalk(int r) { return Step(Clank(r, 820, 0.12, 1.0f), r); }
Buffer TapkiWalk(int r) {
    Buffer b = Burst(r, 0.07, 500, 250, 0.8, 301);
    EnvPerc(b, r, 0.002, 0.06);
    return Step(b, r);
}
Buffer KranWalk(int r) {
    // A gurgle in the pipe.
    Buffer out;
    // Each blip lasts 50 ms and starts 60 ms after the one before, which leaves gaps of 10 ms and
    // a gurgle of 170 ms. The start and end pitches both climb: 300 to 700, 390 to 820, 480 to 940
    // Hz.
    for (int i = 0; i < 3; ++i) {
        Buffer b = Tone(Wave::Sine, 300 + i * 90, 700 + i * 120, 0.05, r);
        EnvPerc(b, r, 0.003, 0.045);
        MixAt(out, b, i * 0.06, r, 0.8f);
    }
    return Step(out, r);
}
Buffer VentilatorWalk(int r) {
    Buffer b = Burst(r, 0.35, 900, 1400, 2.5, 311);
    // The tremolo chops the steady noise into the beat of turning blades; without it this would be
    // a plain hiss like UtugWalk.
    Tremolo(b, r, 24, 0.6);
    EnvAR(b, r, 0.05, 0.15);
    return Step(b, r);
}
Buffer UtugWalk(int r) {
    Buffer b = Burst(r, 0.25, 3500, 2500, 1.5, 321);
    EnvAR(b, r, 0.04, 0.15);
    return Step(b, r);
}
Buffer PsosWalk(int r) {
    Buffer b = Tone(Wave::Saw, 110, 110, 0.35, r);
    LowPass(b, r, 600, 600);
    Tremolo(b, r, 30, 0.4);
    EnvAR(b, r, 0.05, 0.1);
    return Step(b, r);
}
Buffer MetlaWalk(int r) {
    Buffer b = Burst(r, 0.18, 2500, 6000, 1.2, 331);
    EnvAR(b, r, 0.06, 0.1);
    return Step(b, r);
}
Buffer UfoWalk(int r) {
    Buffer b = Tone(Wave::Sine, 520, 520, 0.4, r, 0.5, 6, 2.0);
    EnvAR(b, r, 0.08, 0.15);
    return Step(b, r);
}
Buffer BossWalk(int r) {
    Buffer b = Thump(r, 90, 0.3, 341);
    // The hum is as long as the thump, so it adds weight below it without lengthening the step.
    Buffer hum = Tone(Wave::Saw, 55, 55, 0.3, r);
    LowPass(hum, r, 300, 300);
    EnvAR(hum, r, 0.02, 0.2);
    MixAt(b, hum, 0, r, 0.5f);
    return Step(b, r);
}

// ---- jumps and landings ---------------------------------------------------

Buffer VedroJump(int r) { return Soft(Boing(r, 220, 520, 0.22, Wave::Triangle), r); }
Buffer TapkiJump(int r) { return Soft(Boing(r, 300, 720, 0.18, Wave::Triangle), r); }
// The smallest leap of the jumps, under an octave (260 to 480 Hz), and the shortest; the others
// rise by more than an octave.
Buffer VentilatorJump(int r) { return Soft(Boing(r, 260, 480, 0.14, Wave::Square), r); }
Buffer UtugJump(int r) { return Soft(Boing(r, 160, 380, 0.22, Wave::Square), r); }
Buffer PsosJump(int r) { return Soft(Boing(r, 180, 420, 0.2, Wave::Saw), r); }
Buffer MetlaJump(int r) { return Soft(Boing(r, 340, 800, 0.18, Wave::Triangle), r); }

// The walk's clank an octave lower (410 against 820 Hz) and about four times as long, so the
// landing rings on.
Buffer VedroLanding(int r) { return Soft(Clank(r, 410, 0.5, 1.0f), r); }
// Shared by tapki, ventilator and metla in the table below, so a change here is heard on all
// three.
Buffer SoftLanding(int r) { return Soft(Thump(r, 180, 0.18, 351), r); }
// Also the ufo's landing. The thump is half as long as the clank, so the metal rings on after the
// knock.
Buffer KranLanding(int r) {
    Buffer b = Clank(r, 1300, 0.3, 1.0f);
    MixAt(b, Thump(r, 200, 0.15, 352), 0, r, 0.6f);
    return Soft(b, r);
}
// Shared by utug and psos.
Buffer HeavyLanding(int r) { return Soft(Thump(r, 120, 0.3, 353), r); }
// Uses Done where the other landings use Soft, so it stands 6 dB above them.
Buffer BossLanding(int r) { return Done(Thump(r, 70, 0.6, 354), r); }

// ---- attacks ----------------------------------------------------------------

Buffer TapkiAttack(int r) {
    // A slap.
    Buffer b = Burst(r, 0.09, 1500, 600, 0.7, 361);
    EnvPerc(b, r, 0.001, 0.08);
    // Mixed in after the slap's envelope, because the thump already carries a decay of its own.
    MixAt(b, Thump(r, 240, 0.1, 362), 0, r, 0.6f);
    return Done(b, r);
}
Buffer KranAttack(int r) {
    // A drip: a falling pluck.
    Buffer b = Tone(Wave::Sine, 1800, 500, 0.12, r);
    EnvPerc(b, r, 0.002, 0.11);
    return Done(b, r);
}
Buffer VentilatorAttack(int r) {
    // A gust rising and falling.
    Buffer b = Burst(r, 0.6, 400, 2400, 0.8, 371);
    // A slow attack of 0.2 s makes the noise swell; a percussive envelope would turn the gust into
    // a hit.
    EnvAR(b, r, 0.2, 0.35);
    return Done(b, r);
}
Buffer UtugAttack(int r) {
    // A burst of steam.
    Buffer b = Burst(r, 0.5, 5000, 3000, 1.0, 381);
    EnvPerc(b, r, 0.01, 0.48);
    MixAt(b, Thump(r, 200, 0.12, 382), 0, r, 0.4f);
    return Done(b, r);
}
Buffer PsosAttack(int r) {
    // The motor winding up and the air rushing in.
    Buffer hum = Tone(Wave::Saw, 90, 260, 0.6, r);
    LowPass(hum, r, 500, 1500);
    Buffer air = Burst(r, 0.6, 800, 3500, 1.0, 391);
    MixAt(hum, air, 0, r, 0.7f);
    // The envelope comes after the mix, so the motor and the air swell and fade as one; the air
    // has no envelope before this.
    EnvAR(hum, r, 0.1, 0.2);
    return Done(hum, r);
}
Buffer MetlaAttack(int r) {
    // Sweeping strokes.
    Buffer out;
    // The second stroke starts at 0.17 s, 10 ms after the first has ended. Each has its own seed,
    // 401 and 402, so the strokes are not copies of each other.
    for (int i = 0; i < 2; ++i) {
        Buffer b = Burst(r, 0.16, 2000, 5000, 1.0, 401 + i);
        EnvAR(b, r, 0.05, 0.1);
        MixAt(out, b, i * 0.17, r, 0.8f);
    }
    return Done(out, r);
}
Buffer BossAttack(int r) {
    // An egg laid: a grunt and a plop.
    Buffer grunt = Tone(Wave::Saw, 140, 90, 0.25, r);
    LowPass(grunt, r, 900, 500);
    EnvPerc(grunt, r, 0.01, 0.24);
    Buffer plop = Tone(Wave::Sine, 300, 900, 0.08, r);
    EnvPerc(plop, r, 0.002, 0.07);
    // The plop enters at 0.22 s, in the last 30 ms of the grunt, and carries the sound on to 0.30
    // s.
    MixAt(grunt, plop, 0.22, r, 0.9f);
    return Done(grunt, r);
}

}  // namespace

// The table is built on the first call and lives until the program ends, so references to it stay
// valid. It stores the makers without running them; no samples are computed here.
const std::vector<SoundDef>& MonsterSounds() {
    static const std::vector<SoundDef> sounds = {
        {"Creatures", "vedroWalk", 2, false, 22050, VedroWalk},
        {"Creatures", "vedroJump", 2, false, 22050, VedroJump},
        {"Creatures", "vedroLanding", 2, false, 22050, VedroLanding},
        {"Creatures", "tapkiWalk", 2, false, 22050, TapkiWalk},
        {"Creatures", "tapkiJump", 2, false, 22050, TapkiJump},
        {"Creatures", "tapkiLanding", 2, false, 22050, SoftLanding},
        {"Creatures", "tapkiAttack", 2, false, 22050, TapkiAttack},
        {"Creatures", "kranWalk", 2, false, 22050, KranWalk},
        {"Creatures", "kranLanding", 2, false, 22050, KranLanding},
        {"Creatures", "kranAttack", 2, false, 22050, KranAttack},
        {"Creatures", "ventilatorWalk", 2, false, 22050, VentilatorWalk},
        {"Creatures", "ventilatorJump", 2, false, 22050, VentilatorJump},
        {"Creatures", "ventilatorLanding", 2, false, 22050, SoftLanding},
        {"Creatures", "ventilatorAttack", 2, false, 22050, VentilatorAttack},
        {"Creatures", "utugWalk", 2, false, 22050, UtugWalk},
        {"Creatures", "utugJump", 2, false, 22050, UtugJump},
        {"Creatures", "utugLanding", 2, false, 22050, HeavyLanding},
        {"Creatures", "utugAttack", 2, false, 22050, UtugAttack},
        {"Creatures", "psosWalk", 2, false, 22050, PsosWalk},
        {"Creatures", "psosJump", 2, false, 22050, PsosJump},
        {"Creatures", "psosLanding", 2, false, 22050, HeavyLanding},
        {"Creatures", "psosAttack", 2, false, 22050, PsosAttack},
        {"Creatures", "metlaWalk", 2, false, 22050, MetlaWalk},
        {"Creatures", "metlaJump", 2, false, 22050, MetlaJump},
        {"Creatures", "metlaLanding", 2, false, 22050, SoftLanding},
        {"Creatures", "metlaAttack", 2, false, 22050, MetlaAttack},
        {"Creatures", "ufoWalk", 1, false, 22050, UfoWalk},
        {"Creatures", "ufoLanding", 2, false, 22050, KranLanding},
        {"Creatures", "bossWalk", 1, false, 22050, BossWalk},
        {"Creatures", "bossLanding", 1, false, 22050, BossLanding},
        {"Creatures", "bossAttack", 1, true, 22050, BossAttack},
    };
    return sounds;
}
