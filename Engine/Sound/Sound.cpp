#include "Engine/Sound/Sound.h"

#include <strings.h>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/DataFile.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Script.h"
#include "Engine/Core/Settings.h"
#include "Engine/Sound/Mixer.h"
#include "Engine/Sound/OggDecode.h"
#include "Engine/Sound/TextValues.h"

FXSample aSamples[kMaxSamples];
int FXActive = 0;
char FXSoundDir[64] = "";
char FXGroupName[32] = "";
size_t FXSoundBudgetBytes = kFXDefaultSoundBudget;

namespace {

// Decodes by file, so that bank entries naming one file share its PCM. The
// entries only watch: the samples' buffers own the PCM, and a decode no
// sample uses any more is gone.
struct DecodedFile {
    std::string key;  // the path as the data layer matches it
    std::weak_ptr<PcmSound> pcm;
};
// What the decodes of the loaded banks hold, against the budget.
struct DecodeLedger {
    std::vector<DecodedFile> files;
    // Decodes made by FXLoadSample, which has no file name; counted the same.
    std::vector<std::weak_ptr<PcmSound>> data;
    // Files refused for the budget in this load: entries naming them again
    // are refused without decoding them again.
    std::vector<std::string> refused;
} Decodes;

void LogPastBudget(const char* name) {
    LogPrintf("Sound '%s' not loaded: decoded sound is past its budget of %u KB\n", name,
              unsigned(FXSoundBudgetBytes >> 10));
}

// "Sounds/Boom.OGG" becomes "sounds\boom.ogg", so spellings that differ in case or slash share one
// decode.
std::string FileKey(const char* path) {
    std::string k(path ? path : "");
    for (char& c : k) c = c == '/' ? '\\' : char(std::tolower(static_cast<unsigned char>(c)));
    return k;
}

std::shared_ptr<PcmSound> FindDecoded(const std::string& key) {
    for (const DecodedFile& f : Decodes.files)
        if (f.key == key)
            if (std::shared_ptr<PcmSound> p = f.pcm.lock()) return p;
    return nullptr;
}

size_t PcmBytes(const PcmSound& p) { return p.data.size() * sizeof(int16_t); }

// The sample into a free slot over pcm; -1 when the mixer or the table is full.
int AddSample(const char* name, std::shared_ptr<PcmSound> pcm, int maxSources, int slot) {
    Mixer* mixer = FXGetMixer();
    int master = mixer->CreateBuffer(std::move(pcm));
    if (!master) return -1;
    FXSample& s = aSamples[slot];
    // A count of 0 or less means the default; more than the copies we keep
    // is cut to them.
    s.maxSources = maxSources <= 0 || maxSources > kMaxSampleCopies ? kMaxSampleCopies : maxSources;
    s.master = master;
    fx::CopyText(s.name, sizeof s.name, name);
    s.used = 1;
    return slot;
}

// Decodes within what is left of the budget; null (and a log line when the
// budget is what stopped it) on failure.
std::shared_ptr<PcmSound> DecodeWithinBudget(const char* name, const uint8_t* data, unsigned size,
                                             bool* pastBudget) {
    const size_t used = FXDecodedSoundBytes();
    const size_t left = FXSoundBudgetBytes > used ? FXSoundBudgetBytes - used : 0;
    // With a budget of 1000 KB and 900 KB in use, the decoder may produce 100 KB. It stops once it
    // reaches that limit, so a result of the limit or more may have been cut and is refused, even
    // if it fitted exactly. A sound that reaches only kMaxOggOutput is kept, cut short.
    const size_t limit = std::min(left, kMaxOggOutput);
    std::shared_ptr<PcmSound> pcm = left ? DecodeOggToPcm(data, size, limit) : nullptr;
    // Stopped by the budget rather than by the per-file limit: a cut sample
    // is not loaded.
    if (!left || (pcm && limit < kMaxOggOutput && PcmBytes(*pcm) >= limit)) {
        LogPastBudget(name);
        *pastBudget = true;
        return nullptr;
    }
    // Null here means the data could not be decoded. pastBudget stays false, so the file is not
    // put on the refused list.
    return pcm;
}

int LoadSampleFrom(const char* name, const char* path, const uint8_t* data, unsigned size, int maxSources) {
    Mixer* mixer = FXGetMixer();
    if (!FXActive || !mixer) return -1;
    int slot = FXFindFreeSample();
    if (slot < 0) return -1;
    const std::string key = path ? FileKey(path) : std::string();
    std::shared_ptr<PcmSound> pcm = path ? FindDecoded(key) : nullptr;
    if (!pcm) {
        bool pastBudget = false;
        pcm = DecodeWithinBudget(name, data, size, &pastBudget);
        if (!pcm) {
            if (pastBudget && path) Decodes.refused.push_back(key);
            return -1;
        }
        if (path) {
            std::erase_if(Decodes.files, [](const DecodedFile& f) { return f.pcm.expired(); });
            Decodes.files.push_back(DecodedFile{key, pcm});
        } else {
            std::erase_if(Decodes.data, [](const std::weak_ptr<PcmSound>& w) { return w.expired(); });
            Decodes.data.push_back(pcm);
        }
    }
    return AddSample(name, std::move(pcm), maxSources, slot);
}

// A loose file that overrides the pack's and cannot be decoded gives way to
// the pack's copy (unless that copy is what was just read); -1 when none helps.
int LoadPackedCopy(const char* name, const char* path, const char* loose, int looseSize, int maxSources) {
    // Only a failed decode is worth it: without a mixer or a free place the
    // pack's copy fails the same way.
    if (!FXActive || !FXGetMixer() || FXFindFreeSample() < 0) return -1;
    FileBuffer packed = DataLoadPackedCopy(path, loose, looseSize);
    if (!packed) return -1;
    const int size = std::max(0, DataGetFileSize());
    const int slot = LoadSampleFrom(name, path, reinterpret_cast<const uint8_t*>(packed), unsigned(size), maxSources);
    if (slot >= 0) LogPrintf("Sound '%s': '%s' taken from the pack instead\n", name, path);
    DataFreeFile(packed);
    return slot;
}

}  // namespace

