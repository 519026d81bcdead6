// Any bytes as a frame list, read through the data-file layer from a file
// in the harness's temporary directory, then looked up.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Engine/Core/DataFile.h"
#include "Engine/Graphics/FramesHolder.h"
#include "fuzz/FuzzQuiet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    FuzzInTempDir inTemp;
    // Relative: the data layer refuses a name outside the game's folders.
    const std::string path = "input.dat";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    FramesHolder h;
    const int loadsBefore = DataGetLoadCount();
    h.Init(path.c_str());
    // A harness whose input never reaches the reader fuzzes nothing.
    if (size && DataGetLoadCount() == loadsBefore) std::abort();
    RECT r;
    for (int i = -1; i <= h.Count(); ++i) h.GetRect(i, &r);
    if (h.Count() > 0) h.GetRectByName(h.Frame(h.Count() - 1)->name, &r);
    return 0;
}
