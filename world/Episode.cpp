/*
 * Builds the list of selectable episodes and reads the description of one of them. LoadList
 * empties the list, then has Add append an entry with title and preview for the blocks of five
 * list files; table and previews share one index. ReadStages looks into a listed episode without
 * changing World, whereas ReadEpisodeIni replaces world.CurrentEpisodeInfo and applies const.ini
 * to world.Constants. Directories named in these files pass through WorldJoinName, and a refused
 * one becomes the empty path.
 */
#include "world/Episode.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "Engine/Core/Convert.h"
#include "Engine/Core/DataFile.h"
#include "Engine/Core/IniFile.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Script.h"
#include "Engine/Core/StringTable.h"
#include "world/ScriptValues.h"
#include "world/World.h"
#include "world/WorldPath.h"

namespace {

// Up to count numbers separated by blanks, commas or tabs; missing ones 0.
void ReadNumbers(const char* text, int32_t* out, int count) {
    const char* p = text;
    auto isSep = [](char c) { return c == ' ' || c == ',' || c == '\t'; };
    for (int i = 0; i < count; ++i) {
        out[i] = 0;
        while (isSep(*p)) ++p;
        // Going on instead of breaking off lets the remaining numbers still be set to 0: "7" read
        // for two numbers gives 7 and 0.
        if (!*p) continue;
        const char* stop;
        out[i] = WorldScript::ParseInt(p, &stop);
        while (*stop && !isSep(*stop)) ++stop;
        p = stop;
    }
}

// The episode's data directory must stay inside the data tree.
void SanitisePath(char* path, size_t capacity) {
    // path is both source and target, so the result is built in a second buffer; snprintf may not
    // copy between overlapping strings.
    char clean[kEpisodeNameSize];
    if (!WorldJoinName(clean, sizeof clean, "", path)) {
        LogPrintf("Episode: Path \"%s\" refused, the data root used\n", path);
        clean[0] = 0;
    }
    snprintf(path, capacity, "%s", clean);
}

const char kListFiles[][24] = {"Levels\\Levels.txt", "Levels\\Levels01.txt", "Levels\\Levels02.txt",
                               "Levels\\Levels03.txt", "Levels\\Levels04.txt"};

}  // namespace

namespace Episodes {

int ReadStages(const World& world, int index, EpisodeStages& out) {
    // Reset first, so a return of 0 leaves lastStage 0 and an empty prefix.
    out = EpisodeStages{};
    if (index < 0 || index >= world.EpisodeCount) return 0;
    char path[kEpisodeIniPathSize];
    std::snprintf(path, sizeof path, "Levels\\%s\\episode.ini", world.EpisodeTable[index].path);
    IniFile ini(path);
    if (!ini.Data) return 0;
    ini.SetSection("Fendlebrook");
    ini.GetString(nullptr, "Path", "", out.levelPrefix, sizeof out.levelPrefix);
    SanitisePath(out.levelPrefix, sizeof out.levelPrefix);
    // A local set of constants starts from the defaults and leaves world.Constants alone. Without
    // a const.ini the default last_stage is the answer.
    EngineConstants constants;
    char constPath[kEpisodeIniPathSize];
    if (WorldJoinName(constPath, sizeof constPath, out.levelPrefix, "const.ini")) {
        IniFile c(constPath);
        if (c.Data) {
            c.SetSection("Settings");
            constants.Read(c);
        }
    }
    out.lastStage = constants.last_stage;
    return 1;
}

}  // namespace Episodes

int ReadEpisodeIni(World& world, const char* path) {
    EpisodeInfo& e = world.CurrentEpisodeInfo;
    e = EpisodeInfo();
    // path may be world.EpisodeIniPath itself, which this read replaces.
    char readPath[kEpisodeIniPathSize];
    snprintf(readPath, sizeof readPath, "%s", path ? path : "");
    IniFile ini(readPath);
    if (!ini.Data) return 0;
    snprintf(world.LoadedEpisodeIni, sizeof world.LoadedEpisodeIni, "%s", readPath);
    ini.SetSection("Fendlebrook");

    char v[kEpisodeNameSize];
    e.AddonType = ini.GetInt(nullptr, "AddonType", 0);
    if (e.AddonType != 0) snprintf(e.AddonText, sizeof e.AddonText, "%d", e.AddonType);

    int32_t pair[2];
    ini.GetString(nullptr, "World start", "0,0", v, sizeof v);
    ReadNumbers(v, pair, 2);
    e.WorldStartX = pair[0];
    e.WorldStartY = pair[1];
    // The default replaces a missing key as a whole, not number by number: "250" gives 250,0 and
    // not 250,100.
    ini.GetString(nullptr, "Player start", "100,100", v, sizeof v);
    ReadNumbers(v, pair, 2);
    e.PlayerStartX = pair[0];
    e.PlayerStartY = pair[1];

    ini.GetString(nullptr, "Name", "noname", e.Name, sizeof e.Name);
    ini.GetString(nullptr, "Border", "0,0,50,50", v, sizeof v);
    ReadNumbers(v, e.Border, 4);

    ini.GetString(nullptr, "Path", "", e.Path, sizeof e.Path);
    SanitisePath(e.Path, sizeof e.Path);
    char iniPath[kEpisodeIniPathSize];
    // This is the episode.ini inside the data directory, which can differ from the file just read;
    // that one is kept in LoadedEpisodeIni. If the join fails the former path stays.
    if (WorldJoinName(iniPath, sizeof iniPath, e.Path, "episode.ini"))
        snprintf(world.EpisodeIniPath, sizeof world.EpisodeIniPath, "%s", iniPath);

    ini.GetString(nullptr, "Lift name", "", e.LiftName, sizeof e.LiftName);
    // Tested here instead of passing "Lift1" as the default, which covers a key with an empty
    // value as well as a missing one.
    if (!e.LiftName[0]) snprintf(e.LiftName, sizeof e.LiftName, "Lift1");
    ini.GetString(nullptr, "Default background", "", world.DefaultBackground, sizeof world.DefaultBackground);
    e.CheckHead = ini.GetInt(nullptr, "Check head", 1);
    e.MainKeys = ini.GetInt(nullptr, "Main keys", 1);

    char constPath[kEpisodeIniPathSize];
    if (WorldJoinName(constPath, sizeof constPath, e.Path, "const.ini")) {
        IniFile constants(constPath);
        if (constants.Data) {
            constants.SetSection("Settings");
            world.Constants.Read(constants);
        }
    }
    return 1;
}

