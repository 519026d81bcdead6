// wm_datacheck: proves the shipped data whole. Every file a shipped file
// names is there (pictures, animations with the sequences and events play
// waits on, sound samples, tunes, texts, menus, tips, levels, elements,
// items), every menu hotkey names a key, every stage's monsters are kinds
// the game knows, every text key the code and the menus ask for is in the
// text table; then it lists what in the pack nothing names (a report, not a
// fault). Usage:
//   wm_datacheck --pack Wobblemunk.dat [--src SOURCE_DIR] [--allow FILE]
//   wm_datacheck --data DATA_DIR --gen GENERATED_DIR [--src ...] [--allow ...]
// --over DIR lays the files of a tree over the data (the tests' broken
// cases).
// The trees mirror the game's data tree without "Data\". --src names the
// source tree, scanned for the text keys and sound names the code asks for
// by a literal (the keys it reaches through tables are listed in
// tools/datacheck/CodeTexts.txt). --allow names a file of problems
// accepted for now, one a line: a problem whose text holds a line's words
// is reported as allowed. Every problem is printed with the file that
// names what is missing (and its line, where a text file names it); exit
// status 1 when any is not allowed. The build runs it over every pack it
// makes, so such a problem stops the build.
// Where the game reads a name (a stage's monsters, lifts and tunes, the
// sound banks, the binary levels, the kinds of creatures and bullets), the
// checker reads it with the game's own readers and tables.

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/IniFile.h"
#include "Engine/Core/Script.h"
#include "Engine/Interface/KeyNames.h"
#include "Engine/Sound/Sound.h"
#include "play/Stage.h"
#include "play/StageData.h"
#include "play/actors/Actors.h"
#include "world/Constants.h"
#include "world/LevelFile.h"

namespace fs = std::filesystem;

