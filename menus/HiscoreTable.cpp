/*
 * Keeps the score table as fixed 72-byte records and moves it between the file and an array in
 * memory. A caller loads the table, inserts a score into an array with one spare row, lets the
 * name be set at the returned row and saves the first ten. Numbers are packed byte by byte, so the
 * file does not depend on the machine's byte order or struct layout. Nothing is held between
 * calls: the array belongs to the caller.
 */
#include "menus/HiscoreTable.h"

#include <cstring>
#include <string>
#include <utility>

#include "Engine/Core/Log.h"
#include "Engine/Core/SafeFile.h"
#include "Engine/Interface/TextEntry.h"
#include "menus/UserFile.h"

namespace {

int32_t ReadLe(const unsigned char* p) {
    // Each byte is widened to unsigned before the shift, since 0x80 or more shifted by 24 would
    // not fit an int. Bytes D0 07 00 00 give 0x7D0 = 2000.
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

void WriteLe(unsigned char* p, int32_t v) {
    const uint32_t u = uint32_t(v);
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(u >> (8 * i));
}

}  // namespace

void SetHiscoreName(HiscoreRecord& record, const char* name) {
    // The whole field is cleared first, which ends the name and removes the rest of a longer one.
    // So name must not point into this record. A null name leaves it empty.
    std::memset(record.name, 0, sizeof record.name);
    if (name) std::memcpy(record.name, name, strnlen(name, sizeof record.name - 1));
}

int LoadHiscoreTable(HiscoreRecord records[kHiscoreRows]) {
    for (int i = 0; i < kHiscoreRows; ++i) records[i] = HiscoreRecord{};
    std::string bytes;
    if (!ReadUserFile(kHiscoreFile, size_t(kHiscoreRows * kHiscoreRecordBytes), &bytes)) {
        for (int i = 0; i < kHiscoreRows; ++i) {
            SetHiscoreName(records[i], "...");
            records[i].score = 2000 - 200 * i;
        }
        return 0;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    // Only whole records count: 150 bytes give two, the last 6 bytes are ignored and the other
    // eight rows stay empty with score 0.
    const int whole = int(bytes.size()) / kHiscoreRecordBytes;
    if (bytes.size() % kHiscoreRecordBytes || whole < kHiscoreRows)
        LogPrintf("High scores '%s' hold %zu bytes; the missing entries stay empty\n", kHiscoreFile,
                  bytes.size());
    for (int i = 0; i < whole; ++i) {
        const unsigned char* r = p + i * kHiscoreRecordBytes;
        // The name is cut to 63 characters even when the file never ends it,
        // and keeps only what the name entry could have typed: a line break
        // or a control character would spill out of its row.
        std::string name;
        for (size_t k = 0; k < strnlen(reinterpret_cast<const char*>(r), kHiscoreNameBytes); ++k)
            if (EditableChar(r[k])) name.push_back(char(r[k]));
        SetHiscoreName(records[i], name.c_str());
        records[i].score = ReadLe(r + kHiscoreNameBytes);
        // The stored flag marks an entry that was new when the file was written, which it no
        // longer is.
        records[i].newEntry = 0;
    }
    return 1;
}

int InsertHiscore(HiscoreRecord records[kHiscoreRows + 1], int score) {
    int threshold = 1000000000;
    for (int i = 0; i < kHiscoreRows; ++i) {
        // Old flags are cleared so that the search at the end can find only the entry added now.
        records[i].newEntry = 0;
        if (records[i].score < threshold) threshold = records[i].score;
    }
    // In the default table, whose lowest score is 200, a score of 200 is refused and 201 takes the
    // last row.
    if (score <= threshold) return -1;
    records[kHiscoreRows] = HiscoreRecord{};
    records[kHiscoreRows].score = score;
    records[kHiscoreRows].newEntry = 1;
    // A bubble sort of eleven needs at most eleven passes; the bound keeps a
    // wrong comparison from sorting for ever.
    bool swapped = true;
    for (int pass = 0; swapped && pass <= kHiscoreRows; ++pass) {
        swapped = false;
        for (int i = 0; i < kHiscoreRows; ++i)
            if (records[i].score < records[i + 1].score) {
                // Swapping only on strictly less keeps a new score below its equals: 1000 in the
                // default table passes 200 to 800 and stops at row 6, under the old 1000 in row 5.
                std::swap(records[i], records[i + 1]);
                swapped = true;
            }
    }
    for (int i = 0; i < kHiscoreRows; ++i)
        if (records[i].newEntry == 1) return i;
    return -1;
}

int SaveHiscoreTable(const HiscoreRecord records[kHiscoreRows]) {
    unsigned char bytes[kHiscoreRows * kHiscoreRecordBytes] = {};
    for (int i = 0; i < kHiscoreRows; ++i) {
        unsigned char* r = bytes + i * kHiscoreRecordBytes;
        // At most 63 bytes are copied into a zeroed buffer, so byte 63 is always zero. The score
        // follows at 64 and the flag at 68.
        std::memcpy(r, records[i].name, strnlen(records[i].name, kHiscoreNameBytes - 1));
        WriteLe(r + kHiscoreNameBytes, records[i].score);
        WriteLe(r + kHiscoreNameBytes + 4, records[i].newEntry);
    }
    std::string error;
    if (!WriteFileWhole(kHiscoreFile, bytes, sizeof bytes, true, &error)) {
        LogPrintf("High scores not saved to '%s': %s\n", kHiscoreFile, error.c_str());
        return 0;
    }
    return 1;
}

int RemoveLeftHiscoreTemporaries() {
    const int removed = RemoveLeftTemporaries(kHiscoreFile);
    if (removed)
        LogPrintf("Removed %d temporary high-score file%s left by an earlier run\n", removed,
                  removed == 1 ? "" : "s");
    return removed;
}
