#pragma once
// Fuzz targets that log or write their input to a file do it in a directory
// of their own under /tmp, never in the source or build tree. The directory
// is entered only for the one call and left again, so libFuzzer's own
// relative corpus paths keep working. (The game itself never changes its
// directory; this is only the harness.)

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "Engine/Core/Log.h"

inline char* FuzzTempDir() {
    static char dir[] = "/tmp/wm_fuzz_XXXXXX";
    return dir;
}

class FuzzInTempDir {
public:
    FuzzInTempDir() {
        static bool made = [] {
            LogSetMirror(false);
            if (!mkdtemp(FuzzTempDir())) std::abort();
            std::atexit([] {
                std::string d = FuzzTempDir();
                unlink((d + "/Log.txt").c_str());
                unlink((d + "/input.dat").c_str());
                rmdir(d.c_str());
            });
            return true;
        }();
        (void)made;
        old_ = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (old_ < 0 || chdir(FuzzTempDir()) != 0) std::abort();
    }
    ~FuzzInTempDir() {
        if (fchdir(old_) != 0) std::abort();
        close(old_);
    }
    FuzzInTempDir(const FuzzInTempDir&) = delete;
    FuzzInTempDir& operator=(const FuzzInTempDir&) = delete;

private:
    int old_ = -1;
};
