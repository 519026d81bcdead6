#include "tools/levelc/LevelSource.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

namespace levelsrc {

namespace fs = std::filesystem;
using levelfile::ElementRecord;
using levelfile::kColumns;
using levelfile::kRows;
using levelfile::LevelFileData;

namespace {

constexpr int kTile = 25;

// The behaviour kinds by the names the element files use ("No Control" is
// written NoControl here, a source token has no blanks).
const char* const kControlNames[9] = {"NoControl", "ConveerLeft", "ConveerRight", "Knopka",        "Skolzko",
                                      "Water",     "Jump",        "BreakBlock",   "RespawnMonster"};

struct FlagName {
    const char* name;
    uint32_t bit;
};
const FlagName kFlagNames[] = {
    {"solid", levelfile::kFileSolid},        {"shown", levelfile::kFileShown},
    {"extra", levelfile::kFileExtra},        {"ladder_mark", levelfile::kFileLadderMark},
    {"mirror_x", levelfile::kFileMirrorX},   {"mirror_y", levelfile::kFileMirrorY},
    {"switch_on", levelfile::kFileSwitchOn}, {"switch_off", levelfile::kFileSwitchOff},
    {"animated", levelfile::kFileAnimated},
};
constexpr uint32_t kDefaultFlags = levelfile::kFileSolid | levelfile::kFileShown;
constexpr uint32_t kDefaultColour = 0x808080;

// Wind codes in the grid: 0 up, 1 right, 2 down, 3 left, 4 pop; digits
// 5..9 stand for themselves; anything larger needs WIND_AT.
const char kWindSymbols[] = "^>v<o";

std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool Blank(char c) { return c == ' ' || c == '\t'; }

// Binary mode keeps the bytes as they are, so the line splitting has to remove \r itself. A file
// that cannot be opened gives an empty string with ok false; an empty file gives the same string
// with ok true.
std::string ReadWhole(const fs::path& p, bool& ok) {
    std::ifstream f(p, std::ios::binary);
    ok = bool(f);
    return ok ? std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>())
              : std::string();
}

// The values of every "*KEYWORD value" line of a keyword script.
std::vector<std::string> ScriptValues(const std::string& text, const std::string& keyword) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t i = 0;
        while (i < line.size() && Blank(line[i])) ++i;
        if (i >= line.size() || line[i] != '*') continue;
        // The keyword runs over letters, digits and underscores and is compared as a whole,
        // ignoring case: *element matches ELEMENT, *ELEMENT_SIZE does not.
        size_t j = i + 1;
        while (j < line.size() && (std::isalnum(static_cast<unsigned char>(line[j])) || line[j] == '_')) ++j;
        if (Lower(line.substr(i + 1, j - i - 1)) != Lower(keyword)) continue;
        while (j < line.size() && Blank(line[j])) ++j;
        // The rest of the line is a single value with its inner blanks kept, so "*ITEM  Big Key "
        // gives "Big Key". A keyword with nothing behind it gives an empty value.
        std::string value = line.substr(j);
        while (!value.empty() && Blank(value.back())) value.pop_back();
        out.push_back(value);
    }
    return out;
}

// ---- parsing helpers ----------------------------------------------------

// Splits a line into tokens at blanks; "..." keeps blanks and knows the
// escapes \\, \" and \xNN. False with a reason on a broken quote.
bool Tokenize(const std::string& line, std::vector<std::string>& out, std::string& why) {
    // Tokens are appended to out, which the caller passes in empty. A quote is special only at the
    // start of a token: in ab"c it is an ordinary character, so an option that holds blanks must
    // be quoted as a whole.
    size_t i = 0;
    while (true) {
        while (i < line.size() && Blank(line[i])) ++i;
        if (i >= line.size()) return true;
        std::string tok;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c != '\\') {
                    tok += c;
                    continue;
                }
                // A backslash at the very end of the line leaves the loop with closed still false
                // and is reported as an unclosed name.
                if (i >= line.size()) break;
                char e = line[i++];
                if (e == '\\' || e == '"') {
                    tok += e;
                } else if (e == 'x' && i + 2 <= line.size() &&
                           std::isxdigit(static_cast<unsigned char>(line[i])) &&
                           std::isxdigit(static_cast<unsigned char>(line[i + 1]))) {
                    // \x41 becomes the letter A. Both digits were tested above, so stoi has
                    // something to convert and does not throw.
                    tok += char(std::stoi(line.substr(i, 2), nullptr, 16));
                    i += 2;
                } else {
                    why = "unknown escape in quoted name";
                    return false;
                }
            }
            if (!closed) {
                why = "quoted name is not closed";
                return false;
            }
            if (i < line.size() && !Blank(line[i])) {
                why = "blank expected after a quoted name";
                return false;
            }
        } else {
            while (i < line.size() && !Blank(line[i])) tok += line[i++];
        }
        // An empty pair of quotes still counts as a token. An empty name thus reaches NameFits and
        // gets its own error instead of shifting the arguments behind it.
        out.push_back(tok);
    }
}

