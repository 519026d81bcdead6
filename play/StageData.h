#pragma once
// The stage load's readers of a level data file's "Level Data" section.

#include <cstddef>

class IniFile;
struct World;
struct Stage;
struct MonsterEntry;

namespace StageData {
// Stage n's world-grid cell.
void StageCell(int n, int& x, int& y);
// "count, column row, ...": numbers missing from the value keep the
// places they would fill; the count is kept within the table.
void ParseSpecialPlaces(Stage& stage, const char* value);
// "name, x, y, facing"; 0 when the name is no creature kind (name is still
// copied out for the log).
int ParseMonster(const char* value, MonsterEntry& entry, char* name, size_t nameSize);
// The section "Level Data" into the world's constants and the stage; 0 at
// an unknown monster (the entries before it are kept).
int ReadLevelData(World& world, Stage& stage, IniFile& ini);
// The free tiles of the top and bottom rows whose wind lets a bubble in.
void CollectVents(const World& world, Stage& stage);
}  // namespace StageData
