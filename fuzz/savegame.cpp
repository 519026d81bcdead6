// Fuzzes a save game: the input is "game0.sav". A record is handed on only
// when it passes the checks, and the description always ends in a zero.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzQuiet.h"
#include "menus/SaveGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInTempDir here;
    FILE* f = std::fopen("game0.sav", "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);

    char description[kSaveDescriptionBytes + 1];
    std::memset(description, 'x', sizeof description);
    if (ReadSaveGameDescription(0, description) != 1) std::abort();
    if (strnlen(description, kSaveDescriptionBytes) >= size_t(kSaveDescriptionBytes)) std::abort();

    RecordLimits limits;
    limits.lastStage = 100;
    limits.episodeCount = 3;
    uint8_t record[kGameRecordBytes];
    std::memset(record, 0xA5, sizeof record);
    const int loaded = ReadSaveGame(0, limits, record);
    if (loaded && size < size_t(kSaveGameBytes)) std::abort();
    if (loaded) {
        if (std::memcmp(record, data + kSaveDescriptionBytes, kGameRecordBytes) != 0) std::abort();
        if (!ValidGameRecord(record, limits, nullptr)) std::abort();
    } else {
        for (uint8_t b : record)
            if (b != 0xA5) std::abort();
    }
    std::remove("game0.sav");
    return 0;
}
