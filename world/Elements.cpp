/*
 * Turns an episode's group list and its element files into the two fixed tables in World, and
 * finds records there by name or index. LoadGroups empties both tables, then hands one file per
 * listed group to LoadGroupFile, whose text goes through ParseGroupText to ParseGroup or
 * ParseElement block by block. A group has to be parsed before the elements that belong to it,
 * because an element copies the group's values at the moment its BELONGS_TO_GROUP line is read.
 * Graphics are only owned, copied and freed here, not loaded.
 */
#include "world/Elements.h"

#include <strings.h>

#include <cctype>
#include <cstring>
#include <string>
#include <unordered_set>

#include "Engine/Core/Convert.h"
#include "Engine/Core/DataFile.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Script.h"
#include "Engine/Graphics/LoadScreen.h"
#include "world/ScriptValues.h"
#include "world/World.h"
#include "world/WorldPath.h"

// The position in the table is the ElementControlKind value, so the order has to follow the enum.
// The longest name, RespawnMonster, takes 15 of the 16 bytes with its zero.
const char ElementControlNames[kElementControlKinds][kElementControlNameSize] = {
    "No Control", "ConveerLeft", "ConveerRight", "Knopka",        "Skolzko",
    "Water",      "Jump",        "BreakBlock",   "RespawnMonster"};

ElementDef::ElementDef(const ElementDef& other) { *this = other; }

// The copy is written out by hand, so a field added to the struct has to be added here too; the
// copy constructor relies on it as well. Assigning a temporary, as in d = ElementDef(), takes the
// defaulted move instead.
ElementDef& ElementDef::operator=(const ElementDef& other) {
    // Without this test a self-assignment would reset pAnimation and then find its own source
    // gone.
    if (this == &other) return *this;
    std::memcpy(name, other.name, sizeof name);
    std::memcpy(group, other.group, sizeof group);
    pPicture = other.pPicture ? std::make_unique<Bitmap>(*other.pPicture) : nullptr;
    pMask = other.pMask ? std::make_unique<Bitmap>(*other.pMask) : nullptr;
    pAnimation.reset();
    if (other.pAnimation) {
        pAnimation = std::make_unique<Animation>();
        pAnimation->Assign(*other.pAnimation);
    }
    pMaskAnimation.reset();
    if (other.pMaskAnimation) {
        pMaskAnimation = std::make_unique<Animation>();
        pMaskAnimation->Assign(*other.pMaskAnimation);
    }
    COLOR = other.COLOR;
    CONTROL = other.CONTROL;
    PARAM = other.PARAM;
    hasAnimation = other.hasAnimation;
    registered = other.registered;
    loaded = other.loaded;
    notInLevel = other.notInLevel;
    OBTACLE = other.OBTACLE;
    LADDER = other.LADDER;
    WATER = other.WATER;
    SORT_PRIORITY = other.SORT_PRIORITY;
    HOSTILE = other.HOSTILE;
    GEM_INSIDE = other.GEM_INSIDE;
    TERRIFIC = other.TERRIFIC;
    WIND_UP = other.WIND_UP;
    WIND_RIGHT = other.WIND_RIGHT;
    WIND_DOWN = other.WIND_DOWN;
    WIND_LEFT = other.WIND_LEFT;
    return *this;
}

void ElementDef::ReleaseGraphics() {
    pPicture.reset();
    pMask.reset();
    pAnimation.reset();
    pMaskAnimation.reset();
}

int ElementControlByName(const char* name) {
    if (!name) return ControlNone;
    // The search starts at 1, so "No Control" and unknown names both fall through to 0, while
    // "jump" gives 6.
    for (int k = 1; k < kElementControlKinds; ++k)
        if (strcasecmp(name, ElementControlNames[k]) == 0) return k;
    return ControlNone;
}