namespace {

// The cast matters: tolower on a negative char is undefined, and bytes above 127 are negative
// where char is signed.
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

// The key a data name is found under: small case, "\" as the separator,
// no leading "Data\".
std::string Norm(std::string s) {
    // Case and separators are settled first, because the two steps below look for "\" and a small
    // "data\". So "/Data/Menu/Main.INI" becomes "menu\main.ini". Lookups in files and shown must
    // go through this key.
    for (char& c : s) c = c == '/' ? '\\' : char(std::tolower(static_cast<unsigned char>(c)));
    while (!s.empty() && s[0] == '\\') s.erase(0, 1);
    if (s.rfind("data\\", 0) == 0) s.erase(0, 5);
    return s;
}

// Keeps the trailing "\" so that a file name can be put straight after it. A name without a folder
// gives an empty string.
std::string DirOf(const std::string& name) {
    const size_t s = name.rfind('\\');
    return s == std::string::npos ? std::string() : name.substr(0, s + 1);
}

// A file that cannot be opened gives an empty string, the same as an empty file. Binary mode keeps
// the bytes as they are, which packs, levels and the UTF-16 table need.
std::string ReadWhole(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Reads four bytes, lowest first: 2C 01 00 00 gives 300. Past the end it gives 0, so a count in a
// cut-off file reads as none. The inner uint8_t keeps a byte above 127 from spreading its sign
// into the higher bits.
uint32_t Le32(const std::string& b, size_t at) {
    if (at + 4 > b.size()) return 0;
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}

// ---- the data ----

struct Data {
    std::map<std::string, std::string> files;  // Norm(name) -> bytes
    std::map<std::string, std::string> shown;  // Norm(name) -> name as stored
    // Keys of the files something has asked for, filled by Has and Text as a side effect of the
    // lookup. What is not in here at the end is printed as unused.
    std::set<std::string> used;
    std::vector<std::string> problems;

    // Also called for its side effect alone: asking for an optional file marks it used when it is
    // there, and reports nothing when it is not.
    bool Has(const std::string& name) {
        const std::string n = Norm(name);
        if (!files.count(n)) return false;
        used.insert(n);
        return true;
    }
    // The pointer is into the files map and stays good while the entry is neither replaced nor
    // removed; loading is over before the checks start. Null means there is no such file.
    const std::string* Text(const std::string& name) {
        const std::string n = Norm(name);
        auto it = files.find(n);
        if (it == files.end()) return nullptr;
        used.insert(n);
        return &it->second;
    }
    // An empty where stands for a name the program asks for itself. Show turns a key back into the
    // stored spelling, so the same problem found through two spellings gives the same line and is
    // merged in main.
    void Problem(const std::string& where, const std::string& what) {
        problems.push_back((where.empty() ? std::string("(code)") : Show(where)) + ": " + what);
    }
    std::string Show(const std::string& name) const {
        auto it = shown.find(Norm(name));
        return it == shown.end() ? name : it->second;
    }
    // Names a file must have; its problem names the file that asked.
    bool Need(const std::string& where, const std::string& name, const char* what) {
        if (Has(name)) return true;
        Problem(where, std::string("missing ") + what + " \"" + name + "\"");
        return false;
    }
    std::vector<std::string> Under(const std::string& dir, const std::string& ext) const {
        std::vector<std::string> out;
        // This is a plain prefix test on the whole key, so dir should end in "\", and files in
        // deeper folders match as well. The result holds keys, not stored names, and listing them
        // does not mark them used.
        const std::string d = Norm(dir), e = Lower(ext);
        for (const auto& f : files)
            if (f.first.rfind(d, 0) == 0 && f.first.size() >= e.size() &&
                f.first.compare(f.first.size() - e.size(), e.size(), e) == 0)
                out.push_back(f.first);
        return out;
    }
};

bool LoadPack(const fs::path& path, Data& data) {
    const std::string b = ReadWhole(path);
    if (b.size() < 256) return false;
    // The header holds the offset of the first record at 34 and the number of records at 38. A
    // record is 22 bytes long and is followed through the offset of the next one, so records need
    // not lie side by side.
    uint32_t rec = Le32(b, 34);
    const uint32_t count = Le32(b, 38);
    for (uint32_t i = 0; i < count && rec + 22 <= b.size(); ++i) {
        const uint32_t nameAt = Le32(b, rec), next = Le32(b, rec + 8);
        const uint32_t usize = Le32(b, rec + 12), csize = Le32(b, rec + 16);
        // A record points at its name, and the packed bytes start right after the name's closing
        // zero. All three must lie inside the file before anything is copied or unpacked.
        const size_t nameEnd = b.find('\0', nameAt);
        if (nameAt >= b.size() || nameEnd == std::string::npos || nameEnd + 1 + csize > b.size())
            return false;
        const std::string name = b.substr(nameAt, nameEnd - nameAt);
        std::string out(usize, '\0');
        uLongf len = usize;
        // len goes in as the room available and comes out as the bytes written. An entry that
        // unpacks without an error but to fewer bytes than its record says is damaged too.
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

// Without over, a name that is already loaded stays, so the tree loaded first wins. With over, the
// new file takes its place. A root that cannot be opened adds nothing.
void LoadTree(const fs::path& root, Data& data, bool over = false) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        std::string rel = fs::relative(it->path(), root).string();
        // Where paths use "/", the name is turned to "\" so that messages show it in the game's
        // form.
        std::replace(rel.begin(), rel.end(), '/', '\\');
        const std::string n = Norm(rel);
        if (data.files.count(n) && !over) continue;  // the hand-written tree first
        data.files[n] = ReadWhole(it->path());
        data.shown[n] = "Data\\" + rel;
    }
}

// ---- keyword scripts ----

// "*KEYWORD value" lines with their block depth; values trimmed, comments
// (";" or "//" at a line's start) skipped.
struct Line {
    std::string key;  // upper case, without "*"
    std::string value;
    int depth = 0;
    int number = 0;  // from 1
};

std::vector<Line> ScriptLines(const std::string& text) {
    std::vector<Line> out;
    std::istringstream in(text);
    std::string raw;
    int depth = 0;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        const std::string l = Trim(raw);
        if (l.empty() || l[0] == ';' || l.rfind("//", 0) == 0) continue;
        if (l == "{") {
            ++depth;
            continue;
        }
        if (l == "}") {
            depth = std::max(0, depth - 1);
            continue;
        }
        if (l[0] != '*') continue;
        size_t sp = l.find_first_of(" \t");
        Line line;
        line.key = l.substr(1, sp == std::string::npos ? std::string::npos : sp - 1);
        for (char& c : line.key) c = char(std::toupper(static_cast<unsigned char>(c)));
        line.value = sp == std::string::npos ? "" : Trim(l.substr(sp));
        line.depth = depth;
        line.number = number;
        out.push_back(line);
    }
    return out;
}

// The result has at least one part even for an empty value, which is why callers may take [0]
// unchecked. Separators side by side give empty parts: "A, B" split at ", \t" is "A", "", "B", so
// callers splitting that way skip the empty ones.
std::vector<std::string> Split(const std::string& v, const char* seps = ",") {
    std::vector<std::string> out;
    std::string cur;
    for (char c : v) {
        if (std::strchr(seps, c)) {
            out.push_back(Trim(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(Trim(cur));
    return out;
}

// "[Section]" -> key -> value (keys as written, trimmed).
using Ini = std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>;

Ini ReadIni(const std::string& text) {
    Ini out;
    std::istringstream in(text);
    std::string raw;
    while (std::getline(in, raw)) {
        const std::string l = Trim(raw);
        if (l.empty() || l[0] == ';') continue;
        if (l[0] == '[') {
            // A section seen twice gives two entries, in file order. Without the "]" the rest of
            // the line is taken as the name.
            out.push_back({l.substr(1, l.find(']') - 1), {}});
            continue;
        }
        const size_t eq = l.find('=');
        // Keys before the first section have nowhere to go and are skipped. The line is cut at its
        // first "=", so a value may hold further ones.
        if (eq == std::string::npos || out.empty()) continue;
        out.back().second.push_back({Trim(l.substr(0, eq)), Trim(l.substr(eq + 1))});
    }
    return out;
}

// Sequence name (lower case) -> its events (lower case).
using Sequences = std::map<std::string, std::set<std::string>>;

Sequences ReadSequences(const std::string& text) {
    Sequences out;
    std::string current;
    for (const Line& l : ScriptLines(text)) {
        if (l.key == "ANIMATION" && l.depth == 0) {
            current = Lower(Split(l.value)[0]);
            // Naming the entry creates it, so a sequence without events is still known to exist.
            out[current];
        } else if (l.key == "EVENT" && !current.empty()) {
            out[current].insert(Lower(Split(l.value)[0]));
        }
    }
    return out;
}

// ---- the checks ----

struct Need {
    // Plain pointers, not copies: the text behind them has to live until the list has been
    // checked.
    const char* sequence;
    const char* event;  // null: the sequence alone
};

const char* const kPictureExts[] = {".bmp", ".pcx", ".tga", ".jpg"};
// An INI file over text the checker holds, read by the game's INI reader.
class TextIni : public IniFile {
public:
    explicit TextIni(const std::string& text) : IniFile(nullptr) {
        Data = static_cast<FileBuffer>(std::malloc(text.size() + 2));  // freed as a loaded file is
        if (!Data) return;
        std::memcpy(Data, text.data(), text.size());
        Data[text.size()] = Data[text.size() + 1] = 0;
    }
};

// The line (from 1) where the game's INI reader finds key in section: the
// header equal to the name, else the first that begins with it; the key
// equal with case, trailing blanks cut. 0 when it is nowhere.
int IniLine(const std::string& text, const std::string& section, const std::string& key) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
    }
    int exact = -1, prefix = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty() || lines[i][0] != '[') continue;
        const std::string head = lines[i].substr(1, lines[i].find(']') - 1);
        if (head == section && exact < 0) exact = int(i);
        if (head.rfind(section, 0) == 0 && prefix < 0) prefix = int(i);
    }
    const int from = exact >= 0 ? exact : prefix;
    if (from < 0) return 0;
    for (size_t i = size_t(from) + 1; i < lines.size() && (lines[i].empty() || lines[i][0] != '['); ++i) {
        const size_t eq = lines[i].find('=');
        if (eq == std::string::npos) continue;
        std::string k = lines[i].substr(0, eq);
        while (!k.empty() && k.back() == ' ') k.pop_back();
        if (k == key) return int(i) + 1;
    }
    return 0;
}

std::string AtLine(int line) { return line > 0 ? "line " + std::to_string(line) + ": " : std::string(); }

struct Checker {
    explicit Checker(Data& data) : d(data) {}
    Data& d;
    std::set<std::string> sounds;    // "group.name", small case
    std::set<std::string> tunes;     // small case
    std::set<std::string> texts;     // as written
    std::set<std::string> elements;  // small case
    std::set<std::string> items;     // small case
    std::set<std::string> monsterKinds;
    // Holds two sorts of key: "path|folder" for a script whose pictures were checked, and the path
    // alone once its surplus sequences were reported.
    std::set<std::string> anmChecked;

