// The world grid: levels made on demand, the current level and the recent
// ones, switching, the per-frame level update and the ambient sounds.

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Engine/Core/Clock.h"
#include "Engine/Core/IniFile.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Graphics/Lights.h"
#include "Engine/Graphics/Particles.h"
#include "Engine/Sound/Sound.h"
#include "world/World.h"
#include "world/WorldPath.h"
#include "world/WorldSlots.h"

WorldPlaySlots WorldPlay;

namespace {

bool InGrid(int x, int y) { return x >= 0 && x < kWorldColumns && y >= 0 && y < kWorldRows; }

int64_t Now() { return int64_t(GameClock::Now()); }

// Keeps the low 15 bits, so the result is 0 to 32767 and a delay ends at most 32767 above its
// minimum.
int64_t NextRandom() { return int64_t(RandomDraw(RandomCursor)) & 0x7FFF; }

// A level sound's next delay: min + r mod |max - min|; min when they are
// equal.
int64_t LevelSoundDelay(const LevelSound& s) {
    // Periods 2000 and 5000 give a span of 3000 and delays of 2000 to 4999. Swapped periods give
    // the same span, but counted up from 5000.
    const int64_t span = std::llabs(int64_t(s.periodMax) - s.periodMin);
    const int64_t d = span ? int64_t(s.periodMin) + NextRandom() % span : int64_t(s.periodMin);
    return std::max<int64_t>(d, 0);
}

// A global sound's: min + r mod |max - min + 1| (both ends possible).
int64_t GlobalSoundDelay(const LevelSound& s) {
    // Periods 2000 and 5000 give a span of 3001 and delays of 2000 to 5000. The span is 0 when the
    // maximum is one below the minimum; the test then avoids a division by zero.
    const int64_t span = std::llabs(int64_t(s.periodMax) - s.periodMin + 1);
    const int64_t d = span ? int64_t(s.periodMin) + NextRandom() % span : int64_t(s.periodMin);
    return std::max<int64_t>(d, 0);
}

// Maps a level x to 0 at the left edge and 100 at the right, so the middle gives 50; positions
// outside the level are held at the ends.
int Pan(int32_t x) { return int(std::clamp<int64_t>(int64_t(x) * 100 / kLevelWidth, 0, 100)); }

unsigned Volume(int32_t v) { return unsigned(std::clamp(v, 0, 100)); }

// The solidity test handed to ItemInstance::Move; without a level nothing is solid.
int ItemSolid(const Level* level, int row, int column) {
    return level && (level->GetTile(row, column).flags & Tile::Solid) ? 1 : 0;
}

}  // namespace

LightLevel* WorldCurrentLightLevel() { return TheWorld.CurrentLevel; }

// The result points into LevelPathBuffer, so the next call overwrites it. Level (3,12) ends in
// Level_003_012; a refused name leaves the buffer empty.
const char* World::LevelPath(int x, int y) {
    char name[32];
    snprintf(name, sizeof name, "Level_%03d_%03d", x, y);
    if (!WorldJoinName(LevelPathBuffer, sizeof LevelPathBuffer, CurrentEpisodeInfo.Path, name))
        LevelPathBuffer[0] = 0;
    return LevelPathBuffer;
}

// Comparing the pointer with the cell matters: a level outside the grid may carry the index of a
// grid cell and still is not that cell's level.
bool World::IsGridLevel(const Level* level) const {
    if (!level || level->gridIndex < 0 || level->gridIndex >= kWorldCells) return false;
    return WorldGrid[level->gridIndex].get() == level;
}

Level* World::GetLevel(int x, int y) {
    if (!InGrid(x, y)) {
        // Stage numbers come from save games: never index past the grid.
        LogPrintf("Level (%d,%d) is outside the world grid\n", x, y);
        return nullptr;
    }
    // Row by row, 80 cells to a row: level (3,2) is cell 163.
    std::unique_ptr<Level>& cell = WorldGrid[x + kWorldColumns * y];
    // A level already in the grid is returned as it is: CurrentLevel and the lifts stay untouched,
    // unlike when the cell is created below.
    if (cell) return cell.get();
    cell = std::make_unique<Level>(x + kWorldColumns * y);
    cell->soundsArmed = 0;
    CurrentLevel = cell.get();
    // A failed load keeps the level in its cell, so later calls return this one without trying the
    // file again.
    if (!cell->Load(*this, LevelPath(x, y)))
        LogPrintf("Level file %s not found: the level stays empty\n", LevelPathBuffer);
    Lifts::Load(*this, x, y);
    return cell.get();
}

