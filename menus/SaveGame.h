#pragma once
// Save games "game%d.sav" (slots 0 to 4, working directory): a 32-byte
// description ended by a zero, then the 460-byte game record byte for byte.

#include <cstdint>
#include <string>

constexpr int kSaveSlots = 5;
constexpr int kSaveDescriptionBytes = 32;
constexpr int kGameRecordBytes = 460;
constexpr int kSaveGameBytes = kSaveDescriptionBytes + kGameRecordBytes;

// Where the load validates the record's fields.
constexpr int kRecordEpisode = 104;
constexpr int kRecordStage = 108;
constexpr int kRecordTwoPlayers = 192;
constexpr int kRecordSharedLives = 196;

std::string SaveGameName(int slot);

// Writes the slot whole (temporary file, then rename); description cut to
// 31 characters, zero-padded. 1 on success; on failure the old file stays
// and the log says why.
int WriteSaveGame(int slot, const char* description, const uint8_t record[kGameRecordBytes]);
// The slot's description (first 32 bytes, cut to 31 characters) into out;
// 1 when the file could be opened.
int ReadSaveGameDescription(int slot, char out[kSaveDescriptionBytes]);

// What a record must hold to be restored.
struct RecordLimits {
    int lastStage = 0;     // stages 1 .. lastStage - 1, and the secret 111 .. 115
    int episodeCount = 0;  // episodes 0 .. episodeCount - 1
};
// Whether the record can be restored; why says what is wrong when not.
bool ValidGameRecord(const uint8_t record[kGameRecordBytes], const RecordLimits& limits, std::string* why);
// Reads the slot whole and validates its record; 1 only when both hold
// (the log says why not). Nothing else happens, so a bad file changes nothing.
int ReadSaveGame(int slot, const RecordLimits& limits, uint8_t record[kGameRecordBytes]);
// Reads the slot whole, unchecked; 1 when it holds a whole record.
int ReadSaveGameBytes(int slot, uint8_t record[kGameRecordBytes]);
// Removes what killed writes of the slots left (logged); how many went.
int RemoveLeftSaveTemporaries();
// Little-endian int32 at offset.
int32_t RecordInt(const uint8_t* record, int offset);
