#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Instruments.h"
#include "Xm.h"

// Four bars of a tune.
struct Section {
    int prog = 0;     // 0 A, 1 B, 2 C progression
    int phrase = -1;  // melody phrase number, -1 none
    int variant = 0;  // 0: the phrase as it is; n: its second half made anew
    int leadVol = 44;
    int transpose = 0;   // semitones for the melody
    bool echo = false;   // a bell an octave up, three rows behind the melody
    int arps = 0;        // bell arpeggio volume, 0 none
    int pad = 18;        // pad volume, 0 none
    int bass = 0;        // bass line style, -1 none
    int drums = 1;       // drum style (0 none, 1 straight, 2 driving, 3 half time, 4 light)
    bool fill = false;   // a snare fill in the last bar
    bool crash = false;  // an open hat on the first row
};

struct Tune {
    std::string name;
    int root;  // MIDI note of the tonic
    bool minor;
    int bpm;
    int speed = 6;
    uint32_t seed;
    std::vector<int> progA, progB, progC;  // scale degrees, one per bar
    std::vector<Section> sections;
    int restart = 1;  // the order the loop returns to
    LeadTimbre lead = LeadTimbre::Pulse;
};

xm::Module Compose(const Tune& t);