size_t FXDecodedSoundBytes() {
    size_t n = 0;
    for (const DecodedFile& f : Decodes.files)
        if (std::shared_ptr<PcmSound> p = f.pcm.lock()) n += PcmBytes(*p);
    for (const std::weak_ptr<PcmSound>& w : Decodes.data)
        if (std::shared_ptr<PcmSound> p = w.lock()) n += PcmBytes(*p);
    return n;
}

int FXLoadSounds(const char* dir) {
    LogPrintf("\nLoading sound samples...\n\n");
    fx::CopyText(FXSoundDir, sizeof FXSoundDir, dir);
    for (int i = 0; i < kMaxSamples; ++i) FXFreeSample(i);
    std::memset(aSamples, 0, sizeof aSamples);
    Decodes.refused.clear();
    for (const char* g : kFXSoundGroups) FXLoadSoundGroup(g);
    LogPrintf("Decoded sound: %u KB\n", unsigned(FXDecodedSoundBytes() >> 10));
    return 1;
}

int FXLoadSoundGroup(const char* group) {
    char path[128];
    std::snprintf(path, sizeof path, "%s\\%s.ini", FXSoundDir, group);
    fx::CopyText(FXGroupName, sizeof FXGroupName, group);
    LogPrintf("\n");
    FileBuffer file = DataLoadFile(path);
    if (!file) return 0;
    FXForEachSoundBlock(file, [](const char* name, const char* start, const char* end) {
        FXLoadSoundEntry(start, end, name);
    });
    DataFreeFile(file);
    return 1;
}

void FXForEachSoundBlock(
    const char* text, const std::function<void(const char* name, const char* start, const char* end)>& fn) {
    const char* pos = text;
    char keyword[64];
    while ((pos = Script::NextKeyword(pos, nullptr, keyword, sizeof keyword)) != nullptr) {
        char name[64] = "";
        Script::ReadValue(pos, name, sizeof name, 1);
        const char* end = Script::FindBlockEnd(pos);
        if (!end) end = pos + std::strlen(pos);
        if (strcasecmp(keyword, "SOUND") == 0) fn(name, pos, end);
        pos = end;
    }
}

int FXLoadSoundEntry(const char* blockStart, const char* blockEnd, const char* soundName) {
    char path[160] = "";
    int maxSources = 0;
    char keyword[64];
    const char* pos = blockStart;
    while ((pos = Script::NextKeyword(pos, blockEnd, keyword, sizeof keyword)) != nullptr) {
        // Values of keywords not used here are not read: a line of them
        // then costs its length only.
        if (!keyword[0] || (strcasecmp(keyword, "FILE") != 0 && strcasecmp(keyword, "MAX_SOURCES") != 0 &&
                            strcasecmp(keyword, "TERRIFIC") != 0))
            continue;
        char value[128] = "";
        Script::ReadValue(pos, value, sizeof value, 1);
        if (strcasecmp(keyword, "FILE") == 0) {
            std::snprintf(path, sizeof path, "%s\\%s", FXSoundDir, value);
        } else if (strcasecmp(keyword, "MAX_SOURCES") == 0) {
            maxSources = fx::ParseInt(value);
        } else if (strcasecmp(keyword, "TERRIFIC") == 0 && Settings.ParentOption) {
            LogPrintf("Sound '%s' terrific. Skipped\n", soundName);
            return 1;
        }
    }
    char name[64];
    std::snprintf(name, sizeof name, "%s.%s", FXGroupName, soundName);
    // A file another entry already decoded (or found past the budget) is
    // neither read nor decoded again.
    const std::string key = FileKey(path);
    if (FXActive && FXGetMixer() &&
        std::find(Decodes.refused.begin(), Decodes.refused.end(), key) != Decodes.refused.end()) {
        LogPastBudget(name);
        LogPrintf("Sound Error: '%s'\n", name);
        return 1;
    }
    if (FXActive && FXGetMixer() && FindDecoded(key)) {
        const int slot = LoadSampleFrom(name, path, nullptr, 0, maxSources);
        if (slot < 0)
            LogPrintf("Sound Error: '%s'\n", name);
        else
            LogPrintf("Sound has been loaded '%s'\n", name);
        return 1;
    }
    FileBuffer file = DataLoadFile(path);
    if (!file) {
        LogPrintf("Can't load '%s' file\n\n", path);
        return 0;
    }
    const int size = std::max(0, DataGetFileSize());
    int slot = LoadSampleFrom(name, path, reinterpret_cast<const uint8_t*>(file), unsigned(size), maxSources);
    if (slot < 0) slot = LoadPackedCopy(name, path, file, size, maxSources);
    if (slot < 0)
        LogPrintf("Sound Error: '%s'\n", name);
    else
        LogPrintf("Sound has been loaded '%s'\n", name);
    DataFreeFile(file);
    return 1;
}

