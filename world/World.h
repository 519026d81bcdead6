#pragma once
// The world: the static description of the loaded episode (its description,
// constants, element and item definitions, teleports) and the episode list.
// One instance, TheWorld; a new world starts by assigning a fresh record.
// Every rule takes the record it works on, so a test builds its own (on the
// heap: the record is large).

#include <memory>

#include "world/Constants.h"
#include "world/ElementGraphics.h"
#include "world/Elements.h"
#include "world/Episode.h"
#include "world/Items.h"
#include "world/Level.h"
#include "world/Lifts.h"
#include "world/Teleports.h"

constexpr int kWorldRows = 40;  // kWorldColumns (80) across
constexpr int kWorldCells = kWorldColumns * kWorldRows;
constexpr int kRecentLevels = 5;
constexpr int kGlobalSounds = 8;
constexpr int kLevelPathSize = 256;

struct World {
    // A fresh world names the default episode file.
    World();
    // EpisodeIniPath := the one the shell names (the editor's last
    // workspace); an empty one leaves the default.
    void TakeEpisodeIni(const char* path);

    // The episode being played.
    EpisodeInfo CurrentEpisodeInfo;
    char DefaultBackground[kEpisodeNameSize] = {};
    // The episode.ini used when LoadEpisodeData is given none; after every
    // read, the read episode's Path + "\episode.ini".
    char EpisodeIniPath[kEpisodeIniPathSize] = {};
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

    // The grid of levels, cell x + 80 y; null = not loaded.
    std::unique_ptr<Level> WorldGrid[kWorldCells];
    // The level being played (a grid level, or the stage load's own level
    // while it prepares graphics); null = none.
    Level* CurrentLevel = nullptr;
    int CurrentLevelX = 0, CurrentLevelY = 0;
    // The levels entered last, most recent first; each has a tile map.
    Level* RecentLevels[kRecentLevels] = {};
    char LevelPathBuffer[kLevelPathSize] = {};
    LevelSound GlobalSounds[kGlobalSounds];
    // The next of GemNames a GEM_INSIDE element hides; counts on for the
    // whole run, across levels, stages and games.
    int GemNameCounter = 0;

    // The level picture: drawn anew when RedrawLevel is set, only inside
    // RedrawRectangle (always within 800 x 544) when PartialRedraw is.
    int RedrawLevel = 0;
    int PartialRedraw = 0;
    RECT RedrawRectangle{0, 0, kLevelWidth, kLevelHeight};
    // Set when element definitions' graphics changed (and in a fresh
    // world): the view that draws the world empties what it made from them
    // and clears it.
    int ElementGraphicsChanged = 1;

    Waypoint WaypointTable[kMaxWaypoints];
    Lift LiftTable[kMaxLifts];
    int LiftsLevelX = 0, LiftsLevelY = 0;  // the level whose lift file was read last

    // Loads the whole static world of an episode from its episode.ini (null:
    // EpisodeIniPath): description and constants, global sounds, element
    // groups, the levels emptied, teleports, play list. Sets WorldReady.
    int LoadEpisodeData(const char* path);
    // "<Path>\global_sounds.ini"; 1 when the file was found.
    int LoadGlobalSounds();
    // Deletes every level of the grid; no level is current.
    void FreeLevels();
    // Element definitions cleared and every level gone (a game's start and end).
    void Reset();

    // "<Path>\Level_%03d_%03d" in LevelPathBuffer.
    const char* LevelPath(int x, int y);
    // The level of that cell, created and loaded (with the lifts) when the
    // cell is empty. Null, logged, for a cell outside the 80 x 40 grid.
    Level* GetLevel(int x, int y);
    // Makes level (x, y) current, loaded afresh; the level being left is
    // destroyed. 0 (logged, nothing changed) outside the grid.
    int SwitchLevel(int x, int y);
    void PushRecentLevel(Level* level);
    void ForgetRecentLevel(Level* level);
    // Once per frame: RedrawLevel cleared, then every recent level's update.
    void UpdateRecentLevels();
    // 1 when level is one of the grid's (not the stage load's own).
    bool IsGridLevel(const Level* level) const;
    // The first free global sound, when name is a loaded sample.
    void AddGlobalSound(const char* name, int x, int y, int volume, int periodMin, int periodMax);
    // Once per frame: plays the ambient sounds whose time has come; returns
    // how many were played.
    int UpdateSounds();
    // Redraws only rect (clipped to the level) at the next prerender; with
    // one pending already, the rectangle holding both.
    void RequestPartialRedraw(const RECT& rect);
};

// The current level of the one world, as the light map reads it.
LightLevel* WorldCurrentLightLevel();

extern World TheWorld;
