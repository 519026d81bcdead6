// Fuzzes the constants reader over memory: the input is a "const.ini" whose
// [Settings] section is read twice (as an episode load and a new game do).

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Engine/Core/IniFile.h"
#include "world/Constants.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    IniFile ini(nullptr);
    ini.Data = static_cast<char*>(std::malloc(size + 2));
    if (!ini.Data) return 0;
    if (size) std::memcpy(ini.Data, data, size);
    ini.Data[size] = ini.Data[size + 1] = 0;
    ini.SetSection("Settings");
    EngineConstants c;
    c.Read(ini);
    c.Read(ini);
    if (std::isnan(c.skippar_low) || std::isnan(c.skippar_hi) || std::isnan(c.gravity)) std::abort();
    for (const CreatureParams& p : c.creatures)
        if (p.weapon < 0 || p.weapon >= kBulletKinds) std::abort();
    return 0;
}
