/*
 * Collects the keys of the text table and checks what menus, loading screens and tips refer to:
 * text keys, hotkeys, animations and their sequences. TextTable must run before any call of
 * TextKey, or every key would be reported as missing.
 */
#include "tools/datacheck/DataCheck.h"

#include <cstdint>
#include <string>

#include "Engine/Interface/KeyNames.h"

namespace datacheck {

// Keys are compared with case, unlike sounds and elements; an empty key is passed over.
void Checker::TextKey(const std::string& where, const std::string& key, int line) {
    if (!key.empty() && !texts.count(key))
        d.Problem(where, AtLine(line) + "text key \"" + key + "\" is not in the text table");
}

void Checker::TextTable() {
    const std::string table = "Texts\\eng\\str_eng.txt";
    const std::string* raw = d.Text(table);
    if (!raw) return d.Problem("", "missing text table \"" + table + "\"");
    // UTF-16LE; keys are ASCII: ":>Key=".
    std::string narrow;
    // The low byte comes first, so 41 00 gives "A"; an odd byte at the end is dropped. Other
    // characters become "?", which cannot be mistaken for a marker or an equals sign.
    for (size_t i = 0; i + 1 < raw->size(); i += 2) {
        const unsigned c = unsigned(uint8_t((*raw)[i])) | unsigned(uint8_t((*raw)[i + 1])) << 8;
        narrow += c < 128 ? char(c) : '?';
    }
    for (size_t at = narrow.find(":>"); at != std::string::npos; at = narrow.find(":>", at + 2)) {
        // For ":>Play=Go" at 0 the equals sign is at 6, so 4 characters from 2 are taken: "Play".
        const size_t eq = narrow.find('=', at);
        if (eq != std::string::npos) texts.insert(narrow.substr(at + 2, eq - at - 2));
    }
}

void Checker::Menu(const std::string& name, const std::string& text) {
    std::string anim;
    for (const Line& l : ScriptLines(text)) {
        if (l.key == "TEXT_LANG" || l.key == "TIP_LANG") TextKey(name, Split(l.value)[0], l.number);
        // The game reads the name up to a tab; an unknown one is no key at all.
        if (l.key == "HOTKEY" && l.depth > 0) {
            const std::string key = Trim(l.value.substr(0, l.value.find('\t')));
            if (!key.empty() && KeyNameToCode(key.c_str()) == 0)
                d.Problem(name, "line " + std::to_string(l.number) + ": HOTKEY \"" + key + "\" names no key");
        }
        if (l.key == "ANIMATION" && l.depth > 0) {
            // The optional second part is the pictures' folder; when empty, Animation uses the
            // script's own.
            const auto parts = Split(l.value);
            anim = parts[0];
            Animation(name, anim, parts.size() > 1 ? Norm(parts[1]) : std::string(), l.number);
        }
        // An action is checked against the latest *ANIMATION above it. If that script is missing,
        // Animation has already reported it.
        if (l.key == "ACTION" && !anim.empty() && d.Text(anim)) {
            const SequenceEvents s = ReadSequences(*d.Text(anim));
            if (!s.count(Lower(l.value)))
                d.Problem(name, AtLine(l.number) + "animation \"" + anim + "\" has no sequence \"" + l.value +
                                    "\"");
        }
    }
}

// Every menu, the loading screens' lines and the tips.
void Checker::Menus() {
    // Under returns names that are keys of the map, so the lookup adds no empty entry.
    for (const std::string& m : d.Under("Menu\\", ".ini")) Menu(m, d.files[m]);
    // The loading screen's lines: "TextN = key, x, y, size, colour".
    for (const std::string& f : d.Under("Pics\\", ".ini"))
        for (const auto& [section, keys] : ReadIni(d.files[f]))
            for (const auto& [k, v] : keys)
                if (Lower(k).rfind("text", 0) == 0) TextKey(f, Split(v)[0], IniLine(d.files[f], section, k));
    if (const std::string* tips = d.Text("Texts\\Tips.ini")) Menu("Texts\\Tips.ini", *tips);
}

}  // namespace datacheck
