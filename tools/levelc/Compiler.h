#pragma once
// The compiler of one level source: the line loop and the header lines
// (Compile.cpp), the tile and wind grids (CompileGrids.cpp), and what is
// placed in the level: elements, items, lights and sounds
// (CompilePlaced.cpp).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/levelc/LevelSource.h"

namespace levelsrc {

struct Compiler {
    using Tokens = std::vector<std::string>;

    const std::string& file;
    const Definitions* defs;
    levelfile::LevelFileData& out;
    std::vector<std::string>& errors;

    Compiler(const std::string& f, const Definitions* d, levelfile::LevelFileData& o,
             std::vector<std::string>& e)
        : file(f), defs(d), out(o), errors(e) {}

    std::vector<std::string> lines;
    size_t at = 0;  // the line read, from 0
    int line = 0;   // the line read, from 1

    std::map<std::string, int> seen;  // once-only keywords -> line
    struct Legend {
        levelfile::ElementRecord proto;
        int line;
    };
    std::map<char, Legend> legend;
    std::vector<std::string> tileRows;  // the TILES grid
    int tilesLine = 0;
    std::vector<std::string> windRows;  // the WIND grid
    int windLine = 0;
    std::vector<levelfile::ElementRecord> placed;  // ELEMENT lines, in order
    struct WindAt {
        int row, column, value;
    };
    std::vector<WindAt> windAt;

    void Run(const std::string& text);

    void Error(const std::string& what) { Error(line, what); }
    void Error(int where, const std::string& what);
    bool Once(const std::string& keyword);
    bool Args(const Tokens& tok, size_t lo, size_t hi, const char* usage);
    bool Number(const std::string& what, const std::string& s, int64_t lo, int64_t hi, int64_t& v);
    bool NameFits(const std::string& what, const std::string& name, size_t field);

    // The header lines.
    void Ambient(const Tokens& tok);
    void LightMode(const Tokens& tok);
    void Background(const Tokens& tok);
    void HeaderWord(const Tokens& tok);

    // The grids, and their cells laid out once every line is read.
    void Tile(const Tokens& tok);
    void Tiles(const Tokens& tok);
    void Wind(const Tokens& tok);
    void WindAtLine(const Tokens& tok);
    std::vector<std::string> Grid(const char* what);
    void LayOutGrids();

    // What is placed.
    void CheckElement(const std::string& name);
    bool Options(const Tokens& tok, size_t from, levelfile::ElementRecord& r);
    void Element(const Tokens& tok);
    void Item(const Tokens& tok);
    void Light(const Tokens& tok);
    void Sound(const Tokens& tok);
    void Mute(const Tokens& tok);
};

}  // namespace levelsrc
