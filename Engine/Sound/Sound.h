#pragma once
// The sound side of the FX engine: the four sound banks of "Sound", every
// sample decoded once into a static buffer of our mixer, and named sounds
// played with a volume and a pan of 0 to 100, each play a new copy up to the
// sample's number of sources. Nothing in the game waits for a sound.

#include <cstddef>
#include <cstdint>
#include <functional>

class Mixer;

constexpr int kMaxSamples = 128;
constexpr int kMaxSampleCopies = 16;

struct FXSample {
    int used;
    char name[64];                 // "Group.Name", compared without regard to case
    int master;                    // mixer buffer with the decoded samples; never played
    int copies[kMaxSampleCopies];  // mixer buffers that play or have played; 0 none
    int playing;                   // copies found playing by the last request
    int maxSources;                // 1..16
};

extern FXSample aSamples[kMaxSamples];
extern int FXActive;
extern char FXSoundDir[64];
extern char FXGroupName[32];

// The banks FXLoadSounds reads, "<dir>\\<group>.ini" each, in this order.
inline constexpr const char* kFXSoundGroups[] = {"Creatures", "Effects", "Menu", "Bullets"};
int FXLoadSounds(const char* dir);
int FXLoadSoundGroup(const char* group);
// Each *SOUND block of a bank's zero-terminated text, in order: its name
// (up to a tab or the line's end) and the block, from after the name to
// its closing brace (the text's end when it is never closed).
void FXForEachSoundBlock(const char* text,
                         const std::function<void(const char* name, const char* start, const char* end)>& fn);
// One SOUND block, the text from blockStart up to blockEnd.
int FXLoadSoundEntry(const char* blockStart, const char* blockEnd, const char* soundName);
int FXLoadSample(const char* name, const uint8_t* data, unsigned size, int maxSources);

// Decoded sound is bounded as a whole: a sample that would take the live
// PCM past the budget is not loaded (with a log line). Bank entries that
// name one file share one decode. The budget is a variable so tests can
// make it small.
extern size_t FXSoundBudgetBytes;
constexpr size_t kFXDefaultSoundBudget = size_t(64) << 20;
// Bytes of decoded PCM that loaded samples hold now (each shared decode once).
size_t FXDecodedSoundBytes();
int FXFindFreeSample();
int FXFindSample(const char* name);
// Sounds play at volume 100 and pan 50 (the middle) unless a rule says otherwise.
int FXPlaySound(const char* name, unsigned volume = 100, int pan = 50);
int FXPlaySample(int slot, unsigned volume, int pan);
void FXFreeSample(int slot);
int FXGetSoundVolume();

// The volume and pan of a play request in mB, as the copy is set. Both
// inputs are clamped to 0..100 first; a volume of 0 is silence.
int FXVolumeMillibels(unsigned volume, int soundVolumeSetting);
int FXPanMillibels(int pan);
