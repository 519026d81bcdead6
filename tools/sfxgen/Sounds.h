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
// Each monster kind's walk, jump, landing and attack.
const std::vector<SoundDef>& MonsterSounds();
// The bullets' bank: every name the bullet rules build from a kind.
const std::vector<SoundDef>& BulletSounds();
