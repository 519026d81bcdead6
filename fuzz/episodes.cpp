// Fuzzes the episode list: the input is "Levels\Levels.txt"; the list is
// rebuilt from it as the game does.

#include <strings.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Engine/Core/DataFile.h"
#include "FuzzQuiet.h"
#include "world/World.h"

// Writes the input to the relative path the list is loaded from, rebuilds the list in a World kept
// between calls, then checks its count, strings and paths.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInTempDir here;
    mkdir("Levels", 0700);
    FILE* f = std::fopen("Levels/Levels.txt", "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    static std::unique_ptr<World> world = std::make_unique<World>();
    Episodes::LoadList(*world);
    // The harness removes only its own two files at exit, so a leftover here would keep its
    // directory from being deleted.
    std::remove("Levels/Levels.txt");
    rmdir("Levels");
    if (world->EpisodeCount < 0 || world->EpisodeCount > kMaxEpisodes) std::abort();
    for (int i = 0; i < world->EpisodeCount; ++i) {
        const EpisodeEntry& e = world->EpisodeTable[i];
        if (strnlen(e.blockName, sizeof e.blockName) >= sizeof e.blockName) std::abort();
        if (strnlen(e.path, sizeof e.path) > size_t(kEpisodePathChars)) std::abort();
        // Comparing with earlier entries covers each pair once; paths differing only in case count
        // as duplicates.
        for (int j = 0; j < i; ++j)
            if (strcasecmp(world->EpisodeTable[j].path, e.path) == 0) std::abort();
    }
    return 0;
}
