// The game's sound effects, each made from oscillators, noise, sweeps and
// envelopes. Every function returns mono samples at the rate it is given.

#include "Sounds.h"

#include "HazardSounds.h"
#include "Master.h"

#include "tools/synth/Synth.h"

using namespace synth;

namespace {

// The core of every bubble sound: a short round blip whose pitch leaps up
// as the skin breaks, with a tiny click at the start.
Buffer BubblePop(int rate, double f0 = 380, double f1 = 1250, double len = 0.09, uint32_t seed = 11) {
    // By default the pitch more than triples in 90 ms, and that leap is what makes the blip read
    // as a bubble. The variants below change pitch and length and keep the default seed, so they
    // share the same click.
    Buffer b = Tone(Wave::Sine, f0, f1, len, rate);
    // The decay scales with len and leaves room for the attack: 2 + 81 ms within 90 ms.
    EnvPerc(b, rate, 0.002, len * 0.9);
    Buffer click = WhiteNoise(0.006, rate, seed);
    HighPass(click, rate, 2500);
    EnvPerc(click, rate, 0.0005, 0.005);
    MixAt(b, click, 0, rate, 0.35f);
    return b;
}

// Little bubbles rising: blips at seeded times and pitches.
Buffer Bubbles(int rate, int count, double spread, double lo, double hi, uint32_t seed) {
    // Starts empty and grows as blips are mixed in, so the length depends on the latest blip: at
    // most spread plus 35 ms.
    Buffer out;
    Noise n(seed);
    for (int i = 0; i < count; ++i) {
        // The time is drawn before the pitch. Swapping the two draws, or adding one, changes every
        // sound built on this helper.
        double at = spread * n.Uniform();
        // With lo 350 and hi 900 a draw of 0.5 gives 625 Hz, which then glides up to 1125 Hz.
        double f = lo + (hi - lo) * n.Uniform();
        Buffer b = Tone(Wave::Sine, f, f * 1.8, 0.035, rate);
        EnvPerc(b, rate, 0.002, 0.03);
        MixAt(out, b, at, rate, 0.6f);
    }
    return out;
}

// An inharmonic struck-metal or bell tone.
Buffer Bell(int rate, double f, double len, const std::vector<double>& ratios, double bright = 1.0) {
    // The ratios multiply f, and their order matters, because each later partial is mixed at 0.6
    // of the one before: 1, 0.6, 0.36 and so on.
    Buffer out(Frames(len, rate), 0.0f);
    double amp = 1.0;
    for (double r : ratios) {
        Buffer p = Tone(Wave::Sine, f * r, f * r, len, rate);
        // High partials die sooner, and a larger bright holds them longer. For len 0.6 and bright
        // 1.5, ratio 1 gets a decay of 0.47 s and ratio 3.02 one of 0.33 s. bright divides, so it
        // must not be 0.
        EnvPerc(p, rate, 0.001, len / (1.0 + r * 0.4 / bright));
        MixAt(out, p, 0, rate, float(amp));
        amp *= 0.6;
    }
    return out;
}

// Starts the notes step seconds apart, each noteLen long, so the whole lasts (count - 1) * step +
// noteLen: five notes at 0.055 and 0.3 make 0.52 s. The callers keep noteLen above step, so
// neighbouring notes overlap. duty matters to the square wave.
Buffer Arpeggio(int rate, Wave w, const std::vector<double>& notes, double step, double noteLen,
                double duty = 0.5) {
    Buffer out;
    for (size_t i = 0; i < notes.size(); ++i) {
        Buffer b = Tone(w, NoteHz(notes[i]), NoteHz(notes[i]), noteLen, rate, duty);
        EnvPerc(b, rate, 0.003, noteLen);
        MixAt(out, b, double(i) * step, rate, 0.7f);
    }
    return out;
}

// Returns the noise without an envelope; a caller that wants a fade must add it, or mix the noise
// into a layer that is shaped later.
Buffer NoiseBurst(int rate, double len, double c0, double c1, double q, uint32_t seed) {
    Buffer b = WhiteNoise(len, rate, seed);
    BandPass(b, rate, c0, c1, q);
    return b;
}

// The last step of the effects here except Slide, which needs another place in the mix. The gains
// used before it only balance the layers, since mastering sets the final level.
Buffer Finish(Buffer b, int rate) {
    master::Master(b, rate);
    return b;
}

// ---- effects ----------------------------------------------------------------

Buffer Pop(int r) { return Finish(BubblePop(r), r); }

// A lower, darker pop than the plain one, with a roar that carries the sound on to 0.47 s.
Buffer PopFire(int r) {
    Buffer b = BubblePop(r, 300, 900, 0.08);
    Buffer roar = NoiseBurst(r, 0.45, 1800, 300, 0.9, 21);
    EnvPerc(roar, r, 0.01, 0.4);
    // Crackles: sparse sharp ticks over the roar.
    Noise n(22);
    // The ticks go in after the roar's envelope, so late ones stay as sharp as early ones. They
    // start between 0.02 and 0.40 s, inside the roar's 0.45 s, and so never lengthen it.
    for (int i = 0; i < 14; ++i) {
        Buffer c = WhiteNoise(0.004, r, 30 + i);
        HighPass(c, r, 3000);
        MixAt(roar, c, 0.02 + 0.38 * n.Uniform(), r, 0.5f);
    }
    // The roar waits 20 ms so that the pop's click is heard first.
    MixAt(b, roar, 0.02, r, 0.9f);
    return Finish(b, r);
}

Buffer PopIce(int r) {
    Buffer b = BubblePop(r, 500, 1500, 0.07);
    Buffer glass = Bell(r, 2100, 0.6, {1.0, 1.57, 2.31, 3.02}, 1.5);
    // The glass rings for 0.6 s from 30 ms on, far beyond the 70 ms pop, so it makes up most of
    // the sound.
    MixAt(b, glass, 0.03, r, 0.5f);
    return Finish(b, r);
}

Buffer PopLightning(int r) {
    Buffer b = BubblePop(r, 420, 1300, 0.06);
    Buffer zap = Tone(Wave::Saw, 1800, 120, 0.3, r, 0.5, 45, 3);
    Buffer hiss = NoiseBurst(r, 0.3, 4000, 1200, 2, 41);
    // The hiss joins before the tremolo and the envelope, so both layers are chopped and faded
    // together. Mixed in later, it would run on as a steady noise.
    MixAt(zap, hiss, 0, r, 0.8f);
    Tremolo(zap, r, 38, 0.9);
    EnvPerc(zap, r, 0.002, 0.3);
    MixAt(b, zap, 0.02, r, 0.7f);
    return Finish(b, r);
}

Buffer PopWater(int r) {
    Buffer b = BubblePop(r, 260, 700, 0.11);
    Buffer blub = Bubbles(r, 7, 0.35, 350, 900, 51);
    // The bubbles can last until 0.435 s, well after the 0.11 s pop is over.
    MixAt(b, blub, 0.05, r, 0.8f);
    Buffer splash = NoiseBurst(r, 0.3, 2500, 600, 0.8, 52);
    EnvPerc(splash, r, 0.005, 0.25);
    MixAt(b, splash, 0.0, r, 0.35f);
    return Finish(b, r);
}

Buffer PopLetter(int r) {
    Buffer b = BubblePop(r);
    // Enters at 0.05 s, as the pop fades, and rings until 0.52 s.
    Buffer chime = Arpeggio(r, Wave::Sine, {84, 88, 91}, 0.06, 0.35);
    MixAt(b, chime, 0.05, r, 0.6f);
    return Finish(b, r);
}

Buffer AddFire(int r) {
    Buffer b = Arpeggio(r, Wave::Saw, {60, 64, 67, 72}, 0.05, 0.18);
    // The filter is applied before the roar is mixed in, so it brightens the rising notes and
    // leaves the roar's own band alone.
    LowPass(b, r, 1200, 5000);
    Buffer roar = NoiseBurst(r, 0.35, 600, 2400, 0.8, 61);
    EnvPerc(roar, r, 0.05, 0.3);
    MixAt(b, roar, 0, r, 0.5f);
    return Finish(b, r);
}

Buffer AddLightning(int r) {
    Buffer b = Arpeggio(r, Wave::Square, {67, 74, 79, 86}, 0.04, 0.14, 0.25);
    // Runs from 0.05 to 0.30 s and so outlasts the notes, which end at 0.26 s.
    Buffer crackle = Tone(Wave::Noise, 3000, 6000, 0.25, r);
    EnvPerc(crackle, r, 0.002, 0.2);
    MixAt(b, crackle, 0.05, r, 0.3f);
    return Finish(b, r);
}

// Serves both as "AddWater" and as "Hero1Attack", so a change is heard in both places.
Buffer AddWater(int r) {
    Buffer b = Tone(Wave::Sine, 300, 1200, 0.25, r, 0.5, 12, 0.8);
    EnvAR(b, r, 0.01, 0.12);
    Buffer blub = Bubbles(r, 5, 0.25, 500, 1100, 71);
    MixAt(b, blub, 0.05, r, 0.7f);
    return Finish(b, r);
}

// Also played as "AddLife".
Buffer AddLetter(int r) { return Finish(Arpeggio(r, Wave::Triangle, {72, 76, 79, 84, 88}, 0.055, 0.3), r); }

Buffer DrownMonster(int r) {
    Buffer b = Tone(Wave::Sine, 500, 90, 0.9, r, 0.5, 9, 1.5);
    Tremolo(b, r, 11, 0.7);
    EnvAR(b, r, 0.02, 0.3);
    Buffer blub = Bubbles(r, 14, 0.8, 200, 600, 81);
    // Mixed in after the tone's fade, so the bubbles are still heard as the sinking voice dies
    // away. The last one ends by 0.835 s, inside the tone's 0.9 s.
    MixAt(b, blub, 0.0, r, 0.6f);
    return Finish(b, r);
}

Buffer Jumper(int r) {
    // A spring: a pitch that wobbles as it rises and settles.
    Buffer b = Tone(Wave::Triangle, 180, 520, 0.45, r, 0.5, 16, 3.0);
    EnvPerc(b, r, 0.003, 0.45);
    return Finish(b, r);
}

// The three numbers are notes, played in order; the second is called b2 because b is the buffer.
Buffer Pickup(int r, double a, double b2, double c) {
    Buffer b = Arpeggio(r, Wave::Square, {a, b2, c}, 0.06, 0.16, 0.3);
    LowPass(b, r, 6000, 3000);
    return Finish(b, r);
}
// Each of these three also serves the matching "CreateItem" row, so an item sounds the same when
// it appears and when it is taken.
Buffer PickupItem0(int r) { return Pickup(r, 76, 83, 88); }
Buffer PickupItem1(int r) { return Pickup(r, 79, 84, 91); }
Buffer PickupItem2(int r) { return Pickup(r, 72, 79, 84); }

// Also played as "CastOnMonster".
Buffer ToRetort(int r) {
    Buffer whoosh = NoiseBurst(r, 0.4, 400, 3000, 1.5, 101);
    EnvAR(whoosh, r, 0.2, 0.15);
    Buffer gulp = Tone(Wave::Sine, 600, 160, 0.15, r);
    EnvPerc(gulp, r, 0.005, 0.15);
    // The gulp starts at 0.32 s, when the whoosh is nearly gone, and ends at 0.47 s, so it closes
    // the sound.
    MixAt(whoosh, gulp, 0.32, r, 0.9f);
    return Finish(whoosh, r);
}

Buffer VanishItem(int r) {
    Buffer b = Tone(Wave::Sine, 1600, 300, 0.5, r);
    // One and a half times the main tone at both ends (2400 to 1600, 450 to 300 Hz), so the two
    // keep the same interval as they fall.
    Buffer shimmer = Tone(Wave::Triangle, 2400, 450, 0.5, r);
    MixAt(b, shimmer, 0, r, 0.4f);
    Tremolo(b, r, 24, 0.8);
    EnvAR(b, r, 0.01, 0.4);
    return Finish(b, r);
}

Buffer Water(int r) {
    Buffer b = NoiseBurst(r, 0.6, 3000, 500, 0.7, 111);
    EnvPerc(b, r, 0.01, 0.55);
    Buffer blub = Bubbles(r, 8, 0.4, 400, 1000, 112);
    MixAt(b, blub, 0.08, r, 0.5f);
    return Finish(b, r);
}

// ---- creatures --------------------------------------------------------------

Buffer BlockIn(int r) {
    Buffer b = Tone(Wave::Sine, 220, 660, 0.25, r, 0.5, 14, 1.0);
    EnvPerc(b, r, 0.01, 0.25);
    return Finish(b, r);
}

// Also played as "MonsterFreedom".
Buffer BlockOut(int r) {
    Buffer b = Tone(Wave::Sine, 700, 200, 0.22, r, 0.5, 14, 1.0);
    EnvPerc(b, r, 0.01, 0.22);
    // The pop comes at 0.18 s, just before the falling tone ends, as if the bubble broke at last.
    MixAt(b, BubblePop(r, 500, 1000, 0.05), 0.18, r, 0.6f);
    return Finish(b, r);
}

Buffer Burn(int r) {
    Buffer b = WhiteNoise(0.7, r, 121);
    HighPass(b, r, 2000);
    Tremolo(b, r, 17, 0.6);
    EnvAR(b, r, 0.03, 0.35);
    Noise n(122);
    for (int i = 0; i < 20; ++i) {
        // Raw ticks of 3 ms, added after the envelope so the late ones still snap while the hiss
        // fades. The last possible start, 0.65 s, keeps them inside the 0.7 s buffer.
        Buffer c = WhiteNoise(0.003, r, 130 + i);
        MixAt(b, c, 0.65 * n.Uniform(), r, 0.8f);
    }
    return Finish(b, r);
}

// Also the landing of both heroes, where the table asks for it at 22050 Hz; the menu's "Drop" is
// MenuDrop instead.
Buffer Drop(int r) {
    Buffer b = Tone(Wave::Sine, 1500, 300, 0.4, r);
    EnvAR(b, r, 0.01, 0.1);
    return Finish(b, r);
}

// Returned without mastering, so Smash can add a layer before the level is set. f0 must lie above
// 45 Hz for the pitch to fall.
Buffer Thud(int r, double f0, double len, uint32_t seed) {
    Buffer b = Tone(Wave::Sine, f0, 45, len, r);
    EnvPerc(b, r, 0.002, len);
    Buffer n = NoiseBurst(r, 0.08, 900, 200, 0.7, seed);
    EnvPerc(n, r, 0.001, 0.07);
    MixAt(b, n, 0, r, 0.6f);
    return b;
}

Buffer DropOut(int r) { return Finish(Thud(r, 130, 0.3, 141), r); }

Buffer FreezeIn(int r) {
    Buffer b = NoiseBurst(r, 0.5, 1500, 7000, 3, 151);
    EnvAR(b, r, 0.3, 0.1);
    Buffer glass = Bell(r, 3100, 0.4, {1.0, 1.9, 3.1}, 2.0);
    // The noise swells for 0.3 s and the glass strikes at 0.35 s, just past the peak: first the
    // frost creeps, then the ice is set.
    MixAt(b, glass, 0.35, r, 0.5f);
    return Finish(b, r);
}

Buffer FreezeOut(int r) {
    Buffer crack = WhiteNoise(0.06, r, 161);
    HighPass(crack, r, 1500);
    EnvPerc(crack, r, 0.001, 0.05);
    // The crack opens the sound, and the splinters are mixed into this copy of it.
    Buffer out = crack;
    Noise n(162);
    for (int i = 0; i < 5; ++i) {
        // Splinters start evenly, every 60 ms from 0.04 s, and only their pitch is drawn. At most
        // it is 4200 Hz, which puts the upper partial at 10080 Hz, below half of the 44100 Hz used
        // for this sound.
        Buffer p = Bell(r, 1800 + 2400 * n.Uniform(), 0.3, {1.0, 2.4}, 2.0);
        MixAt(out, p, 0.04 + i * 0.06, r, 0.4f);
    }
    return Finish(out, r);
}

Buffer Hero1AttackFire(int r) {
    Buffer b = NoiseBurst(r, 0.4, 300, 2500, 1.2, 171);
    EnvPerc(b, r, 0.03, 0.37);
    Buffer roar = Tone(Wave::Saw, 90, 60, 0.35, r);
    LowPass(roar, r, 400, 200);
    EnvPerc(roar, r, 0.01, 0.3);
    // The noise climbs while the low tone sinks from 90 to 60 Hz, so the flame seems to open out.
    MixAt(b, roar, 0, r, 0.6f);
    return Finish(b, r);
}

Buffer Hero1AttackIce(int r) {
    Buffer b = NoiseBurst(r, 0.3, 5000, 1500, 2.5, 181);
    EnvPerc(b, r, 0.01, 0.28);
    MixAt(b, Bell(r, 2600, 0.35, {1.0, 2.1}, 2.0), 0.05, r, 0.4f);
    return Finish(b, r);
}

Buffer Hero1AttackLightning(int r) {
    Buffer b = Tone(Wave::Square, 900, 200, 0.35, r, 0.3, 60, 4);
    Buffer buzz = Tone(Wave::Noise, 4000, 1500, 0.35, r);
    // The buzz is as long as the tone and joins before the envelope, so one sharp decay shapes
    // both.
    MixAt(b, buzz, 0, r, 0.5f);
    EnvPerc(b, r, 0.002, 0.33);
    return Finish(b, r);
}

Buffer LandOnVedro(int r) {
    // A metal bucket: clank partials, not harmonic.
    Buffer b = Bell(r, 410, 0.6, {1.0, 2.66, 4.22, 6.47, 8.1}, 0.9);
    // Left without an envelope: at 30 ms it is only the knock that starts the ringing.
    Buffer hit = NoiseBurst(r, 0.03, 2000, 1000, 0.8, 191);
    MixAt(b, hit, 0, r, 0.6f);
    return Finish(b, r);
}

Buffer MoveIceberg(int r) {
    Buffer b = WhiteNoise(0.6, r, 201);
    // Keeps just the rumble, which is a small part of the noise's energy; mastering brings the
    // level back up.
    LowPass(b, r, 300, 180);
    Tremolo(b, r, 9, 0.7);
    EnvAR(b, r, 0.05, 0.15);
    return Finish(b, r);
}

Buffer MoveVedro(int r) {
    // The highest q in these effects: the narrow band gives the scrape a hint of pitch, as of
    // metal on stone.
    Buffer b = NoiseBurst(r, 0.5, 1200, 1500, 6, 211);
    Tremolo(b, r, 13, 0.8);
    EnvAR(b, r, 0.05, 0.12);
    return Finish(b, r);
}

Buffer Pain(int r) {
    // Two notes, the lower one second and 0.11 s later, overlapping for 90 ms.
    Buffer b = Arpeggio(r, Wave::Square, {69, 62}, 0.11, 0.2, 0.4);
    LowPass(b, r, 3000, 1200);
    return Finish(b, r);
}
Buffer PainIn(int r) {
    Buffer b = Tone(Wave::Square, 700, 350, 0.18, r, 0.4);
    LowPass(b, r, 3000, 1500);
    EnvPerc(b, r, 0.005, 0.18);
    return Finish(b, r);
}
// The reverse of PainIn: the pitch rises where that one falls, and the filter opens where that one
// closes.
Buffer PainOut(int r) {
    Buffer b = Tone(Wave::Square, 350, 650, 0.16, r, 0.4);
    LowPass(b, r, 1500, 3000);
    EnvPerc(b, r, 0.005, 0.16);
    return Finish(b, r);
}

Buffer Smash(int r) {
    Buffer b = Thud(r, 160, 0.35, 221);
    Buffer crunch = WhiteNoise(0.25, r, 222);
    BandPass(crunch, r, 2500, 700, 0.8);
    Tremolo(crunch, r, 33, 0.8);
    EnvPerc(crunch, r, 0.002, 0.22);
    // The crunch is shorter than the thud (0.25 against 0.35 s), so the low body is what remains
    // at the end.
    MixAt(b, crunch, 0.0, r, 0.9f);
    return Finish(b, r);
}

// ---- menu -------------------------------------------------------------------

Buffer Click(int r) {
    // At 30 ms it is shorter than the 50 ms loudness window and counts as padded with silence. A
    // steady sound of this length reads about 2.2 dB lower than a sustained one, so mastering
    // pushes it up harder, as far as the peak ceiling lets it.
    Buffer b = Tone(Wave::Sine, 2200, 1800, 0.03, r);
    EnvPerc(b, r, 0.0005, 0.025);
    Buffer t = WhiteNoise(0.004, r, 231);
    MixAt(b, t, 0, r, 0.3f);
    return Finish(b, r);
}

Buffer MenuDrop(int r) { return Finish(Thud(r, 240, 0.12, 241), r); }

Buffer Keypressed(int r) {
    Buffer b = Tone(Wave::Square, 1050, 1050, 0.035, r, 0.5);
    LowPass(b, r, 3000, 3000);
    EnvPerc(b, r, 0.001, 0.03);
    return Finish(b, r);
}

Buffer PickOn(int r) { return Finish(Arpeggio(r, Wave::Triangle, {76, 83}, 0.05, 0.12), r); }
// PickOn's two notes in reverse order, so on rises and off falls.
Buffer PickOff(int r) { return Finish(Arpeggio(r, Wave::Triangle, {83, 76}, 0.05, 0.12), r); }

// Every control of a menu slides at once, so a menu opening plays a flock
// of these a few milliseconds apart: each is soft.
Buffer Slide(int r) {
    Buffer b = NoiseBurst(r, 0.28, 500, 3500, 2.0, 251);
    EnvAR(b, r, 0.12, 0.12);
    // Calls Master directly because Finish would place it in the foreground. Here the loudest 50
    // ms aim at -27 dBFS and the peaks stay under -18 dBFS.
    master::Master(b, r, master::Place::Soft);
    return b;
}

Buffer TestSoundVolume(int r) {
    Buffer out;
    // The three bells start together as a chord, and whole-number ratios make them ring in tune,
    // unlike the metal sounds above.
    for (double n : {72.0, 76.0, 79.0}) MixAt(out, Bell(r, NoteHz(n), 0.9, {1.0, 2.0, 3.0}, 1.0), 0, r, 0.5f);
    return Finish(out, r);
}

Buffer Wrong(int r) {
    Buffer a = Tone(Wave::Square, 150, 150, 0.35, r, 0.5);
    // 9 Hz below the first tone, so the pair beats nine times a second, about three times within
    // 0.35 s: the roughness that says no.
    Buffer b = Tone(Wave::Square, 141, 141, 0.35, r, 0.5);
    MixAt(a, b, 0, r, 0.8f);
    LowPass(a, r, 1400, 900);
    LowPass(a, r, 2500, 1500);
    EnvAR(a, r, 0.005, 0.06);
    return Finish(a, r);
}

}  // namespace

