#include "world/Constants.h"

#include "Engine/Core/IniFile.h"

const char* const CreatureKindNames[kCreatureKinds] = {
    "", "hero1", "hero2", "vedro", "tapki", "kran", "ventilator", "utug", "psos", "metla", "ufo", "boss"};
const char* const BulletKindNames[kBulletKinds] = {"",
                                                   "bullet_kran",
                                                   "bullet_ventilator",
                                                   "bullet_utug",
                                                   "bullet_psos",
                                                   "bullet_metla",
                                                   "bullet_boss",
                                                   "bullet_hero",
                                                   "bullet_fire",
                                                   "bullet_ice",
                                                   "bullet_lightning"};

void EngineConstants::Read(IniFile&) {}
namespace Bullets {
int KindByName(const char*) { return -1; }
}  // namespace Bullets
