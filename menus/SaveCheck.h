#pragma once
// A save game checked against the episode it names before anything of the
// running program ends: the file whole, its fields in the ranges play
// reaches, its stage one of that episode's with a level file present.

#include <cstdint>
#include <string>

#include "menus/SaveGame.h"

struct World;

// Reads and checks the slot (the episode list is read first when none was);
// 1 with the record in record, else 0 with the log line written and why set
// to what a player is told.
int ReadSaveForEpisode(int slot, World& world, uint8_t record[kGameRecordBytes], std::string* why);
