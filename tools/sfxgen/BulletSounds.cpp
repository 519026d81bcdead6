// The bullets' sounds, every name the bullet rules build from a kind: each
// flying kind's appearing, flying and hitting sound ("Bullets.<kind>_create",
// "_fly", "_creature"), and the landing ("_block") of the two that land, the
// drip and the boss's egg. The heroes' bubble never flies as a bullet. Each
// kind has a voice of its own (a tone and a band of noise); the events shape
// it.

#include <array>
#include <string>
#include <utility>

#include "Master.h"
#include "Sounds.h"
#include "tools/synth/Synth.h"

using namespace synth;

namespace {

struct Voice {
    const char* kind;
    Wave wave;
    double pitch;   // Hz of the tone
    double bandLo;  // the noise band, Hz
    double bandHi;
    float noise;  // how much noise against the tone
    uint32_t seed;
};

constexpr int kKinds = 10;
const Voice kVoices[kKinds] = {
    {"bullet_kran", Wave::Sine, 900, 1500, 4000, 0.3f, 301},           // a drip
    {"bullet_ventilator", Wave::Triangle, 140, 400, 2500, 0.9f, 302},  // a gust
    {"bullet_utug", Wave::Saw, 110, 2500, 7000, 0.8f, 303},            // a hiss of steam
    {"bullet_psos", Wave::Square, 180, 300, 1500, 0.6f, 304},          // a hoover's blow
    {"bullet_metla", Wave::Triangle, 120, 600, 3000, 0.9f, 305},       // dust
    {"bullet_boss", Wave::Sine, 330, 200, 900, 0.3f, 306},             // the egg
    {"bullet_hero", Wave::Sine, 520, 2000, 5000, 0.2f, 307},           // a bubble
    {"bullet_fire", Wave::Saw, 90, 300, 2500, 0.8f, 308},              // a roar
    {"bullet_ice", Wave::Triangle, 1800, 4000, 9000, 0.5f, 309},       // a tinkle
    {"bullet_lightning", Wave::Square, 60, 1000, 8000, 1.0f, 310},     // a crackle
};

enum Event { Create, Fly, Block, Hit, kEvents };
const char* const kEventNames[kEvents] = {"create", "fly", "block", "creature"};

// The shape of each event: length, pitch sweep, envelope and place in the mix.
struct Shape {
    double seconds, from, to, attack;
    master::Place place;
};
const Shape kShapes[kEvents] = {
    {0.14, 0.7, 1.4, 0.01, master::Place::Foreground},   // appears: rising
    {0.16, 1.0, 0.9, 0.04, master::Place::Soft},         // flies: soft, so a loop is not tiring
    {0.22, 0.9, 0.45, 0.003, master::Place::Foreground},  // lands: falling, a thud
    {0.28, 1.3, 0.5, 0.002, master::Place::Foreground},   // hits: a sharp burst
};

template <int K, int E>
Buffer Make(int rate) {
    const Voice& v = kVoices[K];
    const Shape& s = kShapes[E];
    Buffer tone = Tone(v.wave, v.pitch * s.from, v.pitch * s.to, s.seconds, rate);
    LowPass(tone, rate, 4000, 1500);
    EnvPerc(tone, rate, s.attack, s.seconds - s.attack);
    Buffer hiss = WhiteNoise(s.seconds, rate, v.seed * 7 + E);
    BandPass(hiss, rate, v.bandLo * s.from, v.bandHi * s.to, 1.2);
    EnvPerc(hiss, rate, s.attack, s.seconds - s.attack);
    MixAt(tone, hiss, 0, rate, v.noise * 2.0f);
    if (E == Hit) {
        // A click at the moment of the hit.
        Buffer click = WhiteNoise(0.01, rate, v.seed);
        HighPass(click, rate, 2000);
        EnvPerc(click, rate, 0.0005, 0.009);
        MixAt(tone, click, 0, rate, 0.5f);
    }
    master::Master(tone, rate, s.place);
    return tone;
}

// The names live as long as the program: the table points at them.
const std::array<std::string, kKinds * kEvents>& Names() {
    static const std::array<std::string, kKinds* kEvents> names = [] {
        std::array<std::string, kKinds * kEvents> n;
        for (int k = 0; k < kKinds; ++k)
            for (int e = 0; e < kEvents; ++e)
                n[k * kEvents + e] = std::string(kVoices[k].kind) + "_" + kEventNames[e];
        return n;
    }();
    return names;
}

constexpr int kKran = 0, kBoss = 5, kHero = 6;  // indexes of kVoices

template <int K>
void AddKind(std::vector<SoundDef>& out) {
    if (K == kHero) return;
    Buffer (*makers[kEvents])(int) = {Make<K, Create>, Make<K, Fly>, Make<K, Block>, Make<K, Hit>};
    for (int e = 0; e < kEvents; ++e) {
        if (e == Block && K != kKran && K != kBoss) continue;
        out.push_back(
            {"Bullets", Names()[K * kEvents + e].c_str(), e == Fly ? 8 : 4, false, 22050, makers[e]});
    }
}

template <int... K>
void AddKinds(std::vector<SoundDef>& out, std::integer_sequence<int, K...>) {
    (AddKind<K>(out), ...);
}

}  // namespace

const std::vector<SoundDef>& BulletSounds() {
    static const std::vector<SoundDef> sounds = [] {
        std::vector<SoundDef> out;
        AddKinds(out, std::make_integer_sequence<int, kKinds>{});
        return out;
    }();
    return sounds;
}