// A decimal integer (optional minus) or 0x hex, within [lo, hi].
bool Int(const std::string& s, int64_t lo, int64_t hi, int64_t& v) {
    // -0x10 gives -16; a lone sign or a bare 0x has no digits and fails. v is written before the
    // range test, so it can hold an unwanted number when the result is false, and must be used
    // only on true.
    size_t i = 0;
    bool neg = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
    int base = 10;
    if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= s.size()) return false;
    uint64_t acc = 0;
    for (; i < s.size(); ++i) {
        int d;
        char c = s[i];
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && std::isxdigit(static_cast<unsigned char>(c)))
            d = std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
        else
            return false;
        acc = acc * uint64_t(base) + uint64_t(d);
        // Stopping above 2^40 keeps acc from overflowing however many digits follow, since the
        // largest single step is 2^40 * 16 + 15. The ranges asked for in this code stay far below
        // that.
        if (acc > (uint64_t(1) << 40)) return false;
    }
    v = neg ? -int64_t(acc) : int64_t(acc);
    return v >= lo && v <= hi;
}

// Up to eight hex digits, no prefix: RRGGBB or AARRGGBB.
bool Hex(const std::string& s, uint32_t& v) {
    // Eight digits of four bits fill the 32 bits exactly, so the limit on the length is also the
    // guard against overflow. Fewer digits count from the right: FF is 0x0000FF.
    if (s.empty() || s.size() > 8) return false;
    v = 0;
    for (char c : s) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        v = v * 16 +
            uint32_t(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10);
    }
    return true;
}

// digits is a minimum width, filled with zeros: 0x1F with 6 digits gives 00001F, while a larger
// number is not cut.
std::string HexText(uint32_t v, int digits) {
    char b[16];
    std::snprintf(b, sizeof b, "%0*X", digits, v);
    return b;
}

