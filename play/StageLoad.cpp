// The stage load: stage n's level, its level data file ("Level Data": the
// stage's tuning and its monsters), its graphics under the loading screen,
// the switch to it and its vents.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Engine/Core/IniFile.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/StringTable.h"
#include "Engine/Graphics/LoadScreen.h"
#include "Engine/Graphics/Particles.h"
#include "Engine/Sound/Music.h"
#include "play/Game.h"
#include "play/Messages.h"
#include "play/Session.h"
#include "play/Stage.h"
#include "play/StageData.h"
#include "play/actors/Creatures.h"
#include "world/World.h"

namespace {

// The next number of text (blanks and commas between), or false at its end.
bool NextNumber(const char*& s, int& out) {
    while (*s == ' ' || *s == ',' || *s == '\t') ++s;
    if (!*s) return false;
    char* end = nullptr;
    const long v = std::strtol(s, &end, 10);
    if (end == s) {
        // Moving to the end makes later calls fail too: "10, x, 5" gives 10 and then nothing,
        // never the 5.
        s += std::strlen(s);  // not a number: the rest is ignored
        return false;
    }
    s = end;
    out = int(v);
    return true;
}

// The loop stops at the shorter string's end; the last comparison is true only if both ended
// there, so "bear" and "bears" differ.
bool EqualNoCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::tolower(uint8_t(*a)) != std::tolower(uint8_t(*b))) return false;
    return *a == *b;
}

bool OnGrid(int column, int row) {
    return column >= 0 && column < kLevelColumns && row >= 0 && row < kLevelRows;
}

// A place off the level's grid is refused whole: the place stays as it was.
void ReadPlace(IniFile& ini, const char* key, TilePlace& place) {
    char value[256];
    if (!ini.GetString(nullptr, key, "", value, sizeof value)) return;
    const char* s = value;
    // Starting from the present place lets a value with one number change the column alone. The
    // pair is checked together before either half is stored.
    int column = place.column, row = place.row, n = 0;
    if (NextNumber(s, n)) column = n;
    if (NextNumber(s, n)) row = n;
    if (!OnGrid(column, row)) {
        LogPrintf("%s %d, %d lies off the level: %d, %d kept\n", key, column, row, place.column, place.row);
        return;
    }
    place.column = int16_t(column);
    place.row = int16_t(row);
}

}  // namespace

