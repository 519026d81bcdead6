// Writes a tune as patterns: chords from a progression, a bass line, pads,
// drums, and a melody grown from chord tones and steps of the scale, with
// its phrases repeated and varied so that the loop stays fresh.

#include "Compose.h"

#include <algorithm>
#include <cmath>

#include "Instruments.h"
#include "tools/synth/Synth.h"

namespace {

constexpr int kRows = 64;  // four bars of sixteen rows
constexpr int kBarRows = 16;
// The values are column numbers in a pattern. kChannels must stay last: it counts the eight
// columns and sizes both the patterns and the module.
enum Ch { kChLead = 0, kChBell, kChBass, kChPadA, kChPadB, kChKick, kChSnare, kChHat, kChannels };

// Semitones above the tonic for the seven steps of each scale.
const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};

struct Scale {
    int root;
    bool minor;
    // Turns a scale step, which may be negative, into a MIDI note. The division rounds down so
    // that deg stays in 0..6: step -1 gives oct -1 and deg 6, in major root - 1; step 9 gives oct
    // 1 and deg 2, root + 16. Plain integer division would give a negative index for step -1.
    int Midi(int step) const {
        int oct = step >= 0 ? step / 7 : -((-step + 6) / 7);
        int deg = step - oct * 7;
        return root + 12 * oct + (minor ? kMinor : kMajor)[deg];
    }
};

// MIDI 60 becomes 49. The lower clamp keeps clear of 0, which marks an empty cell here, and the
// upper one of 97, the key-off in the XM format.
uint8_t XmNote(int midi) { return uint8_t(std::clamp(midi - 11, 1, 96)); }

// Overwrites the note already there. Callers that must spare an earlier note test the cell for
// note == 0 first.
void Put(xm::Pattern& p, int row, int ch, int midi, int ins, int vol) {
    xm::Cell& c = p.At(row, ch);
    c.note = XmNote(midi);
    c.instrument = uint8_t(ins);
    c.volume = xm::Vol(vol);
}
// Acts only on an empty cell, so a key-off never replaces a note.
void Off(xm::Pattern& p, int row, int ch) {
    if (row < kRows && p.At(row, ch).note == 0) p.At(row, ch).note = xm::kKeyOff;
}

// Onset patterns for one bar of melody: 'x' a note, '-' a rest, '.' hold.
const char* const kRhythms[] = {
    "x...x.x.x...x...", "x.x.x.x.x.......", "x..x..x.x.x.x...", "x.......x...x.x.",
    "x.xx.x..x.x.xx..", "x...x...x.x.x.x.", "..x.x.x.x...x...", "x..x..x...x.x...",
};
// Used for the last bar. Each must start with 'x', since the landing on the tonic happens at row 0
// of that bar, and none has an onset after row 8, so the phrase comes to rest.
const char* const kEndings[] = {
    "x.......x.......",
    "x...x...x.......",
    "x.x.x...x.......",
    "x...............",
};

struct Note {
    int row;   // within the phrase (0..63)
    int step;  // scale step
    bool rest;
};