    // Every *SURFACE picture of an animation script, relative to dir.
    const std::string* Animation(const std::string& where, const std::string& path, std::string dir = "") {
        // Without a folder the pictures are looked for beside the script. The stored spelling is
        // used so that a missing picture is reported in readable form.
        if (dir.empty()) {
            std::string shown = d.Show(path);
            if (Lower(shown).rfind("data\\", 0) == 0) shown.erase(0, 5);
            dir = DirOf(shown);
        }
        const std::string* text = d.Text(path);
        if (!text) {
            d.Problem(where, "missing animation \"" + path + "\"");
            return nullptr;
        }
        // A script asked for again skips the picture checks but still returns its text, which
        // Sequences needs. The folder is part of the key because the same script with another
        // folder names other pictures.
        if (!anmChecked.insert(Norm(path) + "|" + Norm(dir)).second) return text;
        // The game reads the first 31 sequences of a script (slot 0 is none).
        std::vector<std::string> sequences;
        for (const Line& l : ScriptLines(*text))
            if (l.key == "ANIMATION" && l.depth == 0) sequences.push_back(Split(l.value)[0]);
        // With 33 sequences, those at index 31 and 32 are listed. The second test keeps the report
        // to one even when the script is checked with several folders.
        if (sequences.size() > 31 && anmChecked.insert(Norm(path)).second) {
            std::string dropped;
            for (size_t i = 31; i < sequences.size(); ++i)
                dropped += (i > 31 ? ", \"" : "\"") + sequences[i] + "\"";
            d.Problem(path, "more sequences than the game reads (" + std::to_string(sequences.size()) +
                                " of 31): " + dropped + " never play");
        }
        for (const Line& l : ScriptLines(*text))
            if (l.key == "FILES")
                for (const std::string& f : Split(l.value, ", \t"))
                    if (!f.empty()) {
                        d.Need(path, dir + f + ".bmp", "picture");
                        d.Has(dir + f + "a.bmp");  // an alpha companion, when there is one
                    }
        return text;
    }

    void Sequences(const std::string& path, const std::vector<Need>& needs) {
        const std::string* text = Animation("", path);
        if (!text) return;
        // The leading "::" picks the type; inside Checker the plain name is this method.
        const ::Sequences s = ReadSequences(*text);
        // Names are compared in small case. When the sequence itself is missing, only that is
        // reported for this entry and not its event.
        for (const Need& n : needs) {
            auto it = s.find(Lower(n.sequence));
            if (it == s.end())
                d.Problem(path, std::string("no sequence \"") + n.sequence + "\"");
            else if (n.event && !it->second.count(Lower(n.event)))
                d.Problem(path,
                          std::string("sequence \"") + n.sequence + "\" has no event \"" + n.event + "\"");
        }
    }

    void Sound(const std::string& where, const std::string& name) {
        // An empty name means no sound and passes. Names are compared in small case, as Banks
        // stored them.
        if (name.empty() || sounds.count(Lower(name))) return;
        d.Problem(where, "sound \"" + name + "\" is in no sound bank");
    }

    void TextKey(const std::string& where, const std::string& key) {
        // Unlike sounds and elements, text keys are compared exactly as written, so a difference
        // in case is a problem.
        if (!key.empty() && !texts.count(key))
            d.Problem(where, "text key \"" + key + "\" is not in the text table");
    }

    // The banks as the game's sound loader walks them: each *SOUND block
    // and the last *FILE in it.
    void Banks() {
        for (const char* g : kFXSoundGroups) {
            const std::string bank = std::string("Sound\\") + g + ".ini";
            const std::string* text = d.Text(bank);
            if (!text) {
                d.Problem("", "missing sound bank \"" + bank + "\"");
                continue;
            }
            FXForEachSoundBlock(text->c_str(), [&](const char* name, const char* start, const char* end) {
                char key[64], file[128] = "";
                for (const char* p = start; (p = Script::NextKeyword(p, end, key, sizeof key)) != nullptr;)
                    if (Lower(key) == "file") Script::ReadValue(p, file, sizeof file, 1);
                if (!file[0]) return;
                d.Need(bank, std::string("Sound\\") + file, "sample");
                sounds.insert(Lower(std::string(g) + "." + name));
            });
        }
    }

    void Music() {
        const std::string list = "Music\\Music.ini";
        const std::string* text = d.Text(list);
        if (!text) return d.Problem("", "missing music list \"" + list + "\"");
        std::string name;
        for (const Line& l : ScriptLines(*text)) {
            if (l.key == "MUSIC") name = l.value;
            if (l.key == "FILE" && !name.empty()) {
                d.Need(list, "Music\\" + l.value, "tune");
                // A tune is known by its MUSIC name, not by its file, and is recorded even when
                // the file is missing.
                tunes.insert(Lower(name));
            }
        }
    }

    void TextTable() {
        const std::string table = "Texts\\eng\\str_eng.txt";
        const std::string* raw = d.Text(table);
        if (!raw) return d.Problem("", "missing text table \"" + table + "\"");
        // UTF-16LE; keys are ASCII: ":>Key=".
        std::string narrow;
        // Two bytes make one unit, low byte first. Anything outside ASCII becomes "?", which keeps
        // one character for each unit; the values are not needed, only the keys.
        for (size_t i = 0; i + 1 < raw->size(); i += 2) {
            const unsigned c = unsigned(uint8_t((*raw)[i])) | unsigned(uint8_t((*raw)[i + 1])) << 8;
            narrow += c < 128 ? char(c) : '?';
        }
        for (size_t at = narrow.find(":>"); at != std::string::npos; at = narrow.find(":>", at + 2)) {
            const size_t eq = narrow.find('=', at);
            // For ":>Hello=" the mark is at 0 and the "=" at 7, so the key is the 5 characters
            // from 2.
            if (eq != std::string::npos) texts.insert(narrow.substr(at + 2, eq - at - 2));
        }
    }