// Quotes a name when it would not survive as a plain token.
std::string NameToken(const std::string& name) {
    // The reverse of Tokenize's quoting. Big Key comes out as "Big Key" and the byte 0xE4 as \xE4,
    // so names are written in printable ASCII whatever bytes the record holds.
    bool plain = !name.empty() && name[0] != '"';
    for (char c : name)
        if (Blank(c) || c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x21 ||
            static_cast<unsigned char>(c) > 0x7E)
            plain = false;
    if (plain) return name;
    std::string out = "\"";
    for (char c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u > 0x7E) {
            out += "\\x" + HexText(u, 2);
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// ---- the compiler -------------------------------------------------------

struct Compiler {
    // The references and defs are not owned and must outlive the Compiler. One object serves one
    // text, because seen, legend and the other collections below are not emptied between runs.
    const std::string& file;
    const Definitions* defs;
    LevelFileData& out;
    std::vector<std::string>& errors;
    // The line, counted from 1, that Error(what) reports. Run sets it for each line and Grid moves
    // it on through a block; errors found after the last line has been read have to pass their own
    // number.
    int line = 0;

    Compiler(const std::string& f, const Definitions* d, LevelFileData& o, std::vector<std::string>& e)
        : file(f), defs(d), out(o), errors(e) {}

    std::map<std::string, int> seen;  // once-only keywords -> line
    struct Legend {
        ElementRecord proto;
        int line;
    };
    // proto is complete except for x and y, which Run fills in for each grid cell that shows the
    // character.
    std::map<char, Legend> legend;
    std::vector<std::string> tileRows;  // the TILES grid
    int tilesLine = 0;
    std::vector<ElementRecord> placed;  // ELEMENT lines, in order
    struct WindAt {
        int row, column, value;
    };
    // Applied after the WIND grid, so a WIND_AT wins over the grid wherever it stands in the
    // source. Of two for the same cell, the later one wins.
    std::vector<WindAt> windAt;

    void Error(const std::string& what) { Error(line, what); }
    void Error(int at, const std::string& what) {
        errors.push_back(file + ":" + std::to_string(at) + ": " + what);
    }

    // emplace leaves an existing entry alone, so the message names the first line even after
    // several repeats. The callers ask this before they count the arguments, so a first line with
    // bad arguments counts as given too.
    bool Once(const std::string& keyword) {
        auto [it, fresh] = seen.emplace(keyword, line);
        if (!fresh) Error(keyword + " given twice (first on line " + std::to_string(it->second) + ")");
        return fresh;
    }

    // Callers chain these tests and stop at the first failure, so of several bad numbers among a
    // line's fixed arguments only the first is reported.
    bool Number(const std::string& what, const std::string& s, int64_t lo, int64_t hi, int64_t& v) {
        if (Int(s, lo, hi, v)) return true;
        Error(what + " must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
              ", not '" + s + "'");
        return false;
    }

    // field is the size of the name's place in the record, one byte of which is held back: a field
    // of 20 would take at most 19 characters.
    bool NameFits(const std::string& what, const std::string& name, size_t field) {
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

    // Silent when no element names were loaded, so a source can be compiled without the data
    // files. The caller carries on with an unknown name; Compile still fails because the error
    // list has grown.
    void CheckElement(const std::string& name) {
        if (!defs || !defs->haveElements) return;
        if (!defs->elements.count(Lower(name))) Error("no element named '" + name + "' in the element files");
    }

    // "key=value" options of ELEMENT and TILE into the record.
    bool Options(const std::vector<std::string>& tok, size_t from, ElementRecord& r) {
        // Reading goes on after a mistake so that one run reports more than the first. r may be
        // partly changed when the result is false, and the callers then drop it.
        bool ok = true;
        std::set<std::string> given;
        for (size_t i = from; i < tok.size(); ++i) {
            size_t eq = tok[i].find('=');
            if (eq == std::string::npos || eq == 0) {
                Error("expected key=value, not '" + tok[i] + "'");
                ok = false;
                continue;
            }
            std::string key = Lower(tok[i].substr(0, eq));
            std::string value = tok[i].substr(eq + 1);
            // Done before the test for repeats, so color and colour on one line count as the same
            // option given twice.
            if (key == "color") key = "colour";
            if (!given.insert(key).second) {
                Error(key + " given twice");
                ok = false;
                continue;
            }
            int64_t v;
            if (key == "flags") {
                // A list replaces the defaults and does not add to them: flags=extra leaves the
                // element neither solid nor shown unless these are named as well.
                r.flags = 0;
                if (Lower(value) == "none") continue;
                // An empty list would silently make the element invisible
                // and passable: no flags are written as "none".
                if (value.empty()) {
                    Error("flags= needs a list or 'none'");
                    ok = false;
                    continue;
                }
                std::stringstream parts(value);
                std::string part;
                while (std::getline(parts, part, ',')) {
                    std::string p = Lower(part);
                    bool hit = false;
                    for (const FlagName& f : kFlagNames)
                        if (p == f.name) {
                            r.flags |= f.bit;
                            hit = true;
                        }
                    int64_t bit;
                    // bit12 sets 1 << 12 = 0x1000. Bits 0 to 8 are refused in this form and have
                    // to be given by name.
                    if (!hit && p.size() > 3 && p.compare(0, 3, "bit") == 0 && Int(p.substr(3), 9, 31, bit)) {
                        r.flags |= 1u << bit;
                        hit = true;
                    }
                    if (!hit) {
                        Error(
                            "unknown flag '" + part +
                            "' (solid, shown, extra, ladder_mark, mirror_x, mirror_y, switch_on, switch_off, "
                            "animated, bit9..bit31, none)");
                        ok = false;
                    }
                }
            } else if (key == "sort") {
                if (Number("sort", value, INT32_MIN, INT32_MAX, v))
                    r.sortPriority = int32_t(v);
                else
                    ok = false;
            } else if (key == "param") {
                // The range covers both the signed and the unsigned way to write 32 bits:
                // 4294967295 is stored as -1, the same as param=-1.
                if (Number("param", value, INT32_MIN, UINT32_MAX, v))
                    r.param = int32_t(uint32_t(v));
                else
                    ok = false;
            } else if (key == "control") {
                int kind = -1;
                // The names are tried first, then a number from 0 to 8, so control=Water and
                // control=5 mean the same. The number is the index in kControlNames, so that
                // table's order is part of the format.
                for (int k = 0; k < 9; ++k)
                    if (Lower(value) == Lower(kControlNames[k])) kind = k;
                if (kind < 0 && Int(value, 0, 8, v)) kind = int(v);
                if (kind < 0) {
                    Error(
                        "unknown control '" + value +
                        "' (NoControl, ConveerLeft, ConveerRight, Knopka, Skolzko, Water, Jump, BreakBlock, "
                        "RespawnMonster, or 0..8)");
                    ok = false;
                } else {
                    r.control = kind;
                }
            } else if (key == "colour") {
                uint32_t c;
                if (Hex(value, c)) {
                    r.colour = c;
                } else {
                    Error("colour must be hex digits RRGGBB, not '" + value + "'");
                    ok = false;
                }
            } else {
                Error("unknown option '" + key + "' (flags, sort, control, param, colour)");
                ok = false;
            }
        }
        return ok;
    }

    // The rows of a TILES or WIND block, up to its END.
    std::vector<std::string> Grid(const std::vector<std::string>& lines, size_t& i, const char* what) {
        // i comes in at the keyword's line and goes out at the END line, so the loop in Run
        // continues behind the block. Lines in between are taken raw: # is a grid character there
        // and no comment, and a blank line counts as a row.
        std::vector<std::string> rows;
        int start = line;
        while (++i < lines.size()) {
            line = int(i) + 1;
            std::string row = lines[i];
            std::string trimmed = row;
            while (!trimmed.empty() && Blank(trimmed.back())) trimmed.pop_back();
            size_t lead = 0;
            while (lead < trimmed.size() && Blank(trimmed[lead])) ++lead;
            if (trimmed.substr(lead) == "END") {
                if (rows.size() != size_t(kRows))
                    Error(std::string(what) + " has " + std::to_string(rows.size()) + " rows, needs " +
                          std::to_string(kRows));
                return rows;
            }
            if (trimmed.size() != size_t(kColumns))
                Error(std::string(what) + " row " + std::to_string(rows.size() + 1) + " has " +
                      std::to_string(trimmed.size()) + " characters, needs " + std::to_string(kColumns));
            // A row of the wrong length is reported but kept, so the rows after it still match
            // their line numbers. Run therefore has to guard its column and row indexes.
            rows.push_back(trimmed);
        }
        // By now line stands at the end of the text, so the error is put on the line of the
        // keyword that opened the block.
        Error(start, std::string(what) + " is not closed by END");
        return rows;
    }

    void Run(const std::string& text) {
        std::vector<std::string> lines;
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
            // Text behind the last newline counts as a line, but a text that ends in a newline
            // gains no empty line.
            if (!cur.empty()) lines.push_back(cur);
        }
        std::vector<std::string> windRows;
        int windLine = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            line = int(i) + 1;
            const std::string& l = lines[i];
            size_t lead = 0;
            while (lead < l.size() && Blank(l[lead])) ++lead;
            // # opens a comment only as the first character that is not blank. Further along it is
            // an ordinary character, which lets "TILE # name" work.
            if (lead == l.size() || l[lead] == '#') continue;
            std::vector<std::string> tok;
            std::string why;
            if (!Tokenize(l, tok, why)) {
                Error(why);
                continue;
            }
            // The line holds something other than blanks, so a successful split gives at least one
            // token. Keywords are compared exactly, in capitals, while option names ignore case.
            const std::string key = tok[0];
            const size_t n = tok.size();
            // n includes the keyword, so n - 1 is the number of arguments.
            auto Args = [&](size_t lo, size_t hi, const char* usage) {
                if (n - 1 >= lo && n - 1 <= hi) return true;
                Error(std::string("usage: ") + usage);
                return false;
            };
            // Scratch for the numbers of one line. They go into the record only after their tests
            // have passed: AMBIENT 10 20 300 leaves all three colours as they were.
            int64_t a, b, c, d, e;
            if (key == "AMBIENT") {
                if (!Once(key) || !Args(3, 3, "AMBIENT red green blue")) continue;
                if (Number("red", tok[1], 0, 255, a) && Number("green", tok[2], 0, 255, b) &&
                    Number("blue", tok[3], 0, 255, c)) {
                    out.ambientRed = uint8_t(a);
                    out.ambientGreen = uint8_t(b);
                    out.ambientBlue = uint8_t(c);
                }
            } else if (key == "LIGHT_MODE") {
                if (!Once(key) || !Args(1, 1, "LIGHT_MODE n")) continue;
                if (Number("light mode", tok[1], INT32_MIN, INT32_MAX, a)) out.lightMode = int32_t(a);
            } else if (key == "BACKGROUND") {
                if (!Once(key) || !Args(1, 1, "BACKGROUND element")) continue;
                if (NameFits("background", tok[1], levelfile::kElementNameField)) {
                    CheckElement(tok[1]);
                    out.background = tok[1];
                }
            } else if (key == "HEADER_WORD") {
                if (!Once(key) || !Args(1, 1, "HEADER_WORD n")) continue;
                if (Number("header word", tok[1], 0, 65535, a)) out.headerWord = uint16_t(a);
            } else if (key == "TILE") {
                if (!Args(2, 64, "TILE character element [options]")) continue;
                // The dot is reserved for an empty grid cell.
                if (tok[1].size() != 1 || tok[1][0] == '.') {
                    Error("a tile is one character other than '.', not '" + tok[1] + "'");
                    continue;
                }
                char ch = tok[1][0];
                if (legend.count(ch)) {
                    Error(std::string("tile '") + ch + "' given twice (first on line " +
                          std::to_string(legend[ch].line) + ")");
                    continue;
                }
                Legend lg{ElementRecord{}, line};
                lg.proto.flags = kDefaultFlags;
                lg.proto.colour = kDefaultColour;
                lg.proto.w = lg.proto.h = kTile;
                if (!NameFits("element", tok[2], levelfile::kElementNameField)) continue;
                CheckElement(tok[2]);
                lg.proto.name = tok[2];
                // A TILE line with a bad option stays out of the legend, so its character in the
                // grid is reported as well.
                if (Options(tok, 3, lg.proto)) legend.emplace(ch, lg);
            } else if (key == "TILES") {
                if (!Once(key) || !Args(0, 0, "TILES, then 22 rows of 32 characters, then END")) continue;
                tilesLine = line;
                tileRows = Grid(lines, i, "TILES");
            } else if (key == "WIND") {
                if (!Once(key) || !Args(0, 0, "WIND, then 22 rows of 32 characters, then END")) continue;
                windLine = line;
                windRows = Grid(lines, i, "WIND");
            } else if (key == "WIND_AT") {
                if (!Args(3, 3, "WIND_AT row column value")) continue;
                if (Number("row", tok[1], 0, kRows - 1, a) && Number("column", tok[2], 0, kColumns - 1, b) &&
                    Number("wind value", tok[3], 0, 255, c))
                    windAt.push_back({int(a), int(b), int(c)});
            } else if (key == "ELEMENT") {
                if (!Args(5, 64, "ELEMENT name x y w h [options]")) continue;
                ElementRecord r;
                r.flags = kDefaultFlags;
                r.colour = kDefaultColour;
                if (!NameFits("element", tok[1], levelfile::kElementNameField)) continue;
                CheckElement(tok[1]);
                r.name = tok[1];
                // Unlike a tile, a placed element may have any size and lie anywhere, negative
                // positions included. It is kept in placed until the grid's tiles are out.
                if (!Number("x", tok[2], INT32_MIN, INT32_MAX, a) ||
                    !Number("y", tok[3], INT32_MIN, INT32_MAX, b) ||
                    !Number("w", tok[4], INT32_MIN, INT32_MAX, c) ||
                    !Number("h", tok[5], INT32_MIN, INT32_MAX, d))
                    continue;
                r.x = int32_t(a);
                r.y = int32_t(b);
                r.w = int32_t(c);
                r.h = int32_t(d);
                if (Options(tok, 6, r)) placed.push_back(r);
            } else if (key == "ITEM") {
                if (!Args(3, 4, "ITEM name x y [value]")) continue;
                if (!NameFits("item", tok[1], levelfile::kItemNameField)) continue;
                if (defs && defs->haveItems) {
                    if (!defs->items.count(Lower(tok[1]))) {
                        Error("no item named '" + tok[1] + "' in Items\\items.ini");
                        continue;
                    }
                    if (Lower(tok[1]) == Lower(defs->placeholderItem)) {
                        Error("item '" + tok[1] +
                              "' is the first of items.ini (kind 0) and can never be placed");
                        continue;
                    }
                }
                levelfile::ItemRecord r;
                r.name = tok[1];
                e = 0;
                if (Number("x", tok[2], -32768, 32767, a) && Number("y", tok[3], -32768, 32767, b) &&
                    (n < 5 || Number("value", tok[4], -32768, 32767, e))) {
                    r.x = int16_t(a);
                    r.y = int16_t(b);
                    r.value = int16_t(e);
                    out.items.push_back(r);
                }
            } else if (key == "LIGHT") {
                if (!Args(3, 6, "LIGHT x y radius [colour=RRGGBB] [kind=n] [corona=AARRGGBB]")) continue;
                levelfile::LightRecord r;
                r.colour = 0xFFFFFF;
                if (!Number("x", tok[1], INT32_MIN, INT32_MAX, a) ||
                    !Number("y", tok[2], INT32_MIN, INT32_MAX, b) ||
                    !Number("radius", tok[3], INT32_MIN, INT32_MAX, c))
                    continue;
                // Stored before the options are read, because kind= below uses a again.
                r.x = int32_t(a);
                r.y = int32_t(b);
                r.radius = int32_t(c);
                bool ok = true;
                std::set<std::string> given;
                for (size_t k = 4; k < n; ++k) {
                    size_t eq = tok[k].find('=');
                    std::string opt = Lower(tok[k].substr(0, eq));
                    std::string value = eq == std::string::npos ? "" : tok[k].substr(eq + 1);
                    if (opt == "color") opt = "colour";
                    uint32_t h;
                    // This test enters the option in given, so a repeat is caught before its value
                    // is looked at. A colour or corona with bad hex digits matches no branch and
                    // ends in the last one.
                    if (eq == std::string::npos || !given.insert(opt).second) {
                        Error("expected colour=, kind= or corona= once each, not '" + tok[k] + "'");
                        ok = false;
                    } else if (opt == "colour" && Hex(value, h)) {
                        r.colour = h;
                    } else if (opt == "corona" && Hex(value, h)) {
                        r.coronaColour = h;
                    } else if (opt == "kind") {
                        if (Number("kind", value, INT32_MIN, INT32_MAX, a))
                            r.kind = int32_t(a);
                        else
                            ok = false;
                    } else {
                        Error("bad light option '" + tok[k] + "' (colour=RRGGBB, kind=n, corona=AARRGGBB)");
                        ok = false;
                    }
                }
                if (ok) out.lights.push_back(r);
            } else if (key == "SOUND") {
                if (!Args(6, 6, "SOUND Group.Name x y volume period_min period_max")) continue;
                if (!NameFits("sound", tok[1], levelfile::kSoundNameField)) continue;
                // There must be a dot with something on both sides: Group.Name passes, while .Name
                // and Group. are refused.
                if (tok[1].find('.') == std::string::npos || tok[1].front() == '.' || tok[1].back() == '.') {
                    Error("sound name '" + tok[1] + "' must be Group.Name");
                    continue;
                }
                levelfile::SoundRecord r;
                r.name = tok[1];
                if (Number("x", tok[2], -32768, 32767, a) && Number("y", tok[3], -32768, 32767, b) &&
                    Number("volume", tok[4], 0, 65535, c) &&
                    Number("period_min", tok[5], INT32_MIN, INT32_MAX, d) &&
                    Number("period_max", tok[6], INT32_MIN, INT32_MAX, e)) {
                    r.x = int16_t(a);
                    r.y = int16_t(b);
                    r.volume = uint16_t(c);
                    r.periodMin = int32_t(d);
                    r.periodMax = int32_t(e);
                    out.sounds.push_back(r);
                }
            } else if (key == "MUTE") {
                if (!Args(2, 2, "MUTE x y (the global sound at that position)")) continue;
                // x goes into the upper 16 bits and y into the lower: MUTE 100 200 stores 100 *
                // 65536 + 200 = 6553800.
                if (Number("x", tok[1], 0, 65535, a) && Number("y", tok[2], 0, 65535, b))
                    out.muted.push_back(uint32_t(a) * 65536u + uint32_t(b));
            } else {
                Error("unknown keyword '" + key +
                      "' (AMBIENT, LIGHT_MODE, BACKGROUND, HEADER_WORD, TILE, TILES, WIND, WIND_AT, ELEMENT, "
                      "ITEM, LIGHT, SOUND, MUTE)");
            }
        }

        // The grid's tiles come first, row by row, then the ELEMENT lines.
        std::set<char> unknownTiles;
        // The limit on the column keeps an overlong row, already reported by Grid, from placing
        // tiles beyond the right edge. Without a TILES block tileRows is empty and the loop does
        // nothing.
        for (size_t r = 0; r < tileRows.size(); ++r)
            for (size_t col = 0; col < tileRows[r].size() && col < size_t(kColumns); ++col) {
                char ch = tileRows[r][col];
                if (ch == '.') continue;
                auto it = legend.find(ch);
                if (it == legend.end()) {
                    if (!unknownTiles.insert(ch).second) continue;  // once per character
                    Error(tilesLine + 1 + int(r), std::string("tile '") + ch + "' in column " +
                                                      std::to_string(col + 1) + " has no TILE line");
                    continue;
                }
                ElementRecord e = it->second.proto;
                e.x = int32_t(col) * kTile;
                e.y = int32_t(r) * kTile;
                out.elements.push_back(e);
            }
        for (ElementRecord& e : placed) out.elements.push_back(e);

        for (size_t r = 0; r < windRows.size(); ++r)
            for (size_t col = 0; col < windRows[r].size() && col < size_t(kColumns); ++col) {
                char ch = windRows[r][col];
                // strchr also finds the zero that ends the string, so a zero byte in the grid
                // would come out as 5; the test of ch rules that out. '>' is at index 1 and gives
                // wind 1.
                const char* s = std::strchr(kWindSymbols, ch);
                int v;
                if (ch && s)
                    v = int(s - kWindSymbols);
                else if (ch >= '5' && ch <= '9')
                    v = ch - '0';
                else {
                    Error(windLine + 1 + int(r),
                          std::string("wind '") + ch + "' in column " + std::to_string(col + 1) +
                              " is none of ^ > v < o (up, right, down, left, pop) or 5..9");
                    continue;
                }
                // Surplus rows are still searched for bad characters but not stored, as they lie
                // outside the map. Row 2, column 5 is cell 2 * 32 + 5 = 69.
                if (r < size_t(kRows)) out.wind[r * kColumns + col] = uint8_t(v);
            }
        for (const WindAt& w : windAt) out.wind[w.row * kColumns + w.column] = uint8_t(w.value);
    }
};

}  // namespace