// One four-bar phrase over chords (scale degrees). Bars 0 and 2 share their
// rhythm and contour draws, so the phrase is heard as a motif and its echo.
std::vector<Note> Phrase(const Scale&, const std::vector<int>& chords, uint32_t seed, int lo, int hi,
                         bool endOnTonic) {
    std::vector<Note> out;
    // Everything is drawn from the seed, so a tune comes out the same each time. Adding, dropping
    // or reordering draws changes every tune already composed.
    synth::Noise pick(seed * 7919u + 17u);
    int rhythmA = int(pick.Next() % 8), rhythmB = int(pick.Next() % 8);
    int ending = int(pick.Next() % 4);
    uint32_t motifSeed = pick.Next();
    int cur = (lo + hi) / 2;
    for (int bar = 0; bar < 4; ++bar) {
        const char* r = bar == 3 ? kEndings[ending] : (bar % 2 == 0 ? kRhythms[rhythmA] : kRhythms[rhythmB]);
        // Bars 0 and 2 restart the generator from the same seed and so make the same choices.
        // Their notes can still differ, because the chord and the value of cur may have changed in
        // between.
        synth::Noise n(bar % 2 == 0 ? motifSeed : motifSeed ^ (0x9E3779B9u * uint32_t(bar)));
        int chord = chords[size_t(bar) % chords.size()];
        for (int s = 0; s < kBarRows; ++s) {
            if (r[s] == '.') continue;
            if (r[s] == '-') {
                out.push_back({bar * kBarRows + s, 0, true});
                continue;
            }
            bool strong = s % 4 == 0;
            int next = cur;
            if (bar == 3 && s == 0 && endOnTonic) {
                // Land home: the tonic nearest to where the line is.
                int best = 0, bestD = 1000;
                // Tonics are the multiples of 7. With the range 5..16 only 7 and 14 qualify: from
                // 10 the line goes to 7, from 11 to 14.
                for (int o = -3; o <= 3; ++o) {
                    int cand = o * 7;
                    if (cand < lo || cand > hi) continue;
                    if (std::abs(cand - cur) < bestD) bestD = std::abs(cand - cur), best = cand;
                }
                next = best;
            } else if (strong) {
                // A chord tone near the line, one of the two closest.
                std::vector<int> cands;
                // Steps 0, 2 and 4 above the chord's degree form its triad. For chord 3 in the
                // range 5..16 the candidates are 5, 7, 10, 12, 14, in rising order.
                for (int o = -3; o <= 3; ++o)
                    for (int t : {0, 2, 4}) {
                        int c = chord + t + 7 * o;
                        if (c >= lo && c <= hi) cands.push_back(c);
                    }
                // A stable sort settles ties in favour of the lower note, the same way with every
                // library. From 10 the example above becomes 10, 12, 7, 14, 5.
                std::stable_sort(cands.begin(), cands.end(),
                                 [&](int a, int b) { return std::abs(a - cur) < std::abs(b - cur); });
                size_t k = (cands.size() > 1 && (n.Next() & 1)) ? 1 : 0;
                if (!cands.empty()) next = cands[k];
                // Avoids repeating the note: if 10 was picked while the line is already on 10, the
                // third closest, 7, is taken.
                if (next == cur && cands.size() > 2) next = cands[2];
            } else {
                // Six of the eight entries are single steps and two are skips; up and down are
                // equally likely.
                static const int moves[] = {-2, -1, -1, 1, 1, 2, -1, 1};
                next = cur + moves[n.Next() % 8];
            }
            // Keep the line in its range by turning back at the edges.
            if (next > hi) next = hi - 1;
            // From 5, a move of -1 gives 4 and turns back to 6; from 16, a move of +2 gives 18 and
            // turns back to 15.
            if (next < lo) next = lo + 1;
            cur = next;
            out.push_back({bar * kBarRows + s, cur, false});
        }
    }
    return out;
}

