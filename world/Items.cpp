#include "world/Items.h"

#include "world/World.h"

void ItemInstance::Move(const Level*, ItemSolidFn) {}
void ItemInstance::StepAnimation(World&) {}
void ItemInstance::GetFrame(const World&, Surface** surface, RECT* rect) const {
    *surface = nullptr;
    *rect = RECT{};
}
void Vector2::Normalize() {}
namespace ItemDefs {
int Load(World&) { return 1; }
void ParseText(World&, const char*) {}
int ParseItem(World&, const char*, const char*, const char*) { return 0; }
void Release(World&) {}
int LoadOrRelease(World&, int) { return 1; }
const ItemDef* FindByName(const World&, const char*) { return nullptr; }
const ItemDef* Get(const World&, int) { return nullptr; }
}  // namespace ItemDefs
namespace ItemInstances {
ItemInstance* Place(const World&, ItemInstance*, Level*, int, int, float, float, const char*, int, int) {
    return nullptr;
}
void UpdateEvents(World&, ItemInstance*, int, int) {}
int BobOffset(int, int, int32_t) { return 0; }
}  // namespace ItemInstances
