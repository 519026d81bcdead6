#include "world/Elements.h"

#include "world/World.h"

const char* const ElementControlNames[kElementControlKinds] = {"No Control", "ConveerLeft", "ConveerRight",
                                                               "Knopka",     "Skolzko",     "Water",
                                                               "Jump",       "BreakBlock",  "RespawnMonster"};

ElementDef::ElementDef(const ElementDef& other) { *this = other; }
ElementDef& ElementDef::operator=(const ElementDef&) { return *this; }
void ElementDef::ReleaseGraphics() {}
int ElementControlByName(const char*) { return 0; }
namespace ElementDefs {
int LoadGroups(World&) { return 0; }
int LoadGroupFile(World&, const char*, int) { return 0; }
void ParseGroupText(World&, const char*) {}
int FindByName(const World&, const char*) { return 0; }
const ElementDef* Get(const World&, int) { return nullptr; }
void Clear(World&) {}
}  // namespace ElementDefs
namespace ElementGroups {
int FindByName(const World&, const char*) { return 0; }
}  // namespace ElementGroups
