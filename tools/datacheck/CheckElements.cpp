/*
 * Checks the item list and the element groups for missing sounds, pictures and animations, and
 * records the names they define. Both readers walk the script lines in order and carry the latest
 * heading's name down to the lines below it. Elements fills the set that Element looks names up
 * in, so the groups have to be read before any use of an element is checked.
 */
#include "tools/datacheck/DataCheck.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace datacheck {

namespace {

const char* const kPictureExts[] = {".bmp", ".pcx", ".tga", ".jpg"};

}  // namespace

void Checker::Items() {
    const std::string file = "Items\\items.ini";
    const std::string* text = d.Text(file);
    if (!text) return d.Problem("", "missing item list \"" + file + "\"");
    std::string item;
    for (const Line& l : ScriptLines(*text)) {
        if (l.key == "ITEM") item = l.value, items.insert(Lower(item));
        if (l.key == "SOUND") Sound(file, l.value, l.number);
        if (l.key == "NUMBER") {
            char pic[64];
            // The number is padded to three digits: 7 gives Item_007.ANM, and a value that does
            // not start with a number counts as 0.
            std::snprintf(pic, sizeof pic, "Animation\\Items\\Item_%03d.ANM", std::atoi(l.value.c_str()));
            if (d.Has(pic))
                Animation(file, pic, "", l.number);
            else
                d.Problem(file, AtLine(l.number) + "item \"" + item + "\" has no picture \"" + pic + "\"");
        }
    }
}

// The groups an episode names, their element definitions and graphics.
void Checker::Elements(const std::string& groupsFile) {
    const std::string* text = d.Text(groupsFile);
    if (!text) return d.Problem("", "missing group list \"" + groupsFile + "\"");
    for (const Line& l : ScriptLines(*text)) {
        if (l.key != "GROUP") continue;
        const std::string file = "Elements\\" + l.value + ".ini";
        const std::string* defs = d.Text(file);
        if (!defs) {
            d.Problem(groupsFile, AtLine(l.number) + "missing element group \"" + file + "\"");
            continue;
        }
        std::map<std::string, std::string> paths;  // group -> path
        std::string group, element;
        int elementLine = 0;
        struct Member {
            std::string element, group;
            int line;  // of its *ELEMENT
        };
        // Held back until the whole file is read, because a group's path may stand after the
        // elements that belong to it.
        std::vector<Member> members;
        for (const Line& e : ScriptLines(*defs)) {
            // Each heading clears the other's name, so a PATH inside an element is not taken for
            // the previous group's.
            if (e.depth == 0 && e.key == "GROUP") group = Lower(e.value), element.clear();
            if (e.depth == 0 && e.key == "ELEMENT") element = e.value, elementLine = e.number, group.clear();
            if (e.key == "PATH" && !group.empty()) paths[group] = e.value;
            // An element gives one member for each group it names; with none it never enters the
            // set, and Element will report it.
            if (e.key == "BELONGS_TO_GROUP" && !element.empty())
                members.push_back({element, Lower(e.value), elementLine});
            if (e.key == "SOUND") Sound(file, e.value, e.number);
        }
        for (const auto& [name, g, line] : members) {
            elements.insert(Lower(name));
            const std::string dir = "Elements\\" + (paths.count(g) ? paths[g] : std::string()) + "\\";
            bool found = false;
            // The loop goes on after a hit, so pictures of the same name in other formats are
            // looked up too.
            for (const char* ext : kPictureExts)
                if (d.Has(dir + name + ext)) {
                    found = true;
                    // The answers are dropped, as a missing companion is no problem.
                    for (const char* side : {"m", "a"}) d.Has(dir + name + side + ext);
                }
            if (d.Has(dir + name + ".anm")) {
                found = true;
                Animation(file, dir + name + ".anm", dir);
            }
            // Does not set found: this script alone does not give the element a picture.
            if (d.Has(dir + name + "m.anm")) Animation(file, dir + name + "m.anm", dir);
            if (!found)
                d.Problem(file,
                          AtLine(line) + "element \"" + name + "\" has no picture or animation in " + dir);
        }
    }
}

void Checker::Element(const std::string& where, const std::string& name, int line) {
    // An empty name means no element and passes; others are compared in lower case, as they were
    // stored.
    if (!name.empty() && !elements.count(Lower(name)))
        d.Problem(where, AtLine(line) + "element \"" + name + "\" is defined in no group");
}

}  // namespace datacheck
