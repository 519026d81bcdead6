#pragma once
// How the build tools write their output: to path + ".tmp", renamed over
// path when the whole file is out, so a failed or interrupted run never
// leaves a half-written file under the real name.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace toolfile {

// False, with a line on stderr naming the tool, when the file could not be
// written; the temporary file is then removed and the old file stays.
inline bool WriteThrough(const char* tool, const std::string& path, const std::string& bytes) {
    namespace fs = std::filesystem;
    const std::string tmp = path + ".tmp";
    std::error_code ec;
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), std::streamsize(bytes.size()));
        f.close();
        if (!f) {
            std::fprintf(stderr, "%s: cannot write %s\n", tool, tmp.c_str());
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        std::fprintf(stderr, "%s: cannot rename to %s: %s\n", tool, path.c_str(), ec.message().c_str());
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace toolfile
