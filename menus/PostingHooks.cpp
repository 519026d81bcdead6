/*
 * Only stores the function; cancelling and joining happen when StopWorkers is called.
 */
#include "menus/PostingHooks.h"

#include "Engine/Shell/Hooks.h"
#include "menus/ScorePost.h"

void RegisterPostingHooks() { Hooks.StopWorkers = PostingWorkers::CancelAndJoinAll; }
