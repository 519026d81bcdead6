/*
 * Keeps one tracker module current, picked by name, and moves through a timed play list with a
 * fade-out between tracks. FXLoadMusicList has to run first, since FXPlayMusic looks names up in
 * the MusicList it fills. FXPlayMusic loads and starts the module through g_player and leaves its
 * handle in MusicHandle, where 0 means none is held. FXUpdateMusic has to be called repeatedly:
 * each call takes one fade step, frees a module that has faded out, and starts the next play list
 * track once MusicHandle is 0.
 */
#include "Engine/Sound/Music.h"

#include <strings.h>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Engine/Core/DataFile.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Script.h"
#include "Engine/Core/Settings.h"
#include "Engine/Sound/Mixer.h"
#include "Engine/Sound/ModuleStream.h"
#include "Engine/Sound/TextValues.h"
#include "platform/Platform.h"

MusicEntry MusicList[kMaxMusic];
int MusicCount = 0;
PlayListEntry PlayList[kMaxPlayList];
int PlayListLength = 0;
int PlayListPosition = 0;
uint32_t PlayListEndTime = 0;

uint32_t MusicHandle = 0;
// An index into MusicList, or -1. It outlives FXStopMusic, so it tells what is playing only
// together with a nonzero MusicHandle.
int CurrentMusic = -1;
int MusicFading = 0;
float MusicFade = 1.0f;

namespace {

// Entries of the play list whose track could not start: they are skipped
// until one track of the list plays again, so a broken track is asked for
// once per cycle rather than every frame.
uint32_t g_trackFailed = 0;

// The built-in player: modules rendered into the engine's mixer.
class StreamPlayer : public MusicPlayer {
public:
    ModuleStream* stream = nullptr;
    int error = 0;

    uint32_t Load(const uint8_t* data, unsigned size, unsigned flags) override {
        if (!stream) {
            error = -1;  // no output: the sound engine is off
            return 0;
        }
        // Only the loop bit of flags counts here: 0xA04 & 0x4 is 4, so kMusicFlags loops the
        // module.
        uint32_t h = stream->Load(data, size, (flags & kMusicLoopFlag) != 0, &error);
        return h;
    }
    bool SetPosition(uint32_t h, int order, int row) override {
        return stream && stream->SetPosition(h, order, row);
    }
    bool Play(uint32_t h) override { return stream && stream->Play(h); }
    bool Pause(uint32_t h) override { return stream && stream->Pause(h); }
    bool SetVolume(uint32_t h, int v) override { return stream && stream->SetVolume(h, v); }
    void Free(uint32_t h) override {
        if (stream) stream->Free(h);
    }
    int ErrorCode() override { return error; }
};

StreamPlayer g_builtin;
MusicPlayer* g_player = &g_builtin;

void ClearPlayList() {
    std::memset(PlayList, 0, sizeof PlayList);
    PlayListLength = 0;
    PlayListPosition = 0;
    g_trackFailed = 0;
}

}  // namespace

// The player is borrowed, not owned. A handle belongs to the player that issued it, so swap
// players while MusicHandle is 0, or the old handle goes to the new player.
void FXSetMusicPlayer(MusicPlayer* player) { g_player = player ? player : &g_builtin; }
MusicPlayer* FXGetMusicPlayer() { return g_player; }
void FXAttachModuleStream(ModuleStream* stream) { g_builtin.stream = stream; }

void FXResetMusicState() {
    MusicHandle = 0;
    CurrentMusic = -1;
    MusicFading = 0;
    MusicFade = 1.0f;
    MusicCount = 0;
    std::memset(MusicList, 0, sizeof MusicList);
    ClearPlayList();
    PlayListEndTime = 0;
}

void FXLoadMusicList() {
    MusicCount = 0;
    std::memset(MusicList, 0, sizeof MusicList);
    FileBuffer file = DataLoadFile("Music\\Music.ini");
    if (!file) return;
    const char* pos = file;
    bool full = false;
    while ((pos = Script::FindKeyword("MUSIC", pos, nullptr)) != nullptr) {
        char name[64] = "";
        Script::ReadValue(pos, name, sizeof name, 1);
        const char* end = Script::FindBlockEnd(pos);
        if (!end) end = pos + std::strlen(pos);
        if (MusicCount < kMaxMusic) {
            FXReadMusicEntry(name, pos, end);
        } else if (!full) {
            LogPrintf("Music list full: '%s' and later entries dropped\n", name);
            full = true;
        }
        pos = end;
    }
    DataFreeFile(file);
}

