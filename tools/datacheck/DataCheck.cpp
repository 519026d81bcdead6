// wm_datacheck: proves that every animation the creature, bubble and bullet rules
// play holds the sequences and the events those rules wait on. A sequence
// without its "End" (a pain, a capture, a burn) or an attack without its
// "Fire" leaves play stuck, so the build's tests run this over the shipped
// data. Usage:
//   wm_datacheck --data DATA_DIR --gen GENERATED_DIR
// Both trees mirror the game's data tree without "Data\"; a file is looked
// for in the hand-written one first. The monster kinds checked are all the
// game knows and any other the levels' data files name. Prints every fault;
// exit status 1 when any.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Sequence name (lower case) -> its events (lower case).
using Script = std::map<std::string, std::set<std::string>>;

// The "*ANIMATION name { ... *EVENT e ... }" blocks of a script.
Script ReadScript(const std::string& text) {
    Script out;
    std::istringstream in(text);
    std::string word, current;
    int depth = 0;
    while (in >> word) {
        const std::string w = Lower(word);
        if (w == "{") {
            ++depth;
        } else if (w == "}") {
            if (--depth <= 0) {
                depth = 0;
                current.clear();
            }
        } else if (w == "*animation" && depth == 0) {
            in >> word;
            current = Lower(word);
            out[current];
        } else if (w == "*event" && !current.empty()) {
            in >> word;
            std::string e = Lower(word);
            e.erase(std::remove(e.begin(), e.end(), ','), e.end());
            out[current].insert(e);
        }
    }
    return out;
}

struct Finder {
    std::vector<fs::path> roots;
    // The file at rel (any case of its last part) in the first tree having it.
    bool Read(const std::string& rel, std::string& text, std::string& where) const {
        for (const fs::path& root : roots) {
            const fs::path p = root / rel;
            std::error_code ec;
            if (!fs::is_directory(p.parent_path(), ec)) continue;
            for (const auto& e : fs::directory_iterator(p.parent_path(), ec)) {
                if (Lower(e.path().filename().string()) != Lower(p.filename().string())) continue;
                std::ifstream f(e.path(), std::ios::binary);
                std::stringstream ss;
                ss << f.rdbuf();
                text = ss.str();
                where = e.path().string();
                return true;
            }
        }
        return false;
    }
};

struct Need {
    const char* sequence;
    const char* event;  // null: the sequence alone
};

int faults = 0;

void Check(const Finder& finder, const std::string& rel, const std::vector<Need>& needs) {
    std::string text, where;
    if (!finder.Read(rel, text, where)) {
        std::printf("missing animation %s\n", rel.c_str());
        ++faults;
        return;
    }
    const Script s = ReadScript(text);
    for (const Need& n : needs) {
        auto it = s.find(Lower(n.sequence));
        if (it == s.end()) {
            std::printf("%s: no sequence \"%s\"\n", where.c_str(), n.sequence);
            ++faults;
        } else if (n.event && !it->second.count(Lower(n.event))) {
            std::printf("%s: sequence \"%s\" has no event \"%s\"\n", where.c_str(), n.sequence, n.event);
            ++faults;
        }
    }
}

// The monster kinds the levels name ("monster N=kind,x,y,facing").
std::set<std::string> LevelMonsters(const fs::path& data) {
    std::set<std::string> kinds;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(data / "Levels", ec)) {
        const std::string name = Lower(e.path().filename().string());
        if (name.rfind("level_", 0) != 0 || e.path().extension() != ".ini") continue;
        std::ifstream f(e.path());
        std::string line;
        while (std::getline(f, line)) {
            const std::string l = Lower(line);
            if (l.rfind("monster ", 0) != 0) continue;
            const size_t eq = l.find('='), comma = l.find(',');
            if (eq == std::string::npos || comma == std::string::npos || comma < eq) continue;
            std::string kind = l.substr(eq + 1, comma - eq - 1);
            kind.erase(std::remove_if(kind.begin(), kind.end(),
                                      [](char c) { return std::isspace(static_cast<unsigned char>(c)); }),
                       kind.end());
            if (kind != "hero1" && kind != "hero2") kinds.insert(kind);
        }
    }
    return kinds;
}

