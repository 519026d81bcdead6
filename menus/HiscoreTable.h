#pragma once
// The ten best scores in "wm.hsc" (working directory): ten 72-byte records,
// highest first, little-endian: a 64-byte name ended by a zero, the score,
// and a flag that marks the entry added when the file was written.

#include <cstdint>

constexpr int kHiscoreRows = 10;
constexpr int kHiscoreNameBytes = 64;
constexpr int kHiscoreRecordBytes = 72;
constexpr const char* kHiscoreFile = "wm.hsc";

struct HiscoreRecord {
    char name[kHiscoreNameBytes] = {};
    int32_t score = 0;
    int32_t newEntry = 0;
};

// The table from the file into records 0..9 (flags cleared, names
// terminated); records the file lacks stay empty. Without a file the
// default table ("..." and 2000 - 200 i). 1 when the file was read.
int LoadHiscoreTable(HiscoreRecord records[kHiscoreRows]);
// Puts score into the table when it is above the lowest score (at most
// 1000000000) and below every equal score; records has eleven entries, the
// eleventh being the one that drops out. Returns the new row or -1.
int InsertHiscore(HiscoreRecord records[kHiscoreRows + 1], int score);
// Writes records 0..9 whole (temporary file, then rename); 1 on success,
// else the old file stays and the log says why.
int SaveHiscoreTable(const HiscoreRecord records[kHiscoreRows]);
// Removes what killed writes of the table left (logged); how many went.
int RemoveLeftHiscoreTemporaries();
// Cuts name to 63 characters into the record.
void SetHiscoreName(HiscoreRecord& record, const char* name);
