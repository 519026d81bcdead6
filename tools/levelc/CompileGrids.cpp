/*
 * Reads the tile legend and the two character grids, and turns them into element records and wind
 * bytes. Tile stores a prototype record per character; Tiles and Wind let Grid take the raw rows
 * straight from the shared line list, moving the position that Run loops over. LayOutGrids runs
 * once after the last line, copies a prototype into each used cell and translates wind characters.
 * Single wind values are applied last, so they override the grid wherever they stand in the
 * source.
 */
#include <cstring>
#include <set>

#include "tools/levelc/Compiler.h"
#include "tools/levelc/SourceText.h"

namespace levelsrc {

using levelfile::ElementRecord;
using levelfile::kColumns;
using levelfile::kRows;

void Compiler::Tile(const Tokens& tok) {
    if (!Args(tok, 2, 64, "TILE character element [options]")) return;
    // '.' is reserved for an empty cell in LayOutGrids. The size is in bytes, so a character of
    // several bytes is refused too.
    if (tok[1].size() != 1 || tok[1][0] == '.') {
        Error("a tile is one character other than '.', not '" + tok[1] + "'");
        return;
    }
    char ch = tok[1][0];
    if (legend.count(ch)) {
        Error(std::string("tile '") + ch + "' given twice (first on line " + std::to_string(legend[ch].line) +
              ")");
        return;
    }
    // Starts from the same default flags and colour as an ELEMENT line, with the size fixed to one
    // tile; x and y are filled in per cell later.
    Legend lg{ElementRecord{}, line};
    lg.proto.flags = kDefaultFlags;
    lg.proto.colour = kDefaultColour;
    lg.proto.w = lg.proto.h = kTile;
    if (!NameFits("element", tok[2], levelfile::kElementNameField)) return;
    CheckElement(tok[2]);
    lg.proto.name = tok[2];
    // A tile with a bad option gets no legend entry, so cells using it are reported as well.
    if (Options(tok, 3, lg.proto)) legend.emplace(ch, lg);
}

void Compiler::Tiles(const Tokens& tok) {
    if (!Once(tok[0]) || !Args(tok, 0, 0, "TILES, then 22 rows of 32 characters, then END")) return;
    // Saved before Grid moves line on; LayOutGrids counts from it to name the line of a bad cell.
    // Wind does the same.
    tilesLine = line;
    tileRows = Grid("TILES");
}

void Compiler::Wind(const Tokens& tok) {
    if (!Once(tok[0]) || !Args(tok, 0, 0, "WIND, then 22 rows of 32 characters, then END")) return;
    windLine = line;
    windRows = Grid("WIND");
}

// Row and column count from 0 here, while the columns in grid error messages count from 1.
void Compiler::WindAtLine(const Tokens& tok) {
    if (!Args(tok, 3, 3, "WIND_AT row column value")) return;
    int64_t a, b, c;
    if (Number("row", tok[1], 0, kRows - 1, a) && Number("column", tok[2], 0, kColumns - 1, b) &&
        Number("wind value", tok[3], 0, 255, c))
        windAt.push_back({int(a), int(b), int(c)});
}

// The rows of a TILES or WIND block, up to its END.
std::vector<std::string> Compiler::Grid(const char* what) {
    std::vector<std::string> rows;
    int start = line;
    // Lines are taken raw, without Run's skipping of blank and '#' lines, so '#' can serve as a
    // tile and a blank line counts as a row.
    while (++at < lines.size()) {
        line = int(at) + 1;
        std::string row = lines[at];
        std::string trimmed = row;
        while (!trimmed.empty() && Blank(trimmed.back())) trimmed.pop_back();
        size_t lead = 0;
        while (lead < trimmed.size() && Blank(trimmed[lead])) ++lead;
        // END may be indented. Other rows keep their leading blanks, which count towards the
        // width.
        if (trimmed.substr(lead) == "END") {
            if (rows.size() != size_t(kRows))
                Error(std::string(what) + " has " + std::to_string(rows.size()) + " rows, needs " +
                      std::to_string(kRows));
            return rows;
        }
        if (trimmed.size() != size_t(kColumns))
            Error(std::string(what) + " row " + std::to_string(rows.size() + 1) + " has " +
                  std::to_string(trimmed.size()) + " characters, needs " + std::to_string(kColumns));
        // A row of the wrong width is kept after its error, so that later rows still match their
        // line numbers.
        rows.push_back(trimmed);
    }
    // Reported at the line that opened the block, as line now stands at the end of the text.
    Error(start, std::string(what) + " is not closed by END");
    return rows;
}

void Compiler::LayOutGrids() {
    // The grid's tiles come first, row by row, then the ELEMENT lines.
    std::set<char> unknownTiles;
    // Rows may be short or long after an error, so both the row's own size and kColumns bound the
    // column.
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
            // Column 3 of row 2 lands at x = 3 * kTile, y = 2 * kTile.
            e.x = int32_t(col) * kTile;
            e.y = int32_t(r) * kTile;
            out.elements.push_back(e);
        }
    for (ElementRecord& e : placed) out.elements.push_back(e);

    for (size_t r = 0; r < windRows.size(); ++r)
        for (size_t col = 0; col < windRows[r].size() && col < size_t(kColumns); ++col) {
            char ch = windRows[r][col];
            // The value is the symbol's position in kWindSymbols. strchr also finds the
            // terminating zero, hence the test of ch below, which keeps a zero byte from passing
            // as a symbol.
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
            // Surplus rows were reported by Grid but are still in windRows; without this test they
            // would write past the last row.
            if (r < size_t(kRows)) out.wind[r * kColumns + col] = uint8_t(v);
        }
    // With 32 columns, row 2 column 3 is index 67. Where two lines name the same cell, the later
    // one wins.
    for (const WindAt& w : windAt) out.wind[w.row * kColumns + w.column] = uint8_t(w.value);
}

}  // namespace levelsrc
