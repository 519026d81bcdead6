#pragma once
#include <vector>

#include "tools/synth/Synth.h"

struct SoundDef {
    const char* group;
    const char* name;
    int maxSources;  // 0: the default
    bool terrific;   // frightening: left out under parental control
    int rate;
    synth::Buffer (*make)(int rate);
};

const std::vector<SoundDef>& AllSounds();
// The bullets' bank, every kind's four sounds.
const std::vector<SoundDef>& BulletSounds();
