/*
 * Turns text already in memory into the forms the checks walk: script lines with depth and number,
 * INI sections, and the events of each sequence. ReadSequences is built on ScriptLines and Split,
 * while IniLine scans the raw text again because ReadIni keeps no line numbers.
 */
#include "tools/datacheck/DataCheck.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace datacheck {

std::vector<Line> ScriptLines(const std::string& text) {
    std::vector<Line> out;
    std::istringstream in(text);
    std::string raw;
    int depth = 0;
    int number = 0;
    while (std::getline(in, raw)) {
        // Counted before anything is skipped, so blank lines, comments and braces still keep the
        // numbers in step with the file.
        ++number;
        const std::string l = Trim(raw);
        if (l.empty() || l[0] == ';' || l.rfind("//", 0) == 0) continue;
        if (l == "{") {
            ++depth;
            continue;
        }
        if (l == "}") {
            // A stray closing brace cannot push the depth below 0, which ReadSequences needs to
            // recognise a top-level ANIMATION.
            depth = std::max(0, depth - 1);
            continue;
        }
        if (l[0] != '*') continue;
        size_t sp = l.find_first_of(" \t");
        Line line;
        // The count leaves out the star: in "*PATH a.txt" the blank is at 5, so 4 characters from
        // index 1 give "PATH".
        line.key = l.substr(1, sp == std::string::npos ? std::string::npos : sp - 1);
        for (char& c : line.key) c = char(std::toupper(static_cast<unsigned char>(c)));
        line.value = sp == std::string::npos ? "" : Trim(l.substr(sp));
        line.depth = depth;
        line.number = number;
        out.push_back(line);
    }
    return out;
}

// The result has at least one element, even for an empty string, so callers may take [0]
// unchecked. Empty fields are kept: "a,,b" gives "a", "" and "b".
std::vector<std::string> Split(const std::string& v, const char* seps) {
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

Ini ReadIni(const std::string& text) {
    Ini out;
    std::istringstream in(text);
    std::string raw;
    while (std::getline(in, raw)) {
        const std::string l = Trim(raw);
        if (l.empty() || l[0] == ';') continue;
        if (l[0] == '[') {
            // Sections are appended, not merged, so a repeated header stays a separate entry in
            // file order.
            out.push_back({l.substr(1, l.find(']') - 1), {}});
            continue;
        }
        const size_t eq = l.find('=');
        if (eq == std::string::npos || out.empty()) continue;
        out.back().second.push_back({Trim(l.substr(0, eq)), Trim(l.substr(eq + 1))});
    }
    return out;
}

SequenceEvents ReadSequences(const std::string& text) {
    SequenceEvents out;
    std::string current;
    for (const Line& l : ScriptLines(text)) {
        if (l.key == "ANIMATION" && l.depth == 0) {
            current = Lower(Split(l.value)[0]);
            // Creates the entry even if no event follows, so a sequence without events can be told
            // from one that does not exist.
            out[current];
        } else if (l.key == "EVENT" && !current.empty()) {
            out[current].insert(Lower(Split(l.value)[0]));
        }
    }
    return out;
}

TextIni::TextIni(const std::string& text) : IniFile(nullptr) {
    // Data here is the buffer inherited from IniFile, not the checker's struct of that name. It
    // comes from malloc to match how the base releases it.
    Data = static_cast<FileBuffer>(std::malloc(text.size() + 2));  // freed as a loaded file is
    if (!Data) return;
    std::memcpy(Data, text.data(), text.size());
    Data[text.size()] = Data[text.size() + 1] = 0;
}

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
    // With "[Sprite 10]" ahead of "[Sprite 1]", a search for "Sprite 1" notes the first as prefix
    // and the second as exact, and exact wins wherever it stands.
    const int from = exact >= 0 ? exact : prefix;
    if (from < 0) return 0;
    for (size_t i = size_t(from) + 1; i < lines.size() && (lines[i].empty() || lines[i][0] != '['); ++i) {
        const size_t eq = lines[i].find('=');
        if (eq == std::string::npos) continue;
        std::string k = lines[i].substr(0, eq);
        while (!k.empty() && k.back() == ' ') k.pop_back();
        // i counts from 0 and reported lines from 1; that leaves 0 free to mean not found, for
        // which AtLine gives no text.
        if (k == key) return int(i) + 1;
    }
    return 0;
}

std::string AtLine(int line) { return line > 0 ? "line " + std::to_string(line) + ": " : std::string(); }

}  // namespace datacheck