// Can be called for several data folders, and the names add up. A folder without element files or
// items.ini is no error: the matching have flag stays as it was, and while that flag is false
// those names are not checked.
void Definitions::Load(const std::string& dir) {
    std::error_code ec;
    fs::path elementDir = fs::path(dir) / "Elements";
    if (fs::is_directory(elementDir, ec)) {
        for (const auto& e : fs::directory_iterator(elementDir, ec)) {
            if (!e.is_regular_file() || Lower(e.path().extension().string()) != ".ini") continue;
            bool ok;
            std::string text = ReadWhole(e.path(), ok);
            for (const std::string& name : ScriptValues(text, "ELEMENT")) {
                // Cut to the longest name that NameFits lets through, so an element with a longer
                // name can still be used in a source by its shortened form.
                elements.insert(Lower(name.substr(0, levelfile::kElementNameField - 1)));
                haveElements = true;
            }
        }
    }
    bool ok;
    std::string text = ReadWhole(fs::path(dir) / "Items" / "items.ini", ok);
    if (ok) {
        std::vector<std::string> names = ScriptValues(text, "ITEM");
        // The first list that has any items decides the placeholder, and later folders do not
        // change it. The line has to come before haveItems is updated below.
        if (!names.empty() && !haveItems) placeholderItem = names[0];
        for (const std::string& name : names) items.insert(Lower(name));
        haveItems = haveItems || !names.empty();
    }
}

