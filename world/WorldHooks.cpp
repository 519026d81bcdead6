#include "world/WorldHooks.h"
#include <cstdio>

#include "Engine/Graphics/Lights.h"
#include "Engine/Shell/Hooks.h"
#include "world/World.h"

namespace {
int LoadItemDefsStep() { return ItemDefs::Load(TheWorld); }
void ReleaseItemDefsStep() { ItemDefs::Release(TheWorld); }
void ClearElementDefsStep() { ElementDefs::Clear(TheWorld); }
void FreeLevelsStep() { TheWorld.FreeLevels(); }
void ReleaseLiftsStep() { Lifts::Release(TheWorld); }

// The engine's start, right after the editor's workspace was read.
void ClearCurrentLevelStep(const char* episodeIni) {
    TheWorld.TakeEpisodeIni(episodeIni);
    TheWorld.CurrentLevel = nullptr;
    TheWorld.CurrentLevelX = 0;
    TheWorld.CurrentLevelY = 0;
}
}  // namespace

void ActivateWorld(World& world, int active) {
    ItemDefs::LoadOrRelease(world, active);
    if (world.WorldReady) Lifts::LoadOrRelease(world, active);
    for (ElementDef& d : world.ElementDefTable) {
        if (!d.registered || !d.loaded || !d.hasAnimation || !d.pAnimation) continue;
        if (active) {
            // Copies of the kept paths: Load replaces them as it reads.
            char base[sizeof d.pAnimation->baseDir], path[sizeof d.pAnimation->anmPath];
            snprintf(base, sizeof base, "%s", d.pAnimation->baseDir);
            snprintf(path, sizeof path, "%s", d.pAnimation->anmPath);
            d.pAnimation->Load(base, path);
        } else {
            d.pAnimation->Clear();
        }
    }
    // The tinted copies are the view's: it makes those missing at the
    // prerender this asks for.
    if (active && world.CurrentLevel) world.CurrentLevel->BindAnimations(world);
    world.RedrawLevel = 1;
}

namespace {
void ActivateWorldStep(int active) { ActivateWorld(TheWorld, active); }
}  // namespace

void RegisterWorldHooks() {
    Hooks.ClearCurrentLevel = ClearCurrentLevelStep;
    Hooks.LoadItemDefs = LoadItemDefsStep;
    Hooks.ReleaseItemDefs = ReleaseItemDefsStep;
    Hooks.ClearElementDefs = ClearElementDefsStep;
    Hooks.FreeLevels = FreeLevelsStep;
    Hooks.ReleaseLifts = ReleaseLiftsStep;
    Hooks.ActivateWorld = ActivateWorldStep;
    // The light map is given a function, not a level, so its answer follows CurrentLevel through
    // later switches.
    Lights::SetLevelHook(WorldCurrentLightLevel);
}
