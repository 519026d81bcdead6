/*
 * Turns the text of one level source into level data, noting mistakes as messages and carrying on
 * with the next line. Compile wraps a Compiler around the caller's output and error list; Run
 * splits the text into lines, tokenizes them and picks a handler by the first word from a table of
 * member functions. Handlers share the current position and line number, and one that reads a
 * block moves both ahead. Grid cells are laid out only after the last line, since a tile may be
 * defined below the grid that uses it. Definitions::Load gathers the names that handlers check
 * against.
 */
#include <algorithm>
#include <filesystem>
#include <iterator>

#include "tools/levelc/Compiler.h"
#include "tools/levelc/SourceText.h"

namespace levelsrc {

namespace fs = std::filesystem;

namespace {

// Ties the first word of a line to its handler. Handlers share one signature, so Run can call
// whichever matches through the member pointer.
struct Keyword {
    const char* name;
    void (Compiler::*read)(const Compiler::Tokens&);
};

// Run compares names with ==, so case matters. A new keyword needs a row here and a mention in
// Run's "unknown keyword" message, which spells the list out separately.
const Keyword kKeywords[] = {
    {"AMBIENT", &Compiler::Ambient},
    {"LIGHT_MODE", &Compiler::LightMode},
    {"BACKGROUND", &Compiler::Background},
    {"HEADER_WORD", &Compiler::HeaderWord},
    {"TILE", &Compiler::Tile},
    {"TILES", &Compiler::Tiles},
    {"WIND", &Compiler::Wind},
    {"WIND_AT", &Compiler::WindAtLine},
    {"ELEMENT", &Compiler::Element},
    {"ITEM", &Compiler::Item},
    {"LIGHT", &Compiler::Light},
    {"SOUND", &Compiler::Sound},
    {"MUTE", &Compiler::Mute},
};

}  // namespace

void Compiler::Error(int where, const std::string& what) {
    errors.push_back(file + ":" + std::to_string(where) + ": " + what);
}

// emplace leaves an existing entry alone, so it->second is still the line of the first use. The
// keyword counts as given even if its arguments then prove bad.
bool Compiler::Once(const std::string& keyword) {
    auto [it, fresh] = seen.emplace(keyword, line);
    if (!fresh) Error(keyword + " given twice (first on line " + std::to_string(it->second) + ")");
    return fresh;
}

// lo and hi count arguments without the keyword: "AMBIENT 1 2 3" has four tokens and passes 3..3.
// Handlers index tok only after this has returned true.
bool Compiler::Args(const Tokens& tok, size_t lo, size_t hi, const char* usage) {
    const size_t n = tok.size();
    if (n - 1 >= lo && n - 1 <= hi) return true;
    Error(std::string("usage: ") + usage);
    return false;
}

bool Compiler::Number(const std::string& what, const std::string& s, int64_t lo, int64_t hi, int64_t& v) {
    if (Int(s, lo, hi, v)) return true;
    Error(what + " must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
          ", not '" + s + "'");
    return false;
}

// The longest name allowed is one character shorter than the field: a field of 16 takes 15. Empty
// names go first, so callers may use front() and back() afterwards.
bool Compiler::NameFits(const std::string& what, const std::string& name, size_t field) {
    if (name.empty()) {
        Error(what + " name is empty");
        return false;
    }
    if (name.size() > field - 1) {
        Error(what + " name '" + name + "' is longer than " + std::to_string(field - 1) + " characters");
        return false;
    }
    return true;
}

void Compiler::Run(const std::string& text) {
    {
        std::string cur;
        for (char c : text) {
            if (c == '\n') {
                if (!cur.empty() && cur.back() == '\r') cur.pop_back();
                lines.push_back(cur);
                cur.clear();
            } else {
                cur += c;
            }
        }
        // Keeps a last line that has no newline after it.
        if (!cur.empty()) lines.push_back(cur);
    }
    // The index is a member because Grid advances it through a block. Grid stops on the END line,
    // so the ++at here steps to the line after it.
    for (at = 0; at < lines.size(); ++at) {
        line = int(at) + 1;
        const std::string& l = lines[at];
        size_t lead = 0;
        while (lead < l.size() && Blank(l[lead])) ++lead;
        if (lead == l.size() || l[lead] == '#') continue;
        Tokens tok;
        std::string why;
        if (!Tokenize(l, tok, why)) {
            Error(why);
            continue;
        }
        const Keyword* k = std::find_if(std::begin(kKeywords), std::end(kKeywords),
                                        [&](const Keyword& w) { return tok[0] == w.name; });
        if (k == std::end(kKeywords)) {
            Error("unknown keyword '" + tok[0] +
                  "' (AMBIENT, LIGHT_MODE, BACKGROUND, HEADER_WORD, TILE, TILES, WIND, WIND_AT, ELEMENT, "
                  "ITEM, LIGHT, SOUND, MUTE)");
            continue;
        }
        (this->*k->read)(tok);
    }
    // Must follow the loop: only now are the legend, the placed elements and the WIND_AT values
    // complete.
    LayOutGrids();
}

void Compiler::Ambient(const Tokens& tok) {
    if (!Once(tok[0]) || !Args(tok, 3, 3, "AMBIENT red green blue")) return;
    int64_t a, b, c;
    // The && chain stops at the first bad number, and the colour is stored only when all three are
    // good.
    if (Number("red", tok[1], 0, 255, a) && Number("green", tok[2], 0, 255, b) &&
        Number("blue", tok[3], 0, 255, c)) {
        out.ambientRed = uint8_t(a);
        out.ambientGreen = uint8_t(b);
        out.ambientBlue = uint8_t(c);
    }
}

void Compiler::LightMode(const Tokens& tok) {
    if (!Once(tok[0]) || !Args(tok, 1, 1, "LIGHT_MODE n")) return;
    int64_t a;
    if (Number("light mode", tok[1], INT32_MIN, INT32_MAX, a)) out.lightMode = int32_t(a);
}

void Compiler::Background(const Tokens& tok) {
    if (!Once(tok[0]) || !Args(tok, 1, 1, "BACKGROUND element")) return;
    if (NameFits("background", tok[1], levelfile::kElementNameField)) {
        // An unknown name is reported but still stored; the added error is what makes Compile
        // return false.
        CheckElement(tok[1]);
        out.background = tok[1];
    }
}

void Compiler::HeaderWord(const Tokens& tok) {
    if (!Once(tok[0]) || !Args(tok, 1, 1, "HEADER_WORD n")) return;
    int64_t a;
    if (Number("header word", tok[1], 0, 65535, a)) out.headerWord = uint16_t(a);
}

// Adds to what is already loaded, so it can be called for several directories in turn.
void Definitions::Load(const std::string& dir) {
    std::error_code ec;
    fs::path elementDir = fs::path(dir) / "Elements";
    if (fs::is_directory(elementDir, ec)) {
        for (const auto& e : fs::directory_iterator(elementDir, ec)) {
            if (!e.is_regular_file() || Lower(e.path().extension().string()) != ".ini") continue;
            bool ok;
            std::string text = ReadWhole(e.path(), ok);
            for (const std::string& name : ScriptValues(text, "ELEMENT")) {
                // Cut to the longest name NameFits lets through and lowered, to match the lookup
                // in CheckElement.
                elements.insert(Lower(name.substr(0, levelfile::kElementNameField - 1)));
                haveElements = true;
            }
        }
    }
    bool ok;
    std::string text = ReadWhole(fs::path(dir) / "Items" / "items.ini", ok);
    if (ok) {
        std::vector<std::string> names = ScriptValues(text, "ITEM");
        // The first name of the first list that has any is kept; Item refuses to place it. Later
        // loads don't replace it.
        if (!names.empty() && !haveItems) placeholderItem = names[0];
        for (const std::string& name : names) items.insert(Lower(name));
        haveItems = haveItems || !names.empty();
    }
}

bool Compile(const std::string& text, const std::string& fileName, const Definitions* defs,
             levelfile::LevelFileData& out, std::vector<std::string>& errors) {
    out = levelfile::LevelFileData{};
    // The caller's list may already hold messages, so success means that none were added, not that
    // the list is empty. On failure out may be partly filled.
    size_t before = errors.size();
    Compiler c(fileName, defs, out, errors);
    c.Run(text);
    return errors.size() == before;
}

}  // namespace levelsrc