namespace {

void ParseGroup(World& world, const char* name, const char* block, const char* end) {
    ElementGroup g;
    WorldScript::Value(name, g.name, sizeof g.name);
    char key[64];
    for (const char* p = block; (p = Script::NextKeyword(p, end, key, sizeof key));) {
        if (Is(key, "SORT_PRIORITY"))
            g.SORT_PRIORITY = int16_t(WorldScript::Number(p));
        else if (Is(key, "OBTACLE"))
            g.OBTACLE = WorldScript::Number(p);
        else if (Is(key, "LADDER"))
            g.LADDER = WorldScript::Number(p);
        else if (Is(key, "WATER"))
            g.WATER = int16_t(WorldScript::Number(p));
        else if (Is(key, "GEM_INSIDE"))
            g.GEM_INSIDE = 1;
        else if (Is(key, "PATH"))
            WorldScript::Value(p, g.PATH, sizeof g.PATH);
    }
    // The first free slot takes the record; with 1..127 all in use it is discarded. A second group
    // of the same name gets a slot of its own, but FindByName keeps returning the first.
    for (int i = 1; i < kMaxElementGroups; ++i) {
        if (world.ElementGroupTable[i].name[0] == 0) {
            world.ElementGroupTable[i] = g;
            return;
        }
    }
}

// False when the table is full and the definition is dropped.
bool ParseElement(World& world, const char* name, const char* block, const char* end) {
    int slot = 0;
    for (int i = 1; i < kMaxElementDefs && !slot; ++i)
        if (!world.ElementDefTable[i].registered) slot = i;
    if (!slot) return false;

    ElementDef& d = world.ElementDefTable[slot];
    d = ElementDef();
    WorldScript::Value(name, d.name, sizeof d.name);
    char key[64];
    for (const char* p = block; (p = Script::NextKeyword(p, end, key, sizeof key));) {
        // The group's five values overwrite whatever the block has set so far, so the order of
        // lines matters. With OBTACLE 1 in the group, a line OBTACLE 0 placed after this one
        // leaves 0, placed before it leaves 1.
        if (Is(key, "BELONGS_TO_GROUP")) {
            WorldScript::Value(p, d.group, sizeof d.group);
            int g = ElementGroups::FindByName(world, d.group);
            const ElementGroup& grp = world.ElementGroupTable[g];
            // An empty group name finds a free record, and the name test keeps that record's zeros
            // from replacing values already read.
            if (g && grp.name[0]) {
                d.SORT_PRIORITY = grp.SORT_PRIORITY;
                d.OBTACLE = grp.OBTACLE;
                d.WATER = grp.WATER;
                d.LADDER = grp.LADDER;
                d.GEM_INSIDE = grp.GEM_INSIDE;
            }
        } else if (Is(key, "OBTACLE")) {
            d.OBTACLE = WorldScript::Number(p);
        } else if (Is(key, "WATER")) {
            d.WATER = WorldScript::Number(p);
        } else if (Is(key, "HOSTILE")) {
            d.HOSTILE = WorldScript::Number(p);
        } else if (Is(key, "PARAM")) {
            d.PARAM = WorldScript::Number(p);
        } else if (Is(key, "GEM_INSIDE")) {
            // The keyword alone sets the flag, whatever follows it; TERRIFIC and the WIND keywords
            // work the same way.
            d.GEM_INSIDE = 1;
        } else if (Is(key, "TERRIFIC")) {
            d.TERRIFIC = 1;
        } else if (Is(key, "WIND_UP")) {
            d.WIND_UP = 1;
        } else if (Is(key, "WIND_DOWN")) {
            d.WIND_DOWN = 1;
        } else if (Is(key, "WIND_LEFT")) {
            d.WIND_LEFT = 1;
        } else if (Is(key, "WIND_RIGHT")) {
            d.WIND_RIGHT = 1;
        } else if (Is(key, "CONTROL")) {
            char v[64];
            WorldScript::Value(p, v, sizeof v);
            d.CONTROL = ElementControlByName(v);
        } else if (Is(key, "COLOR")) {
            d.COLOR = WorldScript::Hex(p);
        }
    }
    d.registered = 1;
    LogPrintf("Element %s registered\n", d.name);
    return true;
}

}  // namespace