// Drum patterns: per style, which rows of a bar hit.
void Drums(xm::Pattern& p, int style, int bar, bool fill, bool crash) {
    int base = bar * kBarRows;
    // Placed before the styles run, so that the hat loops that test for an empty cell leave it
    // alone. Style 4 has no hat on row 0.
    if (crash && bar == 0) Put(p, 0, kChHat, 60, kOpenHat, 40);
    bool lastBar = bar == 3;
    switch (style) {
        case 0:  // none
            break;
        case 1:  // straight
        case 2:  // driving
            for (int s = 0; s < kBarRows; ++s) {
                int r = base + s;
                bool kick = s == 0 || s == 8 || (style == 2 && (s == 6 || s == 11)) ||
                            (style == 1 && bar % 2 == 1 && s == 10);
                if (kick) Put(p, r, kChKick, 60, kKick, 64);
                if (s == 4 || s == 12) Put(p, r, kChSnare, 60, kSnare, 52);
                if (p.At(r, kChHat).note == 0) {
                    if (style == 2)
                        Put(p, r, kChHat, 60, kHat, s % 2 == 0 ? 30 : 16);
                    else if (s % 2 == 0)
                        Put(p, r, kChHat, 60, kHat, s % 4 == 0 ? 26 : 34);
                }
            }
            // Replaces the closed hat that the loop just put on row 14, as a lead into the next
            // pattern. A fill takes over that role.
            if (lastBar && !fill) Put(p, base + 14, kChHat, 60, kOpenHat, 30);
            break;
        case 3:  // half time, soft
            Put(p, base, kChKick, 60, kKick, 52);
            if (bar % 2 == 1) Put(p, base + 10, kChKick, 60, kKick, 36);
            Put(p, base + 8, kChSnare, 60, kSnare, 30);
            for (int s = 0; s < kBarRows; s += 4)
                if (p.At(base + s, kChHat).note == 0) Put(p, base + s, kChHat, 60, kHat, 14);
            break;
        case 4:  // light: kick and hats only (intros, bridges)
            Put(p, base, kChKick, 60, kKick, 56);
            if (bar % 2 == 1) Put(p, base + 8, kChKick, 60, kKick, 44);
            for (int s = 2; s < kBarRows; s += 4) Put(p, base + s, kChHat, 60, kHat, 22);
            break;
    }
    // Runs after the switch and so on top of any style, even style 0. It hits rows 8, 10 and 12 to
    // 15, each 3 louder per row, starting from 54. Clearing the cell first removes the backbeat on
    // row 12.
    if (fill && lastBar) {
        for (int s = 8; s < kBarRows; ++s) {
            int r = base + s;
            if (s >= 12 || s % 2 == 0) {
                p.At(r, kChSnare) = xm::Cell();
                Put(p, r, kChSnare, 60, kSnare, 30 + 3 * s);
            }
        }
    }
}

// Sixteen characters, one per row: R the root, O its octave, F the fifth. A '.' writes nothing, so
// the last note rings on. Section::bass indexes this table.
const char* const kBassLines[] = {
    "R..R..F.O..R..F.",  // bouncy
    "R.R.O.R.R.R.O.F.",  // driving eighths
    "R.......F.......",  // slow
    "R...R.O.R...F.O.",  // walking-ish
};

void Bass(xm::Pattern& p, const Scale& sc, int style, int bar, int chord) {
    const char* line = kBassLines[style];
    // Folded by octaves into 35..47, so the bass stays low whatever the key: 60 becomes 48, then
    // 36.
    int rootMidi = sc.Midi(chord);
    while (rootMidi > 47) rootMidi -= 12;
    while (rootMidi < 35) rootMidi += 12;
    for (int s = 0; s < kBarRows; ++s) {
        int m = 0;
        switch (line[s]) {
            case 'R':
                m = rootMidi;
                break;
            case 'O':
                m = rootMidi + 12;
                break;
            case 'F':
                // A fixed seven semitones, not a scale step.
                m = rootMidi + 7;
                break;
            default:
                // Goes on with the loop over the rows, skipping the Put below.
                continue;
        }
        Put(p, bar * kBarRows + s, kChBass, m, kBass, s == 0 ? 50 : 42);
    }
}

void Pads(xm::Pattern& p, const Scale& sc, int bar, int chord, int vol) {
    if (vol <= 0) return;
    // The pads hold only the third and the fifth. The third is folded into 60..71 and the fifth
    // placed above it, up to 76. With root 60 in major, chord 5 gives 72, folded to 60, and 76,
    // which stays.
    int third = sc.Midi(chord + 2), fifth = sc.Midi(chord + 4);
    while (third < 60) third += 12;
    while (third > 71) third -= 12;
    while (fifth < third) fifth += 12;
    while (fifth > 76) fifth -= 12;
    Put(p, bar * kBarRows, kChPadA, third, kPad, vol);
    Put(p, bar * kBarRows, kChPadB, fifth, kPad, vol);
}

void Arps(xm::Pattern& p, const Scale& sc, int bar, int chord, int vol) {
    // Scale steps over the chord, up through the triad into the next octave and back, one every
    // second row. The added 7 lifts the whole figure an octave.
    static const int shape[8] = {0, 2, 4, 7, 9, 7, 4, 2};
    for (int i = 0; i < 8; ++i) {
        int r = bar * kBarRows + 2 * i;
        if (p.At(r, kChBell).note) continue;
        Put(p, r, kChBell, sc.Midi(chord + shape[i] + 7), kBell, vol);
    }
}

