#include "world/WorldPath.h"

int WorldNameIsSafe(const char*) { return 1; }
int WorldJoinName(char* out, size_t capacity, const char*, const char*) {
    if (capacity) out[0] = 0;
    return 0;
}
