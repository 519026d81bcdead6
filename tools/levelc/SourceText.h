#pragma once
// The words of the level source: the names and codes both ways share, and
// the small text helpers of the compiler and the decompiler.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "world/LevelFile.h"

namespace levelsrc {

constexpr int kTile = 25;

// The behaviour kinds by the names the element files use ("No Control" is
// written NoControl here, a source token has no blanks).
inline constexpr const char* kControlNames[9] = {"NoControl", "ConveerLeft", "ConveerRight",
                                                 "Knopka",    "Skolzko",     "Water",
                                                 "Jump",      "BreakBlock",  "RespawnMonster"};

struct FlagName {
    const char* name;
    uint32_t bit;
};
// In bit order: the decompiler writes bit n by its name at index n.
inline constexpr FlagName kFlagNames[] = {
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
inline constexpr char kWindSymbols[] = "^>v<o";

std::string Lower(std::string s);
bool Blank(char c);
std::string ReadWhole(const std::filesystem::path& p, bool& ok);

// The values of every "*KEYWORD value" line of a keyword script.
std::vector<std::string> ScriptValues(const std::string& text, const std::string& keyword);

// Splits a line into tokens at blanks; "..." keeps blanks and knows the
// escapes \\, \" and \xNN. False with a reason on a broken quote.
bool Tokenize(const std::string& line, std::vector<std::string>& out, std::string& why);

// A decimal integer (optional minus) or 0x hex, within [lo, hi].
bool Int(const std::string& s, int64_t lo, int64_t hi, int64_t& v);

// Up to eight hex digits, no prefix: RRGGBB or AARRGGBB.
bool Hex(const std::string& s, uint32_t& v);
std::string HexText(uint32_t v, int digits);

// Quotes a name when it would not survive as a plain token.
std::string NameToken(const std::string& name);

}  // namespace levelsrc
