#pragma once
// Teleports: 64 x 64 areas of a level, open or closed, from the "Teleport %d"
// sections of episode.ini. Placed items open and close them by animation
// events; activation type 3 stays closed.

#include <cstdint>

struct World;

constexpr int kMaxTeleports = 128;  // slot 0 stays empty
constexpr int kTeleportSize = 64;
constexpr int kTeleportAlwaysClosed = 3;

struct Teleport {
    int32_t used = 0;
    int32_t number = 0;  // "uin", unique among the teleports
    int32_t levelX = 0, levelY = 0;
    int32_t x = 0, y = 0;  // top-left in that level's pixels
    int32_t worldX = 0, worldY = 0;
    int32_t closed = 0;
    int32_t activationType = 0;
    int32_t dest = 0;  // read from the file; no rule carries anything through a gate yet
};

namespace Teleports {
// Empties the table and reads the sections of that episode.ini; null means
// the episode.ini the world was last read from.
void Load(World& world, const char* path);
// The first empty slot from 1, or null when all 127 are taken. A number of 0
// draws one of 0..999 that no teleport has.
Teleport* Add(World& world, int levelX, int levelY, int x, int y, int number);
// The first used teleport of that level whose area holds the point.
Teleport* FindAt(World& world, int levelX, int levelY, int x, int y);
}  // namespace Teleports