    // Values of any script or ini that name a data file by its extension:
    // relative to the data root or to the naming file's own folder.
    void NamedFiles(const std::string& name, const std::string& text) {
        static const char* const kExts[] = {".bmp", ".jpg", ".pcx", ".tga", ".anm", ".ini",
                                            ".ogg", ".xm",  ".frm", ".ttf", ".txt"};
        auto isFile = [](const std::string& v) {
            const std::string l = Lower(v);
            // A value with any other character, such as the "%" of a name pattern, is not taken
            // for a file name.
            for (char c : l)
                if (!std::isalnum(static_cast<unsigned char>(c)) && !std::strchr("_\\/.- ", c)) return false;
            return std::any_of(std::begin(kExts), std::end(kExts), [&](const char* e) {
                const size_t n = std::strlen(e);
                // Longer than the extension, so ".bmp" alone does not count as a file.
                return l.size() > n && l.compare(l.size() - n, n, e) == 0;
            });
        };
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            const std::string l = Trim(line);
            if (l.empty() || l[0] == ';' || l.rfind("//", 0) == 0) continue;
            // The value only: after the keyword or the equals sign.
            size_t from = l[0] == '*' ? l.find_first_of(" \t") : l.find('=');
            if (from == std::string::npos) continue;
            const std::string value = l.substr(from + 1);
            // Each part between commas is judged by itself: of "back.bmp, 10" only the first is
            // looked up.
            for (const std::string& f : Split(value)) {
                if (!isFile(f)) continue;
                if (d.Has(f) || d.Has(DirOf(Norm(name)) + f)) continue;
                d.Problem(name, "missing file \"" + f + "\"");
            }
        }
    }

    void Menu(const std::string& name, const std::string& text) {
        std::string anim;
        for (const Line& l : ScriptLines(text)) {
            if (l.key == "TEXT_LANG" || l.key == "TIP_LANG") TextKey(name, Split(l.value)[0]);
            // The game reads the name up to a tab; an unknown one is no key at all.
            if (l.key == "HOTKEY" && l.depth > 0) {
                const std::string key = Trim(l.value.substr(0, l.value.find('\t')));
                if (!key.empty() && KeyNameToCode(key.c_str()) == 0)
                    d.Problem(name,
                              "line " + std::to_string(l.number) + ": HOTKEY \"" + key + "\" names no key");
            }
            if (l.key == "ANIMATION" && l.depth > 0) {
                const auto parts = Split(l.value);
                anim = parts[0];
                Animation(name, anim, parts.size() > 1 ? Norm(parts[1]) : std::string());
            }
            if (l.key == "ACTION" && !anim.empty() && d.Text(anim)) {
                const ::Sequences s = ReadSequences(*d.Text(anim));
                if (!s.count(Lower(l.value)))
                    d.Problem(name, "animation \"" + anim + "\" has no sequence \"" + l.value + "\"");
            }
        }
    }

    void Items() {
        const std::string file = "Items\\items.ini";
        const std::string* text = d.Text(file);
        if (!text) return d.Problem("", "missing item list \"" + file + "\"");
        std::string item;
        for (const Line& l : ScriptLines(*text)) {
            if (l.key == "ITEM") item = l.value, items.insert(Lower(item));
            if (l.key == "SOUND") Sound(file, l.value);
            if (l.key == "NUMBER") {
                char pic[64];
                // NUMBER 7 asks for Animation\Items\Item_007.ANM. The file is tested here first so
                // that the problem can name the item; Animation then checks the pictures it lists.
                std::snprintf(pic, sizeof pic, "Animation\\Items\\Item_%03d.ANM", std::atoi(l.value.c_str()));
                if (d.Has(pic))
                    Animation(file, pic);
                else
                    d.Problem(file, "item \"" + item + "\" has no picture \"" + pic + "\"");
            }
        }
    }

    // The groups an episode names, their element definitions and graphics.
    void Elements(const std::string& groupsFile) {
        const std::string* text = d.Text(groupsFile);
        if (!text) return d.Problem("", "missing group list \"" + groupsFile + "\"");
        for (const Line& l : ScriptLines(*text)) {
            if (l.key != "GROUP") continue;
            const std::string file = "Elements\\" + l.value + ".ini";
            const std::string* defs = d.Text(file);
            if (!defs) {
                d.Problem(groupsFile, "missing element group \"" + file + "\"");
                continue;
            }
            // Paths and members are only gathered while reading and are matched afterwards, so a
            // group's PATH may stand below the elements that belong to it.
            std::map<std::string, std::string> paths;  // group -> path
            std::string group, element;
            std::vector<std::pair<std::string, std::string>> members;  // element, group
            for (const Line& e : ScriptLines(*defs)) {
                // Starting a group ends the element before it, and the other way round. That way a
                // PATH goes to a group and BELONGS_TO_GROUP to an element, and not to whatever was
                // open earlier.
                if (e.depth == 0 && e.key == "GROUP") group = Lower(e.value), element.clear();
                if (e.depth == 0 && e.key == "ELEMENT") element = e.value, group.clear();
                if (e.key == "PATH" && !group.empty()) paths[group] = e.value;
                // An element without this line does not become a member, is not recorded in
                // elements, and is later reported as defined in no group where a level uses it.
                if (e.key == "BELONGS_TO_GROUP" && !element.empty())
                    members.push_back({element, Lower(e.value)});
                if (e.key == "SOUND") Sound(file, e.value);
            }
            for (const auto& [name, g] : members) {
                elements.insert(Lower(name));
                const std::string dir = "Elements\\" + (paths.count(g) ? paths[g] : std::string()) + "\\";
                bool found = false;
                // The loop goes on after a hit, so pictures of the same name with other extensions
                // are marked used too. The "m" and "a" companions are optional and only marked.
                for (const char* ext : kPictureExts)
                    if (d.Has(dir + name + ext)) {
                        found = true;
                        for (const char* side : {"m", "a"}) d.Has(dir + name + side + ext);
                    }
                if (d.Has(dir + name + ".anm")) {
                    found = true;
                    Animation(file, dir + name + ".anm", dir);
                }
                if (d.Has(dir + name + "m.anm")) Animation(file, dir + name + "m.anm", dir);
                if (!found) d.Problem(file, "element \"" + name + "\" has no picture or animation in " + dir);
            }
        }
    }

