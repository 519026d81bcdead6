/*
 * Scans the C++ sources under four top directories for the text keys, sounds and data files they
 * name, and checks those names against the data. It works on plain text, without parsing:
 * CallLiterals picks the first argument of known calls, and Literals collects the strings of a
 * whole file. CodeNames reads the optional names first, since they are exempt from the check that
 * a file exists. A literal that looks like a file name goes to MarkPattern, which marks the
 * matching data files as used, and if it is a complete name the file is also required.
 */
#include "tools/datacheck/DataCheck.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string>
#include <vector>

namespace datacheck {

namespace {

// The literal after each call of one of the names, up to its quote.
std::vector<std::string> CallLiterals(const std::string& body, const char* call) {
    std::vector<std::string> out;
    // The opening quote is part of the search, so a call whose first argument is not a literal is
    // passed over.
    const std::string open = std::string(call) + "(\"";
    for (size_t at = body.find(open); at != std::string::npos; at = body.find(open, at + 1)) {
        // Rejects a hit inside a longer identifier: searching for Text also lands in GetText("k"),
        // where the preceding t rules it out, so the key is not taken twice.
        if (at > 0 && (std::isalnum(static_cast<unsigned char>(body[at - 1])) || body[at - 1] == '_'))
            continue;
        const size_t from = at + open.size(), end = body.find('"', from);
        if (end == std::string::npos) break;
        const std::string lit = body.substr(from, end - from);
        // Formats are not whole keys. Dropping backslashes also discards a literal cut short at an
        // escaped quote.
        if (lit.find('%') == std::string::npos && lit.find('\\') == std::string::npos) out.push_back(lit);
    }
    return out;
}

// Every string literal of a source, escapes kept as written.
std::vector<std::string> Literals(const std::string& body) {
    std::vector<std::string> out;
    for (size_t i = 0; i < body.size(); ++i) {
        // Skipped to the line's end, so an apostrophe or quote in a comment does not open a
        // literal.
        if (body[i] == '/' && i + 1 < body.size() && body[i + 1] == '/') {
            i = body.find('\n', i);
            if (i == std::string::npos) break;
        } else if (body[i] == '\'') {
            // A character literal may itself hold a double quote, which must not start a string;
            // the inner step passes over an escaped character such as '\''.
            for (++i; i < body.size() && body[i] != '\''; ++i)
                if (body[i] == '\\') ++i;
        } else if (body[i] == '"') {
            std::string lit;
            for (++i; i < body.size() && body[i] != '"' && body[i] != '\n'; ++i) {
                // Takes the backslash and the character after it together, so an escaped quote
                // does not end the literal.
                if (body[i] == '\\' && i + 1 < body.size()) lit += body[i++];
                lit += body[i];
            }
            out.push_back(lit);
        }
    }
    return out;
}

// Whether name matches pattern, where "*" stands for any run.
bool Glob(const char* p, const char* n) {
    if (!*p) return !*n;
    // The star first tries an empty run, then swallows one character and stays in place. For "a*c"
    // and "abc" the empty run fails at b, and the second try matches.
    if (*p == '*') return Glob(p + 1, n) || (*n && Glob(p, n + 1));
    return *n && *p == *n && Glob(p + 1, n + 1);
}

}  // namespace

void Checker::CodeNames(const fs::path& src) {
    std::set<std::string> optional;
    std::ifstream opt(src / "tools/datacheck/OptionalFiles.txt");
    for (std::string line; std::getline(opt, line);) {
        line = Trim(line);
        if (!line.empty() && line[0] != '#') optional.insert(Norm(line));
    }
    std::error_code ec;
    for (const char* top : {"Engine", "world", "play", "menus"}) {
        // With the error code, a directory that cannot be opened ends its loop instead of
        // throwing.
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
                if (lit.find("\\\\") == std::string::npos && lit.find('.') == std::string::npos) continue;
                MarkPattern(lit);
                // A whole name spelt out ("Menu\\Main.ini") must be there.
                std::string name;
                // Undoes the escapes by dropping each backslash and keeping what follows, so the
                // doubled separator becomes a single one.
                for (size_t i = 0; i < lit.size(); ++i)
                    name += lit[i] == '\\' && i + 1 < lit.size() ? lit[++i] : lit[i];
                const size_t dot = name.rfind('.');
                // A name is required only with a folder, no printf field and an extension of two
                // to four characters. The size counts the dot: "Menu\Main.ini" has 13 characters
                // with its dot at 9, giving 4.
                if (lit.find('%') != std::string::npos || name.find('\\') == std::string::npos ||
                    dot == std::string::npos || name.size() - dot < 3 || name.size() - dot > 5 ||
                    name.find('\\', dot) != std::string::npos || optional.count(Norm(name)))
                    continue;
                d.Need(where, name, "file");
            }
        }
    }
    std::ifstream list(src / "tools/datacheck/CodeTexts.txt");
    // These keys get the same check as those found in calls, with the list itself named as the
    // place.
    for (std::string line; std::getline(list, line);) {
        line = Trim(line);
        if (!line.empty() && line[0] != '#') TextKey("tools/datacheck/CodeTexts.txt", line);
    }
}

// A C literal with "\\" separators and printf fields, as a pattern.
void Checker::MarkPattern(const std::string& lit) {
    std::string glob;
    for (size_t i = 0; i < lit.size(); ++i) {
        if (lit[i] == '\\' && i + 1 < lit.size()) {
            glob += lit[++i] == '\\' ? '\\' : '\1';  // other escapes match nothing
        } else if (lit[i] == '%') {
            // Skips width and precision to reach the conversion letter, so "%03d" becomes one
            // star; "Level_%03d_%03d.ini" ends as "level_*_*.ini".
            size_t j = i + 1;
            while (j < lit.size() && (std::isdigit(static_cast<unsigned char>(lit[j])) || lit[j] == '.')) ++j;
            // Adjacent fields share one star, as a second would match nothing more and only add to
            // Glob's backtracking.
            if (glob.empty() || glob.back() != '*') glob += '*';
            i = j;
        } else {
            glob += char(std::tolower(static_cast<unsigned char>(lit[i])));
        }
    }
    // Works on the lowered text, so a name written with or without the leading Data folder gives
    // the same pattern.
    if (glob.rfind("data\\", 0) == 0) glob.erase(0, 5);
    // A pattern of fields and an extension only ("%s\\%s.bmp") names
    // nothing in particular.
    // Nor one without an extension of its own ("Levels\\%s").
    const size_t dot = glob.rfind('.');
    if (dot == std::string::npos || glob.find_first_of("*\\", dot) != std::string::npos) return;
    const std::string stem = glob.substr(0, dot);
    // Fewer than three letters or digits before the extension would match too widely and mark
    // unrelated files as used.
    if (std::count_if(stem.begin(), stem.end(),
                      [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }) < 3)
        return;
    for (const auto& f : d.files)
        if (Glob(glob.c_str(), f.first.c_str())) d.used.insert(f.first);
}

}  // namespace datacheck
