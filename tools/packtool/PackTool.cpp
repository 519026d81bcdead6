// wm_packtool --out FILE --prefix PREFIX DIR...
//
// Stores every regular file under each DIR as PREFIX + its path, with
// backslashes ("Data\Menu\Main.ini"). Two files whose names are the same
// without regard to case (the game looks names up that way), in one DIR or
// in two, are refused: a hand-made file and a generated one of one name
// would otherwise leave one of them silently unused. Entries are sorted by name so the archive is
// the same for the same trees. Files and directories starting with "." are
// left out. The archive is written to a temporary file and renamed.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "tools/common/WriteThrough.h"
#include "tools/packtool/PackWriter.h"

namespace fs = std::filesystem;

namespace {

std::string Fold(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

bool ReadWhole(const fs::path& p, std::string& out) {
    std::ifstream f(p, std::ios::binary);
    if (!f) return false;
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return !f.bad();
}

bool Hidden(const fs::path& rel) {
    for (const auto& part : rel)
        if (!part.empty() && part.string()[0] == '.') return true;
    return false;
}

int Usage() {
    std::fprintf(stderr, "usage: wm_packtool --out FILE [--prefix PREFIX] DIR...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, prefix;
    std::vector<std::string> dirs;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (a == "--prefix" && i + 1 < argc)
            prefix = argv[++i];
        else if (!a.empty() && a[0] == '-')
            return Usage();
        else
            dirs.push_back(a);
    }
    if (out.empty() || dirs.empty()) return Usage();

    // folded name -> (stored name, source path).
    std::map<std::string, std::pair<std::string, fs::path>> files;
    bool clashes = false;
    for (const std::string& d : dirs) {
        std::error_code ec;
        if (!fs::is_directory(d, ec)) {
            std::fprintf(stderr, "wm_packtool: %s is not a directory, skipped\n", d.c_str());
            continue;
        }
        for (auto it = fs::recursive_directory_iterator(d, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file()) continue;
            fs::path rel = fs::relative(it->path(), d);
            if (Hidden(rel)) continue;
            std::string name = prefix;
            bool first = true;
            for (const auto& part : rel) {
                if (!first) name += '\\';
                name += part.string();
                first = false;
            }
            auto [at, added] = files.try_emplace(Fold(name), name, it->path());
            if (!added) {
                std::fprintf(stderr, "wm_packtool: %s: both %s and %s are \"%s\"; keep one of them\n",
                             out.c_str(), at->second.second.c_str(), it->path().c_str(), name.c_str());
                clashes = true;
            }
        }
        if (ec) {
            std::fprintf(stderr, "wm_packtool: cannot read %s: %s\n", d.c_str(), ec.message().c_str());
            return 1;
        }
    }

    if (clashes) return 1;
    std::vector<packwriter::Entry> entries;
    entries.reserve(files.size());
    for (const auto& [folded, f] : files) {
        packwriter::Entry e;
        e.name = f.first;
        if (!ReadWhole(f.second, e.data)) {
            std::fprintf(stderr, "wm_packtool: cannot read %s\n", f.second.c_str());
            return 1;
        }
        entries.push_back(std::move(e));
    }
    std::string bytes;
    if (!packwriter::BuildPack(entries, bytes)) {
        std::fprintf(stderr,
                     "wm_packtool: an entry cannot be stored (name over 255 characters or too big)\n");
        return 1;
    }
    if (!toolfile::WriteThrough("wm_packtool", out, bytes)) return 1;
    std::printf("wm_packtool: %zu entries, %zu bytes -> %s\n", entries.size(), bytes.size(), out.c_str());
    return 0;
}
