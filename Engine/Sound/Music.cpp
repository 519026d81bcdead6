/*
 * Chooses which tracker module plays and drives its volume, fades and track changes through
 * whichever MusicPlayer is set. All state is in the Music record: the music list maps names to
 * files, and the play list refers to those names. FXLoadMusicList therefore has to fill the first
 * before FXPlayMusic can find anything. FXUpdateMusic must be called regularly, as it alone
 * advances a fade, frees the faded module and starts the next track of the play list.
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

MusicState Music;

uint32_t StreamPlayer::Load(const uint8_t* data, unsigned size, unsigned flags) {
    if (!stream) {
        error = -1;  // no output: the sound engine is off
        return 0;
    }
    // Only the loop bit of the flags counts here: 0xA04 & 0x4 is nonzero, so the module loops.
    return stream->Load(data, size, (flags & kMusicLoopFlag) != 0, &error);
}

bool StreamPlayer::SetPosition(uint32_t h, int order, int row) {
    // False means either that no stream is attached or that the stream refused the handle or
    // position.
    return stream && stream->SetPosition(h, order, row);
}
bool StreamPlayer::Play(uint32_t h) { return stream && stream->Play(h); }
bool StreamPlayer::Pause(uint32_t h) { return stream && stream->Pause(h); }
bool StreamPlayer::SetVolume(uint32_t h, int v) { return stream && stream->SetVolume(h, v); }
void StreamPlayer::Free(uint32_t h) {
    if (stream) stream->Free(h);
}

namespace {

// The failure bits are indexed by play list position, so they have to be cleared together with the
// entries.
void ClearPlayList() {
    std::memset(Music.PlayList, 0, sizeof Music.PlayList);
    Music.PlayListLength = 0;
    Music.PlayListPosition = 0;
    Music.trackFailed = 0;
}

}  // namespace

void FXSetMusicPlayer(MusicPlayer* player) { Music.chosen = player; }
void FXAttachModuleStream(ModuleStream* stream) { Music.builtin.stream = stream; }

// The handle is forgotten without a Free, and the chosen player and the attached stream stay as
// they are.
void FXResetMusicState() {
    Music.MusicHandle = 0;
    Music.CurrentMusic = -1;
    Music.MusicFading = 0;
    Music.MusicFade = 1.0f;
    Music.MusicCount = 0;
    std::memset(Music.MusicList, 0, sizeof Music.MusicList);
    ClearPlayList();
    Music.PlayListEndTime = 0;
}

void FXLoadMusicList() {
    // Emptied before the file is opened, so a missing file leaves an empty list rather than the
    // old one.
    Music.MusicCount = 0;
    std::memset(Music.MusicList, 0, sizeof Music.MusicList);
    FileBuffer file = DataLoadFile("Music\\Music.ini");
    if (!file) return;
    const char* pos = file;
    bool full = false;
    while ((pos = Script::FindKeyword("MUSIC", pos, nullptr)) != nullptr) {
        char name[64] = "";
        Script::ReadValue(pos, name, sizeof name, 1);
        const char* end = Script::FindBlockEnd(pos);
        // A block without an end runs to the end of the text, which also ends the search.
        if (!end) end = pos + std::strlen(pos);
        if (Music.MusicCount < kMaxMusic) {
            FXReadMusicEntry(name, pos, end);
        } else if (!full) {
            LogPrintf("Music list full: '%s' and later entries dropped\n", name);
            full = true;
        }
        // Searching on from the block's end keeps its contents from being taken for another entry.
        pos = end;
    }
    DataFreeFile(file);
}

void FXReadMusicEntry(const char* name, const char* blockStart, const char* blockEnd) {
    if (Music.MusicCount >= kMaxMusic) return;
    MusicEntry& e = Music.MusicList[Music.MusicCount];
    // Order and row stay 0 when the block does not give them, which starts the module at its
    // beginning.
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
        // Keywords match in any case, and a repeated one overwrites the earlier value. Numbers are
        // clamped before narrowing, so 70000 becomes 65535 instead of wrapping to 4464.
        if (strcasecmp(keyword, "FILE") == 0)
            fx::CopyText(e.file, sizeof e.file, value);
        else if (strcasecmp(keyword, "ORDER") == 0)
            e.order = uint16_t(std::clamp(fx::ParseInt(value), 0, 65535));
        else if (strcasecmp(keyword, "ROW") == 0)
            e.row = uint16_t(std::clamp(fx::ParseInt(value), 0, 65535));
    }
    ++Music.MusicCount;
}

// Ignores case; among duplicate names the first entry wins.
int FXFindMusic(const char* name) {
    if (!name) return -1;
    for (int i = 0; i < Music.MusicCount; ++i)
        if (strcasecmp(Music.MusicList[i].name, name) == 0) return i;
    return -1;
}

// A nonzero keep leaves the module in the player and only forgets its handle; zero frees it.
void FXStopMusic(int keep) {
    if (!keep) {
        LogPrintf("FXStopMusic handle = 0%x\n", Music.MusicHandle);
        if (Music.MusicHandle != 0) Music.Player()->Free(Music.MusicHandle);
    }
    Music.MusicHandle = 0;
}

// Returns 1 when the module starts, but also when music is disabled. It returns 0 for an unknown
// name, a failed load or start, and a track that is already playing, so 0 alone does not mean
// failure.
int FXPlayMusic(const char* name, int keep, int resetPlayList, unsigned flags) {
    if (!Settings.MusicEnable) return 1;
    int i = FXFindMusic(name);
    if (i < 0) {
        LogPrintf("\nMusic not found - %s\n", name ? name : "");
        Music.CurrentMusic = -1;
        return 0;
    }
    // The handle is tested too, so a track that was stopped or failed to load can be asked for
    // again by the same name.
    if (i == Music.CurrentMusic && Music.MusicHandle != 0) return 0;
    Music.CurrentMusic = i;
    FXStopMusic(keep);
    // Emptying the play list stops FXUpdateMusic from replacing this track with one of its own.
    if (resetPlayList) ClearPlayList();
    Music.MusicFade = 1.0f;
    Music.MusicFading = 0;
    char path[128];
    std::snprintf(path, sizeof path, "Music\\%s", Music.MusicList[i].file);
    FileBuffer file = DataLoadFile(path);
    if (!file) return 0;
    int size = DataGetFileSize();
    uint32_t h =
        Music.Player()->Load(reinterpret_cast<const uint8_t*>(file), unsigned(std::max(0, size)), flags);
    // The player must not need the data after Load, so the file is freed before the result is even
    // checked.
    DataFreeFile(file);
    if (h == 0) {
        LogPrintf("Failed BASS_MusicLoad error code = %d\n", Music.Player()->ErrorCode());
        return 0;
    }
    Music.Player()->SetPosition(h, Music.MusicList[i].order, Music.MusicList[i].row);
    if (!Music.Player()->Play(h)) {
        LogPrintf("Failed BASS_MusicPlay error code = %d\n", Music.Player()->ErrorCode());
        Music.Player()->Free(h);  // nothing else would ever free it
        return 0;
    }
    // Has to be set before the volume call, which reaches the player only through a nonzero
    // handle.
    Music.MusicHandle = h;
    FXSetMusicVolume(Settings.MusicVolume);
    LogPrintf("FXPlayMusic Song handle = 0%x\n", h);
    // PlayListPosition must already point at this track. A 180 second entry ends 180000 ms from
    // now; without a play list the end time goes unused.
    int length = Music.PlayListLength > 0 ? Music.PlayList[Music.PlayListPosition].length : 0;
    Music.PlayListEndTime = plat::TicksMs() + uint32_t(length);
    return 1;
}

void FXFadeOutMusic() {
    // A fade under way is not restarted, which would jump the music back to full volume.
    if (Music.MusicFading == 0 && Music.MusicHandle != 0) {
        Music.MusicFading = 1;
        Music.MusicFade = 1.0f;
    }
}

void FXUpdateMusic() {
    if (!Settings.MusicEnable) return;
    if (Music.MusicFading) {
        if (Music.MusicFade > 0.0f) {
            // Steps per call, not per unit of time: a fade takes about 50 calls. At half fade, a
            // volume setting of 80 is sent as 40.
            Music.MusicFade = std::max(0.0f, Music.MusicFade - 0.02f);
            if (Music.MusicHandle != 0)
                Music.Player()->SetVolume(Music.MusicHandle,
                                          int(Music.MusicFade * float(Settings.MusicVolume)));
        } else {
            // The call after the fade reaches zero frees the module. It does not return here, so
            // the next track can start in the same call.
            Music.MusicFading = 0;
            FXStopMusic(0);
        }
    }
    if (Music.PlayListLength <= 0) return;
    if (Music.MusicHandle == 0) {
        // One bit per track: three tracks give 7. A full list of 32 needs the constant, because
        // shifting a 32-bit value by 32 is undefined.
        const uint32_t all = Music.PlayListLength >= 32 ? 0xFFFFFFFFu : ((1u << Music.PlayListLength) - 1u);
        // This test must come before the loop below, which would never end if every track had
        // failed.
        if ((Music.trackFailed & all) == all) return;  // nothing in the list can play
        // Skip tracks that failed in this cycle.
        while (Music.trackFailed & (1u << Music.PlayListPosition))
            Music.PlayListPosition = (Music.PlayListPosition + 1) % Music.PlayListLength;
        const char* name = Music.PlayList[Music.PlayListPosition].name;
        // Passing 0 for resetPlayList keeps the list, which name points into and the lines below
        // still use.
        FXPlayMusic(name, 0, 0, kMusicFlags);
        LogPrintf("Playing '%s'\n", name);
        if (Music.MusicHandle == 0) {
            // Log it once and move on; it is tried again on the next cycle.
            Music.trackFailed |= 1u << Music.PlayListPosition;
            LogPrintf("Track '%s' cannot be played\n", name);
            Music.PlayListPosition = (Music.PlayListPosition + 1) % Music.PlayListLength;
        } else {
            // One track that starts clears every failure bit, so the broken ones get another try
            // when their turn comes.
            Music.trackFailed = 0;
        }
        return;
    }
    if (Music.MusicFading) return;
    // The signed difference survives the clock's wrap: with the end at 5 and the clock at
    // 0xFFFFFFF0 it is -21, so not yet due.
    if (int32_t(plat::TicksMs() - Music.PlayListEndTime) > 0) {
        FXFadeOutMusic();
        // The position moves on as the fade begins. The return above keeps it from moving again
        // before the old module is freed; a list of one track comes back to itself.
        Music.PlayListPosition = (Music.PlayListPosition + 1) % Music.PlayListLength;
    }
}

void FXLoadPlayList(const char* path) {
    FileBuffer file = DataLoadFile(path);
    // If the file cannot be loaded, the current list and music carry on unchanged.
    if (!file) return;
    ClearPlayList();
    Music.CurrentMusic = -1;
    const char* pos = file;
    bool full = false;
    while ((pos = Script::FindKeyword("TRACK", pos, nullptr)) != nullptr) {
        char value[128] = "";
        Script::ReadValue(pos, value, sizeof value, 1);
        if (Music.PlayListLength >= kMaxPlayList) {
            if (!full) LogPrintf("Play list full: '%s' and later tracks dropped\n", value);
            full = true;
            continue;
        }
        // "name, seconds": blanks and commas separate; no number means 0.
        const char* p = value;
        // For "boss, 90" the name is the first 4 characters, the comma and blank are skipped, and
        // 90 gives 90000 ms.
        size_t n = std::strcspn(p, " \t,");
        PlayListEntry& e = Music.PlayList[Music.PlayListLength];
        std::snprintf(e.name, sizeof e.name, "%.*s", int(std::min<size_t>(n, sizeof e.name - 1)), p);
        p += n;
        p += std::strspn(p, " \t,");
        // A day at most, or 86400000 ms, so the multiplication cannot overflow an int.
        int seconds = std::clamp(fx::ParseInt(p), 0, 24 * 3600);
        e.length = seconds * 1000;
        ++Music.PlayListLength;
    }
    DataFreeFile(file);
    // Whatever is playing fades out first; FXUpdateMusic starts the new list once that module is
    // freed.
    if (Music.MusicHandle != 0 && !Music.MusicFading) {
        Music.MusicFade = 1.0f;
        Music.MusicFading = 1;
    }
}

void FXSetMusicVolume(int volume) {
    // The setting keeps the value as given; only what goes to the player is clamped to 0..100.
    Settings.MusicVolume = volume;
    if (Music.MusicHandle != 0) Music.Player()->SetVolume(Music.MusicHandle, std::clamp(volume, 0, 100));
}

int FXGetMusicVolume() { return Settings.MusicVolume; }

void FXActivateMusic(int active) {
    // Our buffers go quiet while the game is switched away, as they did
    // under DirectSound without global focus.
    if (Mixer* m = FXGetMixer()) m->SetMuted(!active);
    // The mixer's mute covers its buffers but not the stream, so the music has to be paused on its
    // own.
    if (Music.MusicHandle == 0) return;
    if (active)
        Music.Player()->Play(Music.MusicHandle);
    else
        Music.Player()->Pause(Music.MusicHandle);
}