    // Where a compiled level's source names a thing: "Data\\...lvs: line N"
    // (the source is packed beside it), else the compiled level itself.
    std::string SourceLine(const std::string& level, const char* keyword, const std::string& name) {
        const std::string src = level + ".lvs";
        const std::string* text = d.Text(src);
        if (!text) return d.Show(level) + ": ";
        std::istringstream in(*text);
        int number = 0;
        for (std::string l; std::getline(in, l);) {
            ++number;
            std::istringstream words(l);
            std::string first, second, third;
            words >> first >> second >> third;
            const std::string& named = first == "TILE" ? third : second;
            if (first == keyword && (named == name || named == "\"" + name + "\""))
                return d.Show(src) + ": line " + std::to_string(number) + ": ";
        }
        return d.Show(src) + ": ";
    }

    void Element(const std::string& where, const std::string& name, int line = 0) {
        if (!name.empty() && !elements.count(Lower(name)))
            d.Problem(where, AtLine(line) + "element \"" + name + "\" is defined in no group");
    }

    // The binary level through the game's level reader: background,
    // elements, items and sounds by name.
    void LevelFile(const std::string& file) {
        const std::string* b = d.Text(file);
        if (!b) return;
        levelfile::LevelFileData level;
        levelfile::ReadReport report;
        if (!levelfile::Read(reinterpret_cast<const uint8_t*>(b->data()), b->size(), level, report))
            return d.Problem(file, "not a level file");
        auto problem = [&](const char* keyword, const std::string& name, const std::string& what) {
            d.problems.push_back(SourceLine(file, keyword, name) + what);
        };
        auto element = [&](const char* keyword, const std::string& name) {
            if (!name.empty() && !elements.count(Lower(name)))
                problem(keyword, name, "element \"" + name + "\" is defined in no group");
        };
        element("BACKGROUND", level.background);
        for (const levelfile::ElementRecord& e : level.elements) {
            element("ELEMENT", e.name);
            element("TILE", e.name);
        }
        for (const levelfile::ItemRecord& i : level.items)
            if (!items.count(Lower(i.name)))
                problem("ITEM", i.name, "item \"" + i.name + "\" is not in Items\\items.ini");
        for (const levelfile::SoundRecord& so : level.sounds)
            if (!so.name.empty() && !sounds.count(Lower(so.name)))
                problem("SOUND", so.name, "sound \"" + so.name + "\" is in no sound bank");
    }

    // A stage's level data as the stage load reads it: the monsters of
    // "Level Data" from "monster 1" on, up to the first missing number, each
    // through the game's own reader of a monster line; the music; the lifts.
    void LevelData(const std::string& file) {
        const std::string* text = d.Text(file);
        if (!text) return;
        TextIni ini(*text);
        const char* kSection = "Level Data";
        ini.SetSection(kSection);
        char value[256];
        std::set<std::string> read;
        bool misspelt = false;
        for (int i = 1;; ++i) {
            char key[32];
            std::snprintf(key, sizeof key, "monster %d", i);
            if (ini.GetString(nullptr, key, "", value, sizeof value) == 0) break;
            read.insert(key);
            MonsterEntry entry;
            char name[64];
            if (!StageData::ParseMonster(value, entry, name, sizeof name)) {
                d.Problem(file,
                          AtLine(IniLine(*text, kSection, key)) + "monster \"" + name +
                              "\" is no kind the game knows (the stage stops reading its monsters there)");
                misspelt = true;
                break;
            }
            if (entry.kind != KindHero1 && entry.kind != KindHero2)
                monsterKinds.insert(CreatureKindNames[entry.kind]);
        }
        // The first monster line the loop above never reached: after a gap
        // in the numbers, or its key in other letters. It and the ones after
        // it are dropped.
        for (const auto& [section, keys] : ReadIni(*text)) {
            if (misspelt || Lower(section).rfind("level data", 0) != 0) continue;
            for (const auto& [k, v] : keys)
                if (Lower(k).rfind("monster ", 0) == 0 && !read.count(k)) {
                    d.Problem(file,
                              AtLine(IniLine(*text, section, k)) + "\"" + k +
                                  "\" is never read: the stage reads \"monster 1\" on, in small letters, up "
                                  "to the first number missing");
                    break;
                }
            break;
        }
        ini.SetSection(kSection);
        if (ini.GetString(nullptr, "music", "continue", value, sizeof value) && Lower(value) != "continue" &&
            !tunes.count(Lower(value)))
            d.Problem(file, AtLine(IniLine(*text, kSection, "music")) + "tune \"" + value +
                                "\" is not in Music\\Music.ini");
        for (int i = 1;; ++i) {
            char section[32];
            std::snprintf(section, sizeof section, "Lift %d", i);
            if (!ini.SetNumberedSection(section)) break;
            ini.GetString(nullptr, "Image", "", value, sizeof value);
            Element(file, value, IniLine(*text, section, "Image"));
        }
        for (const auto& [section, keys] : ReadIni(*text))
            for (const auto& [k, v] : keys)
                if (Lower(section).rfind("sound", 0) == 0 && Lower(k) == "name") Sound(file, v);
    }

