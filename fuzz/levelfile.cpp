// Any bytes as a level file: the record layer never reads past the end and
// what it reads writes back to a whole file that reads the same; then the
// game's loader fills a level from it (with its message script beside it
// taken from the same bytes) and builds the tile map.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Engine/Core/DataFile.h"
#include "fuzz/FuzzQuiet.h"
#include "world/Level.h"
#include "world/LevelFile.h"
#include "world/World.h"

namespace {

World& FuzzWorld() {
    static World* world = [] {
        World* w = new World();
        ElementDefs::ParseGroupText(*w,
                                    "*GROUP Walls\n{\n*OBTACLE 1\n*SORT_PRIORITY 10\n}\n"
                                    "*GROUP Ladders\n{\n*LADDER 1\n}\n"
                                    "*ELEMENT Brick\n{\n*BELONGS_TO_GROUP Walls\n}\n"
                                    "*ELEMENT BrickDark\n{\n*BELONGS_TO_GROUP Walls\n}\n"
                                    "*ELEMENT Battlement\n{\n*BELONGS_TO_GROUP Walls\n}\n"
                                    "*ELEMENT Ladder\n{\n*BELONGS_TO_GROUP Ladders\n}\n"
                                    "*ELEMENT Water\n{\n*WATER 1\n*HOSTILE 3\n}\n"
                                    "*ELEMENT Crumble\n{\n*OBTACLE 1\n*GEM_INSIDE\n}\n");
        ItemDefs::ParseText(*w,
                            "*ITEM None\n{\n}\n*ITEM Cherry\n{\n}\n*ITEM Pear\n{\n}\n*ITEM GemWhite\n{\n}\n");
        return w;
    }();
    return *world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;

    levelfile::LevelFileData d;
    levelfile::ReadReport report;
    if (levelfile::Read(data, size, d, report)) {
        const std::string again = levelfile::Write(d);
        levelfile::LevelFileData d2;
        levelfile::ReadReport report2;
        if (!levelfile::Read(reinterpret_cast<const uint8_t*>(again.data()), again.size(), d2, report2))
            std::abort();
        if (!report2.complete || levelfile::Write(d2) != again) std::abort();
    }

    FuzzInTempDir inTemp;
    // Relative: the data layer refuses a name outside the game's folders.
    const std::string path = "input.dat";
    for (const std::string& name : {path, path + ".txt"}) {
        FILE* f = std::fopen(name.c_str(), "wb");
        if (!f) return 0;
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    auto level = std::make_unique<Level>(0);
    const int loadsBefore = DataGetLoadCount();
    level->Load(FuzzWorld(), path.c_str());
    // A harness whose input never reaches the reader fuzzes nothing.
    if (size && DataGetLoadCount() == loadsBefore) std::abort();
    level->BuildTileMap();
    std::remove((path + ".txt").c_str());
    return 0;
}