// Without a path nothing is shared, so each call decodes again, though still within the budget.
int FXLoadSample(const char* name, const uint8_t* data, unsigned size, int maxSources) {
    return LoadSampleFrom(name, nullptr, data, size, maxSources);
}

// Clears the slot but does not mark it used, so a second call before that returns the same slot.
int FXFindFreeSample() {
    for (int i = 0; i < kMaxSamples; ++i) {
        if (!aSamples[i].used) {
            std::memset(&aSamples[i], 0, sizeof aSamples[i]);
            return i;
        }
    }
    return -1;
}

int FXFindSample(const char* name) {
    if (!name) return -1;
    for (int i = 0; i < kMaxSamples; ++i)
        if (aSamples[i].used && strcasecmp(aSamples[i].name, name) == 0) return i;
    return -1;
}

int FXPlaySound(const char* name, unsigned volume, int pan) {
    int slot = FXFindSample(name);
    if (slot >= 0) FXPlaySample(slot, volume, pan);
    return 0;
}

int FXVolumeMillibels(unsigned volume, int soundVolumeSetting) {
    // Volume 80 at setting 50 gives 40, and (40 - 100) * 40 = -2400, or -24 dB. The division drops
    // fractions, so volume 10 at setting 5 is already silent. Capping before the cast keeps a huge
    // unsigned value from turning negative.
    int v = int(std::min(volume, 100u)) * std::clamp(soundVolumeSetting, 0, 100) / 100;
    if (v <= 0) return Mixer::kVolumeMin;  // silence, not -40 dB
    return (v - 100) * 40;
}

// 0 gives -10000, 50 the centre 0, 75 gives 5000 and 100 gives 10000.
int FXPanMillibels(int pan) { return (std::clamp(pan, 0, 100) - 50) * 200; }

// Returns 5 for a bad or unused slot and 0 otherwise, even when no copy could be started.
int FXPlaySample(int slot, unsigned volume, int pan) {
    Mixer* mixer = FXGetMixer();
    if (!FXActive || !mixer) return 0;
    if (slot < 0 || slot >= kMaxSamples || !aSamples[slot].used) return 5;
    FXSample& s = aSamples[slot];
    int playing = 0;
    int freePlace = -1;
    for (int i = 0; i < s.maxSources; ++i) {
        int& c = s.copies[i];
        if (c && mixer->IsPlaying(c)) {
            ++playing;
            continue;
        }
        // Finished copies are released here, on the sample's next play, and not when they end;
        // until then they stay in the mixer.
        if (c) {
            mixer->ReleaseBuffer(c);
            c = 0;
        }
        if (freePlace < 0) freePlace = i;
    }
    s.playing = playing;
    // At the limit the new sound is dropped; a playing copy is not cut off to make room.
    if (playing >= s.maxSources || freePlace < 0) return 0;
    int copy = mixer->DuplicateBuffer(s.master);
    if (!copy) return 0;
    // Stored before it plays, so that a later play or FXFreeSample can release it. Volume and pan
    // are set first so the copy does not start at other levels.
    s.copies[freePlace] = copy;
    mixer->SetVolume(copy, FXVolumeMillibels(volume, Settings.SoundVolume));
    mixer->SetPan(copy, FXPanMillibels(pan));
    mixer->Play(copy);
    return 0;
}

// Releases playing copies too, then clears the slot, so freeing it twice does nothing more.
void FXFreeSample(int slot) {
    if (slot < 0 || slot >= kMaxSamples || !aSamples[slot].used) return;
    FXSample& s = aSamples[slot];
    if (Mixer* mixer = FXGetMixer()) {
        for (int& c : s.copies) {
            if (c) mixer->ReleaseBuffer(c);
            c = 0;
        }
        if (s.master) mixer->ReleaseBuffer(s.master);
    }
    std::memset(&s, 0, sizeof s);
}

int FXGetSoundVolume() { return Settings.SoundVolume; }
