#pragma once
// The episode: its description "episode.ini" (section "Fendlebrook"), the
// list of episodes the game offers ("Levels\Levels.txt" and Levels01..04.txt)
// with their localised titles and preview pictures.

#include <cstdint>

#include "Engine/Graphics/Bitmap.h"
#include "Engine/Shell/App.h"  // kEpisodeIniPathSize: the shell names the default episode file

struct World;

constexpr int kEpisodeNameSize = 64;
constexpr int kMaxEpisodes = 32;
constexpr int kEpisodeBlockNameSize = 32;  // 31 characters and a zero
constexpr int kEpisodePathSize = 36;       // at most 31 characters used
constexpr int kEpisodePathChars = 31;

// The "Fendlebrook" section as read. Only Path steers the game (where the
// episode's files are); the rest is kept as the file gives it, and nothing
// reads it yet (lifts take their element from the stage's .ini).
struct EpisodeInfo {
    char Name[kEpisodeNameSize] = {};
    char Path[kEpisodeNameSize] = {};  // the data directory, "Levels\<PATH>"
    char LiftName[kEpisodeNameSize] = {};
    int32_t WorldStartX = 0, WorldStartY = 0;
    int32_t PlayerStartX = 0, PlayerStartY = 0;
    int32_t MainKeys = 0;
    int32_t Border[4] = {};  // left, top, right, bottom
    int32_t CheckHead = 0;
    int32_t AddonType = 0;
    char AddonText[32] = {};
};

struct EpisodeEntry {
    char16_t title[32] = {};
    char blockName[kEpisodeBlockNameSize] = {};
    char path[kEpisodePathSize] = {};
};

// Reads one episode.ini into world.CurrentEpisodeInfo, then its const.ini
// into world.Constants. 0 when the file cannot be opened (the record is then
// all zero).
int ReadEpisodeIni(World& world, const char* path);

// What an episode of the list offers a saved game, read without loading
// it: its last stage (const.ini over the defaults) and where its levels lie.
struct EpisodeStages {
    int lastStage = 0;
    char levelPrefix[kEpisodeNameSize] = {};  // the episode.ini's Path
};

namespace Episodes {
// Rebuilds world.EpisodeTable and world.EpisodePreviews from the list files.
void LoadList(World& world);
// One *EPISODE block: blockPos is where its brace block starts to be looked
// for. The index is not used. 1 when an entry was added.
int Add(World& world, int index, const char* blockName, const char* blockPos);
// The stages of episode index of world's list; 0 when its episode.ini
// cannot be read or the index is outside the list.
int ReadStages(const World& world, int index, EpisodeStages& out);
}  // namespace Episodes
