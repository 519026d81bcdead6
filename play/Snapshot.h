#pragma once
// The game snapshot taken at every normal stage start: the record a save
// holds. A save restarts the stage it was taken at.
//
// Layout (little-endian): hero 1 at 0 and hero 2 at 52, each nextLife,
// score, lives, hearts, 11 power-up bytes, a reserved byte, the special,
// fire, ice and lightning timers, 6 letters and 2 reserved bytes; episode
// at 104, the plain stage number at 108, the play counters at 112 (80
// bytes), two players at 192, shared lives at 196, a reserved word at 200,
// then 256 zero bytes.

#include <cstdint>

#include "play/Play.h"

constexpr int kSnapshotSize = 204;
constexpr int kGameRecordSize = 460;

struct GameRecordBytes {
    uint8_t bytes[kGameRecordSize] = {};
};

namespace GameSnapshot {
// Takes the game's state into the run's GameRecord.
void Capture(Play p);
void Capture(Play p, GameRecordBytes* into);
// Writes a record back into the session. Run right after Game::NewGame with
// the record's stage and flags, and only for a record IsValidRecord accepts.
void Restore(Play p, const GameRecordBytes& from);
// True when the record can be loaded into this world: an episode of the
// list, a normal stage 1 <= stage < last_stage (snapshots are taken at no
// secret stage), the two flags 0 or 1 and no negative lives. The load menu
// asks before it ends anything; a refused record is logged.
bool IsValidRecord(const World& world, const GameRecordBytes& record);
// The fields the load menu starts the new game with.
int RecordEpisode(const GameRecordBytes& record);
int RecordStage(const GameRecordBytes& record);
int RecordTwoPlayers(const GameRecordBytes& record);
int RecordSharedLives(const GameRecordBytes& record);
// How many captures were taken (a secret stage takes none).
int CaptureCount();
}  // namespace GameSnapshot