void Lead(xm::Pattern& p, const Scale& sc, const std::vector<Note>& notes, int vol, int transpose,
          bool echo) {
    for (size_t i = 0; i < notes.size(); ++i) {
        const Note& n = notes[i];
        if (n.rest) {
            // A rest needs a key-off, since an empty cell would let the previous note sound on.
            Off(p, n.row, kChLead);
            continue;
        }
        int m = sc.Midi(n.step) + transpose;
        Put(p, n.row, kChLead, m, kLead, n.row % 4 == 0 ? vol : vol - 6);
        // A note held for more than a bar and a half is let go early.
        int nextRow = i + 1 < notes.size() ? notes[i + 1].row : kRows;
        // The limit is 12 rows. A last note on row 48 has 16 rows to the pattern's end and is
        // released at row 60.
        if (nextRow - n.row > 12) Off(p, n.row + 12, kChLead);
        // The echo is a quiet bell three rows later and an octave up. It yields to notes already
        // in that channel and is dropped, not wrapped, past the pattern's end.
        if (echo && n.row + 3 < kRows) {
            xm::Cell& c = p.At(n.row + 3, kChBell);
            if (c.note == 0) {
                c.note = XmNote(m + 12);
                c.instrument = kBell;
                c.volume = xm::Vol(14);
            }
        }
    }
}

}  // namespace

xm::Module Compose(const Tune& t) {
    xm::Module m;
    m.name = t.name;
    m.channels = kChannels;
    m.speed = t.speed;
    m.bpm = t.bpm;
    m.instruments = MakeInstruments(t.lead);
    Scale sc{t.root, t.minor};
    // Melody lives an octave above the tonic, over about an octave and a half.
    const int lo = 5, hi = 16;

    for (size_t si = 0; si < t.sections.size(); ++si) {
        const Section& s = t.sections[si];
        xm::Pattern p(kRows, kChannels);
        // The progression must not be empty: its size is the divisor when chords are picked by
        // bar.
        const std::vector<int>& prog = s.prog == 0 ? t.progA : s.prog == 1 ? t.progB : t.progC;
        std::vector<Note> mel;
        if (s.phrase >= 0) {
            // A variant keeps the first half of its phrase and grows a new end.
            std::vector<Note> a = Phrase(sc, prog, t.seed + uint32_t(s.phrase) * 101u, lo, hi, true);
            if (s.variant) {
                // The same phrase number gives the same seed, so sections sharing it and the
                // progression share the melody. The variant shifts the seed by 7 each and is
                // composed in full, but only its rows from 32 on are used.
                std::vector<Note> b = Phrase(
                    sc, prog, t.seed + uint32_t(s.phrase) * 101u + 7u * uint32_t(s.variant), lo, hi, true);
                for (const Note& n : a)
                    if (n.row < 2 * kBarRows) mel.push_back(n);
                for (const Note& n : b)
                    if (n.row >= 2 * kBarRows) mel.push_back(n);
            } else {
                mel = a;
            }
        }
        for (int bar = 0; bar < 4; ++bar) {
            int chord = prog[size_t(bar) % prog.size()];
            Drums(p, s.drums, bar, s.fill, s.crash);
            if (s.bass >= 0) Bass(p, sc, s.bass, bar, chord);
            Pads(p, sc, bar, chord, s.pad);
            // Arps must come before Lead: they claim the even rows of the bell channel, and the
            // echoes then fill what is free. A lead note on row 4 echoes on row 7, while one on
            // row 3 finds row 6 taken. The value is both switch and volume.
            if (s.arps) Arps(p, sc, bar, chord, s.arps);
        }
        if (!mel.empty()) Lead(p, sc, mel, s.leadVol, s.transpose, s.echo);
        m.patterns.push_back(std::move(p));
        // Each section adds one pattern and one order entry, so position, pattern number and
        // section index are the same.
        m.orders.push_back(int(si));
    }
    m.restart = t.restart;
    return m;
}