void FXReadMusicEntry(const char* name, const char* blockStart, const char* blockEnd) {
    if (MusicCount >= kMaxMusic) return;
    MusicEntry& e = MusicList[MusicCount];
    std::memset(&e, 0, sizeof e);
    fx::CopyText(e.name, sizeof e.name, name);
    char keyword[64];
    const char* pos = blockStart;
    while ((pos = Script::NextKeyword(pos, blockEnd, keyword, sizeof keyword)) != nullptr) {
        // Values of keywords not used here are not read: a line of them
        // then costs its length only.
        if (!keyword[0] || (strcasecmp(keyword, "FILE") != 0 && strcasecmp(keyword, "ORDER") != 0 &&
                            strcasecmp(keyword, "ROW") != 0))
            continue;
        char value[128] = "";
        Script::ReadValue(pos, value, sizeof value, 1);
        if (strcasecmp(keyword, "FILE") == 0)
            fx::CopyText(e.file, sizeof e.file, value);
        else if (strcasecmp(keyword, "ORDER") == 0)
            e.order = uint16_t(std::clamp(fx::ParseInt(value), 0, 65535));
        else if (strcasecmp(keyword, "ROW") == 0)
            e.row = uint16_t(std::clamp(fx::ParseInt(value), 0, 65535));
    }
    ++MusicCount;
}

int FXFindMusic(const char* name) {
    if (!name) return -1;
    for (int i = 0; i < MusicCount; ++i)
        if (strcasecmp(MusicList[i].name, name) == 0) return i;
    return -1;
}

// With keep set the module is neither freed nor paused, only its handle is forgotten; a caller who
// wants to free it later must copy MusicHandle beforehand.
void FXStopMusic(int keep) {
    if (!keep) {
        LogPrintf("FXStopMusic handle = 0%x\n", MusicHandle);
        if (MusicHandle != 0) g_player->Free(MusicHandle);
    }
    MusicHandle = 0;
}

// Returns 1 when the module starts and also when music is disabled. 0 covers failures and a track
// that is already playing, so it does not by itself mean silence.
int FXPlayMusic(const char* name, int keep, int resetPlayList, unsigned flags) {
    if (!Settings.MusicEnable) return 1;
    int i = FXFindMusic(name);
    if (i < 0) {
        LogPrintf("\nMusic not found - %s\n", name ? name : "");
        CurrentMusic = -1;
        return 0;
    }
    if (i == CurrentMusic && MusicHandle != 0) return 0;
    CurrentMusic = i;
    FXStopMusic(keep);
    if (resetPlayList) ClearPlayList();
    MusicFade = 1.0f;
    MusicFading = 0;
    char path[128];
    std::snprintf(path, sizeof path, "Music\\%s", MusicList[i].file);
    FileBuffer file = DataLoadFile(path);
    if (!file) return 0;
    int size = DataGetFileSize();
    uint32_t h = g_player->Load(reinterpret_cast<const uint8_t*>(file), unsigned(std::max(0, size)), flags);
    DataFreeFile(file);
    if (h == 0) {
        LogPrintf("Failed BASS_MusicLoad error code = %d\n", g_player->ErrorCode());
        return 0;
    }
    g_player->SetPosition(h, MusicList[i].order, MusicList[i].row);
    if (!g_player->Play(h)) {
        LogPrintf("Failed BASS_MusicPlay error code = %d\n", g_player->ErrorCode());
        g_player->Free(h);  // nothing else would ever free it
        return 0;
    }
    // Set before FXSetMusicVolume, which reaches the player only when MusicHandle is nonzero.
    MusicHandle = h;
    FXSetMusicVolume(Settings.MusicVolume);
    LogPrintf("FXPlayMusic Song handle = 0%x\n", h);
    int length = PlayListLength > 0 ? PlayList[PlayListPosition].length : 0;
    PlayListEndTime = plat::TicksMs() + uint32_t(length);
    return 1;
}

void FXFadeOutMusic() {
    if (MusicFading == 0 && MusicHandle != 0) {
        MusicFading = 1;
        MusicFade = 1.0f;
    }
}

