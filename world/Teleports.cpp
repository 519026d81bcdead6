#include "world/Teleports.h"

#include "world/World.h"

namespace Teleports {
void Load(World&, const char*) {}
Teleport* Add(World&, int, int, int, int, int) { return nullptr; }
Teleport* FindAt(World&, int, int, int, int) { return nullptr; }
}  // namespace Teleports