bool Compile(const std::string& text, const std::string& fileName, const Definitions* defs,
             LevelFileData& out, std::vector<std::string>& errors) {
    // Nothing of an earlier level survives in out. After a failure it holds just the parts that
    // could be read, so callers have to look at the result first.
    out = LevelFileData{};
    // The list may already hold messages about other files; the result depends on what this run
    // adds.
    size_t before = errors.size();
    Compiler c(fileName, defs, out, errors);
    c.Run(text);
    return errors.size() == before;
}

// Records keep their order within each kind, since Compile appends them in the order it reads
// them. Values are not checked here, so a record with numbers outside Compile's ranges gives a
// text that Compile refuses.
std::string Decompile(const LevelFileData& d, const std::string& origin) {
    std::ostringstream s;
    s << "# Level source written by wm_levelc from " << origin << "\n";
    s << "AMBIENT " << int(d.ambientRed) << ' ' << int(d.ambientGreen) << ' ' << int(d.ambientBlue) << "\n";
    s << "LIGHT_MODE " << d.lightMode << "\n";
    if (!d.background.empty()) s << "BACKGROUND " << NameToken(d.background) << "\n";
    if (d.headerWord) s << "HEADER_WORD " << d.headerWord << "\n";

    // Each option starts with a blank, and an element with default values gives an empty string,
    // so the result fits directly behind a name or number. It is also part of the key that decides
    // which elements share a tile character.
    auto Options = [](const ElementRecord& e) {
        std::string o;
        if (e.flags != kDefaultFlags) {
            o += " flags=";
            if (!e.flags) o += "none";
            bool first = true;
            // Bits are written from the lowest up: flags of 0x1000 alone give flags=bit12.
            for (int bit = 0; bit < 32; ++bit) {
                if (!(e.flags & (1u << bit))) continue;
                if (!first) o += ',';
                first = false;
                o += bit < 9 ? kFlagNames[bit].name : "bit" + std::to_string(bit);
            }
        }
        if (e.sortPriority) o += " sort=" + std::to_string(e.sortPriority);
        if (e.control >= 0 && e.control <= 8) {
            if (e.control) o += std::string(" control=") + kControlNames[e.control];
        } else {
            o += " control=" + std::to_string(e.control);  // out of range: will not compile again
        }
        if (e.param) o += " param=" + std::to_string(e.param);
        // Six digits do while the top byte is zero; otherwise eight keep that byte, as in
        // FF808080. Hex reads both lengths.
        if (e.colour != kDefaultColour) o += " colour=" + HexText(e.colour, e.colour > 0xFFFFFF ? 8 : 6);
        return o;
    };

    // The longest run of records from the start that a grid can hold: 25 x 25
    // tiles on the map, in reading order, each cell once.
    struct Key {
        std::string text;  // name and options
        bool operator<(const Key& o) const { return text < o.text; }
    };
    std::map<Key, char> chars;
    // Holds the same characters as chars, but in the order of first use, for writing the TILE
    // lines. The pointers lead into d.elements, which does not change here.
    std::vector<std::pair<char, const ElementRecord*>> legend;
    std::string grid(levelfile::kWindSize, '.');
    // The dot is missing because it marks an empty cell, and the quote because Tokenize would take
    // it for the start of a quoted name.
    const std::string pool =
        "#=%&@+*ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuwxyz0123456789$!?:;|~-_/(){}[]<>,'`^";
    size_t gridded = 0;
    int lastCell = -1;
    for (const ElementRecord& e : d.elements) {
        // The run ends at the first record that does not fit instead of skipping it. Compile puts
        // the grid's tiles before the ELEMENT lines, so moving a later record into the grid would
        // change the order of the elements.
        if (e.w != kTile || e.h != kTile || e.x < 0 || e.y < 0 || e.x % kTile || e.y % kTile ||
            e.x >= kColumns * kTile || e.y >= kRows * kTile)
            break;
        // x = 125, y = 50 is cell 69. Cells must rise strictly: for cells 3, 7, 7 the third record
        // ends the run and becomes an ELEMENT line, since a cell holds one character.
        int cell = (e.y / kTile) * kColumns + e.x / kTile;
        if (cell <= lastCell) break;
        // Elements that share a name but differ in an option, say param, get different keys and so
        // a character each.
        Key k{NameToken(e.name) + Options(e)};
        auto it = chars.find(k);
        char ch = 0;
        if (it != chars.end()) {
            ch = it->second;
        } else {
            auto used = [&](char c) {
                for (auto& p : legend)
                    if (p.first == c) return true;
                return false;
            };
            std::string want;
            // The name's first letter is tried as a capital, then small, then the pool: brick
            // takes B, or b when B is in use.
            if (!e.name.empty() && std::isalpha(static_cast<unsigned char>(e.name[0])))
                want = {char(std::toupper(static_cast<unsigned char>(e.name[0]))),
                        char(std::tolower(static_cast<unsigned char>(e.name[0])))};
            for (char c : want + pool)
                if (c != '.' && c != 'v' && !used(c)) {
                    ch = c;
                    break;
                }
            // With no character left, this record and those after it are written as ELEMENT lines.
            if (!ch) break;
            chars.emplace(k, ch);
            legend.emplace_back(ch, &e);
        }
        grid[size_t(cell)] = ch;
        lastCell = cell;
        ++gridded;
    }
    if (gridded) {
        s << "\n";
        for (auto& [ch, e] : legend) s << "TILE " << ch << ' ' << NameToken(e->name) << Options(*e) << "\n";
        s << "TILES\n";
        for (int r = 0; r < kRows; ++r) s << grid.substr(size_t(r) * kColumns, kColumns) << "\n";
        s << "END\n";
    }

    bool anyWind = false;
    for (uint8_t w : d.wind) anyWind = anyWind || w;
    if (anyWind) {
        s << "\nWIND\n";
        std::vector<int> big;
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                int v = d.wind[r * kColumns + c];
                if (v < 5)
                    s << kWindSymbols[v];
                else if (v <= 9)
                    s << char('0' + v);
                else {
                    // Values above 9 have no character. The ^ keeps the row at full width, and the
                    // WIND_AT line behind the grid then sets the real value: 12 in row 2, column 5
                    // gives WIND_AT 2 5 12.
                    s << '^';
                    big.push_back(r * kColumns + c);
                }
            }
            s << "\n";
        }
        s << "END\n";
        for (int cell : big)
            s << "WIND_AT " << cell / kColumns << ' ' << cell % kColumns << ' ' << int(d.wind[cell]) << "\n";
    }

    if (gridded < d.elements.size()) s << "\n";
    // gridded is the number of records in the grid and so also the index of the first one left
    // over.
    for (size_t i = gridded; i < d.elements.size(); ++i) {
        const ElementRecord& e = d.elements[i];
        s << "ELEMENT " << NameToken(e.name) << ' ' << e.x << ' ' << e.y << ' ' << e.w << ' ' << e.h
          << Options(e) << "\n";
    }
    if (!d.items.empty()) s << "\n";
    for (const auto& it : d.items) {
        s << "ITEM " << NameToken(it.name) << ' ' << it.x << ' ' << it.y;
        if (it.value) s << ' ' << it.value;
        s << "\n";
    }
    if (!d.lights.empty()) s << "\n";
    for (const auto& l : d.lights) {
        s << "LIGHT " << l.x << ' ' << l.y << ' ' << l.radius;
        if (l.colour != 0xFFFFFF) s << " colour=" << HexText(l.colour, l.colour > 0xFFFFFF ? 8 : 6);
        if (l.kind) s << " kind=" << l.kind;
        if (l.coronaColour) s << " corona=" << HexText(l.coronaColour, 8);
        s << "\n";
    }
    if (!d.sounds.empty()) s << "\n";
    for (const auto& so : d.sounds)
        s << "SOUND " << NameToken(so.name) << ' ' << so.x << ' ' << so.y << ' ' << so.volume << ' '
          << so.periodMin << ' ' << so.periodMax << "\n";
    if (!d.muted.empty()) s << "\n";
    // Undoes the packing of MUTE: 6553800 gives 100 from the upper 16 bits and 200 from the lower.
    for (uint32_t id : d.muted) s << "MUTE " << (id >> 16) << ' ' << (id & 0xFFFF) << "\n";
    return s.str();
}

}  // namespace levelsrc
