#pragma once
// The world: the static description of the loaded episode (its description,
// constants, element and item definitions, teleports) and the episode list.
// One instance, TheWorld; a new world starts by assigning a fresh record.
// Every rule takes the record it works on, so a test builds its own (on the
// heap: the record is large).

#include <memory>

#include "world/Constants.h"
#include "world/Elements.h"
#include "world/Episode.h"
#include "world/Items.h"
#include "world/Teleports.h"

struct World {
    // The episode being played.
    EpisodeInfo CurrentEpisodeInfo;
    char DefaultBackground[kEpisodeNameSize] = {};
    // The episode.ini used when LoadEpisodeData is given none; after every
    // read, the read episode's Path + "\episode.ini".
    char EpisodeIniPath[kEpisodeIniPathSize] = "Levels\\Castle\\episode.ini";
    // The episode.ini actually read last (teleports come from this one).
    char LoadedEpisodeIni[kEpisodeIniPathSize] = {};
    int WorldReady = 0;
    EngineConstants Constants;

    // The episodes offered.
    EpisodeEntry EpisodeTable[kMaxEpisodes];
    int EpisodeCount = 0;
    Bitmap EpisodePreviews[kMaxEpisodes];

    ElementGroup ElementGroupTable[kMaxElementGroups];
    ElementDef ElementDefTable[kMaxElementDefs];

    ItemDef ItemDefTable[kMaxItemDefs];
    int ItemDefCount = 0;
    // The pictures of the item kinds, by NUMBER; loaded with the game's
    // animations, null until then.
    std::unique_ptr<Animation> ItemAnimations[kItemAnimations];

    Teleport TeleportTable[kMaxTeleports];

    // Loads the whole static world of an episode from its episode.ini (null:
    // EpisodeIniPath): description and constants, global sounds, element
    // groups, the levels emptied, teleports, play list. Sets WorldReady.
    int LoadEpisodeData(const char* path);
    // "<Path>\global_sounds.ini"; 1 when the file was found.
    int LoadGlobalSounds();
    // Deletes every level of the grid.
    void FreeLevels();
};

extern World TheWorld;
