#pragma once
// The level source: the text a level designer edits, turned into the
// binary level file and back. The format is described in README.md beside
// this file.

#include <set>
#include <string>
#include <vector>

#include "world/LevelFile.h"

namespace levelsrc {

// The names the game can resolve, gathered from a data tree, so a typo in a
// source stops the build instead of silently dropping the thing at run time.
struct Definitions {
    std::set<std::string> elements;  // folded to lower case
    std::set<std::string> items;
    std::string placeholderItem;  // the first ITEM of items.ini: kind 0, never placed
    bool haveElements = false;
    bool haveItems = false;

    // Reads DIR/Elements/*.ini and DIR/Items/items.ini, adding to what is
    // there. Missing files are fine (another tree may hold them).
    void Load(const std::string& dir);
};

// Parses the text. Errors are "file:line: what" lines; the output is only
// meaningful when none came. defs may be null (names are then not checked).
bool Compile(const std::string& text, const std::string& fileName, const Definitions* defs,
             levelfile::LevelFileData& out, std::vector<std::string>& errors);

// The canonical source of the records: compiling it gives the same bytes.
std::string Decompile(const levelfile::LevelFileData& data, const std::string& origin);

}  // namespace levelsrc
