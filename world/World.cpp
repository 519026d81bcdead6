/*
 * Holds the one world record and loads an episode into it. LoadEpisodeData reads the description
 * first, because the global sounds and the play list are found through the episode's Path, and
 * raises WorldReady last.
 */
#include "world/World.h"

#include <cstdio>

#include "Engine/Core/DataFile.h"
#include "Engine/Core/Log.h"
#include "Engine/Shell/App.h"
#include "Engine/Sound/Music.h"
#include "world/WorldPath.h"

World TheWorld;

World::World() { snprintf(EpisodeIniPath, sizeof EpisodeIniPath, "%s", kDefaultEpisodeIni); }

void World::TakeEpisodeIni(const char* path) {
    if (!path || path[0] == 0) {
        LogPrintf("The editor's workspace names no episode: %s is used\n", kDefaultEpisodeIni);
        snprintf(EpisodeIniPath, sizeof EpisodeIniPath, "%s", kDefaultEpisodeIni);
        return;
    }
    snprintf(EpisodeIniPath, sizeof EpisodeIniPath, "%s", path);
}

int World::LoadEpisodeData(const char* path) {
    // Lowered before the read: when that fails, the function returns with WorldReady still 0 and
    // skips every step below.
    WorldReady = 0;
    // ReadEpisodeIni replaces EpisodeIniPath: keep the name actually read.
    char readPath[kEpisodeIniPathSize];
    snprintf(readPath, sizeof readPath, "%s", path ? path : EpisodeIniPath);
    if (!ReadEpisodeIni(*this, readPath)) return 0;
    LoadGlobalSounds();
    ElementDefs::LoadGroups(*this);
    FreeLevels();
    Teleports::Load(*this, readPath);
    char playList[kEpisodeIniPathSize];
    if (WorldJoinName(playList, sizeof playList, CurrentEpisodeInfo.Path, "music_list.ini"))
        FXLoadPlayList(playList);
    Music.CurrentMusic = -1;
    WorldReady = 1;
    return 1;
}
