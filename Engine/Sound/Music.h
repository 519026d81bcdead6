#pragma once
// The music side of the FX engine: the music list "Music\Music.ini", tracker
// modules started at their order and row and looped, fades, and the
// episode's play list "music_list.ini" cycling its tracks.
//
// The music logic talks to the module library only through MusicPlayer, so
// tests can hand it a fake. The built-in player renders into the engine's
// mixer while the sound engine runs.

#include <cstdint>

class ModuleStream;

// What the music logic needs of a module library.
class MusicPlayer {
public:
    virtual ~MusicPlayer() = default;
    // A module from memory (data may be freed after the call); 0 on failure.
    virtual uint32_t Load(const uint8_t* data, unsigned size, unsigned flags) = 0;
    virtual bool SetPosition(uint32_t handle, int order, int row) = 0;
    // Starts, or resumes where a pause left it.
    virtual bool Play(uint32_t handle) = 0;
    virtual bool Pause(uint32_t handle) = 0;
    virtual bool SetVolume(uint32_t handle, int volume) = 0;  // 0..100
    virtual void Free(uint32_t handle) = 0;
    // The code of the last failure, for the log.
    virtual int ErrorCode() = 0;
};

// Loop forever, ramping against clicks, surround: what every caller passes.
constexpr unsigned kMusicFlags = 0xA04;
constexpr unsigned kMusicLoopFlag = 0x4;

constexpr int kMaxMusic = 16;
constexpr int kMaxPlayList = 32;

struct MusicEntry {
    char name[32];
    char file[64];
    uint16_t order;
    uint16_t row;
};

struct PlayListEntry {
    char name[32];
    int length;  // ms
};

// The built-in player: modules rendered into the engine's mixer through the
// module stream (null while the sound engine is off: every load fails).
class StreamPlayer : public MusicPlayer {
public:
    ModuleStream* stream = nullptr;
    int error = 0;

    uint32_t Load(const uint8_t* data, unsigned size, unsigned flags) override;
    bool SetPosition(uint32_t h, int order, int row) override;
    bool Play(uint32_t h) override;
    bool Pause(uint32_t h) override;
    bool SetVolume(uint32_t h, int v) override;
    void Free(uint32_t h) override;
    int ErrorCode() override { return error; }
};

// The music player as one record, for the whole program: the lists, what
// plays, the fade and the player it goes through. The fields carry the
// music's own names.
struct MusicState {
    MusicEntry MusicList[kMaxMusic] = {};
    int MusicCount = 0;
    PlayListEntry PlayList[kMaxPlayList] = {};
    int PlayListLength = 0;
    int PlayListPosition = 0;
    uint32_t PlayListEndTime = 0;

    uint32_t MusicHandle = 0;
    int CurrentMusic = -1;
    int MusicFading = 0;
    float MusicFade = 1.0f;

    // Entries of the play list whose track could not start: they are
    // skipped until one track of the list plays again, so a broken track is
    // asked for once per cycle rather than every frame.
    uint32_t trackFailed = 0;
    StreamPlayer builtin;
    MusicPlayer* chosen = nullptr;  // FXSetMusicPlayer's; null: the built-in one

    MusicPlayer* Player() { return chosen ? chosen : &builtin; }
};
extern MusicState Music;

void FXLoadMusicList();
void FXReadMusicEntry(const char* name, const char* blockStart, const char* blockEnd);
int FXFindMusic(const char* name);
int FXPlayMusic(const char* name, int keep, int resetPlayList, unsigned flags);
void FXStopMusic(int keep);
void FXFadeOutMusic();
void FXUpdateMusic();
void FXLoadPlayList(const char* path);
void FXSetMusicVolume(int volume);
int FXGetMusicVolume();
void FXActivateMusic(int active);

// Program start: no module, no music chosen, empty lists.
void FXResetMusicState();

// The player the music logic uses; null restores the built-in one.
void FXSetMusicPlayer(MusicPlayer* player);

// The built-in player over the engine's module stream (null while the sound
// engine is off, and every load then fails).
void FXAttachModuleStream(ModuleStream* stream);
