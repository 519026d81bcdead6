/*
 * Fills a level from its binary file and message script, and turns its placed elements into the
 * tile map behind GetTile. Load decodes the file into records, then passes them to small placing
 * methods that take the first free slot of a fixed array; a record that finds none is dropped.
 * Place sizes and flags an element from its definition, and Load then overwrites much of that with
 * the file's values. BuildTileMap is a separate step that Load does not run, so later changes to
 * elements reach the tiles only when it runs again.
 */
#include "world/Level.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Engine/Core/DataFile.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Script.h"
#include "Engine/Graphics/Particles.h"
#include "Engine/Sound/Sound.h"
#include "world/LevelFile.h"
#include "world/ScriptValues.h"
#include "world/World.h"

const char GemNames[kGemNames][kGemNameSize] = {"GemWhite", "GemRed", "GemGreen", "GemBlue", "GemPurple"};

namespace {

constexpr int kLevelItemLifetime = kItemLevelLifetime;  // a day: level items do not run out

// Cuts a name that is too long and still ends it with a zero; null gives an empty name.
void CopyName(char* out, size_t capacity, const char* in) { snprintf(out, capacity, "%s", in ? in : ""); }

int Clamp32(int64_t v) { return int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// The tile edge nearest to v (v / 25, one up when the rest exceeds 12),
// in 64 bits so that x + w of any two 32-bit values is exact.
int64_t TileEdge(int64_t v) {
    // The threshold is half a tile: 37 is 1 rest 12 and gives edge 1, 38 is 1 rest 13 and gives
    // edge 2.
    int64_t q = v / kTileSize, r = v % kTileSize;
    // Division truncates toward zero, so a negative v leaves a negative rest: -10 starts as 0 rest
    // -10, becomes -1 rest 15 and rounds up to edge 0.
    if (r < 0) {  // floor for the left of the map
        q -= 1;
        r += kTileSize;
    }
    return r > 12 ? q + 1 : q;
}

// The level-file bits and the element flags they set, in bit order.
constexpr int32_t kFileToPlaced[9] = {PlacedSolid,      PlacedShown,     PlacedExtra,
                                      PlacedLadderMark, PlacedMirrorX,   PlacedMirrorY,
                                      PlacedSwitchOn,   PlacedSwitchOff, PlacedAnimated};

// Declared ahead because PlacedElementSizeFromDefinition calls it before its body appears.
void SizeFromDefinition(const ElementDef* def, PlacedElement& placed);

}  // namespace

// The assignment frees the old text before the copy is made, so t must not point into this
// message's own text. Null is stored as an empty string, which still counts as a text.
void LevelMessage::SetText(const char* t) {
    const char* s = t ? t : "";
    size_t n = std::strlen(s);
    text = std::make_unique<char[]>(n + 1);
    std::memcpy(text.get(), s, n + 1);
    used = 1;
}

// Index 165 gives levelX 5 and levelY 2. drawOrder starts as plain slot order, so it names each
// slot once even before any sorting; BuildTileMap indexes elements with it unchecked.
Level::Level(int index) : gridIndex(index) {
    levelX = index % kWorldColumns;
    levelY = index / kWorldColumns;
    for (int i = 0; i < kMaxPlacedElements; ++i) drawOrder[i] = int16_t(i);
}

Level::~Level() = default;

// The result refers into pTiles or to one shared empty tile, so it must not be kept once the tile
// map may be rebuilt or released.
const Tile& Level::GetTile(int row, int column) const {
    static const Tile kNone{};
    if (!pTiles || row < 0 || row >= kLevelRows || column < 0 || column >= kLevelColumns) return kNone;
    return pTiles[size_t(row) * kLevelColumns + size_t(column)];
}

// An existing array is cleared and reused, so only the first build allocates.
void Level::BuildTileMap() {
    if (!pTiles) pTiles = std::make_unique<Tile[]>(kLevelTiles);
    std::fill(pTiles.get(), pTiles.get() + kLevelTiles, Tile{});
    // In drawing order: where elements overlap, the one drawn last gives
    // the tile its emitter and hostility.
    for (int16_t slot : drawOrder) {
        const PlacedElement& e = elements[slot];
        if (!(e.flags & PlacedPresent)) continue;
        const bool solid = e.flags & PlacedSolid, ladder = e.flags & PlacedLadder;
        if (!solid && !ladder && !e.WATER) continue;
        // The span, clamped to the map before any loop: a huge x or w costs
        // nothing.
        int64_t c0 = TileEdge(e.x), c1 = TileEdge(int64_t(e.x) + e.w) - 1;
        // Both ends round to the nearest edge and the last row is one before the far edge: y 30, h
        // 50 gives edges 1 and 3, so rows 1 to 2. An element at 0 with h 12 gives 0 to -1 and
        // covers nothing.
        int64_t r0 = TileEdge(e.y), r1 = TileEdge(int64_t(e.y) + e.h) - 1;
        // The start is only raised and the end only lowered, so an element wholly off the map
        // leaves start above end and the loops do not run.
        c0 = std::max<int64_t>(c0, 0);
        r0 = std::max<int64_t>(r0, 0);
        c1 = std::min<int64_t>(c1, kLevelColumns - 1);
        r1 = std::min<int64_t>(r1, kLevelRows - 1);
        for (int64_t r = r0; r <= r1; ++r)
            for (int64_t c = c0; c <= c1; ++c) {
                Tile& t = pTiles[size_t(r * kLevelColumns + c)];
                // Flags add up over overlapping elements, while emitter and hostile below are
                // replaced; a later solid element without WATER therefore switches off the emitter
                // beneath it.
                if (solid) t.flags |= Tile::Solid;
                if (ladder) {
                    t.flags |= Tile::Ladder;
                    if (e.flags & PlacedLadderMark) t.flags |= Tile::LadderMark;
                }
                t.emitter = uint8_t(e.WATER);
                t.hostile = e.HOSTILE;
            }
    }
    // Tiles are scanned row by row, and once the emitter array is full the remaining tiles, lower
    // on the level, get none. The stored index is row * 32 + column, so 70 is row 2, column 6.
    emitterCount = 0;
    for (int i = 0; i < kLevelTiles && emitterCount < kMaxParticleEmitters; ++i)
        if (pTiles[size_t(i)].emitter)
            emitters[emitterCount++] = {uint16_t(i), uint16_t(pTiles[size_t(i)].emitter)};
}

void PlacedElementSizeFromDefinition(const World& world, PlacedElement& placed) {
    SizeFromDefinition(ElementDefs::Get(world, ElementDefs::FindByName(world, placed.name)), placed);
}

namespace {

// Size stays 0 by 0 without a definition or picture, so such an element covers no whole tile.
void SizeFromDefinition(const ElementDef* def, PlacedElement& placed) {
    placed.w = placed.h = 0;
    if (!def || !def->pPicture) return;
    const int pw = int(def->pPicture->width), ph = int(def->pPicture->height);
    if (def->hasAnimation) {
        placed.w = pw;
        placed.h = ph;
        return;
    }
    // Side 120 gives 48, rest 23, so 50; side 100 gives 40, rest 15, also 50. A side below 33
    // scales to 12 or less and snaps to 0.
    auto Snap = [](int side) {
        int v = int(side * 0.4);
        int rest = v % kTileSize;
        v = rest > 12 ? v - rest + kTileSize : v - rest;
        if (v > side) v -= kTileSize;
        return v;
    };
    placed.w = Snap(pw);
    placed.h = Snap(ph);
}

}  // namespace

PlacedElement* Level::AddElement(const World& world, int x, int y, const char* name) {
    int from = 0;
    return Place(ElementDefs::Get(world, ElementDefs::FindByName(world, name)), x, y, name, from);
}

// The search resumes at from, so loading many elements does not rescan the full slots; a slot
// freed below from during such a run is not found again. After a success from still names the slot
// taken, which the next call skips because it is now present.
PlacedElement* Level::Place(const ElementDef* def, int x, int y, const char* name, int& from) {
    if (!used) return nullptr;
    PlacedElement* slot = nullptr;
    for (; from < kMaxPlacedElements; ++from)
        if (!(elements[from].flags & PlacedPresent)) {
            slot = &elements[from];
            break;
        }
    if (!slot) return nullptr;
    *slot = PlacedElement{};
    CopyName(slot->name, sizeof slot->name, name);
    slot->x = x;
    slot->y = y;
    // PlacedPresent is still clear here, so the next call with the same from takes this slot
    // again.
    if (!def) return nullptr;  // the slot stays free
    SizeFromDefinition(def, *slot);
    int32_t f = PlacedPresent | PlacedShown | PlacedRetint;
    // Only the lowest bit of these definition values counts: 1 and 3 set the flag, 2 does not.
    if (def->OBTACLE & 1) f |= PlacedSolid;
    if (def->LADDER & 1) f |= PlacedLadder;
    if (def->TERRIFIC & 1) f |= PlacedTerrific;
    if (def->hasAnimation & 1) f |= PlacedAnimated;
    slot->flags = f;
    slot->CONTROL = def->CONTROL;
    slot->PARAM = def->PARAM;
    slot->colour = kDefaultElementColour;
    slot->sortPriority = def->SORT_PRIORITY;
    slot->HOSTILE = int16_t(def->HOSTILE);
    slot->animState.frame = 0;
    changed = 1;
    return slot;
}

ItemInstance* Level::PlaceItem(const World& world, int x, int y, const char* name, int value, int lifetime) {
    return ItemInstances::Place(world, items, this, levelX, levelY, float(x), float(y), name, value,
                                lifetime);
}

// Hidden items live in their own array, so they use up none of the slots for visible ones.
ItemInstance* Level::AddConcealedItem(const World& world, int x, int y, const char* name) {
    ItemInstance* it = ItemInstances::Place(world, concealedItems, this, levelX, levelY, float(x), float(y),
                                            name, 0, kLevelItemLifetime);
    if (it) {
        it->concealed = 1;
        it->visible = 0;
    }
    return it;
}

void Level::AddSound(const char* name, int x, int y, int volume, int periodMin, int periodMax) {
    if (FXFindSample(name) == -1) return;
    for (LevelSound& s : sounds) {
        // A non-zero volume is what marks a slot as taken, so a sound added with volume 0 leaves
        // its slot free for the next one.
        if (s.volume) continue;
        s = LevelSound{};
        s.volume = volume;
        s.x = x;
        s.y = y;
        CopyName(s.name, sizeof s.name, name);
        s.periodMin = periodMin;
        s.periodMax = periodMax;
        return;
    }
}

LevelMessage* Level::AddMessage(int x, int y, const char* text) {
    for (LevelMessage& m : messages) {
        // A slot whose used was cleared is taken again even though it still holds its old text;
        // SetText then releases that text.
        if (m.text && m.used) continue;
        m.levelX = levelX;
        m.levelY = levelY;
        m.x = x;
        m.y = y;
        m.SetText(text);
        return &m;
    }
    return nullptr;
}

int Level::AddStaticLight(int x, int y, int radius, uint32_t rgb) {
    // Slot 0 is skipped because 0 is the answer for no free slot.
    for (int i = 1; i < kLevelLights; ++i) {
        if (lights[i].used) continue;
        lights[i] = Light{};
        lights[i].used = 1;
        // The colour is packed as 0xRRGGBB: 0xFF8000 gives red 255, green 128, blue 0.
        lights[i].red = int32_t((rgb >> 16) & 0xFF);
        lights[i].green = int32_t((rgb >> 8) & 0xFF);
        lights[i].blue = int32_t(rgb & 0xFF);
        lights[i].radius = radius;
        lights[i].x = x;
        lights[i].y = y;
        return i;
    }
    return 0;
}

// Copies the element's rectangle as it is now, so e needs its final position and size first. The
// index is the record number in the file, which differs from the slot number once an earlier
// record was dropped.
void Level::AddSwitch(int kind, const PlacedElement& e, int index) {
    for (SwitchRecord& s : switches) {
        if (s.kind) continue;
        s.state = kind == 1 ? 1 : 0;
        s.kind = kind;
        s.x = e.x;
        s.y = e.y;
        s.w = e.w;
        s.h = e.h;
        s.element = index;
        s.count = kind == 1 ? 5 : 0;
        return;
    }
}

// Nothing is cleared first: records go into whatever slots are free. The result is 1 even for an
// unreadable file, and its messages are still read.
int Level::Load(World& world, const char* path) {
    if (!path) return 0;
    FileBuffer file = DataLoadFile(path);
    if (!file) return 0;
    const int fileSize = DataGetFileSize();
    const size_t size = fileSize > 0 ? size_t(fileSize) : 0;

    levelfile::LevelFileData data;
    levelfile::ReadReport report;
    const bool readable = levelfile::Read(reinterpret_cast<const uint8_t*>(file), size, data, report);
    // The buffer goes before the records are used, so data must hold its own copies of strings and
    // arrays.
    DataFreeFile(file);
    if (!readable) {
        if (report.magic)
            LogPrintf("Level file %s: %zu bytes, shorter than its header; the level stays empty\n", path,
                      size);
        else
            LogPrintf("Level file %s is no level file (no \"LVL\" at its start); the level stays empty\n",
                      path);
    } else {
        if (!report.complete)
            LogPrintf("Level file %s is cut short, the rest is dropped: %s\n", path,
                      levelfile::DescribeLoss(report).c_str());

        ambientRed = data.ambientRed;
        ambientGreen = data.ambientGreen;
        ambientBlue = data.ambientBlue;
        lightMode = data.lightMode;
        CopyName(backgroundName, sizeof backgroundName, data.background.c_str());

        for (const levelfile::LightRecord& r : data.lights) {
            int slot = AddStaticLight(r.x, r.y, r.radius, r.colour);
            if (!slot) continue;
            lights[slot].kind = r.kind;
            lights[slot].coronaColour = r.coronaColour;
        }

        // A level repeats a few names hundreds of times: look each up once.
        // Hashed: a damaged file of many distinct names must not cost the
        // square of their number.
        std::unordered_map<std::string, const ElementDef*> known;
        int from = 0;
        for (size_t i = 0; i < data.elements.size(); ++i) {
            const levelfile::ElementRecord& r = data.elements[i];
            const ElementDef* def = nullptr;
            // Unknown names are remembered too, as null, so they are also looked up only once.
            auto hit = known.find(r.name);
            if (hit != known.end()) {
                def = hit->second;
            } else {
                def = ElementDefs::Get(world, ElementDefs::FindByName(world, r.name.c_str()));
                known.emplace(r.name, def);
            }
            PlacedElement* e = Place(def, r.x, r.y, r.name.c_str(), from);
            // Null means an unknown name or no free slot; past this line def is known not to be
            // null.
            if (!e) continue;
            if (def->GEM_INSIDE) {
                // A gem somewhere inside the definition's own size.
                const int64_t w = int64_t(e->w) - 16, h = int64_t(e->h) - 16;
                // This must run before w and h are replaced by the file's size. A definition size
                // of 100 by 50 gives w 84 and h 34, so the gem's bounds are x + 8 to x + 84 and y
                // + 8 to y + 34. With a side of 16 or less there is no gem and the counter stays.
                if (w > 0 && h > 0) {
                    // The counter belongs to the world, so the gem cycle runs on from level to
                    // level and depends on the order they are loaded in. It advances even if no
                    // slot was free for the gem.
                    int& next = world.GemNameCounter;
                    if (next < 0 || next >= kGemNames) next = 0;
                    const char* gem = GemNames[next];
                    next = (next + 1) % kGemNames;
                    AddConcealedItem(world, RandomRange(Clamp32(int64_t(r.x) + 8), Clamp32(int64_t(r.x) + w)),
                                     RandomRange(Clamp32(int64_t(r.y) + 8), Clamp32(int64_t(r.y) + h)), gem);
                }
            }
            e->w = r.w;
            e->h = r.h;
            int32_t fileFlags = 0;
            for (int bit = 0; bit < 9; ++bit)
                if (r.flags & (1u << bit)) fileFlags |= kFileToPlaced[bit];
            // Present, ladder and terrific survive from the definition; the file decides the rest.
            // A ladder with 0x14C from Place and file bits 0 and 6 (0x41) keeps 0x10C and becomes
            // 0x112C, then 0x116C once the switch below shows it.
            e->flags = (e->flags & ~kPlacedFileFlags) | fileFlags | PlacedRetint;
            e->animState.frame = 0;
            // Place leaves WATER at 0; BuildTileMap takes the tile's emitter from it.
            e->WATER = def->WATER;
            // A priority of 0 in the file means the definition's own.
            e->sortPriority = r.sortPriority ? r.sortPriority : def->SORT_PRIORITY;
            // A kind the behaviour table does not have would index past it.
            e->CONTROL = r.control >= 0 && r.control < kElementControlKinds ? r.control : ControlNone;
            e->PARAM = r.param;
            e->colour = int32_t(r.colour);
            if (e->flags & PlacedSwitchOn) {
                e->flags |= PlacedSolid | PlacedShown;
                AddSwitch(1, *e, int(i));
            }
            // Handled after the on case, so an element with both bits gets two switch records and
            // ends up hidden and not solid.
            if (e->flags & PlacedSwitchOff) {
                e->flags &= ~(PlacedSolid | PlacedShown);
                AddSwitch(2, *e, int(i));
            }
        }

        // The sort that follows moves items between slots, so a pointer to an item placed earlier
        // may name a different one afterwards.
        for (const levelfile::ItemRecord& r : data.items)
            PlaceItem(world, r.x, r.y, r.name.c_str(), r.value, kLevelItemLifetime);
        // Free slots (kind 0) first, then by kind; equal kinds keep their order.
        std::stable_sort(std::begin(items), std::end(items),
                         [](const ItemInstance& a, const ItemInstance& b) { return a.kind < b.kind; });

        for (const levelfile::SoundRecord& r : data.sounds)
            AddSound(r.name.c_str(), r.x, r.y, r.volume, r.periodMin, r.periodMax);

        // Each id takes the first slot that is still 0; ids beyond the eighth are dropped.
        for (uint32_t id : data.muted)
            for (int32_t& slot : mutedGlobalSounds)
                if (!slot) {
                    slot = int32_t(id);
                    break;
                }
        std::memcpy(windMap, data.wind, sizeof windMap);
    }
    LoadMessages(path);
    return 1;
}

void Level::LoadMessages(const char* path) {
    const std::string name = std::string(path) + ".txt";
    FileBuffer file = DataLoadFile(name.c_str());
    if (!file) return;
    const char* pos = file;
    while ((pos = Script::FindKeyword("MESSAGE", pos, nullptr))) {
        const char* end = Script::FindBlockEnd(pos);
        // A block without an end stops the reading; messages already added stay.
        if (!end) break;
        int x = 0, y = 0;
        std::string text;
        char key[16];
        for (const char* k = Script::NextKeyword(pos, end, key, sizeof key); k;
             k = Script::NextKeyword(k, end, key, sizeof key)) {
            if (!strcasecmp(key, "POSX")) {
                x = WorldScript::Number(k);
            } else if (!strcasecmp(key, "POSY")) {
                y = WorldScript::Number(k);
            } else if (!strcasecmp(key, "TEXT")) {
                // The rest of the line; "\n" becomes a line break.
                const char* p = k;
                while (*p == ' ' || *p == '\t') ++p;
                // A second TEXT in the same block replaces the first.
                text.clear();
                for (; p < end && *p && *p != '\r' && *p != '\n'; ++p) {
                    // The two characters, backslash and n, are both consumed and become carriage
                    // return plus line feed.
                    if (p[0] == '\\' && p[1] == 'n') {
                        text += "\r\n";
                        ++p;
                    } else {
                        text += *p;
                    }
                }
                // The limit applies after that replacement, so each line break counts as two of
                // the 511 characters.
                if (text.size() > size_t(kMaxMessageText)) text.resize(size_t(kMaxMessageText));
            }
        }
        // A block without TEXT still takes one of the five slots, with an empty text; once they
        // are full, further blocks have no effect.
        AddMessage(x, y, text.c_str());
        pos = end;
    }
    DataFreeFile(file);
}
