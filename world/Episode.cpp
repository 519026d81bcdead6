#include "world/Episode.h"

#include "world/World.h"

int ReadEpisodeIni(World&, const char*) { return 0; }
namespace Episodes {
void LoadList(World&) {}
int Add(World&, int, const char*, const char*) { return 0; }
}  // namespace Episodes
