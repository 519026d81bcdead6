/*
 * Fills and searches the world's fixed table of teleports. Load empties the table, then passes
 * each section of the ini file to Add, which claims a slot, and sets the gate fields on the slot
 * it gets back. FindAt later searches the same table. Slots are claimed from 1 up, so index 0 can
 * stand for none.
 */
#include "world/Teleports.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Engine/Core/IniFile.h"
#include "Engine/Core/Random.h"
#include "world/World.h"

namespace {

bool NumberTaken(const World& world, int number) {
    for (int i = 1; i < kMaxTeleports; ++i)
        if (world.TeleportTable[i].used && world.TeleportTable[i].number == number) return true;
    return false;
}

}  // namespace

namespace Teleports {

void Load(World& world, const char* path) {
    for (Teleport& t : world.TeleportTable) t = Teleport();
    if (!path) path = world.LoadedEpisodeIni;
    if (!path[0]) return;
    IniFile ini(path);
    if (!ini.Data) return;
    // Sections count from 1 and the first number that cannot be selected ends the read: with 1, 2
    // and 4 present, 4 is not reached.
    for (int i = 1; i < kMaxTeleports; ++i) {
        char section[32];
        snprintf(section, sizeof section, "Teleport %d", i);
        if (!ini.SetNumberedSection(section)) break;
        const int x = ini.GetInt(nullptr, "positionx", -1);
        const int y = ini.GetInt(nullptr, "positiony", -1);
        const int lx = ini.GetInt(nullptr, "worldx", -1);
        const int ly = ini.GetInt(nullptr, "worldy", -1);
        const int uin = ini.GetInt(nullptr, "uin", 0);
        Teleport* t = Add(world, lx, ly, x, y, uin);
        if (!t) continue;
        // Without a "disabled" entry the teleport is closed; activation type 3 closes it below
        // even when the entry is 0.
        t->closed = ini.GetInt(nullptr, "disabled", 1);
        t->dest = ini.GetInt(nullptr, "dest", 0);
        t->activationType = ini.GetInt(nullptr, "activation type", 0);
        if (t->activationType == kTeleportAlwaysClosed) t->closed = 1;
    }
}

Teleport* Add(World& world, int levelX, int levelY, int x, int y, int number) {
    int slot = 0;
    for (int i = 1; i < kMaxTeleports && !slot; ++i)
        if (!world.TeleportTable[i].used) slot = i;
    if (!slot) return nullptr;
    if (number == 0) {
        // Random numbers until a free one turns up; the draws are bounded so
        // that a table without a free value in reach cannot hang the load.
        number = -1;
        for (int tries = 0; tries < 100000 && number < 0; ++tries) {
            int n = std::abs(int(RandomDraw(RandomCursor))) % 1000;
            if (!NumberTaken(world, n)) number = n;
        }
        // Runs only when the draws found nothing. At most 126 slots are in use here, so a free
        // value turns up by 126.
        for (int n = 0; number < 0; ++n)
            if (!NumberTaken(world, n)) number = n;
    }
    Teleport& t = world.TeleportTable[slot];
    t = Teleport();
    t.used = 1;
    t.number = number;
    t.levelX = levelX;
    t.levelY = levelY;
    t.x = x;
    t.y = y;
    // With levels 800 x 544, x 100 in level column 2 becomes 1700, and y 40 in level row 1 becomes
    // 584.
    t.worldX = int32_t(int64_t(x) + 800 * int64_t(levelX));
    t.worldY = int32_t(int64_t(y) + 544 * int64_t(levelY));
    t.closed = 1;
    t.activationType = 0;
    t.dest = 0;
    return &t;
}

// The area is half open: a teleport at x 100 covers 100 to 163. The sums are 64-bit so that a
// position near the int32 limit does not overflow.
Teleport* FindAt(World& world, int levelX, int levelY, int x, int y) {
    for (int i = 1; i < kMaxTeleports; ++i) {
        Teleport& t = world.TeleportTable[i];
        if (!t.used || t.levelX != levelX || t.levelY != levelY) continue;
        if (int64_t(x) >= t.x && int64_t(x) < int64_t(t.x) + kTeleportSize && int64_t(y) >= t.y &&
            int64_t(y) < int64_t(t.y) + kTeleportSize)
            return &t;
    }
    return nullptr;
}

}  // namespace Teleports
