/*
 * Decides whether a save can be played before anything is handed to the caller. The record's
 * episode number selects the stage data, that data supplies the limits for the field check, and
 * the checked stage leads to its level file. Each step needs the one before it, and the first
 * failure logs a reason and returns 0.
 */
#include "menus/SaveCheck.h"

#include <cstdio>
#include <cstring>

#include "Engine/Core/DataFile.h"
#include "Engine/Core/Log.h"
#include "play/StageData.h"
#include "world/Episode.h"
#include "world/World.h"
#include "world/WorldPath.h"

namespace {

// The level file the stage is played in, looked up as the stage load would.
bool LevelFilePresent(const EpisodeStages& stages, int stage) {
    int x = 0, y = 0;
    StageData::StageCell(stage, x, y);
    char name[32], path[kLevelPathSize];
    std::snprintf(name, sizeof name, "Level_%03d_%03d", x, y);
    if (!WorldJoinName(path, sizeof path, stages.levelPrefix, name)) return false;
    // The file is loaded just to learn that it can be, and freed at once.
    FileBuffer file = DataLoadFile(path);
    if (!file) return false;
    DataFreeFile(file);
    return true;
}

}  // namespace

int ReadSaveForEpisode(int slot, World& world, uint8_t record[kGameRecordBytes], std::string* why) {
    const std::string name = SaveGameName(slot);
    auto refuse = [&](const std::string& what) {
        LogPrintf("Save game '%s' not loaded: %s\n", name.c_str(), what.c_str());
        if (why) *why = what;
        return 0;
    };
    // Everything is checked in a local copy, so a refused save leaves the caller's record
    // untouched.
    uint8_t rec[kGameRecordBytes];
    if (!ReadSaveGameBytes(slot, rec)) return refuse("the file cannot be read whole");
    if (world.EpisodeCount == 0) Episodes::LoadList(world);
    const int episode = RecordInt(rec, kRecordEpisode);
    EpisodeStages stages;
    if (!Episodes::ReadStages(world, episode, stages)) {
        char what[96];
        std::snprintf(what, sizeof what, "its episode %d is not in the list or cannot be read", episode);
        return refuse(what);
    }
    std::string wrong;
    // The last stage comes from the save's own episode, which need not be the one now loaded in
    // the world.
    if (!ValidGameRecord(rec, RecordLimits{stages.lastStage, world.EpisodeCount}, &wrong))
        return refuse("a field is out of range (" + wrong + ")");
    const int stage = RecordInt(rec, kRecordStage);
    if (!LevelFilePresent(stages, stage)) {
        char what[96];
        std::snprintf(what, sizeof what, "the level file of stage %d is missing", stage);
        return refuse(what);
    }
    std::memcpy(record, rec, kGameRecordBytes);
    return 1;
}
