// Fuzzes the pack reader: the input is written to a file in a temporary
// directory and opened as a pack; every entry and a few names are read.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "Engine/Core/DataFile.h"
#include "fuzz/FuzzQuiet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInTempDir inTemp;
    const std::string path = "input.dat";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    PackFile pack;
    if (pack.Open(path.c_str())) {
        for (int i = 0; i < pack.EntryCount() && i < 64; ++i) {
            int got = -1;
            FileBuffer b = pack.Load(pack.Entry(i).name.c_str(), &got);
            if (b && (got < 0 || b[got] != 0 || b[got + 1] != 0)) std::abort();
            DataFreeFile(b);
        }
        for (const char* name : {"a.txt", "Data\\Menu\\Main.ini", ""}) DataFreeFile(pack.Load(name, nullptr));
    }
    unlink(path.c_str());
    return 0;
}
