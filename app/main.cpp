// The program: everything lives in the game library. The layers above the
// engine (world, play, menus) fill the shell's hooks here before it starts.

#include "Engine/Shell/App.h"
#include "Engine/Shell/Hooks.h"
#include "play/PlayHooks.h"
#include "world/WorldHooks.h"

static void RegisterGameHooks() {
    // World, play and menus register their steps in Hooks here.
    RegisterWorldHooks();
    RegisterPlayHooks();
}

int main(int argc, char** argv) {
    RegisterGameHooks();
    return AppMain(argc, argv);
}