    void Episode(const std::string& path) {
        const std::string dir = "Levels\\" + path + "\\";
        TextKey("Levels\\Levels.txt", "Episode_" + path);
        d.Has(dir + "image.jpg");
        d.Has(dir + "progress_files.ini");
        const std::string* ep = d.Text(dir + "episode.ini");
        if (!ep) return d.Problem("Levels\\Levels.txt", "missing episode \"" + dir + "episode.ini\"");
        Elements(dir + "groups.ini");
        for (const auto& [section, keys] : ReadIni(*ep))
            for (const auto& [k, v] : keys)
                if (k == "Default background") Element(dir + "episode.ini", v);
        if (const std::string* gs = d.Text(dir + "global_sounds.ini")) {
            TextIni ini(*gs);
            for (int i = 0;; ++i) {
                char section[32], name[64];
                std::snprintf(section, sizeof section, "Sound %d", i);
                if (!ini.SetNumberedSection(section)) break;
                ini.GetString(nullptr, "Name", "", name, sizeof name);
                if (name[0] && !sounds.count(Lower(name)))
                    d.Problem(dir + "global_sounds.ini", AtLine(IniLine(*gs, section, "Name")) + "sound \"" +
                                                             name + "\" is in no sound bank");
            }
        }
        if (const std::string* pl = d.Text(dir + "music_list.ini"))
            for (const Line& l : ScriptLines(*pl))
                if (l.key == "TRACK" && !tunes.count(Lower(Split(l.value, ", \t")[0])))
                    d.Problem(dir + "music_list.ini",
                              "tune \"" + Split(l.value, ", \t")[0] + "\" is not in Music\\Music.ini");

        // The stages up to last_stage, then the secret ones that exist.
        int last = 61;
        if (const std::string* c = d.Text(dir + "const.ini"))
            for (const auto& [section, keys] : ReadIni(*c))
                for (const auto& [k, v] : keys)
                    if (k == "last_stage") last = std::atoi(v.c_str());
        std::vector<int> stages;
        for (int n = 1; n < last && n < 111; ++n) stages.push_back(n);
        for (int n = 111; n <= 115; ++n) stages.push_back(-n);
        for (int s : stages) {
            const int n = s < 0 ? -s : s;
            char level[96];
            std::snprintf(level, sizeof level, "%sLevel_%03d_%03d", dir.c_str(), (n - 1) % 10, (n - 1) / 10);
            if (!d.Has(level)) {
                if (s > 0)
                    d.Problem(dir + "const.ini", "stage " + std::to_string(n) +
                                                     " (below last_stage) has no level \"" + level + "\"");
                continue;
            }
            LevelFile(level);
            if (!d.Has(std::string(level) + ".ini"))
                d.Problem(level, "stage " + std::to_string(n) + " has no level data \"" + level + ".ini\"");
            LevelData(std::string(level) + ".ini");
            d.Has(std::string(level) + ".txt");
        }
        // Every level of the grid, even past the stages, is loaded when switched to.
        for (const std::string& f : d.Under(dir, ".ini"))
            if (f.find("\\level_") != std::string::npos) LevelData(f);

        // The bullets of the kinds that play: the heroes and the stages' monsters.
        if (const std::string* c = d.Text(dir + "const.ini")) {
            std::set<std::string> playing(monsterKinds);
            playing.insert("hero1");
            playing.insert("hero2");
            for (const auto& [section, keys] : ReadIni(*c))
                for (const auto& [k, v] : keys) {
                    const size_t dot = k.find(".weapon");
                    if (dot == std::string::npos || dot + 7 != k.size() ||
                        !playing.count(Lower(k.substr(0, dot))))
                        continue;
                    if (Bullets::KindByName(v.c_str()) < 0) {
                        if (!v.empty())
                            d.Problem(dir + "const.ini", "weapon \"" + v + "\" is no bullet kind");
                        continue;
                    }
                    Animation(dir + "const.ini", "Animation\\Bullets\\" + v + ".anm", "Animation\\Bullets\\");
                }
        }
    }

    // The literal after each call of one of the names, up to its quote.
    static std::vector<std::string> CallLiterals(const std::string& body, const char* call) {
        std::vector<std::string> out;
        const std::string open = std::string(call) + "(\"";
        for (size_t at = body.find(open); at != std::string::npos; at = body.find(open, at + 1)) {
            // The name must not be the tail of a longer one. Searching for Text skips the one
            // inside GetText, which is searched for by itself.
            if (at > 0 && (std::isalnum(static_cast<unsigned char>(body[at - 1])) || body[at - 1] == '_'))
                continue;
            const size_t from = at + open.size(), end = body.find('"', from);
            if (end == std::string::npos) break;
            const std::string lit = body.substr(from, end - from);
            // A literal with "%" is filled in at run time and is no key as it stands. One with a
            // backslash holds an escape, perhaps an escaped quote at which the search above
            // stopped too early.
            if (lit.find('%') == std::string::npos && lit.find('\\') == std::string::npos) out.push_back(lit);
        }
        return out;
    }

    // Every string literal of a source, escapes kept as written.
    static std::vector<std::string> Literals(const std::string& body) {
        std::vector<std::string> out;
        for (size_t i = 0; i < body.size(); ++i) {
            // Line comments are stepped over, since a quote or apostrophe in their prose would be
            // taken for the start of a literal.
            if (body[i] == '/' && i + 1 < body.size() && body[i + 1] == '/') {
                i = body.find('\n', i);
                if (i == std::string::npos) break;
            } else if (body[i] == '\'') {
                // Character constants are skipped whole, or the quote in '"' would open a string.
                // A backslash takes the next character with it, so '\'' ends at the right place.
                for (++i; i < body.size() && body[i] != '\''; ++i)
                    if (body[i] == '\\') ++i;
            } else if (body[i] == '"') {
                std::string lit;
                for (++i; i < body.size() && body[i] != '"' && body[i] != '\n'; ++i) {
                    // Both characters of an escape are kept, so an escaped quote does not end the
                    // literal and MarkPattern can tell a separator from other escapes.
                    if (body[i] == '\\' && i + 1 < body.size()) lit += body[i++];
                    lit += body[i];
                }
                out.push_back(lit);
            }
        }
        return out;
    }