namespace StageData {

void StageCell(int n, int& x, int& y) {
    // Ten stages fill a row of cells: stage 25 gives 24, so column 4, row 2. Division rounds
    // toward zero, so stage 0 first gives column -1, row 0, which the next correction turns into
    // column 9, row -1.
    x = (n - 1) % 10;
    y = (n - 1) / 10;
    if (x < 0) x += 10, --y;  // stage 0 and below stay in the grid's reach
}

void ParseSpecialPlaces(Stage& stage, const char* value) {
    const char* s = value;
    int count = 0;
    // Without a leading number there are no places, though the old coordinates stay in the table
    // behind the count of 0.
    if (!NextNumber(s, count)) {
        stage.SpecialPlaceCount = 0;
        return;
    }
    if (count < 0 || count > kMaxSpecialPlaces) {
        LogPrintf("Special places: %d asked, %d kept\n", count, count < 0 ? 0 : kMaxSpecialPlaces);
        count = count < 0 ? 0 : kMaxSpecialPlaces;
    }
    stage.SpecialPlaceCount = count;
    // Numbers alternate column and row: i / 2 is the place, i % 2 the half. "2, 5 7, 9 3" gives
    // places (5, 7) and (9, 3).
    for (int i = 0; i < count * 2; ++i) {
        int v = 0;
        if (!NextNumber(s, v)) break;
        const int limit = i % 2 == 0 ? kLevelColumns : kLevelRows;
        if (v < 0 || v >= limit) {
            LogPrintf("Special place %d: %d lies off the level, kept %d\n", i / 2 + 1, v,
                      stage.SpecialPlaces[i / 2][i % 2]);
            // A refused number still uses up its position, so those after it stay paired
            // correctly. Only this half keeps its old value.
            continue;
        }
        stage.SpecialPlaces[i / 2][i % 2] = v;
    }
}

int ParseMonster(const char* value, MonsterEntry& entry, char* name, size_t nameSize) {
    const char* comma = std::strchr(value, ',');
    size_t len = comma ? size_t(comma - value) : std::strlen(value);
    while (len > 0 && value[len - 1] == ' ') --len;
    while (len > 0 && *value == ' ') ++value, --len;
    // The name is not terminated at the comma, so its trimmed length limits the copy. A name
    // longer than the buffer is cut, and the lookup below compares the cut form.
    std::snprintf(name, nameSize, "%.*s", int(len), value);
    entry = MonsterEntry{};
    // Kind 0 is left out of the search because it stands for no match here.
    for (int k = 1; k < kCreatureKinds; ++k)
        if (EqualNoCase(name, CreatureKindNames[k])) entry.kind = int16_t(k);
    if (entry.kind == 0) return 0;
    // Numbers missing at the end leave their fields at the 0 just assigned; "name, 100" sets x
    // only.
    const char* s = comma ? comma + 1 : "";
    int v = 0;
    if (NextNumber(s, v)) entry.x = int16_t(v);
    if (NextNumber(s, v)) entry.y = int16_t(v);
    if (NextNumber(s, v)) entry.facing = uint8_t(v);
    return 1;
}

int ReadLevelData(World& world, Stage& stage, IniFile& ini) {
    ini.SetSection("Level Data");
    world.Constants.Read(ini);

    char value[256];
    ini.GetString(nullptr, "music", "continue", value, sizeof value);
    if (!EqualNoCase(value, "continue")) FXPlayMusic(value, 0, 0, 0xA04);

    // Seconds of 90 frames; a value too large for a frame count holds it
    // the longest a frame count can.
    const int64_t bubbled = int64_t(ini.GetInt(nullptr, "bubbled time", 30)) * 90;
    stage.BubbledFrames = int(std::clamp<int64_t>(bubbled, INT32_MIN, INT32_MAX));
    stage.HurryTime = ini.GetInt(nullptr, "hurry time", 1800);
    if (ini.FindValue(nullptr, "special place")) {
        ini.GetString(nullptr, "special place", "", value, sizeof value);
        ParseSpecialPlaces(stage, value);
    } else {
        stage.SpecialPlaceCount = 0;
    }
    ReadPlace(ini, "item place", stage.ItemPlace);
    ReadPlace(ini, "food place", stage.FoodPlace);
    stage.WaterBubbleFreq = int16_t(ini.GetInt(nullptr, "water bubble freq", 0));
    stage.LightningBubbleFreq = int16_t(ini.GetInt(nullptr, "lightning bubble freq", 0));
    stage.FireBubbleFreq = int16_t(ini.GetInt(nullptr, "fire bubble freq", 0));
    stage.IceBubbleFreq = int16_t(ini.GetInt(nullptr, "ice bubble freq", 0));
    const struct {
        int16_t freq;
        int* first;
    } kinds[] = {{stage.WaterBubbleFreq, &stage.FirstWaterFrame},
                 {stage.LightningBubbleFreq, &stage.FirstLightningFrame},
                 {stage.FireBubbleFreq, &stage.FirstFireFrame},
                 {stage.IceBubbleFreq, &stage.FirstIceFrame}};
    for (const auto& k : kinds)
        if (k.freq > 0) *k.first = RandomDraw(RandomCursor2) % k.freq;

    stage.MonsterCount = 0;
    int leftOut = 0;  // past a full list: one line for them all
    for (int i = 1;; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "monster %d", i);
        if (ini.GetString(nullptr, key, "", value, sizeof value) == 0) break;
        MonsterEntry entry;
        char name[64];
        if (!ParseMonster(value, entry, name, sizeof name)) {
            LogPrintf("Unknown monster %d = '%s'\n", i, name);
            return 0;
        }
        if (stage.MonsterCount >= kMaxMonsterEntries) {
            ++leftOut;
            continue;
        }
        stage.MonsterList[stage.MonsterCount++] = entry;
    }
    if (leftOut) LogPrintf("%d monsters left out: a stage holds %d\n", leftOut, kMaxMonsterEntries);
    return 1;
}

