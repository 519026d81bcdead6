#include "world/World.h"

World TheWorld;

int World::LoadEpisodeData(const char*) { return 0; }
int World::LoadGlobalSounds() { return 0; }
void World::FreeLevels() {}
