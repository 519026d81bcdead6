/*
 * One call fills the menu factory and sets the shell's StopWorkers hook.
 */
#include "menus/ScoreHooks.h"

#include "Engine/Shell/Hooks.h"
#include "menus/ScorePost.h"

void RegisterScoreHooks() {
    RegisterScoreMenus();
    Hooks.StopWorkers = PostingWorkers::CancelAndJoinAll;
}
