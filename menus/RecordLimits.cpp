#include "menus/SaveGame.h"
#include "world/World.h"

RecordLimits CurrentRecordLimits() {
    RecordLimits l;
    l.lastStage = TheWorld.Constants.last_stage;
    // Before any episode list was read the episode is checked by its load.
    l.episodeCount = TheWorld.EpisodeCount > 0 ? TheWorld.EpisodeCount : kMaxEpisodes;
    return l;
}