void FXUpdateMusic() {
    if (!Settings.MusicEnable) return;
    if (MusicFading) {
        if (MusicFade > 0.0f) {
            // A full fade takes about 50 calls, so its duration follows the call rate, not the
            // clock. At MusicFade 0.5 and MusicVolume 80 the player gets 40. The module is freed
            // on the call after the one that reaches 0.
            MusicFade = std::max(0.0f, MusicFade - 0.02f);
            if (MusicHandle != 0)
                g_player->SetVolume(MusicHandle, int(MusicFade * float(Settings.MusicVolume)));
        } else {
            MusicFading = 0;
            FXStopMusic(0);
        }
    }
    if (PlayListLength <= 0) return;
    if (MusicHandle == 0) {
        // One bit per track: 3 tracks give (1 << 3) - 1 = 7. A shift by 32 is undefined, so a full
        // list takes its mask as a constant.
        const uint32_t all = PlayListLength >= 32 ? 0xFFFFFFFFu : ((1u << PlayListLength) - 1u);
        // Past this check at least one track has its bit clear, which is what lets the loop below
        // end.
        if ((g_trackFailed & all) == all) return;  // nothing in the list can play
        // Skip tracks that failed in this cycle.
        while (g_trackFailed & (1u << PlayListPosition))
            PlayListPosition = (PlayListPosition + 1) % PlayListLength;
        const char* name = PlayList[PlayListPosition].name;
        // The play list must not be reset here: that would wipe the list being walked, and name
        // points into it. Success is read from MusicHandle.
        FXPlayMusic(name, 0, 0, kMusicFlags);
        LogPrintf("Playing '%s'\n", name);
        if (MusicHandle == 0) {
            // Log it once and move on; it is tried again on the next cycle.
            g_trackFailed |= 1u << PlayListPosition;
            LogPrintf("Track '%s' cannot be played\n", name);
            PlayListPosition = (PlayListPosition + 1) % PlayListLength;
        } else {
            g_trackFailed = 0;
        }
        return;
    }
    if (MusicFading) return;
    // The signed difference survives a wrap of the tick counter: an end of 0xFFFFFFF0 and a clock
    // of 0x10 differ by 32, so the track is over. Lengths are capped at 86400000 ms, well inside
    // the signed range.
    if (int32_t(plat::TicksMs() - PlayListEndTime) > 0) {
        FXFadeOutMusic();
        // Moves on as the fade starts, while the old module still sounds. The return on
        // MusicFading above keeps later calls of the same fade from moving on again.
        PlayListPosition = (PlayListPosition + 1) % PlayListLength;
    }
}

// A missing file leaves the old list and music alone. Otherwise a module now playing fades out,
// and FXUpdateMusic then starts track 0.
void FXLoadPlayList(const char* path) {
    FileBuffer file = DataLoadFile(path);
    if (!file) return;
    ClearPlayList();
    CurrentMusic = -1;
    const char* pos = file;
    bool full = false;
    while ((pos = Script::FindKeyword("TRACK", pos, nullptr)) != nullptr) {
        char value[128] = "";
        Script::ReadValue(pos, value, sizeof value, 1);
        if (PlayListLength >= kMaxPlayList) {
            if (!full) LogPrintf("Play list full: '%s' and later tracks dropped\n", value);
            full = true;
            continue;
        }
        // "name, seconds": blanks and commas separate; no number means 0.
        const char* p = value;
        // For "Boss, 90" n is 4 and the name is Boss; past the comma and blank, 90 becomes 90000
        // ms. A name ends at its first blank, so it cannot contain one.
        size_t n = std::strcspn(p, " \t,");
        PlayListEntry& e = PlayList[PlayListLength];
        std::snprintf(e.name, sizeof e.name, "%.*s", int(std::min<size_t>(n, sizeof e.name - 1)), p);
        p += n;
        p += std::strspn(p, " \t,");
        int seconds = std::clamp(fx::ParseInt(p), 0, 24 * 3600);
        e.length = seconds * 1000;
        ++PlayListLength;
    }
    DataFreeFile(file);
    if (MusicHandle != 0 && !MusicFading) {
        MusicFade = 1.0f;
        MusicFading = 1;
    }
}

void FXSetMusicVolume(int volume) {
    Settings.MusicVolume = volume;
    // The setting keeps the value as given; only what goes to the player is held to 0..100.
    if (MusicHandle != 0) g_player->SetVolume(MusicHandle, std::clamp(volume, 0, 100));
}

int FXGetMusicVolume() { return Settings.MusicVolume; }

void FXActivateMusic(int active) {
    // Our buffers go quiet while the game is switched away, as they did
    // under DirectSound without global focus.
    if (Mixer* m = FXGetMixer()) m->SetMuted(!active);
    if (MusicHandle == 0) return;
    if (active)
        g_player->Play(MusicHandle);
    else
        g_player->Pause(MusicHandle);
}
