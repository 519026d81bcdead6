#include "tools/datacheck/DataCheck.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Engine/Core/Script.h"
#include "Engine/Graphics/Animation.h"
#include "play/actors/Actors.h"
#include "world/Constants.h"

namespace datacheck {

// An animation script and every picture of its surfaces, relative to dir.
const std::string* Checker::Animation(const std::string& where, const std::string& path, std::string dir,
                                      int line) {
    if (dir.empty()) {
        std::string shown = d.Show(path);
        if (Lower(shown).rfind("data\\", 0) == 0) shown.erase(0, 5);
        dir = DirOf(shown);
    }
    const std::string* text = d.Text(path);
    if (!text) {
        d.Problem(where, AtLine(line) + "missing animation \"" + path + "\"");
        return nullptr;
    }
    if (!anmChecked.insert(Norm(path) + "|" + Norm(dir)).second) return text;
    // The game reads the first 31 sequences of a script (slot 0 is none).
    std::vector<std::string> sequences;
    for (const Line& l : ScriptLines(*text))
        if (l.key == "ANIMATION" && l.depth == 0) sequences.push_back(Split(l.value)[0]);
    if (sequences.size() > 31 && anmChecked.insert(Norm(path)).second) {
        std::string dropped;
        for (size_t i = 31; i < sequences.size(); ++i)
            dropped += (i > 31 ? ", \"" : "\"") + sequences[i] + "\"";
        d.Problem(path, "more sequences than the game reads (" + std::to_string(sequences.size()) +
                            " of 31): " + dropped + " never play");
    }
    // The pictures as the game's animation reader finds them: each *FILES
    // of a *SURFACE block, its value up to a tab, for the surfaces it keeps.
    const char* const buf = text->c_str();
    const char* const end = buf + text->size();
    int surfaces = 0;
    for (const char* pos = buf; const char* p = Script::FindKeyword("SURFACE", pos, nullptr);) {
        const char* blockEnd = Script::FindBlockEnd(p);
        if (!blockEnd) break;
        if (surfaces++ < kAnimMaxSurfaces) {
            char key[64];
            for (const char* k = p; (k = Script::NextKeyword(k, blockEnd, key, sizeof key)) != nullptr;) {
                if (Lower(key) != "files") continue;
                char value[1024] = "";
                Script::ReadValue(k, value, sizeof value, 1);
                const int line = int(std::count(buf, k, '\n')) + 1;
                for (const std::string& f : Split(value, ", \t"))
                    if (!f.empty()) {
                        d.Need(path, dir + f + ".bmp", "picture", line);
                        d.Has(dir + f + "a.bmp");  // an alpha companion, when there is one
                    }
            }
        }
        pos = blockEnd;
        if (pos >= end) break;
    }
    return text;
}

void Checker::Sequences(const std::string& path, const std::vector<Need>& needs) {
    const std::string* text = Animation("", path);
    if (!text) return;
    const SequenceEvents s = ReadSequences(*text);
    for (const Need& n : needs) {
        auto it = s.find(Lower(n.sequence));
        if (it == s.end())
            d.Problem(path, std::string("no sequence \"") + n.sequence + "\"");
        else if (n.event && !it->second.count(Lower(n.event)))
            d.Problem(path, std::string("sequence \"") + n.sequence + "\" has no event \"" + n.event + "\"");
    }
}

// What the drawing of heroes, monsters, bubbles and bullets plays and waits
// on: their sequences and the events that end them.
void Checker::Drawing() {
    // What the heroes' drawing plays and waits on.
    const std::vector<Need> hero = {
        {"Stay", nullptr},  {"Move", "End1"},        {"Bonus", "End1"},  {"Jump", nullptr},
        {"Attack", "Fire"}, {"Attack", "EndAttack"}, {"PainIn", "End"},  {"Pain", nullptr},
        {"PainOut", "End"}, {"Drop", nullptr},       {"DropOut", "End"},
    };
    for (const char* k : {"hero1", "hero2"})
        Sequences(std::string("Animation\\Creatures\\") + k + "\\Animation.anm", hero);
    // What a monster's drawing plays and waits on.
    const std::vector<Need> monster = {
        {"Move", nullptr},    {"Jump", nullptr},   {"Attack", "Fire"},    {"Attack", "End"},
        {"BlockIn", nullptr}, {"BlockOut", "End"}, {"FreezeIn", nullptr}, {"FreezeOut", "End"},
        {"Drop", nullptr},    {"DropOut", "End"},  {"Burn", "End"},
    };
    // Every monster kind the game knows (a boss's eggs or a respawner may
    // bring any), and so any a level names.
    std::set<std::string> kinds(monsterKinds);
    for (int k = 1; k < kCreatureKinds; ++k)
        if (k != KindHero1 && k != KindHero2) kinds.insert(CreatureKindNames[k]);
    for (const std::string& k : kinds) {
        std::vector<Need> needs = monster;
        if (k == "boss") needs.push_back({"Move", "End"});
        Sequences("Animation\\Creatures\\" + k + "\\Animation.anm", needs);
    }
    // The bubbles: the shot, the capture, the pop, the specials, and a calm
    // and a hurrying picture of every monster they can hold.
    std::vector<std::string> names = {"Water", "Lightning", "Fire", "Ice", "Empty"};
    for (int i = 0; i < 6; ++i) names.push_back("Letter" + std::to_string(i));
    // The boss goes without its hurrying picture (the game keeps its plain
    // one): the script has no room for it.
    for (const std::string& k : kinds) {
        names.push_back(k);
        if (k != "boss") names.push_back(k + "2");
    }
    std::vector<Need> bubble = {{"Strike", "End"}, {"ToRetort", "End"}, {"Pop", "End"}};
    for (const std::string& n : names) bubble.push_back({n.c_str(), nullptr});
    Sequences("Animation\\Retorts\\Animation.anm", bubble);

    // The bullets: the heroes' three attacks always, and every weapon an
    // episode's constants or level data name ("<kind>.weapon=<bullet>"). A
    // bullet waits on the end of its appearing, its landing and its hit;
    // the dust's flight ends by itself.
    std::set<std::string> bullets = {"bullet_fire", "bullet_ice", "bullet_lightning"};
    for (const std::string& f : d.Under("Levels\\", ".ini"))
        for (const auto& [section, keys] : ReadIni(d.files[f]))
            for (const auto& [k, v] : keys)
                if (k.size() > 7 && Lower(k).compare(k.size() - 7, 7, ".weapon") == 0 && !v.empty())
                    bullets.insert(Lower(v));
    for (const std::string& b : bullets) {
        std::vector<Need> needs = {
            {"Create", "End"}, {"Fly", nullptr}, {"Block", "End"}, {"Creature", "End"}};
        if (b == "bullet_metla") needs.push_back({"Fly", "End"});
        const std::string path = "Animation\\Bullets\\" + b + ".anm";
        if (d.Has(path)) Sequences(path, needs);  // a missing one is named by who asks for it
    }
}

}  // namespace datacheck
