/*
 * Follows the first *path entry of the pack's level list to that folder's const.ini, then builds
 * the stage numbers in ascending order from last_stage and the level files present. The result is
 * empty if the pack won't open or the list has no *path.
 */
#include "tests/play/runs/Stages.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Engine/Core/DataFile.h"
#include "tests/support/TestSupport.h"

namespace playtest {

std::vector<int> ShippedStages() {
    std::vector<int> stages;
    PackFile pack;
    if (!pack.Open(wmtest::ShippedPack().c_str())) return stages;
    auto text = [&](const std::string& name) {
        int size = 0;
        FileBuffer b = pack.Load(name.c_str(), &size);
        std::string out = b ? std::string(b, size_t(size)) : std::string();
        if (b) DataFreeFile(b);
        return out;
    };
    std::string list = text("Data\\Levels\\Levels.txt");
    // Lowering keeps the length, so an offset found here also fits the original, which keeps the
    // folder's case.
    for (char& c : list) c = char(std::tolower(static_cast<unsigned char>(c)));
    const std::string original = text("Data\\Levels\\Levels.txt");
    const size_t at = list.find("*path");
    if (at == std::string::npos) return stages;
    std::string dir;
    for (size_t i = at + 5; i < original.size() && original[i] != '\n' && original[i] != '\r'; ++i)
        if (!std::isspace(static_cast<unsigned char>(original[i]))) dir += original[i];
    const std::string constants = text("Data\\Levels\\" + dir + "\\const.ini");
    int last = 0;
    const size_t key = constants.find("last_stage");
    if (key != std::string::npos) last = std::atoi(constants.c_str() + constants.find('=', key) + 1);
    auto exists = [&](int n) {
        char name[128];
        // Stage 112 gives 111 % 10 = 1 and 111 / 10 = 11: Level_001_011.
        std::snprintf(name, sizeof name, "Data\\Levels\\%s\\Level_%03d_%03d", dir.c_str(), (n - 1) % 10,
                      (n - 1) / 10);
        return !text(name).empty();
    };
    // last_stage itself is left out; stopping below 111 keeps the next loop from listing a stage
    // twice.
    for (int n = 1; n < last && n < 111; ++n) stages.push_back(n);
    for (int n = 111; n <= 115; ++n)
        if (exists(n)) stages.push_back(n);
    return stages;
}

}  // namespace playtest
