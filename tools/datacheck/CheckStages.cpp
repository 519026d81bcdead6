/*
 * Checks one episode at a time: its own lists first, then each stage's binary level and level
 * data, then the weapons of the creatures that play. Names are looked up in sets the checker
 * shares, so the sounds, tunes, items and text keys must be gathered before Episode runs. Episode
 * itself calls Elements ahead of its levels, because that fills the set they are checked against,
 * and LevelData collects the monster kinds the weapon check reads at the end. Nothing here empties
 * those sets, so they grow from one episode to the next.
 */
#include "tools/datacheck/DataCheck.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "play/Stage.h"
#include "play/StageData.h"
#include "play/actors/Actors.h"
#include "world/Constants.h"
#include "world/LevelFile.h"

namespace datacheck {

void Checker::Episode(const std::string& path) {
    const std::string dir = "Levels\\" + path + "\\";
    TextKey("Levels\\Levels.txt", "Episode_" + path);
    // Called only to mark the file as used; an episode without it is no problem.
    d.Has(dir + "image.jpg");
    d.Has(dir + "progress_files.ini");
    const std::string* ep = d.Text(dir + "episode.ini");
    if (!ep) return d.Problem("Levels\\Levels.txt", "missing episode \"" + dir + "episode.ini\"");
    Elements(dir + "groups.ini");
    for (const auto& [section, keys] : ReadIni(*ep))
        for (const auto& [k, v] : keys)
            if (k == "Default background") Element(dir + "episode.ini", v);
    if (const std::string* gs = d.Text(dir + "global_sounds.ini")) {
        TextIni ini(*gs);
        // These sections count from 0, the lifts in LevelData from 1; both stop at the first
        // missing number.
        for (int i = 0;; ++i) {
            char section[32], name[64];
            std::snprintf(section, sizeof section, "Sound %d", i);
            if (!ini.SetNumberedSection(section)) break;
            ini.GetString(nullptr, "Name", "", name, sizeof name);
            if (name[0] && !sounds.count(Lower(name)))
                d.Problem(dir + "global_sounds.ini", AtLine(IniLine(*gs, section, "Name")) + "sound \"" +
                                                         name + "\" is in no sound bank");
        }
    }
    // The tune's name ends at the first comma or blank: the value "forest, 2" asks for "forest".
    // Split returns at least one part, so taking the first is valid even for an empty value.
    if (const std::string* pl = d.Text(dir + "music_list.ini"))
        for (const Line& l : ScriptLines(*pl))
            if (l.key == "TRACK" && !tunes.count(Lower(Split(l.value, ", \t")[0])))
                d.Problem(dir + "music_list.ini",
                          "tune \"" + Split(l.value, ", \t")[0] + "\" is not in Music\\Music.ini");

    // The stages up to last_stage, then the secret ones that exist.
    int last = 61;
    // When last_stage is given more than once, the last one read wins. Text that is no number
    // becomes 0, which leaves only the secret stages.
    if (const std::string* c = d.Text(dir + "const.ini"))
        for (const auto& [section, keys] : ReadIni(*c))
            for (const auto& [k, v] : keys)
                if (k == "last_stage") last = std::atoi(v.c_str());
    std::vector<int> stages;
    // last_stage itself is left out: 61 gives stages 1 to 60. The second bound keeps 111 to 115
    // from being listed here as required stages too.
    for (int n = 1; n < last && n < 111; ++n) stages.push_back(n);
    // The minus sign marks a stage that may be absent without a problem.
    for (int n = 111; n <= 115; ++n) stages.push_back(-n);
    for (int s : stages) {
        const int n = s < 0 ? -s : s;
        char level[96];
        // Counted from zero, the units come first and the tens second: stage 25 gives 24 and so
        // Level_004_002, stage 111 gives Level_000_011.
        std::snprintf(level, sizeof level, "%sLevel_%03d_%03d", dir.c_str(), (n - 1) % 10, (n - 1) / 10);
        if (!d.Has(level)) {
            if (s > 0)
                d.Problem(dir + "const.ini", "stage " + std::to_string(n) +
                                                 " (below last_stage) has no level \"" + level + "\"");
            continue;
        }
        LevelFile(level);
        if (!d.Has(std::string(level) + ".ini"))
            d.Problem(level, "stage " + std::to_string(n) + " has no level data \"" + level + ".ini\"");
        // Returns at once when the file is missing, so the problem above stands alone. The grid
        // loop below reads the same file again; its problems come out with the same text, and main
        // drops repeats before printing.
        LevelData(std::string(level) + ".ini");
        d.Has(std::string(level) + ".txt");
    }
    // Every level of the grid, even past the stages, is loaded when switched to.
    for (const std::string& f : d.Under(dir, ".ini"))
        if (f.find("\\level_") != std::string::npos) LevelData(f);

    // The bullets of the kinds that play: the heroes and the stages' monsters.
    if (const std::string* c = d.Text(dir + "const.ini")) {
        // A copy, so that the heroes do not end up among the monster kinds, which main reads
        // later.
        std::set<std::string> playing(monsterKinds);
        playing.insert("hero1");
        playing.insert("hero2");
        for (const auto& [section, keys] : ReadIni(*c))
            for (const auto& [k, v] : keys) {
                // The key must end in ".weapon": in "hero1.weapon" the dot is at 5, and 5 + 7 is
                // the whole length of 12.
                const size_t dot = k.find(".weapon");
                if (dot == std::string::npos || dot + 7 != k.size() ||
                    !playing.count(Lower(k.substr(0, dot))))
                    continue;
                // An empty weapon is accepted in silence; only a name that is not in the bullet
                // table is a problem.
                if (Bullets::KindByName(v.c_str()) < 0) {
                    if (!v.empty()) d.Problem(dir + "const.ini", "weapon \"" + v + "\" is no bullet kind");
                    continue;
                }
                Animation(dir + "const.ini", "Animation\\Bullets\\" + v + ".anm", "Animation\\Bullets\\");
            }
    }
}

// Where a compiled level's source names a thing: "Data\\...lvs: line N"
// (the source is packed beside it), else the compiled level itself.
std::string Checker::SourceLine(const std::string& level, const char* keyword, const std::string& name) {
    const std::string src = level + ".lvs";
    const std::string* text = d.Text(src);
    if (!text) return d.Show(level) + ": ";
    std::istringstream in(*text);
    int number = 0;
    for (std::string l; std::getline(in, l);) {
        ++number;
        std::istringstream words(l);
        std::string first, second, third;
        words >> first >> second >> third;
        // A TILE line has the element's name as its third word, the other lines have theirs as the
        // second.
        const std::string& named = first == "TILE" ? third : second;
        if (first == keyword && (named == name || named == "\"" + name + "\""))
            return d.Show(src) + ": line " + std::to_string(number) + ": ";
    }
    // The source is there but no line matched, so the file is named without a line number.
    return d.Show(src) + ": ";
}

// The binary level through the game's level reader: background,
// elements, items and sounds by name.
void Checker::LevelFile(const std::string& file) {
    const std::string* b = d.Text(file);
    if (!b) return;
    levelfile::LevelFileData level;
    levelfile::ReadReport report;
    if (!levelfile::Read(reinterpret_cast<const uint8_t*>(b->data()), b->size(), level, report))
        return d.Problem(file, "not a level file");
    auto problem = [&](const char* keyword, const std::string& name, const std::string& what) {
        // Added to the list directly, since SourceLine has already built the "file: " part that
        // Problem would put in front.
        d.problems.push_back(SourceLine(file, keyword, name) + what);
    };
    auto element = [&](const char* keyword, const std::string& name) {
        if (!name.empty() && !elements.count(Lower(name)))
            problem(keyword, name, "element \"" + name + "\" is defined in no group");
    };
    element("BACKGROUND", level.background);
    for (const levelfile::ElementRecord& e : level.elements) {
        // Tried under both keywords, as the source may name the element in either kind of line. An
        // unknown one is thus added twice; where both texts are equal, as when there is no source,
        // main prints it once.
        element("ELEMENT", e.name);
        element("TILE", e.name);
    }
    for (const levelfile::ItemRecord& i : level.items)
        if (!items.count(Lower(i.name)))
            problem("ITEM", i.name, "item \"" + i.name + "\" is not in Items\\items.ini");
    for (const levelfile::SoundRecord& so : level.sounds)
        if (!so.name.empty() && !sounds.count(Lower(so.name)))
            problem("SOUND", so.name, "sound \"" + so.name + "\" is in no sound bank");
}

// A stage's level data as the stage load reads it: the monsters of
// "Level Data" from "monster 1" on, up to the first missing number, each
// through the game's own reader of a monster line; the music; the lifts.
void Checker::LevelData(const std::string& file) {
    const std::string* text = d.Text(file);
    if (!text) return;
    TextIni ini(*text);
    const char* kSection = "Level Data";
    ini.SetSection(kSection);
    char value[256];
    std::set<std::string> read;
    bool misspelt = false;
    for (int i = 1;; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "monster %d", i);
        if (ini.GetString(nullptr, key, "", value, sizeof value) == 0) break;
        // Noted as soon as its value is found, so the search for unread lines below does not take
        // this key for one.
        read.insert(key);
        MonsterEntry entry;
        char name[64];
        if (!StageData::ParseMonster(value, entry, name, sizeof name)) {
            d.Problem(file, AtLine(IniLine(*text, kSection, key)) + "monster \"" + name +
                                "\" is no kind the game knows (the stage stops reading its monsters there)");
            misspelt = true;
            break;
        }
        // Heroes may stand in the list too, but they are no monsters and their weapons are checked
        // in any case.
        if (entry.kind != KindHero1 && entry.kind != KindHero2)
            monsterKinds.insert(CreatureKindNames[entry.kind]);
    }
    // The first monster line the loop above never reached: after a gap
    // in the numbers, or its key in other letters. It and the ones after
    // it are dropped.
    for (const auto& [section, keys] : ReadIni(*text)) {
        // After an unknown kind all later lines would look unread as well, and that problem
        // already says that reading stops there.
        if (misspelt || Lower(section).rfind("level data", 0) != 0) continue;
        for (const auto& [k, v] : keys)
            if (Lower(k).rfind("monster ", 0) == 0 && !read.count(k)) {
                // With "monster 1", "monster 2" and "monster 4" the loop above stops at 3, so
                // "monster 4" is reported here. "Monster 2" with a capital is caught too, since
                // the keys read are compared with case.
                d.Problem(file,
                          AtLine(IniLine(*text, section, k)) + "\"" + k +
                              "\" is never read: the stage reads \"monster 1\" on, in small letters, up "
                              "to the first number missing");
                break;
            }
        break;
    }
    ini.SetSection(kSection);
    // A missing key takes the default "continue", which names no tune and is not looked up.
    if (ini.GetString(nullptr, "music", "continue", value, sizeof value) && Lower(value) != "continue" &&
        !tunes.count(Lower(value)))
        d.Problem(file, AtLine(IniLine(*text, kSection, "music")) + "tune \"" + value +
                            "\" is not in Music\\Music.ini");
    for (int i = 1;; ++i) {
        char section[32];
        std::snprintf(section, sizeof section, "Lift %d", i);
        if (!ini.SetNumberedSection(section)) break;
        ini.GetString(nullptr, "Image", "", value, sizeof value);
        // Element passes over an empty name, so a lift without an image gives no problem.
        Element(file, value, IniLine(*text, section, "Image"));
    }
    // Goes through the sections as they stand and not by number, so a gap in the numbering hides
    // no sound.
    for (const auto& [section, keys] : ReadIni(*text))
        for (const auto& [k, v] : keys)
            if (Lower(section).rfind("sound", 0) == 0 && Lower(k) == "name")
                Sound(file, v, IniLine(*text, section, k));
}

}  // namespace datacheck
