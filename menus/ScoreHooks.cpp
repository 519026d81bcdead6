#include "menus/ScoreHooks.h"

#include "Engine/Shell/Hooks.h"
#include "menus/HiscoreTable.h"
#include "menus/SaveGame.h"
#include "menus/ScorePost.h"

namespace {

// No other copy runs (the start holds the instance lock): whatever a killed
// write left is stale.
void RemoveLeftTemporariesStep() {
    RemoveLeftSaveTemporaries();
    RemoveLeftHiscoreTemporaries();
}

}  // namespace

void RegisterScoreHooks() {
    Hooks.StopWorkers = PostingWorkers::CancelAndJoinAll;
    Hooks.RemoveLeftTemporaries = RemoveLeftTemporariesStep;
}
