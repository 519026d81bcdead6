#include "world/WorldHooks.h"

#include "Engine/Shell/Hooks.h"
#include "world/World.h"

namespace {
int LoadItemDefsStep() { return ItemDefs::Load(TheWorld); }
void ReleaseItemDefsStep() { ItemDefs::Release(TheWorld); }
void ClearElementDefsStep() { ElementDefs::Clear(TheWorld); }
}  // namespace

void RegisterWorldHooks() {
    Hooks.LoadItemDefs = LoadItemDefsStep;
    Hooks.ReleaseItemDefs = ReleaseItemDefsStep;
    Hooks.ClearElementDefs = ClearElementDefsStep;
}
