// Fuzzes the high-score table: the input is "wm.hsc". Every name read ends
// in a zero, no flag survives the load, what is saved reads back,
// and a score can still be entered.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FuzzQuiet.h"
#include "menus/HiscoreTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInTempDir here;
    FILE* f = std::fopen(kHiscoreFile, "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);

    HiscoreRecord records[kHiscoreRows + 1];
    if (LoadHiscoreTable(records) != 1) std::abort();
    for (int i = 0; i < kHiscoreRows; ++i) {
        if (strnlen(records[i].name, kHiscoreNameBytes) >= size_t(kHiscoreNameBytes)) std::abort();
        if (records[i].newEntry != 0) std::abort();
    }
    // What is saved reads back the same.
    if (SaveHiscoreTable(records) != 1) std::abort();
    HiscoreRecord again[kHiscoreRows];
    if (LoadHiscoreTable(again) != 1) std::abort();
    for (int i = 0; i < kHiscoreRows; ++i)
        if (std::strcmp(again[i].name, records[i].name) != 0 || again[i].score != records[i].score) std::abort();
    const int row = InsertHiscore(records, 5000);
    if (row >= kHiscoreRows) std::abort();
    if (row >= 0 && (records[row].score != 5000 || records[row].newEntry != 1)) std::abort();
    std::remove(kHiscoreFile);
    return 0;
}