    void CodeNames(const fs::path& src) {
        std::set<std::string> optional;
        std::ifstream opt(src / "tools/datacheck/OptionalFiles.txt");
        for (std::string line; std::getline(opt, line);) {
            line = Trim(line);
            // Names listed here may be missing from the data although the code spells them out.
            // Without the list file the set is empty and all such names are required.
            if (!line.empty() && line[0] != '#') optional.insert(Norm(line));
        }
        std::error_code ec;
        for (const char* top : {"Engine", "world", "play", "menus"}) {
            for (auto it = fs::recursive_directory_iterator(src / top, ec);
                 !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
                const std::string ext = it->path().extension().string();
                if (ext != ".cpp" && ext != ".h") continue;
                const std::string body = ReadWhole(it->path());
                const std::string where = fs::relative(it->path(), src).string();
                for (const char* call : {"GetText", "Text"})
                    for (const std::string& k : CallLiterals(body, call)) TextKey(where, k);
                for (const std::string& s : CallLiterals(body, "FXPlaySound")) Sound(where, s);
                // Names the code asks for, by pattern: they count as used.
                for (const std::string& lit : Literals(body)) {
                    // The source writes a separator as two backslashes. A literal with neither
                    // that nor a dot cannot name a data file.
                    if (lit.find("\\\\") == std::string::npos && lit.find('.') == std::string::npos) continue;
                    MarkPattern(lit);
                    // A whole name spelt out ("Menu\\Main.ini") must be there.
                    std::string name;
                    // Undoes the escapes, so that the name can be looked up with single
                    // separators.
                    for (size_t i = 0; i < lit.size(); ++i)
                        name += lit[i] == '\\' && i + 1 < lit.size() ? lit[++i] : lit[i];
                    const size_t dot = name.rfind('.');
                    // Only a complete name is required to exist: no printf field, at least one
                    // folder, and an extension of 2 to 4 characters after the dot, as in ".xm" or
                    // ".ini". The other literals have at most marked files as used.
                    if (lit.find('%') != std::string::npos || name.find('\\') == std::string::npos ||
                        dot == std::string::npos || name.size() - dot < 3 || name.size() - dot > 5 ||
                        name.find('\\', dot) != std::string::npos || optional.count(Norm(name)))
                        continue;
                    d.Need(where, name, "file");
                }
            }
        }
        std::ifstream list(src / "tools/datacheck/CodeTexts.txt");
        for (std::string line; std::getline(list, line);) {
            line = Trim(line);
            // Keys the code builds or reads from tables cannot be found by the scan, so the list
            // names them; blank lines and those starting with "#" are skipped.
            if (!line.empty() && line[0] != '#') TextKey("tools/datacheck/CodeTexts.txt", line);
        }
    }

    // Whether name matches pattern, where "*" stands for any run.
    static bool Glob(const char* p, const char* n) {
        if (!*p) return !*n;
        // A star first tries to stand for nothing, then takes one character and tries again, so
        // "a*c" matches both "ac" and "abc".
        if (*p == '*') return Glob(p + 1, n) || (*n && Glob(p, n + 1));
        return *n && *p == *n && Glob(p + 1, n + 1);
    }

    // A C literal with "\\" separators and printf fields, as a pattern.
    void MarkPattern(const std::string& lit) {
        std::string glob;
        for (size_t i = 0; i < lit.size(); ++i) {
            if (lit[i] == '\\' && i + 1 < lit.size()) {
                // The \1 stands for a character that file names do not hold, so a literal with a
                // line break or the like matches no file.
                glob += lit[++i] == '\\' ? '\\' : '\1';  // other escapes match nothing
            } else if (lit[i] == '%') {
                // Steps over the width and precision to the conversion letter, which is dropped
                // with them: "Item_%03d.ANM" becomes "item_*.anm".
                size_t j = i + 1;
                while (j < lit.size() && (std::isdigit(static_cast<unsigned char>(lit[j])) || lit[j] == '.'))
                    ++j;
                // Fields side by side need only one star, which matches the same names and saves
                // Glob from trying the splits between them.
                if (glob.empty() || glob.back() != '*') glob += '*';
                i = j;
            } else {
                glob += char(std::tolower(static_cast<unsigned char>(lit[i])));
            }
        }
        if (glob.rfind("data\\", 0) == 0) glob.erase(0, 5);
        // A pattern of fields and an extension only ("%s\\%s.bmp") names
        // nothing in particular.
        // Nor one without an extension of its own ("Levels\\%s").
        const size_t dot = glob.rfind('.');
        if (dot == std::string::npos || glob.find_first_of("*\\", dot) != std::string::npos) return;
        const std::string stem = glob.substr(0, dot);
        // Fewer than three letters or digits before the extension say too little: a pattern like
        // "*\*.bmp" would mark nearly all pictures as used and empty the report.
        if (std::count_if(stem.begin(), stem.end(),
                          [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }) < 3)
            return;
        for (const auto& f : d.files)
            if (Glob(glob.c_str(), f.first.c_str())) d.used.insert(f.first);
    }
};

}  // namespace

