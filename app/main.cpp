// The program: everything lives in the layers' libraries. The layers above
// the engine (world, play, menus) fill the shell's hooks here before it
// starts.

#include "Engine/Shell/App.h"
#include "Engine/Shell/Hooks.h"
#include "menus/MenuHooks.h"
#include "menus/ScoreHooks.h"
#include "play/PlayHooks.h"
#include "world/WorldHooks.h"

static void RegisterGameHooks() {
    // World, play and menus register their steps in Hooks here.
    RegisterWorldHooks();
    RegisterPlayHooks();
    RegisterMenuHooks();
    RegisterScoreHooks();
}

int main(int argc, char** argv) {
    RegisterGameHooks();
    return AppMain(argc, argv);
}
