// Fuzzes the reader of a stage's level data file: the input is the file.
// Whatever it holds, the stage's counts stay within their tables.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Engine/Core/IniFile.h"
#include "play/Stage.h"
#include "play/StageData.h"
#include "world/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<World> world = std::make_unique<World>();
    static std::unique_ptr<Stage> stage = std::make_unique<Stage>();
    IniFile ini(nullptr);
    ini.Data = static_cast<char*>(std::malloc(size + 2));
    if (!ini.Data) return 0;
    if (size) std::memcpy(ini.Data, data, size);
    ini.Data[size] = ini.Data[size + 1] = 0;
    StageData::ReadLevelData(*world, *stage, ini);
    if (stage->MonsterCount < 0 || stage->MonsterCount > kMaxMonsterEntries) std::abort();
    if (stage->SpecialPlaceCount < 0 || stage->SpecialPlaceCount > kMaxSpecialPlaces) std::abort();
    for (int i = 0; i < stage->MonsterCount; ++i)
        if (stage->MonsterList[i].kind < 1 || stage->MonsterList[i].kind >= kCreatureKinds) std::abort();
    return 0;
}
