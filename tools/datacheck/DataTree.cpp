/*
 * Fills the Data store from a pack or a directory tree and answers lookups on it. Both loaders key
 * a file by Norm(name), and the lookups normalise their argument the same way, so case, slash
 * direction and a leading Data folder do not matter. Has, Text and Need mark a found file in used,
 * from which the final list of unnamed files is drawn; Under and Show leave no mark.
 */
#include "tools/datacheck/DataCheck.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace datacheck {

std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// Case and slashes are settled before the prefix test, which relies on both: "/Data/Levels/A.txt"
// becomes "\data\levels\a.txt", loses the leading backslash, then the folder, and ends as
// "levels\a.txt".
std::string Norm(std::string s) {
    for (char& c : s) c = c == '/' ? '\\' : char(std::tolower(static_cast<unsigned char>(c)));
    while (!s.empty() && s[0] == '\\') s.erase(0, 1);
    if (s.rfind("data\\", 0) == 0) s.erase(0, 5);
    return s;
}

// Keeps the trailing backslash, so a file name can be appended directly; a name without a folder
// gives an empty string.
std::string DirOf(const std::string& name) {
    const size_t s = name.rfind('\\');
    return s == std::string::npos ? std::string() : name.substr(0, s + 1);
}

std::string ReadWhole(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Little-endian on any host, and 0 when the four bytes do not fit. The uint8_t casts stop bytes
// from 0x80 up from sign-extending over the higher ones.
uint32_t Le32(const std::string& b, size_t at) {
    if (at + 4 > b.size()) return 0;
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}

bool Data::Has(const std::string& name) {
    const std::string n = Norm(name);
    if (!files.count(n)) return false;
    used.insert(n);
    return true;
}
const std::string* Data::Text(const std::string& name) {
    const std::string n = Norm(name);
    auto it = files.find(n);
    if (it == files.end()) return nullptr;
    used.insert(n);
    return &it->second;
}
void Data::Problem(const std::string& where, const std::string& what) {
    problems.push_back((where.empty() ? std::string("(code)") : Show(where)) + ": " + what);
}
std::string Data::Show(const std::string& name) const {
    auto it = shown.find(Norm(name));
    return it == shown.end() ? name : it->second;
}
bool Data::Need(const std::string& where, const std::string& name, const char* what, int line) {
    if (Has(name)) return true;
    Problem(where, AtLine(line) + "missing " + what + " \"" + name + "\"");
    return false;
}
// dir is matched as a plain prefix of the key, so a trailing backslash is needed to keep out
// folders whose names merely start alike. The result holds normalised keys in map order.
std::vector<std::string> Data::Under(const std::string& dir, const std::string& ext) const {
    std::vector<std::string> out;
    const std::string d = Norm(dir), e = Lower(ext);
    for (const auto& f : files)
        if (f.first.rfind(d, 0) == 0 && f.first.size() >= e.size() &&
            f.first.compare(f.first.size() - e.size(), e.size(), e) == 0)
            out.push_back(f.first);
    return out;
}

bool LoadPack(const fs::path& path, Data& data) {
    const std::string b = ReadWhole(path);
    if (b.size() < 256) return false;
    uint32_t rec = Le32(b, 34);
    const uint32_t count = Le32(b, 38);
    // Records form a chain, each holding the offset of the next, so they need not be adjacent;
    // count also ends a chain that loops back.
    for (uint32_t i = 0; i < count && rec + 22 <= b.size(); ++i) {
        const uint32_t nameAt = Le32(b, rec), next = Le32(b, rec + 8);
        const uint32_t usize = Le32(b, rec + 12), csize = Le32(b, rec + 16);
        const size_t nameEnd = b.find('\0', nameAt);
        if (nameAt >= b.size() || nameEnd == std::string::npos || nameEnd + 1 + csize > b.size())
            return false;
        const std::string name = b.substr(nameAt, nameEnd - nameAt);
        std::string out(usize, '\0');
        uLongf len = usize;
        // len goes in as the room available and comes back as the bytes written, so a stream that
        // unpacks short of usize is rejected too.
        if (uncompress(reinterpret_cast<Bytef*>(out.data()), &len,
                       reinterpret_cast<const Bytef*>(b.data() + nameEnd + 1), csize) != Z_OK ||
            len != usize) {
            std::printf("%s: entry \"%s\" is damaged\n", path.string().c_str(), name.c_str());
            return false;
        }
        const std::string n = Norm(name);
        if (!data.files.count(n)) {  // the first of a name wins, as in the game
            data.files[n] = std::move(out);
            data.shown[n] = name;
        }
        rec = next;
    }
    return true;
}

void LoadTree(const fs::path& root, Data& data, bool over) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        std::string rel = fs::relative(it->path(), root).string();
        std::replace(rel.begin(), rel.end(), '/', '\\');
        const std::string n = Norm(rel);
        // Without over the earlier load wins, so the order of LoadTree calls decides which
        // duplicate is kept.
        if (data.files.count(n) && !over) continue;  // the hand-written tree first
        data.files[n] = ReadWhole(it->path());
        data.shown[n] = "Data\\" + rel;
    }
}

}  // namespace datacheck
