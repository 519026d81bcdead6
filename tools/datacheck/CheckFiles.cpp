#include "tools/datacheck/DataCheck.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <sstream>
#include <string>

namespace datacheck {

// Values of any script or ini that name a data file by its extension:
// relative to the data root or to the naming file's own folder.
void Checker::NamedFiles(const std::string& name, const std::string& text) {
    static const char* const kExts[] = {".bmp", ".jpg", ".pcx", ".tga", ".anm", ".ini",
                                        ".ogg", ".xm",  ".frm", ".ttf", ".txt"};
    auto isFile = [](const std::string& v) {
        const std::string l = Lower(v);
        for (char c : l)
            if (!std::isalnum(static_cast<unsigned char>(c)) && !std::strchr("_\\/.- ", c)) return false;
        return std::any_of(std::begin(kExts), std::end(kExts), [&](const char* e) {
            const size_t n = std::strlen(e);
            return l.size() > n && l.compare(l.size() - n, n, e) == 0;
        });
    };
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        const std::string l = Trim(line);
        if (l.empty() || l[0] == ';' || l.rfind("//", 0) == 0) continue;
        // The value only: after the keyword or the equals sign.
        size_t from = l[0] == '*' ? l.find_first_of(" \t") : l.find('=');
        if (from == std::string::npos) continue;
        const std::string value = l.substr(from + 1);
        for (const std::string& f : Split(value)) {
            if (!isFile(f)) continue;
            if (d.Has(f) || d.Has(DirOf(Norm(name)) + f)) continue;
            d.Problem(name, AtLine(number) + "missing file \"" + f + "\"");
        }
    }
}

void Checker::AllFiles() {
    // Every script and ini of the pack: the files its values name.
    for (const auto& [name, text] : d.files) {
        const std::string ext = fs::path(name).extension().string();
        // (the sound banks and the music list have checks of their own)
        const bool own = name.rfind("sound\\", 0) == 0 || name.rfind("music\\", 0) == 0;
        if ((ext == ".ini" || ext == ".anm" || ext == ".frm") && !own) NamedFiles(name, text);
        if (ext == ".anm") Animation("", name);
    }
}

}  // namespace datacheck
