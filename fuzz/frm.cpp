// Any bytes as a frame list, read through the data-file layer from a file
// in a private temporary directory, then looked up.

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "Engine/Core/Log.h"
#include "Engine/Graphics/FramesHolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::string path = [] {
        LogSetMirror(false);
        char dir[] = "/tmp/wm-fuzz-frm-XXXXXX";
        const char* made = mkdtemp(dir);
        std::string p = made ? std::string(made) + "/input.frm" : std::string("input.frm");
        if (made) {
            std::string d = made;
            // Leaves nothing behind when the run ends.
            static std::string keep = d;
            atexit([] {
                unlink((keep + "/input.frm").c_str());
                rmdir(keep.c_str());
            });
        }
        return p;
    }();
    if (size > (1u << 20)) return 0;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    FramesHolder h;
    h.Init(path.c_str());
    RECT r;
    for (int i = -1; i <= h.Count(); ++i) h.GetRect(i, &r);
    if (h.Count() > 0) h.GetRectByName(h.Frame(h.Count() - 1)->name, &r);
    return 0;
}
