/*
 * Handles the lines that put single things into a level: elements, items, lights, sounds and
 * mutes. Each handler checks the argument count, then names and number ranges, fills a local
 * record, and appends it only if the whole line was good. Elements go to a waiting list instead of
 * the output, because the grid's tiles must come before them. Options is shared with the tile
 * legend, so both accept the same key=value settings. Name checks apply only when definitions with
 * names were loaded.
 */
#include <set>
#include <sstream>

#include "tools/levelc/Compiler.h"
#include "tools/levelc/SourceText.h"

namespace levelsrc {

using levelfile::ElementRecord;

// Only reports; the caller carries on and keeps the name. Without definitions, or when no element
// names were found, any name passes.
void Compiler::CheckElement(const std::string& name) {
    if (!defs || !defs->haveElements) return;
    if (!defs->elements.count(Lower(name))) Error("no element named '" + name + "' in the element files");
}

// "key=value" options of ELEMENT and TILE into the record.
bool Compiler::Options(const Tokens& tok, size_t from, ElementRecord& r) {
    bool ok = true;
    std::set<std::string> given;
    for (size_t i = from; i < tok.size(); ++i) {
        size_t eq = tok[i].find('=');
        // Only the first '=' splits, so a value may contain more of them. A token starting with
        // '=' has no key and is refused.
        if (eq == std::string::npos || eq == 0) {
            Error("expected key=value, not '" + tok[i] + "'");
            ok = false;
            continue;
        }
        std::string key = Lower(tok[i].substr(0, eq));
        std::string value = tok[i].substr(eq + 1);
        // Renamed before the duplicate check, so color= and colour= on one line count as the same
        // key.
        if (key == "color") key = "colour";
        if (!given.insert(key).second) {
            Error(key + " given twice");
            ok = false;
            continue;
        }
        int64_t v;
        if (key == "flags") {
            // A given list replaces the default flags instead of adding to them, so each wanted
            // flag must be named.
            r.flags = 0;
            if (Lower(value) == "none") continue;
            // An empty list would silently make the element invisible
            // and passable: no flags are written as "none".
            if (value.empty()) {
                Error("flags= needs a list or 'none'");
                ok = false;
                continue;
            }
            std::stringstream parts(value);
            std::string part;
            while (std::getline(parts, part, ',')) {
                std::string p = Lower(part);
                bool hit = false;
                for (const FlagName& f : kFlagNames)
                    if (p == f.name) {
                        r.flags |= f.bit;
                        hit = true;
                    }
                int64_t bit;
                // Bits without a name are written by number: "bit12" passes 12 to Int and sets
                // 0x1000. The size test makes sure something follows "bit".
                if (!hit && p.size() > 3 && p.compare(0, 3, "bit") == 0 && Int(p.substr(3), 9, 31, bit)) {
                    // The unsigned 1 matters for bit31, which doesn't fit in a signed int.
                    r.flags |= 1u << bit;
                    hit = true;
                }
                if (!hit) {
                    Error("unknown flag '" + part +
                          "' (solid, shown, extra, ladder_mark, mirror_x, mirror_y, switch_on, switch_off, "
                          "animated, bit9..bit31, none)");
                    ok = false;
                }
            }
        } else if (key == "sort") {
            if (Number("sort", value, INT32_MIN, INT32_MAX, v))
                r.sortPriority = int32_t(v);
            else
                ok = false;
        } else if (key == "param") {
            // Takes signed and unsigned spelling of the same 32 bits: 4294967295 and -1 both end
            // up as -1.
            if (Number("param", value, INT32_MIN, UINT32_MAX, v))
                r.param = int32_t(uint32_t(v));
            else
                ok = false;
        } else if (key == "control") {
            // -1 means no match yet. Names are tried first, without regard to case, and the index
            // in kControlNames is the stored number; a plain 0..8 is the fallback.
            int kind = -1;
            for (int k = 0; k < 9; ++k)
                if (Lower(value) == Lower(kControlNames[k])) kind = k;
            if (kind < 0 && Int(value, 0, 8, v)) kind = int(v);
            if (kind < 0) {
                Error("unknown control '" + value +
                      "' (NoControl, ConveerLeft, ConveerRight, Knopka, Skolzko, Water, Jump, BreakBlock, "
                      "RespawnMonster, or 0..8)");
                ok = false;
            } else {
                r.control = kind;
            }
        } else if (key == "colour") {
            uint32_t c;
            if (Hex(value, c)) {
                r.colour = c;
            } else {
                Error("colour must be hex digits RRGGBB, not '" + value + "'");
                ok = false;
            }
        } else {
            Error("unknown option '" + key + "' (flags, sort, control, param, colour)");
            ok = false;
        }
    }
    return ok;
}

// Name and four numbers make tokens 1 to 5, so options start at token 6.
void Compiler::Element(const Tokens& tok) {
    if (!Args(tok, 5, 64, "ELEMENT name x y w h [options]")) return;
    ElementRecord r;
    r.flags = kDefaultFlags;
    r.colour = kDefaultColour;
    if (!NameFits("element", tok[1], levelfile::kElementNameField)) return;
    CheckElement(tok[1]);
    r.name = tok[1];
    int64_t a, b, c, d;
    if (!Number("x", tok[2], INT32_MIN, INT32_MAX, a) || !Number("y", tok[3], INT32_MIN, INT32_MAX, b) ||
        !Number("w", tok[4], INT32_MIN, INT32_MAX, c) || !Number("h", tok[5], INT32_MIN, INT32_MAX, d))
        return;
    r.x = int32_t(a);
    r.y = int32_t(b);
    r.w = int32_t(c);
    r.h = int32_t(d);
    // Held back in placed, in source order; LayOutGrids appends these after the grid's tiles.
    if (Options(tok, 6, r)) placed.push_back(r);
}

void Compiler::Item(const Tokens& tok) {
    if (!Args(tok, 3, 4, "ITEM name x y [value]")) return;
    if (!NameFits("item", tok[1], levelfile::kItemNameField)) return;
    // Skipped when no item names were loaded; then any name that fits is accepted.
    if (defs && defs->haveItems) {
        if (!defs->items.count(Lower(tok[1]))) {
            Error("no item named '" + tok[1] + "' in Items\\items.ini");
            return;
        }
        if (Lower(tok[1]) == Lower(defs->placeholderItem)) {
            Error("item '" + tok[1] + "' is the first of items.ini (kind 0) and can never be placed");
            return;
        }
    }
    levelfile::ItemRecord r;
    r.name = tok[1];
    // e stays 0 when the value is left out, which is the case with fewer than five tokens.
    int64_t a, b, e = 0;
    // The ranges match the 16-bit fields, so the casts below lose nothing.
    if (Number("x", tok[2], -32768, 32767, a) && Number("y", tok[3], -32768, 32767, b) &&
        (tok.size() < 5 || Number("value", tok[4], -32768, 32767, e))) {
        r.x = int16_t(a);
        r.y = int16_t(b);
        r.value = int16_t(e);
        out.items.push_back(r);
    }
}

void Compiler::Light(const Tokens& tok) {
    if (!Args(tok, 3, 6, "LIGHT x y radius [colour=RRGGBB] [kind=n] [corona=AARRGGBB]")) return;
    levelfile::LightRecord r;
    r.colour = 0xFFFFFF;
    int64_t a, b, c;
    if (!Number("x", tok[1], INT32_MIN, INT32_MAX, a) || !Number("y", tok[2], INT32_MIN, INT32_MAX, b) ||
        !Number("radius", tok[3], INT32_MIN, INT32_MAX, c))
        return;
    r.x = int32_t(a);
    r.y = int32_t(b);
    r.radius = int32_t(c);
    bool ok = true;
    std::set<std::string> given;
    for (size_t k = 4; k < tok.size(); ++k) {
        size_t eq = tok[k].find('=');
        // Without '=', eq is npos and substr gives the whole token; the test below then refuses it
        // before anything is added to given.
        std::string opt = Lower(tok[k].substr(0, eq));
        std::string value = eq == std::string::npos ? "" : tok[k].substr(eq + 1);
        if (opt == "color") opt = "colour";
        uint32_t h;
        if (eq == std::string::npos || !given.insert(opt).second) {
            Error("expected colour=, kind= or corona= once each, not '" + tok[k] + "'");
            ok = false;
        } else if (opt == "colour" && Hex(value, h)) {
            r.colour = h;
        } else if (opt == "corona" && Hex(value, h)) {
            r.coronaColour = h;
        } else if (opt == "kind") {
            // Reusing a is harmless, since x was already copied into the record.
            if (Number("kind", value, INT32_MIN, INT32_MAX, a))
                r.kind = int32_t(a);
            else
                ok = false;
        } else {
            Error("bad light option '" + tok[k] + "' (colour=RRGGBB, kind=n, corona=AARRGGBB)");
            ok = false;
        }
    }
    if (ok) out.lights.push_back(r);
}

void Compiler::Sound(const Tokens& tok) {
    if (!Args(tok, 6, 6, "SOUND Group.Name x y volume period_min period_max")) return;
    if (!NameFits("sound", tok[1], levelfile::kSoundNameField)) return;
    // Needs text on both sides of a dot: "Group.Name" passes, "Name", ".Name" and "Group." don't.
    // NameFits has already ruled out an empty name.
    if (tok[1].find('.') == std::string::npos || tok[1].front() == '.' || tok[1].back() == '.') {
        Error("sound name '" + tok[1] + "' must be Group.Name");
        return;
    }
    levelfile::SoundRecord r;
    r.name = tok[1];
    int64_t a, b, c, d, e;
    // Position is signed 16-bit, but volume is unsigned, up to 65535.
    if (Number("x", tok[2], -32768, 32767, a) && Number("y", tok[3], -32768, 32767, b) &&
        Number("volume", tok[4], 0, 65535, c) && Number("period_min", tok[5], INT32_MIN, INT32_MAX, d) &&
        Number("period_max", tok[6], INT32_MIN, INT32_MAX, e)) {
        r.x = int16_t(a);
        r.y = int16_t(b);
        r.volume = uint16_t(c);
        r.periodMin = int32_t(d);
        r.periodMax = int32_t(e);
        out.sounds.push_back(r);
    }
}

void Compiler::Mute(const Tokens& tok) {
    if (!Args(tok, 2, 2, "MUTE x y (the global sound at that position)")) return;
    int64_t a, b;
    if (Number("x", tok[1], 0, 65535, a) && Number("y", tok[2], 0, 65535, b))
        out.muted.push_back(uint32_t(a) * 65536u + uint32_t(b));
}

}  // namespace levelsrc