namespace ElementDefs {

void ParseGroupText(World& world, const char* text) {
    if (!text) return;
    char key[64];
    // Once the table is full the rest are only counted: one line for all.
    int dropped = 0;
    auto summary = [&] {
        if (dropped)
            LogPrintf("Elements: table full (%d definitions), %d more dropped\n", kMaxElementDefs - 1,
                      dropped);
    };
    for (const char* p = text; (p = Script::NextKeyword(p, nullptr, key, sizeof key));) {
        const char *begin, *end;
        if (!WorldScript::BlockOf(p, key, &begin, &end)) {
            LogPrintf("Elements: *%s without a block ends the file\n", key);
            summary();
            return;
        }
        // After the first failure the short circuit skips ParseElement and its search for a slot.
        // With empty tables and 514 elements, 511 are stored, one fails in ParseElement and two
        // are only counted, so the summary reports 3.
        if (Is(key, "GROUP"))
            ParseGroup(world, p, begin, end);
        else if (Is(key, "ELEMENT") && (dropped > 0 || !ParseElement(world, p, begin, end)))
            ++dropped;
        p = end;
        if (!*p) break;
    }
    summary();
}

int LoadGroupFile(World& world, const char* path, int clearFirst) {
    if (clearFirst) Clear(world);
    FileBuffer text = DataLoadFile(path);
    if (!text) return 0;
    ParseGroupText(world, text);
    DataFreeFile(text);
    return 1;
}

int LoadGroups(World& world) {
    // Clearing before the list is opened means a missing groups.ini leaves both tables empty, not
    // filled from the episode before.
    Clear(world);
    char path[256];
    FileBuffer text = nullptr;
    if (WorldJoinName(path, sizeof path, world.CurrentEpisodeInfo.Path, "groups.ini"))
        text = DataLoadFile(path);
    if (!text) {
        LogPrintf("Can't find Groups.ini file\n");
        return 0;
    }
    // Only the first file may clear the tables; a later one doing so would wipe the groups read
    // before it.
    int first = 1;
    // A group file is read once however often the list names it (the data
    // layer maps case and separators, so the names compare that way too).
    std::unordered_set<std::string> loaded;
    int repeats = 0;
    int lines = 0;
    for (const char* p = text; (p = Script::FindKeyword("GROUP", p, nullptr));) {
        if (++lines % 65536 == 0) LoadingCheckQuit();
        char name[kElementNameSize];
        WorldScript::Value(p, name, sizeof name);
        std::string key = name;
        // Forest/A and forest\A both become forest\a. The cast matters because tolower is
        // undefined for negative char values.
        for (char& c : key) c = c == '/' ? '\\' : char(std::tolower(static_cast<unsigned char>(c)));
        if (!loaded.insert(key).second) {
            ++repeats;
            continue;
        }
        char file[kElementNameSize + 8];
        snprintf(file, sizeof file, "%s.ini", name);
        char groupPath[256];
        if (!WorldJoinName(groupPath, sizeof groupPath, "Elements", file)) continue;
        LogPrintf("\n\nLoading group %s ...\n", groupPath);
        LoadGroupFile(world, groupPath, first);
        first = 0;
    }
    if (repeats)
        LogPrintf("%s: %d repeated group line%s skipped, each group is read once\n", path, repeats,
                  repeats == 1 ? "" : "s");
    DataFreeFile(text);
    return 1;
}

int FindByName(const World& world, const char* name) {
    if (!name || !*name) return 0;
    // Names are not checked for duplicates when parsed, so a later definition of the same name can
    // be reached by its index but not from here.
    for (int i = 1; i < kMaxElementDefs; ++i) {
        const ElementDef& d = world.ElementDefTable[i];
        if (d.registered && strcasecmp(d.name, name) == 0) return i;
    }
    return 0;
}

const ElementDef* Get(const World& world, int index) {
    if (index < 1 || index >= kMaxElementDefs || !world.ElementDefTable[index].registered) return nullptr;
    return &world.ElementDefTable[index];
}

void Clear(World& world) {
    // Cached pictures are keyed by definition index, and after a reload the same index may stand
    // for another element; the flag tells their owner to drop them.
    world.ElementGraphicsChanged = 1;
    for (ElementDef& d : world.ElementDefTable) d = ElementDef();
    for (ElementGroup& g : world.ElementGroupTable) g = ElementGroup();
}

}  // namespace ElementDefs

namespace ElementGroups {
int FindByName(const World& world, const char* name) {
    if (!name) return 0;
    for (int i = 1; i < kMaxElementGroups; ++i)
        if (strcasecmp(world.ElementGroupTable[i].name, name) == 0) return i;
    return 0;
}
}  // namespace ElementGroups