namespace Episodes {

int Add(World& world, int /*index*/, const char* blockName, const char* blockPos) {
    const char* end = Script::FindBlockEnd(blockPos);
    char path[kEpisodePathSize] = {};
    if (end) {
        // Bounded by end, so a block without PATH does not pick up the one of the next block. path
        // then stays empty, and the episode is still entered under it.
        const char* p = Script::FindKeyword("PATH", std::strchr(blockPos, '{'), end);
        if (p) {
            char v[kEpisodePathChars + 1];
            WorldScript::Value(p, v, sizeof v);
            char clean[kEpisodePathChars + 1];
            if (WorldJoinName(clean, sizeof clean, "", v))
                snprintf(path, sizeof path, "%s", clean);
            else
                LogPrintf("Episodes: PATH \"%s\" refused\n", v);
        }
    }
    // Episodes are the same when their paths match, whatever their block names, so the file that
    // comes earlier in kListFiles wins.
    for (int i = 0; i < world.EpisodeCount; ++i)
        if (strcasecmp(world.EpisodeTable[i].path, path) == 0) return 0;
    if (world.EpisodeCount >= kMaxEpisodes) {
        LogPrintf("Episodes: list full, episode %s dropped\n", blockName ? blockName : "");
        return 0;
    }

    EpisodeEntry& entry = world.EpisodeTable[world.EpisodeCount];
    entry = EpisodeEntry();
    snprintf(entry.blockName, sizeof entry.blockName, "%s", blockName ? blockName : "");
    snprintf(entry.path, sizeof entry.path, "%s", path);
    // Path "Forest" looks up "Episode_Forest"; the key needs at most 8 + 31 characters and a zero.
    char key[64];
    snprintf(key, sizeof key, "Episode_%s", path);
    const char16_t* title = Texts.GetText(key);
    size_t n = 0;
    while (title[n] && n < sizeof entry.title / sizeof entry.title[0] - 1) {
        entry.title[n] = title[n];
        ++n;
    }
    entry.title[n] = 0;

    Bitmap& preview = world.EpisodePreviews[world.EpisodeCount];
    preview.Free();
    char picture[96];
    snprintf(picture, sizeof picture, "Levels\\%s\\image.jpg", path);
    // The picture is loaded into a temporary and converted to a 16-bit copy. When it is missing
    // the preview stays empty and the episode is listed all the same.
    Bitmap loaded;
    if (loaded.Load(picture, 1) && preview.Create(loaded.width, loaded.height, 16))
        preview.ConvertFrom(loaded);
    ++world.EpisodeCount;
    return 1;
}

void LoadList(World& world) {
    world.EpisodeCount = 0;
    for (int i = 0; i < kMaxEpisodes; ++i) {
        world.EpisodeTable[i] = EpisodeEntry();
        world.EpisodePreviews[i].Free();
    }
    for (const char* file : kListFiles) {
        FileBuffer text = DataLoadFile(file);
        if (!text) continue;
        // A full list counts the rest for one line instead of one each.
        int dropped = 0;
        for (const char* p = text; (p = Script::FindKeyword("EPISODE", p, nullptr));) {
            char name[kEpisodeBlockNameSize];
            WorldScript::Value(p, name, sizeof name);
            const char* end = Script::FindBlockEnd(p);
            // A full list no longer looks at paths, so an episode already listed counts as dropped
            // too.
            if (world.EpisodeCount >= kMaxEpisodes)
                ++dropped;
            else
                Add(world, world.EpisodeCount, name, p);
            if (!end || !*end) break;
            p = end;
        }
        if (dropped) LogPrintf("Episodes: %s: list full, %d more episodes dropped\n", file, dropped);
        DataFreeFile(text);
    }
}

}  // namespace Episodes