// Works on the world's current level, so LoadLevel calls it after the switch. With no level the
// list ends up empty.
void CollectVents(const World& world, Stage& stage) {
    stage.VentCount = 0;
    const Level* level = world.CurrentLevel;
    for (int row : {0, kLevelRows - 1})
        for (int column = 0; column < kLevelColumns; ++column) {
            if (!level || (level->GetTile(row, column).flags & Tile::Solid)) continue;
            const uint8_t wind = level->windMap[row * kLevelColumns + column];
            if ((wind == 0 || wind == 2) && stage.VentCount < kMaxVents)
                stage.Vents[stage.VentCount++] = uint16_t(row * kLevelColumns + column);
        }
    LogPrintf("Vents count: %d\n", stage.VentCount);
}

}  // namespace StageData

namespace Game {

int LoadLevel(Play p, int n) {
    World& world = p.world;
    p.session.LevelNumber.Set(n);
    int x, y;
    StageData::StageCell(n, x, y);
    p.session.SecretWarp = 0;

    // The stage's own copy of its level serves the graphics preparation; it
    // never becomes current, so the switch leaves the grid's levels alone.
    auto staged = std::make_unique<Level>(x + kWorldColumns * y);
    staged->Load(world, world.LevelPath(x, y));
    Lifts::Load(world, x, y);

    // A fresh stage; what a level data file may leave unnamed carries over.
    Stage fresh;
    fresh.HurryTime = p.stage.HurryTime;
    std::memcpy(fresh.SpecialPlaces, p.stage.SpecialPlaces, sizeof fresh.SpecialPlaces);
    fresh.SpecialPlaceCount = p.stage.SpecialPlaceCount;
    fresh.ItemPlace = p.stage.ItemPlace;
    fresh.FoodPlace = p.stage.FoodPlace;
    std::memcpy(fresh.CreatureGenerations, p.stage.CreatureGenerations, sizeof fresh.CreatureGenerations);
    for (uint32_t& g : fresh.CreatureGenerations) ++g;  // nothing of the old stage resolves
    std::memcpy(fresh.ScorePopups, p.stage.ScorePopups, sizeof fresh.ScorePopups);
    // The fresh record forgets the handle: a hurry-up still blinking goes now.
    Messages::Kill(p.stage.HurryMessageHandle);
    p.stage = fresh;

    if (p.session.LetterBonus) {
        FXStopMusic(0);
        Music.MusicHandle = 0;
        if (Music.PlayListLength > 0) FXPlayMusic(Music.PlayList[0].name, 0, 0, 0xA04);
    }
    // Naming the sequence it already shows would not restart it. The game
    // clock (just restarted) also steps it on, so its first frame lasts its
    // delay and not whatever lies between the two clocks.
    p.stage.LevelStartAnimState = AnimState{};
    if (PlayAnims.Retort) PlayAnims.Retort->Update(&p.stage.LevelStartAnimState, "ToRetort", 1);
    p.session.LetterBonus = 0;
    p.session.PendingPrize = 0;
    for (HeroStats& h : p.session.Heroes) h.powerUps.specialShots = 0;
    p.stage.Frame = 0;
    p.stage.LevelStarting = 1;
    p.stage.LevelStartReady = 0;
    ClearParticles();

    int result = 1;
    char path[kLevelPathSize + 16];
    std::snprintf(path, sizeof path, "Data\\%s.ini", world.LevelPath(x, y));
    {
        IniFile ini(path);
        if (!ini.Data) {
            LogPrintf("File not found!\n");
            p.stage.BubbledFrames = 1350;
            p.stage.ItemPlace = {10, 10};
            p.stage.FoodPlace = {20, 10};
            result = 0;
        } else {
            result = StageData::ReadLevelData(world, p.stage, ini);
        }
    }
    if (!result) LogPrintf("Stage %d starts with what its level data gave\n", n);

    std::snprintf(path, sizeof path, "Data\\%s_progress.ini", world.LevelPath(x, y));
    const std::string progress = path;
    BeginLoading(progress.c_str(), Texts.GetText("loading_level"));
    ElementDefs::ReleaseUnused(world, *staged);
    Creatures::LoadAnimations(world, p.stage);
    world.SwitchLevel(x, y);
    EndLoading(progress.c_str());
    staged.reset();

    StageData::CollectVents(world, p.stage);
    return result;
}

}  // namespace Game