// The bullet kinds the episodes' constants and level data arm monsters
// with ("<kind>.weapon=<bullet kind>").
std::set<std::string> LevelWeapons(const fs::path& data) {
    std::set<std::string> weapons;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(data / "Levels", ec)) {
        if (Lower(e.path().extension().string()) != ".ini") continue;
        std::ifstream f(e.path());
        std::string line;
        while (std::getline(f, line)) {
            std::string l = Lower(line);
            l.erase(std::remove_if(l.begin(), l.end(),
                                   [](char c) { return std::isspace(static_cast<unsigned char>(c)); }),
                    l.end());
            const size_t eq = l.find('=');
            const std::string key = ".weapon";
            if (eq == std::string::npos || eq < key.size() ||
                l.compare(eq - key.size(), key.size(), key) != 0)
                continue;
            if (eq + 1 < l.size()) weapons.insert(l.substr(eq + 1));
        }
    }
    return weapons;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path data, gen;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--data")) data = argv[i + 1];
        if (!std::strcmp(argv[i], "--gen")) gen = argv[i + 1];
    }
    if (data.empty() || gen.empty()) {
        std::fprintf(stderr, "usage: wm_datacheck --data DATA_DIR --gen GENERATED_DIR\n");
        return 2;
    }
    const Finder finder{{data, gen}};

    // What the heroes' drawing plays and waits on.
    const std::vector<Need> hero = {
        {"Stay", nullptr},  {"Move", "End1"},        {"Bonus", "End1"},  {"Jump", nullptr},
        {"Attack", "Fire"}, {"Attack", "EndAttack"}, {"PainIn", "End"},  {"Pain", nullptr},
        {"PainOut", "End"}, {"Drop", nullptr},       {"DropOut", "End"},
    };
    for (const char* k : {"hero1", "hero2"})
        Check(finder, std::string("Animation/Creatures/") + k + "/Animation.anm", hero);

    // What a monster's drawing plays and waits on.
    const std::vector<Need> monster = {
        {"Move", nullptr},    {"Jump", nullptr},   {"Attack", "Fire"},    {"Attack", "End"},
        {"BlockIn", nullptr}, {"BlockOut", "End"}, {"FreezeIn", nullptr}, {"FreezeOut", "End"},
        {"Drop", nullptr},    {"DropOut", "End"},  {"Burn", "End"},
    };
    // Every monster kind the game knows, and any other a level names.
    std::set<std::string> kinds = LevelMonsters(data);
    for (const char* k : {"vedro", "tapki", "kran", "ventilator", "utug", "psos", "metla", "ufo", "boss"})
        kinds.insert(k);
    for (const std::string& k : kinds) {
        std::vector<Need> needs = monster;
        if (k == "boss") needs.push_back({"Move", "End"});
        Check(finder, "Animation/Creatures/" + k + "/Animation.anm", needs);
    }

    // The bubbles: the shot, the capture, the pop, the specials, and a
    // calm and a hurrying picture of every monster they can hold.
    std::vector<std::string> names = {"Water", "Lightning", "Fire", "Ice", "Empty"};
    for (int i = 0; i < 6; ++i) names.push_back("Letter" + std::to_string(i));
    for (const std::string& k : kinds) {
        names.push_back(k);
        names.push_back(k + "2");
    }
    std::vector<Need> bubble = {{"Strike", "End"}, {"ToRetort", "End"}, {"Pop", "End"}};
    for (const std::string& n : names) bubble.push_back({n.c_str(), nullptr});
    Check(finder, "Animation/Retorts/Animation.anm", bubble);

    // The bullets: the heroes' three attacks always, and every weapon the
    // levels name. A bullet waits on the end of its appearing, its landing
    // and its hit; the dust's flight ends by itself.
    std::set<std::string> bullets = {"bullet_fire", "bullet_ice", "bullet_lightning"};
    for (const std::string& w : LevelWeapons(data)) bullets.insert(w);
    for (const std::string& b : bullets) {
        std::vector<Need> needs = {
            {"Create", "End"}, {"Fly", nullptr}, {"Block", "End"}, {"Creature", "End"}};
        if (b == "bullet_metla") needs.push_back({"Fly", "End"});
        Check(finder, "Animation/Bullets/" + b + ".anm", needs);
    }

    if (faults) {
        std::printf("%d fault(s): play would wait on something these animations never give\n", faults);
        return 1;
    }
    std::printf("animations checked: heroes, %zu monster kind(s), bubbles, %zu bullet kind(s)\n",
                kinds.size(), bullets.size());
    return 0;
}