int World::SwitchLevel(int x, int y) {
    if (!InGrid(x, y)) {
        LogPrintf("Level switch to (%d,%d) refused: outside the world grid\n", x, y);
        return 0;
    }
    // The level being left goes, so that entering it again reads it afresh.
    // The current level may be the stage load's own (not the grid's): that
    // one belongs to the stage load, and the grid level it stands in for is
    // the one left.
    auto Destroy = [this](Level* level) {
        // Null and levels the grid does not own are left alone, so it does no harm to name the
        // same cell twice below.
        if (!IsGridLevel(level)) return;
        // The recent list holds plain pointers, so the level must leave it before the grid deletes
        // the object.
        ForgetRecentLevel(level);
        if (CurrentLevel == level) CurrentLevel = nullptr;
        WorldGrid[level->gridIndex].reset();
    };
    if (CurrentLevel) {
        Destroy(CurrentLevel);
        // The first call does nothing when the current level is not the grid's; this one then
        // removes the grid level at the current coordinates. After an ordinary switch the cell is
        // already empty.
        if (InGrid(CurrentLevelX, CurrentLevelY))
            Destroy(WorldGrid[CurrentLevelX + kWorldColumns * CurrentLevelY].get());
    }
    Level* level = GetLevel(x, y);
    // GetLevel reads the lifts only when it creates the level; this covers a level that was
    // already in the grid.
    Lifts::Load(*this, x, y);
    // Taken out first, so that a level still in the list moves to the front instead of standing
    // there twice.
    ForgetRecentLevel(level);
    PushRecentLevel(level);
    CurrentLevelX = x;
    CurrentLevelY = y;
    CurrentLevel = level;
    level->ArmSounds(1);
    Lights::SetupLevel();
    if (WorldPlay.ClearScorePopups) WorldPlay.ClearScorePopups();
    ClearParticles();
    RedrawLevel = 1;
    // A pending partial redraw would limit the new level's picture to its rectangle.
    PartialRedraw = 0;
    LogPrintf("Level switched to (%d,%d)\n", x, y);
    return 1;
}

// The caller must have removed level from the list already. With A to E listed, pushing F frees
// E's tile map and leaves F, A, B, C, D.
void World::PushRecentLevel(Level* level) {
    if (!level) return;
    if (RecentLevels[kRecentLevels - 1]) RecentLevels[kRecentLevels - 1]->pTiles.reset();
    level->BuildTileMap();
    for (int i = kRecentLevels - 1; i > 0; --i) RecentLevels[i] = RecentLevels[i - 1];
    RecentLevels[0] = level;
}

// Removes the level and frees its tile map, closing the gap: A, B, C, D, E without B becomes A, C,
// D, E, null. A level not in the list keeps its map.
void World::ForgetRecentLevel(Level* level) {
    if (!level) return;
    for (int i = 0; i < kRecentLevels; ++i) {
        if (RecentLevels[i] != level) continue;
        level->pTiles.reset();
        for (int j = i; j + 1 < kRecentLevels; ++j) RecentLevels[j] = RecentLevels[j + 1];
        RecentLevels[kRecentLevels - 1] = nullptr;
        return;
    }
}

void World::UpdateRecentLevels() {
    // Cleared before the updates, so that a redraw requested by one of them, such as a level
    // switch, lasts until the picture is drawn.
    RedrawLevel = 0;
    // A behaviour may switch levels and so change the list: walk a copy, and
    // only levels still in it.
    Level* recent[kRecentLevels];
    std::copy(std::begin(RecentLevels), std::end(RecentLevels), recent);
    for (Level* level : recent) {
        if (!level ||
            std::find(std::begin(RecentLevels), std::end(RecentLevels), level) == std::end(RecentLevels))
            continue;
        level->Update(*this);
    }
}

// Item events and element behaviours run only for the current level; items move and expire in
// every level that is updated.
void Level::Update(World& world) {
    if (world.CurrentLevel == this) {
        ItemInstances::UpdateEvents(world, items, levelX, levelY);
        if (world.CurrentLevel == this)
            for (int16_t slot : drawOrder) {
                PlacedElement& e = elements[slot];
                if (!(e.flags & PlacedPresent) || e.CONTROL <= ControlNone ||
                    e.CONTROL >= kElementControlKinds)
                    continue;
                if (ElementControlFn run = WorldPlay.ElementControls[e.CONTROL]) run(world, *this, e);
            }
    }
    const int64_t now = Now();
    for (ItemInstance& it : items) {
        if (!it.kind) continue;
        it.Move(this, ItemSolid);
        // Kind 0 marks an empty item slot, and Move may have emptied this one.
        if (!it.kind) continue;
        if (now >= it.expireTime) {
            it.kind = 0;
            continue;
        }
        const ItemDef* def = ItemDefs::Get(world, it.kind);
        // An ArrowDig item lasts only until this point of its first update: it turns into a pop-up
        // showing its value.
        if (def && strcasecmp(def->name, "ArrowDig") == 0) {
            if (WorldPlay.AddScorePopup) WorldPlay.AddScorePopup(int(it.x), int(it.y), it.value);
            it.kind = 0;
        }
    }
}