// Built once, on the first call, and kept for the life of the program. The rows hold makers and
// run none of them. Several makers stand in more than one row, so look for other uses before
// changing one. Monsters' and bullets' own sounds are in the tables of MonsterSounds and
// BulletSounds, not here.
const std::vector<SoundDef>& AllSounds() {
    static const std::vector<SoundDef> sounds = {
        {"Creatures", "BlockIn", 0, false, 44100, BlockIn},
        {"Creatures", "BlockOut", 0, false, 44100, BlockOut},
        {"Creatures", "Burn", 4, false, 44100, Burn},
        {"Creatures", "Drop", 4, false, 44100, Drop},
        {"Creatures", "DropOut", 4, false, 44100, DropOut},
        {"Creatures", "FreezeIn", 4, false, 44100, FreezeIn},
        {"Creatures", "FreezeOut", 4, false, 44100, FreezeOut},
        {"Creatures", "Hero1Attack", 2, false, 44100, AddWater},  // the bubble blown
        {"Creatures", "Hero1AttackFire", 2, false, 44100, Hero1AttackFire},
        {"Creatures", "Hero1AttackIce", 2, false, 44100, Hero1AttackIce},
        {"Creatures", "Hero1AttackLightning", 2, false, 44100, Hero1AttackLightning},
        {"Creatures", "LandOnVedro", 2, false, 44100, LandOnVedro},
        // The heroes' landings; the monsters' own sounds are in MonsterSounds.
        {"Creatures", "hero1Landing", 2, false, 22050, Drop},
        {"Creatures", "hero2Landing", 2, false, 22050, Drop},
        {"Creatures", "MoveIceberg", 1, false, 22050, MoveIceberg},
        {"Creatures", "MoveVedro", 1, false, 22050, MoveVedro},
        {"Creatures", "Pain", 2, false, 44100, Pain},
        {"Creatures", "PainIn", 2, false, 44100, PainIn},
        {"Creatures", "PainOut", 2, false, 44100, PainOut},
        {"Creatures", "Smash", 4, true, 44100, Smash},
        {"Effects", "AddFire", 2, false, 44100, AddFire},
        {"Effects", "AddIce", 2, false, 44100, specialsfx::AddIce},
        {"Effects", "AddLetter", 2, false, 44100, AddLetter},
        {"Effects", "AddLightning", 2, false, 44100, AddLightning},
        {"Effects", "AddLife", 2, false, 44100, AddLetter},
        {"Effects", "AddWater", 2, false, 44100, AddWater},
        {"Effects", "CastOnMonster", 4, false, 44100, ToRetort},
        {"Effects", "CreateItem0", 4, false, 44100, PickupItem0},
        {"Effects", "CreateItem1", 4, false, 44100, PickupItem1},
        {"Effects", "CreateItem2", 4, false, 44100, PickupItem2},
        {"Effects", "DrownMonster", 4, true, 44100, DrownMonster},
        {"Effects", "Fire", 1, false, 44100, specialsfx::Fire},
        {"Effects", "Ice", 1, false, 44100, specialsfx::Ice},
        {"Effects", "Jumper", 4, false, 44100, Jumper},
        {"Effects", "MonsterFreedom", 2, false, 44100, BlockOut},
        {"Effects", "PickupItem0", 4, false, 44100, PickupItem0},
        {"Effects", "PickupItem1", 4, false, 44100, PickupItem1},
        {"Effects", "PickupItem2", 4, false, 44100, PickupItem2},
        {"Effects", "Pop", 8, false, 44100, Pop},
        {"Effects", "PopFire", 4, false, 44100, PopFire},
        {"Effects", "PopIce", 4, false, 44100, PopIce},
        {"Effects", "PopLetter", 4, false, 44100, PopLetter},
        {"Effects", "PopLightning", 4, false, 44100, PopLightning},
        {"Effects", "PopWater", 4, false, 44100, PopWater},
        {"Effects", "ToRetort", 2, false, 44100, ToRetort},
        {"Effects", "VanishItem", 4, false, 44100, VanishItem},
        {"Effects", "Water", 2, false, 44100, Water},
        {"Menu", "Click", 2, false, 22050, Click},
        {"Menu", "Drop", 2, false, 22050, MenuDrop},
        {"Menu", "Keypressed", 2, false, 22050, Keypressed},
        {"Menu", "PickOff", 2, false, 44100, PickOff},
        {"Menu", "PickOn", 2, false, 44100, PickOn},
        {"Menu", "Slide", 2, false, 22050, Slide},
        {"Menu", "TestSoundVolume", 1, false, 44100, TestSoundVolume},
        {"Menu", "Wrong", 1, false, 22050, Wrong},
    };
    return sounds;
}
