#pragma once
// Fuzz targets that log run in a directory of their own under /tmp, so the
// log never lands in the source tree or the build tree. (The game itself
// never changes its directory; this is only the harness.)

#include <unistd.h>

#include <cstdlib>

#include "Engine/Core/Log.h"

inline char* FuzzTempDir() {
    static char dir[] = "/tmp/wm_fuzz_XXXXXX";
    return dir;
}

inline void FuzzRunInTempDir() {
    static bool done = [] {
        LogSetMirror(false);
        if (const char* dir = mkdtemp(FuzzTempDir())) {
            if (chdir(dir) != 0) std::abort();
            // Leave nothing behind in /tmp.
            std::atexit([] {
                unlink("Log.txt");
                unlink("input.dat");
                if (chdir("/") == 0) rmdir(FuzzTempDir());
            });
        }
        return true;
    }();
    (void)done;
}
