// wm_datacheck: proves the shipped data whole. Every file a shipped file
// names is there (pictures, animations with the sequences and events play
// waits on, sound samples, tunes, texts, menus, tips, levels, elements,
// items), every menu hotkey names a key, every stage's monsters are kinds
// the game knows, every text key the code and the menus ask for is in the
// text table; then it lists what in the pack nothing names (a report, not a
// fault). Usage:
//   wm_datacheck --pack Wobblemunk.dat [--src SOURCE_DIR] [--allow FILE]
//   wm_datacheck --data DATA_DIR --gen GENERATED_DIR [--src ...] [--allow ...]
// --over DIR lays the files of a tree over the data (the tests' broken
// cases).
// The trees mirror the game's data tree without "Data\". --src names the
// source tree, scanned for the text keys and sound names the code asks for
// by a literal (the keys it reaches through tables are listed in
// tools/datacheck/CodeTexts.txt). --allow names a file of problems
// accepted for now, one a line: a problem whose text holds a line's words
// is reported as allowed. Every problem is printed with the file that
// names what is missing (and its line, where a text file names it); exit
// status 1 when any is not allowed. The build runs it over every pack it
// makes, so such a problem stops the build.
// Where the game reads a name (a stage's monsters, lifts and tunes, the
// sound banks, the binary levels, the kinds of creatures and bullets), the
// checker reads it with the game's own readers and tables.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tools/datacheck/DataCheck.h"

using namespace datacheck;

int main(int argc, char** argv) {
    fs::path pack, data, gen, src, allow, over;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--pack")) pack = argv[i + 1];
        if (!std::strcmp(argv[i], "--data")) data = argv[i + 1];
        if (!std::strcmp(argv[i], "--gen")) gen = argv[i + 1];
        if (!std::strcmp(argv[i], "--src")) src = argv[i + 1];
        if (!std::strcmp(argv[i], "--allow")) allow = argv[i + 1];
        if (!std::strcmp(argv[i], "--over")) over = argv[i + 1];
    }
    Data d;
    if (!pack.empty()) {
        if (!LoadPack(pack, d)) {
            std::printf("%s: not a readable pack\n", pack.string().c_str());
            return 1;
        }
    } else if (!data.empty() && !gen.empty()) {
        LoadTree(data, d);
        LoadTree(gen, d);
    } else {
        std::fprintf(stderr,
                     "usage: wm_datacheck --pack FILE | --data DIR --gen DIR [--src DIR] [--allow FILE]\n");
        return 2;
    }

    if (!over.empty()) LoadTree(over, d, true);
    Checker c(d);
    c.TextTable();
    c.Banks();
    c.Music();
    c.Items();
    if (const std::string* list = d.Text("Levels\\Levels.txt")) {
        for (const Line& l : ScriptLines(*list))
            if (l.key == "PATH") c.Episode(l.value);
    } else {
        d.Problem("", "missing episode list \"Levels\\Levels.txt\"");
    }
    c.Menus();
    c.AllFiles();
    if (!src.empty()) c.CodeNames(src);

    c.Drawing();

    // Allowed for now: problems holding the words of a line of the file.
    std::vector<std::string> allowed;
    if (!allow.empty()) {
        std::ifstream f(allow);
        for (std::string line; std::getline(f, line);) {
            line = Trim(line.substr(0, line.find('#')));
            if (!line.empty()) allowed.push_back(line);
        }
    }
    std::sort(d.problems.begin(), d.problems.end());
    d.problems.erase(std::unique(d.problems.begin(), d.problems.end()), d.problems.end());
    int faults = 0;
    for (const std::string& p : d.problems) {
        const bool ok = std::any_of(allowed.begin(), allowed.end(),
                                    [&](const std::string& a) { return p.find(a) != std::string::npos; });
        std::printf("%s %s\n", ok ? "allowed:" : "PROBLEM:", p.c_str());
        faults += !ok;
    }
    int unused = 0;
    for (const auto& f : d.files)
        if (!d.used.count(f.first)) {
            std::printf("unused: %s\n", d.Show(f.first).c_str());
            ++unused;
        }
    std::printf(
        "%zu sound(s), %zu tune(s), %zu text key(s), %zu element(s), %zu item(s), %zu monster kind(s)\n",
        c.sounds.size(), c.tunes.size(), c.texts.size(), c.elements.size(), c.items.size(),
        c.monsterKinds.size());
    std::printf("%zu file(s) checked, %d problem(s), %zu allowed, %d file(s) nothing names\n", d.files.size(),
                faults, d.problems.size() - size_t(faults), unused);
    return faults ? 1 : 0;
}
