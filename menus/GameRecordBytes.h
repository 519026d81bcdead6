#pragma once
// The 460-byte game record a save holds, laid out as the save file needs
// it, taken from and given back to the game in progress. Play keeps no
// record of its own yet, so the save takes the game as it stands.

#include <cstdint>

#include "menus/SaveGame.h"

struct Session;

void CaptureGameRecord(const Session& session, uint8_t out[kGameRecordBytes]);
// After Game::NewGame with the record's stage and flags.
void RestoreGameRecord(Session& session, const uint8_t record[kGameRecordBytes]);
