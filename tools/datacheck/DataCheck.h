#pragma once
// The data checker's pieces: the data it looks at (a pack or two trees),
// the small readers of the checker's own, and the checks, one file per
// kind of check (animations, sounds, texts, the files scripts name,
// elements and items, stages, the names the code asks for). main.cpp runs
// them in order and reports.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Core/IniFile.h"

namespace datacheck {

namespace fs = std::filesystem;

std::string Lower(std::string s);
std::string Trim(const std::string& s);
// The key a data name is found under: small case, "\" as the separator,
// no leading "Data\".
std::string Norm(std::string s);
std::string DirOf(const std::string& name);
std::string ReadWhole(const fs::path& p);

// ---- the data ----

struct Data {
    std::map<std::string, std::string> files;  // Norm(name) -> bytes
    std::map<std::string, std::string> shown;  // Norm(name) -> name as stored
    std::set<std::string> used;
    std::vector<std::string> problems;

    bool Has(const std::string& name);
    const std::string* Text(const std::string& name);
    void Problem(const std::string& where, const std::string& what);
    std::string Show(const std::string& name) const;
    // Names a file must have; its problem names the file that asked (and
    // the line, when it is known).
    bool Need(const std::string& where, const std::string& name, const char* what, int line = 0);
    std::vector<std::string> Under(const std::string& dir, const std::string& ext) const;
};

bool LoadPack(const fs::path& path, Data& data);
// over: the tree's files replace those of the same name already there.
void LoadTree(const fs::path& root, Data& data, bool over = false);

// ---- the checker's own readers ----

// "*KEYWORD value" lines with their block depth; values trimmed, comments
// (";" or "//" at a line's start) skipped.
struct Line {
    std::string key;  // upper case, without "*"
    std::string value;
    int depth = 0;
    int number = 0;  // from 1
};

std::vector<Line> ScriptLines(const std::string& text);
std::vector<std::string> Split(const std::string& v, const char* seps = ",");

// "[Section]" -> key -> value (keys as written, trimmed).
using Ini = std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>;
Ini ReadIni(const std::string& text);

// Sequence name (lower case) -> its events (lower case).
using SequenceEvents = std::map<std::string, std::set<std::string>>;
SequenceEvents ReadSequences(const std::string& text);

// An INI file over text the checker holds, read by the game's INI reader.
class TextIni : public IniFile {
public:
    explicit TextIni(const std::string& text);
};

// The line (from 1) where the game's INI reader finds key in section: the
// header equal to the name, else the first that begins with it; the key
// equal with case, trailing blanks cut. 0 when it is nowhere.
int IniLine(const std::string& text, const std::string& section, const std::string& key);
std::string AtLine(int line);

// ---- the checks ----

struct Need {
    const char* sequence;
    const char* event;  // null: the sequence alone
};

struct Checker {
    explicit Checker(Data& data) : d(data) {}
    Data& d;
    std::set<std::string> sounds;    // "group.name", small case
    std::set<std::string> tunes;     // small case
    std::set<std::string> texts;     // as written
    std::set<std::string> elements;  // small case
    std::set<std::string> items;     // small case
    std::set<std::string> monsterKinds;
    std::set<std::string> anmChecked;

    // Animations (CheckAnimations.cpp).
    const std::string* Animation(const std::string& where, const std::string& path, std::string dir = "",
                                 int line = 0);
    void Sequences(const std::string& path, const std::vector<Need>& needs);
    void Drawing();

    // Sounds and tunes (CheckSounds.cpp).
    void Sound(const std::string& where, const std::string& name, int line = 0);
    void Banks();
    void Music();

    // Texts, menus and tips (CheckTexts.cpp).
    void TextKey(const std::string& where, const std::string& key, int line = 0);
    void TextTable();
    void Menu(const std::string& name, const std::string& text);
    void Menus();

    // The files any script or ini names (CheckFiles.cpp).
    void NamedFiles(const std::string& name, const std::string& text);
    void AllFiles();

    // Items and elements (CheckElements.cpp).
    void Items();
    void Elements(const std::string& groupsFile);
    void Element(const std::string& where, const std::string& name, int line = 0);

    // Episodes and their stages (CheckStages.cpp).
    void Episode(const std::string& path);
    std::string SourceLine(const std::string& level, const char* keyword, const std::string& name);
    void LevelFile(const std::string& file);
    void LevelData(const std::string& file);

    // The names the game's source asks for (CheckCode.cpp).
    void CodeNames(const fs::path& src);
    void MarkPattern(const std::string& lit);
};

}  // namespace datacheck