int main(int argc, char** argv) {
    fs::path pack, data, gen, src, allow, over;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--pack")) pack = argv[i + 1];
        if (!std::strcmp(argv[i], "--data")) data = argv[i + 1];
        if (!std::strcmp(argv[i], "--gen")) gen = argv[i + 1];
        if (!std::strcmp(argv[i], "--src")) src = argv[i + 1];
        if (!std::strcmp(argv[i], "--allow")) allow = argv[i + 1];
        if (!std::strcmp(argv[i], "--over")) over = argv[i + 1];
    }
    Data d;
    if (!pack.empty()) {
        if (!LoadPack(pack, d)) {
            std::printf("%s: not a readable pack\n", pack.string().c_str());
            return 1;
        }
    } else if (!data.empty() && !gen.empty()) {
        LoadTree(data, d);
        LoadTree(gen, d);
    } else {
        std::fprintf(stderr,
                     "usage: wm_datacheck --pack FILE | --data DIR --gen DIR [--src DIR] [--allow FILE]\n");
        return 2;
    }

    if (!over.empty()) LoadTree(over, d, true);
    Checker c(d);
    c.TextTable();
    c.Banks();
    c.Music();
    c.Items();
    if (const std::string* list = d.Text("Levels\\Levels.txt")) {
        for (const Line& l : ScriptLines(*list))
            if (l.key == "PATH") c.Episode(l.value);
    } else {
        d.Problem("", "missing episode list \"Levels\\Levels.txt\"");
    }
    for (const std::string& m : d.Under("Menu\\", ".ini")) c.Menu(m, d.files[m]);
    // The loading screen's lines: "TextN = key, x, y, size, colour".
    for (const std::string& f : d.Under("Pics\\", ".ini"))
        for (const auto& [section, keys] : ReadIni(d.files[f]))
            for (const auto& [k, v] : keys)
                if (Lower(k).rfind("text", 0) == 0) c.TextKey(f, Split(v)[0]);
    if (const std::string* tips = d.Text("Texts\\Tips.ini")) c.Menu("Texts\\Tips.ini", *tips);
    // Every script and ini of the pack: the files its values name.
    for (const auto& [name, text] : d.files) {
        const std::string ext = fs::path(name).extension().string();
        // (the sound banks and the music list have checks of their own)
        const bool own = name.rfind("sound\\", 0) == 0 || name.rfind("music\\", 0) == 0;
        if ((ext == ".ini" || ext == ".anm" || ext == ".frm") && !own) c.NamedFiles(name, text);
        if (ext == ".anm") c.Animation("", name);
    }
    if (!src.empty()) c.CodeNames(src);

    // What the heroes' drawing plays and waits on.
    const std::vector<Need> hero = {
        {"Stay", nullptr},  {"Move", "End1"},        {"Bonus", "End1"},  {"Jump", nullptr},
        {"Attack", "Fire"}, {"Attack", "EndAttack"}, {"PainIn", "End"},  {"Pain", nullptr},
        {"PainOut", "End"}, {"Drop", nullptr},       {"DropOut", "End"},
    };
    for (const char* k : {"hero1", "hero2"})
        c.Sequences(std::string("Animation\\Creatures\\") + k + "\\Animation.anm", hero);
    // What a monster's drawing plays and waits on.
    const std::vector<Need> monster = {
        {"Move", nullptr},    {"Jump", nullptr},   {"Attack", "Fire"},    {"Attack", "End"},
        {"BlockIn", nullptr}, {"BlockOut", "End"}, {"FreezeIn", nullptr}, {"FreezeOut", "End"},
        {"Drop", nullptr},    {"DropOut", "End"},  {"Burn", "End"},
    };
    // Every monster kind the game knows (a boss's eggs or a respawner may
    // bring any), and so any a level names.
    std::set<std::string> kinds(c.monsterKinds);
    for (int k = 1; k < kCreatureKinds; ++k)
        if (k != KindHero1 && k != KindHero2) kinds.insert(CreatureKindNames[k]);
    for (const std::string& k : kinds) {
        std::vector<Need> needs = monster;
        if (k == "boss") needs.push_back({"Move", "End"});
        c.Sequences("Animation\\Creatures\\" + k + "\\Animation.anm", needs);
    }
    // The bubbles: the shot, the capture, the pop, the specials, and a calm
    // and a hurrying picture of every monster they can hold.
    std::vector<std::string> names = {"Water", "Lightning", "Fire", "Ice", "Empty"};
    for (int i = 0; i < 6; ++i) names.push_back("Letter" + std::to_string(i));
    // The boss goes without its hurrying picture (the game keeps its plain
    // one): the script has no room for it.
    for (const std::string& k : kinds) {
        names.push_back(k);
        if (k != "boss") names.push_back(k + "2");
    }
    std::vector<Need> bubble = {{"Strike", "End"}, {"ToRetort", "End"}, {"Pop", "End"}};
    for (const std::string& n : names) bubble.push_back({n.c_str(), nullptr});
    c.Sequences("Animation\\Retorts\\Animation.anm", bubble);

    // The bullets: the heroes' three attacks always, and every weapon an
    // episode's constants or level data name ("<kind>.weapon=<bullet>"). A
    // bullet waits on the end of its appearing, its landing and its hit;
    // the dust's flight ends by itself.
    std::set<std::string> bullets = {"bullet_fire", "bullet_ice", "bullet_lightning"};
    for (const std::string& f : d.Under("Levels\\", ".ini"))
        for (const auto& [section, keys] : ReadIni(d.files[f]))
            for (const auto& [k, v] : keys)
                if (k.size() > 7 && Lower(k).compare(k.size() - 7, 7, ".weapon") == 0 && !v.empty())
                    bullets.insert(Lower(v));
    for (const std::string& b : bullets) {
        std::vector<Need> needs = {
            {"Create", "End"}, {"Fly", nullptr}, {"Block", "End"}, {"Creature", "End"}};
        if (b == "bullet_metla") needs.push_back({"Fly", "End"});
        const std::string path = "Animation\\Bullets\\" + b + ".anm";
        if (d.Has(path)) c.Sequences(path, needs);  // a missing one is named by who asks for it
    }

    // Allowed for now: problems holding the words of a line of the file.
    std::vector<std::string> allowed;
    if (!allow.empty()) {
        std::ifstream f(allow);
        for (std::string line; std::getline(f, line);) {
            line = Trim(line.substr(0, line.find('#')));
            if (!line.empty()) allowed.push_back(line);
        }
    }
    std::sort(d.problems.begin(), d.problems.end());
    d.problems.erase(std::unique(d.problems.begin(), d.problems.end()), d.problems.end());
    int faults = 0;
    for (const std::string& p : d.problems) {
        const bool ok = std::any_of(allowed.begin(), allowed.end(),
                                    [&](const std::string& a) { return p.find(a) != std::string::npos; });
        std::printf("%s %s\n", ok ? "allowed:" : "PROBLEM:", p.c_str());
        faults += !ok;
    }
    int unused = 0;
    for (const auto& f : d.files)
        if (!d.used.count(f.first)) {
            std::printf("unused: %s\n", d.Show(f.first).c_str());
            ++unused;
        }
    std::printf(
        "%zu sound(s), %zu tune(s), %zu text key(s), %zu element(s), %zu item(s), %zu monster kind(s)\n",
        c.sounds.size(), c.tunes.size(), c.texts.size(), c.elements.size(), c.items.size(),
        c.monsterKinds.size());
    std::printf("%zu file(s) checked, %d problem(s), %zu allowed, %d file(s) nothing names\n", d.files.size(),
                faults, d.problems.size() - size_t(faults), unused);
    return faults ? 1 : 0;
}
