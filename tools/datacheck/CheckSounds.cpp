/*
 * Gathers the known sound and tune names from the banks and the music list, and reports banks,
 * samples and tune files that are absent. Sounds are kept as "group.name" in lower case, and Sound
 * only looks a name up in that set. Banks therefore has to run before anything that asks for a
 * sound, or every name would be reported.
 */
#include "tools/datacheck/DataCheck.h"

#include <algorithm>
#include <string>

#include "Engine/Core/Script.h"
#include "Engine/Sound/Sound.h"

namespace datacheck {

void Checker::Sound(const std::string& where, const std::string& name, int line) {
    if (name.empty() || sounds.count(Lower(name))) return;
    d.Problem(where, AtLine(line) + "sound \"" + name + "\" is in no sound bank");
}

// The banks as the game's sound loader walks them: each *SOUND block
// and the last *FILE in it.
void Checker::Banks() {
    for (const char* g : kFXSoundGroups) {
        const std::string bank = std::string("Sound\\") + g + ".ini";
        const std::string* text = d.Text(bank);
        if (!text) {
            d.Problem("", "missing sound bank \"" + bank + "\"");
            continue;
        }
        FXForEachSoundBlock(text->c_str(), [&](const char* name, const char* start, const char* end) {
            char key[64], file[128] = "";
            const char* at = nullptr;
            for (const char* p = start; (p = Script::NextKeyword(p, end, key, sizeof key)) != nullptr;)
                if (Lower(key) == "file") Script::ReadValue(p, file, sizeof file, 1), at = p;
            // A block with no *FILE value stays out of the set, so uses of its name are reported.
            if (!file[0]) return;
            d.Need(bank, std::string("Sound\\") + file, "sample",
                   int(std::count(text->c_str(), at, '\n')) + 1);
            // Added even when the sample is missing, so its users are not reported as well.
            sounds.insert(Lower(std::string(g) + "." + name));
        });
    }
}

void Checker::Music() {
    const std::string list = "Music\\Music.ini";
    const std::string* text = d.Text(list);
    if (!text) return d.Problem("", "missing music list \"" + list + "\"");
    std::string name;
    for (const Line& l : ScriptLines(*text)) {
        if (l.key == "MUSIC") name = l.value;
        // A *FILE before the first *MUSIC belongs to no tune and is passed over.
        if (l.key == "FILE" && !name.empty()) {
            d.Need(list, "Music\\" + l.value, "tune", l.number);
            tunes.insert(Lower(name));
        }
    }
}

}  // namespace datacheck
