/*
 * Stores each game as a fixed-size file: a zero-padded description followed by the play record.
 * Slot numbers are checked before a file is touched, and loading copies a record out only after
 * its size, and in ReadSaveGame its fields, have passed. Fields are read by byte offset through
 * RecordInt, so the offsets used here must stay in step with the code that fills the record.
 */
#include "menus/SaveGame.h"

#include <cstdio>
#include <cstring>

#include "Engine/Core/Log.h"
#include "Engine/Core/SafeFile.h"
#include "Engine/Interface/TextEntry.h"
#include "menus/UserFile.h"

namespace {

bool ValidSlot(int slot) { return slot >= 0 && slot < kSaveSlots; }

// The counts of each hero's block (nextLife, score, lives, hearts and the
// four timers) and the play counters' two 32-bit counts.
constexpr int kHeroCounts[] = {0, 4, 8, 12, 28, 32, 36, 40};
constexpr int kCounterCounts[] = {112, 116};

}  // namespace

// Puts four bytes together with the lowest first, whatever the machine's byte order or the
// offset's alignment: 44, 1, 0, 0 gives 300. Widening to unsigned first keeps the shift by 24 from
// overflowing a signed int. The caller must keep offset + 3 inside the record.
int32_t RecordInt(const uint8_t* r, int offset) {
    return int32_t(uint32_t(r[offset]) | uint32_t(r[offset + 1]) << 8 | uint32_t(r[offset + 2]) << 16 |
                   uint32_t(r[offset + 3]) << 24);
}

std::string SaveGameName(int slot) {
    char name[32];
    std::snprintf(name, sizeof name, "game%d.sav", slot);
    return name;
}

int WriteSaveGame(int slot, const char* description, const uint8_t record[kGameRecordBytes]) {
    if (!ValidSlot(slot) || !record) return 0;
    // Zero filling plus the copy limit of one byte less than the field leaves the description
    // terminated, even when it is cut.
    uint8_t bytes[kSaveGameBytes] = {};
    if (description) std::memcpy(bytes, description, strnlen(description, kSaveDescriptionBytes - 1));
    std::memcpy(bytes + kSaveDescriptionBytes, record, kGameRecordBytes);
    const std::string name = SaveGameName(slot);
    std::string error;
    if (!WriteFileWhole(name, bytes, sizeof bytes, true, &error)) {
        LogPrintf("Game not saved to '%s': %s\n", name.c_str(), error.c_str());
        return 0;
    }
    LogPrintf("Game saved to '%s'\n", name.c_str());
    return 1;
}

int ReadSaveGameDescription(int slot, char out[kSaveDescriptionBytes]) {
    // Cleared before anything can fail, so the caller has an empty text even when 0 is returned.
    std::memset(out, 0, kSaveDescriptionBytes);
    if (!ValidSlot(slot)) return 0;
    std::string bytes;
    if (!ReadUserFile(SaveGameName(slot).c_str(), kSaveDescriptionBytes, &bytes)) return 0;
    // Only what the save menu's entry could have typed: a line break or a
    // control character would spill out of the slot's button.
    const size_t n = strnlen(bytes.data(), bytes.size() < 31 ? bytes.size() : 31);
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i)
        if (EditableChar(uint8_t(bytes[i]))) out[kept++] = bytes[i];
    return 1;
}

// Checks run in a fixed order and stop at the first bad field, whose name and value go into why
// when it is given.
bool ValidGameRecord(const uint8_t record[kGameRecordBytes], const RecordLimits& limits, std::string* why) {
    char text[128];
    auto fail = [&](const char* what, int value) {
        std::snprintf(text, sizeof text, "%s %d", what, value);
        if (why) *why = text;
        return false;
    };
    const int stage = RecordInt(record, kRecordStage);
    // Ordinary stages stop one short of lastStage: with 100, stage 99 passes and 100 does not.
    // Stages 111 to 115 pass whatever the limit is.
    if (!((stage >= 1 && stage < limits.lastStage) || (stage >= 111 && stage <= 115)))
        return fail("stage", stage);
    const int episode = RecordInt(record, kRecordEpisode);
    if (episode < 0 || episode >= limits.episodeCount) return fail("episode", episode);
    const int two = RecordInt(record, kRecordTwoPlayers);
    if (two != 0 && two != 1) return fail("two-player flag", two);
    const int shared = RecordInt(record, kRecordSharedLives);
    if (shared != 0 && shared != 1) return fail("shared-lives flag", shared);
    // The second hero's block, 52 bytes after the first, is checked only in a two-player game; in
    // a one-player game its counts are ignored.
    for (int hero = 0; hero < (two ? 2 : 1); ++hero)
        for (int off : kHeroCounts) {
            const int v = RecordInt(record, hero * 52 + off);
            if (v < 0) return fail("negative count at offset", hero * 52 + off);
        }
    for (int off : kCounterCounts)
        if (RecordInt(record, off) < 0) return fail("negative count at offset", off);
    // A game is saved at a stage start, so someone plays it: one player or a
    // shared pool needs a life; of two players one may have left.
    const int lives1 = RecordInt(record, 8), lives2 = RecordInt(record, 52 + 8);
    // With separate lives, 0 and 2 pass because the second player can go on. The same numbers fail
    // with shared lives, where the first hero's count must be at least 1, and in a one-player
    // game.
    if (lives1 < 1 && (!two || shared || lives2 < 1)) return fail("lives", lives1);
    return true;
}

int ReadSaveGameBytes(int slot, uint8_t record[kGameRecordBytes]) {
    if (!ValidSlot(slot)) return 0;
    const std::string name = SaveGameName(slot);
    std::string bytes;
    if (!ReadUserFile(name.c_str(), kSaveGameBytes, &bytes)) {
        LogPrintf("Save game '%s' cannot be read\n", name.c_str());
        return 0;
    }
    // A successful read may still bring fewer bytes than a whole save, and the copy below would
    // then run past the end.
    if (bytes.size() < size_t(kSaveGameBytes)) {
        LogPrintf("Save game '%s' is short (%zu bytes)\n", name.c_str(), bytes.size());
        return 0;
    }
    std::memcpy(record, bytes.data() + kSaveDescriptionBytes, kGameRecordBytes);
    return 1;
}

int ReadSaveGame(int slot, const RecordLimits& limits, uint8_t record[kGameRecordBytes]) {
    // The record is checked in a local copy, so damaged data never reaches the caller's buffer.
    uint8_t rec[kGameRecordBytes];
    if (!ReadSaveGameBytes(slot, rec)) return 0;
    std::string why;
    if (!ValidGameRecord(rec, limits, &why)) {
        LogPrintf("Save game '%s' is damaged (%s); not loaded\n", SaveGameName(slot).c_str(), why.c_str());
        return 0;
    }
    std::memcpy(record, rec, kGameRecordBytes);
    return 1;
}

// Goes through every slot, whether or not it holds a save, and returns the total removed; nothing
// is logged when that is 0.
int RemoveLeftSaveTemporaries() {
    int removed = 0;
    for (int slot = 0; slot < kSaveSlots; ++slot) removed += RemoveLeftTemporaries(SaveGameName(slot));
    if (removed)
        LogPrintf("Removed %d temporary save game file%s left by an earlier run\n", removed,
                  removed == 1 ? "" : "s");
    return removed;
}