void Level::ArmSounds(int arm) {
    // Any other value is ignored; it does not disarm the sounds.
    if (arm != 1) return;
    soundsArmed = 1;
    const int64_t now = Now();
    for (LevelSound& s : sounds)
        // With a period of 0 the sound is heard at once; its replays still wait.
        if (s.volume) s.nextTime = now + (s.periodMin && s.periodMax ? LevelSoundDelay(s) : 0);
}

int World::UpdateSounds() {
    const int64_t now = Now();
    int played = 0;
    if (CurrentLevel)
        for (LevelSound& s : CurrentLevel->sounds) {
            if (!s.volume || now < s.nextTime) continue;
            FXPlaySound(s.name, Volume(s.volume), Pan(s.x));
            ++played;
            s.nextTime = now + LevelSoundDelay(s);
        }
    for (LevelSound& s : GlobalSounds) {
        if (!s.volume || now < s.nextTime) continue;
        // Set before the muting test, so a muted sound keeps its rhythm and does not fall due at
        // once when a level without the mute is entered.
        s.nextTime = now + GlobalSoundDelay(s);
        bool muted = false;
        // An id of 0 in the level's list is an unused entry and mutes nothing.
        if (CurrentLevel)
            for (int32_t id : CurrentLevel->mutedGlobalSounds) muted = muted || (id && id == s.id);
        if (muted) continue;
        FXPlaySound(s.name, Volume(s.volume), Pan(s.x));
        ++played;
    }
    return played;
}

int World::LoadGlobalSounds() {
    // Cleared before the file is looked for, so an episode without one does not keep the previous
    // episode's sounds.
    for (LevelSound& s : GlobalSounds) s = LevelSound{};
    char path[kEpisodeIniPathSize];
    if (!WorldJoinName(path, sizeof path, CurrentEpisodeInfo.Path, "global_sounds.ini")) return 0;
    IniFile ini(path);
    if (!ini.Data) return 0;
    for (int i = 0; i < kGlobalSounds; ++i) {
        char section[16];
        snprintf(section, sizeof section, "Sound %d", i);
        if (!ini.SetNumberedSection(section)) break;
        char name[kLevelSoundNameSize];
        ini.GetString(nullptr, "Name", "", name, sizeof name);
        AddGlobalSound(name, ini.GetInt(nullptr, "PosX", 0), ini.GetInt(nullptr, "PosY", 0),
                       ini.GetInt(nullptr, "Volume", 0), ini.GetInt(nullptr, "Period_min", 0),
                       ini.GetInt(nullptr, "Period_max", 0));
    }
    return 1;
}

void World::AddGlobalSound(const char* name, int x, int y, int volume, int periodMin, int periodMax) {
    if (FXFindSample(name) == -1) return;
    for (LevelSound& s : GlobalSounds) {
        // A volume of 0 marks a free slot. When all eight are taken, the sound is dropped without
        // a message.
        if (s.volume) continue;
        s = LevelSound{};
        snprintf(s.name, sizeof s.name, "%s", name);
        s.x = x;
        s.y = y;
        s.volume = volume;
        s.periodMin = periodMin;
        s.periodMax = periodMax;
        s.enabled = 1;
        // The id is built from the position, x in the high 16 bits: (2,3) gives 131075. Levels
        // mute a global sound by this number, and unsigned arithmetic keeps large positions from
        // overflowing.
        s.id = int32_t(uint32_t(x) * 65536u + uint32_t(y));
        // Already due, so the sound plays at the first UpdateSounds unless the level mutes it.
        s.nextTime = 0;
        return;
    }
}

void World::FreeLevels() {
    // These pointers own nothing, so they are cleared before the grid deletes the levels they may
    // point to.
    CurrentLevel = nullptr;
    for (Level*& r : RecentLevels) r = nullptr;
    for (std::unique_ptr<Level>& cell : WorldGrid) cell.reset();
}

void World::Reset() {
    ElementDefs::Clear(*this);
    ElementGraphicsChanged = 1;
    FreeLevels();
}
