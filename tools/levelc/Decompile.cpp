/*
 * Writes level data as source text in the syntax that the compiler reads. Header lines come first,
 * then a tile grid, wind, the remaining elements, items, lights, sounds and mutes. The grid takes
 * the leading elements for as long as they fit one, and the rest become ELEMENT lines, so the
 * element order survives compiling. Values that match the compiler's defaults are mostly left out
 * to keep the text short.
 */
#include <cctype>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include "tools/levelc/LevelSource.h"
#include "tools/levelc/SourceText.h"

namespace levelsrc {

using levelfile::ElementRecord;
using levelfile::kColumns;
using levelfile::kRows;
using levelfile::LevelFileData;

std::string Decompile(const LevelFileData& d, const std::string& origin) {
    std::ostringstream s;
    s << "# Level source written by wm_levelc from " << origin << "\n";
    s << "AMBIENT " << int(d.ambientRed) << ' ' << int(d.ambientGreen) << ' ' << int(d.ambientBlue) << "\n";
    s << "LIGHT_MODE " << d.lightMode << "\n";
    // An empty name is left out, since the compiler refuses one.
    if (!d.background.empty()) s << "BACKGROUND " << NameToken(d.background) << "\n";
    if (d.headerWord) s << "HEADER_WORD " << d.headerWord << "\n";

    // Each option starts with its own space, so the result can be appended directly and is empty
    // for a record with only default values. It also serves as part of the legend key.
    auto Options = [](const ElementRecord& e) {
        std::string o;
        if (e.flags != kDefaultFlags) {
            o += " flags=";
            // Zero flags need the word "none"; the compiler rejects an empty list.
            if (!e.flags) o += "none";
            bool first = true;
            for (int bit = 0; bit < 32; ++bit) {
                if (!(e.flags & (1u << bit))) continue;
                if (!first) o += ',';
                first = false;
                // Relies on kFlagNames being in bit order for bits 0 to 8. With bits 0 and 9 set
                // this writes the first name, a comma and "bit9".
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
        // Eight digits once the top byte is in use, so that it isn't lost: 0x80FF0000 needs all
        // eight, 0x00FF00 only six.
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
    std::vector<std::pair<char, const ElementRecord*>> legend;
    std::string grid(levelfile::kWindSize, '.');
    const std::string pool =
        "#=%&@+*ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuwxyz0123456789$!?:;|~-_/(){}[]<>,'`^";
    size_t gridded = 0;
    // -1 lets the first record sit in cell 0.
    int lastCell = -1;
    for (const ElementRecord& e : d.elements) {
        // The first record that is off the tile raster, outside the map or of another size ends
        // the grid. Skipping it instead would move later tiles ahead of it, as grid tiles compile
        // first.
        if (e.w != kTile || e.h != kTile || e.x < 0 || e.y < 0 || e.x % kTile || e.y % kTile ||
            e.x >= kColumns * kTile || e.y >= kRows * kTile)
            break;
        int cell = (e.y / kTile) * kColumns + e.x / kTile;
        // Cells must strictly rise, because LayOutGrids recreates them in reading order. A second
        // record on the same cell, or one further back, goes to the ELEMENT lines.
        if (cell <= lastCell) break;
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
            // Tries the name's own first letter, then the pool: "Brick" prefers B, then b. The
            // casts are needed because the ctype functions are undefined for negative char values.
            if (!e.name.empty() && std::isalpha(static_cast<unsigned char>(e.name[0])))
                want = {char(std::toupper(static_cast<unsigned char>(e.name[0]))),
                        char(std::tolower(static_cast<unsigned char>(e.name[0])))};
            for (char c : want + pool)
                if (c != '.' && c != 'v' && !used(c)) {
                    ch = c;
                    break;
                }
            // No character is left for a new kind of tile, so this record and those after it
            // become ELEMENT lines.
            if (!ch) break;
            chars.emplace(k, ch);
            // Points into d.elements, which stays unchanged while the text is written.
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
                // Values up to 4 have a symbol and 5 to 9 a digit. Larger ones get '^' to keep the
                // row width, and their true value follows as WIND_AT, which the compiler applies
                // over the grid.
                if (v < 5)
                    s << kWindSymbols[v];
                else if (v <= 9)
                    s << char('0' + v);
                else {
                    s << '^';
                    big.push_back(r * kColumns + c);
                }
            }
            s << "\n";
        }
        s << "END\n";
        // Turns the index back into row and column: with 32 columns, cell 67 is row 2, column 3.
        for (int cell : big)
            s << "WIND_AT " << cell / kColumns << ' ' << cell % kColumns << ' ' << int(d.wind[cell]) << "\n";
    }

    if (gridded < d.elements.size()) s << "\n";
    // Starts at the first record the grid didn't take.
    for (size_t i = gridded; i < d.elements.size(); ++i) {
        const ElementRecord& e = d.elements[i];
        s << "ELEMENT " << NameToken(e.name) << ' ' << e.x << ' ' << e.y << ' ' << e.w << ' ' << e.h
          << Options(e) << "\n";
    }
    if (!d.items.empty()) s << "\n";
    for (const auto& it : d.items) {
        s << "ITEM " << NameToken(it.name) << ' ' << it.x << ' ' << it.y;
        // A value of 0 is left out; Item fills in the same 0.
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
    // Undoes the packing done by Mute: 65538 is written as "MUTE 1 2".
    for (uint32_t id : d.muted) s << "MUTE " << (id >> 16) << ' ' << (id & 0xFFFF) << "\n";
    return s.str();
}

}  // namespace levelsrc
