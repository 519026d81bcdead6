// The level file reader and the level it fills. The fixtures are written
// byte by byte at the offsets of the layout, not with our compiler, so a
// mistake shared by the writer and the reader still shows.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Engine/Core/Clock.h"
#include "Engine/Core/Random.h"
#include "Engine/Graphics/Particles.h"
#include "Engine/Sound/Sound.h"
#include "platform/null/NullPlatform.h"
#include "tests/world/DefsFixture.h"
#include "world/Level.h"
#include "world/LevelFile.h"

namespace {

void Put32(std::string& f, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) f[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
}
void Put16(std::string& f, size_t at, uint16_t v) {
    f[at] = char(v & 0xFF);
    f[at + 1] = char(v >> 8);
}
void PutText(std::string& f, size_t at, const std::string& s) { f.replace(at, s.size(), s); }

// One of each record and the wind map, 1092 bytes:
//   0 header, 88 light, 112 and 196 elements, 280 item, 306 sound,
//   384 muted id, 388 wind map.
std::string Fixture() {
    std::string f(1092, '\0');
    PutText(f, 0, std::string("LVL\0", 4));
    Put32(f, 4, 1);   // lights
    f[8] = 10;        // blue
    f[9] = 20;        // green
    f[10] = 30;       // red
    Put32(f, 12, 2);  // light mode
    Put32(f, 20, 2);  // elements
    PutText(f, 24, "Back000");
    Put32(f, 56, 1);  // items
    Put32(f, 60, 1);  // sounds
    Put32(f, 64, 1);  // muted ids
    Put16(f, 68, 0xBEEF);

    Put32(f, 88, 0x112233);
    Put32(f, 92, 100);
    Put32(f, 96, 50);
    Put32(f, 100, 80);
    Put32(f, 104, 3);
    Put32(f, 108, 0x80FFEEDD);

    PutText(f, 112, "Brick");
    Put32(f, 144, 10);
    Put32(f, 148, 500);
    Put32(f, 152, 40);
    Put32(f, 156, 25);
    Put32(f, 160, 0x1 | 0x2 | 0x10);  // solid, shown, mirrored left-right
    Put32(f, 164, 0);                 // sort: the definition's
    Put32(f, 168, 1);                 // ConveerLeft
    Put32(f, 172, 150);
    Put32(f, 176, 0x404040);

    PutText(f, 196, "ladder");  // names match without regard to case
    Put32(f, 228, 100);
    Put32(f, 232, 100);
    Put32(f, 236, 25);
    Put32(f, 240, 100);
    Put32(f, 244, 0x2 | 0x8);  // shown, ladder mark; not solid
    Put32(f, 248, 7);
    Put32(f, 252, 99);  // no such behaviour kind
    Put32(f, 260, 0x808080);

    PutText(f, 280, "Cherry");
    Put16(f, 300, uint16_t(-5));
    Put16(f, 302, 300);
    Put16(f, 304, 500);

    PutText(f, 306, "Effects.Water");
    Put16(f, 370, 400);
    Put16(f, 372, 272);
    Put16(f, 374, 40);
    Put32(f, 376, 8000);  // not aligned
    Put32(f, 380, 12000);

    Put32(f, 384, 16 * 65536 + 272);

    f[388] = 1;
    f[388 + 703] = 4;
    return f;
}

const char* const kElements =
    "*GROUP Walls\n{\n*PATH Walls\n*SORT_PRIORITY 10\n*OBTACLE 1\n}\n"
    "*GROUP Ladders\n{\n*LADDER 1\n*SORT_PRIORITY 3\n}\n"
    "*ELEMENT Brick\n{\n*BELONGS_TO_GROUP Walls\n}\n"
    "*ELEMENT Ladder\n{\n*BELONGS_TO_GROUP Ladders\n}\n"
    "*ELEMENT Pool\n{\n*WATER 2\n*HOSTILE 7\n}\n"
    "*ELEMENT Chest\n{\n*OBTACLE 1\n*GEM_INSIDE\n}\n";
const char* const kItems =
    "*ITEM None\n{\n}\n*ITEM Cherry\n{\n*NUMBER 1\n}\n*ITEM Plum\n{\n*NUMBER 2\n}\n"
    "*ITEM GemWhite\n{\n}\n*ITEM GemRed\n{\n}\n";

class LevelFileTest : public worldtest::WorldDefsTest {
protected:
    std::unique_ptr<Level> level = std::make_unique<Level>(3 + 80 * 2);

    void SetUp() override {
        WorldDefsTest::SetUp();
        nullplat::SetTicks(0);
        GameClock::Latch();
        GameClock::Set(1000);
        RandomSeed(7);
        ElementDefs::ParseGroupText(*world, kElements);
        ItemDefs::ParseText(*world, kItems);
        std::memset(aSamples, 0, sizeof aSamples);
        aSamples[5].used = 1;
        std::snprintf(aSamples[5].name, sizeof aSamples[5].name, "Effects.Water");
    }
    void TearDown() override {
        std::memset(aSamples, 0, sizeof aSamples);
        WorldDefsTest::TearDown();
    }
    int Load(const std::string& bytes, const char* name = "Levels\\Castle\\Level_003_002") {
        Put(name, bytes);
        return level->Load(*world, name);
    }
    int Present() const {
        int n = 0;
        for (const PlacedElement& e : level->elements) n += (e.flags & PlacedPresent) ? 1 : 0;
        return n;
    }
};

TEST_F(LevelFileTest, TheHandMadeFixtureReadsFieldByField) {
    ASSERT_EQ(Load(Fixture()), 1);
    Level& l = *level;
    EXPECT_EQ(l.levelX, 3);
    EXPECT_EQ(l.levelY, 2);
    EXPECT_EQ(l.ambientRed, 30);
    EXPECT_EQ(l.ambientGreen, 20);
    EXPECT_EQ(l.ambientBlue, 10);
    EXPECT_EQ(l.lightMode, 2);
    EXPECT_STREQ(l.backgroundName, "Back000");

    EXPECT_EQ(l.lights[0].used, 0);
    const Light& light = l.lights[1];
    EXPECT_EQ(light.used, 1);
    EXPECT_EQ(light.red, 0x11);
    EXPECT_EQ(light.green, 0x22);
    EXPECT_EQ(light.blue, 0x33);
    EXPECT_EQ(light.x, 100);
    EXPECT_EQ(light.y, 50);
    EXPECT_EQ(light.radius, 80);
    EXPECT_EQ(light.kind, 3);
    EXPECT_EQ(light.coronaColour, 0x80FFEEDDu);

    const PlacedElement& brick = l.elements[0];
    EXPECT_STREQ(brick.name, "Brick");
    EXPECT_EQ(brick.x, 10);
    EXPECT_EQ(brick.y, 500);
    EXPECT_EQ(brick.w, 40);
    EXPECT_EQ(brick.h, 25);
    EXPECT_EQ(brick.flags, PlacedPresent | PlacedRetint | PlacedSolid | PlacedShown | PlacedMirrorX);
    EXPECT_EQ(brick.sortPriority, 10);  // 0 in the file: the group's
    EXPECT_EQ(brick.CONTROL, ControlConveerLeft);
    EXPECT_EQ(brick.PARAM, 150);
    EXPECT_EQ(brick.colour, 0x404040);

    // The ladder bit stays the definition's; solid and shown are the file's.
    const PlacedElement& ladder = l.elements[1];
    EXPECT_STREQ(ladder.name, "ladder");
    EXPECT_EQ(ladder.flags, PlacedPresent | PlacedRetint | PlacedShown | PlacedLadder | PlacedLadderMark);
    EXPECT_EQ(ladder.sortPriority, 7);
    EXPECT_EQ(ladder.CONTROL, ControlNone);  // 99 is no kind
    EXPECT_EQ(Present(), 2);

    // Free slots sort first: the one item ends in the last slot.
    const ItemInstance& cherry = l.items[kMaxLevelItems - 1];
    EXPECT_EQ(cherry.kind, 1);
    EXPECT_FLOAT_EQ(cherry.x, -5);
    EXPECT_FLOAT_EQ(cherry.y, 300);
    EXPECT_EQ(cherry.value, 500);
    EXPECT_EQ(cherry.expireTime, 1000 + 86400000);
    EXPECT_EQ(cherry.pLevel, level.get());

    const LevelSound& s = l.sounds[0];
    EXPECT_STREQ(s.name, "Effects.Water");
    EXPECT_EQ(s.x, 400);
    EXPECT_EQ(s.y, 272);
    EXPECT_EQ(s.volume, 40);
    EXPECT_EQ(s.periodMin, 8000);
    EXPECT_EQ(s.periodMax, 12000);
    EXPECT_EQ(l.sounds[1].volume, 0);

    EXPECT_EQ(l.mutedGlobalSounds[0], 16 * 65536 + 272);
    EXPECT_EQ(l.mutedGlobalSounds[1], 0);
    EXPECT_EQ(l.windMap[0], 1);
    EXPECT_EQ(l.windMap[1], 0);
    EXPECT_EQ(l.windMap[703], 4);

    // The record layer agrees, down to the header word nothing uses.
    std::string bytes = Fixture();
    levelfile::LevelFileData data;
    levelfile::ReadReport report;
    ASSERT_TRUE(levelfile::Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), data, report));
    EXPECT_TRUE(report.complete);
    EXPECT_FALSE(report.reservedSet);
    EXPECT_EQ(data.headerWord, 0xBEEF);
    EXPECT_EQ(levelfile::Write(data), bytes);
}

TEST_F(LevelFileTest, TheTileMapComesFromTheElementsSpans) {
    ASSERT_EQ(Load(Fixture()), 1);
    level->BuildTileMap();
    // Brick at x 10, w 40, y 500, h 25: columns 0-1 of row 20.
    EXPECT_EQ(level->GetTile(20, 0).flags, Tile::Solid);
    EXPECT_EQ(level->GetTile(20, 1).flags, Tile::Solid);
    EXPECT_EQ(level->GetTile(20, 2).flags, 0);
    EXPECT_EQ(level->GetTile(21, 0).flags, 0);
    // Ladder with the mark at x 100, y 100, 25 x 100: column 4, rows 4-7.
    for (int r = 4; r <= 7; ++r) EXPECT_EQ(level->GetTile(r, 4).flags, Tile::Ladder | Tile::LadderMark) << r;
    EXPECT_EQ(level->GetTile(8, 4).flags, 0);
    EXPECT_TRUE(level->TileSolid(20, 1));
    // Off the map: the empty tile.
    EXPECT_EQ(level->GetTile(-1, 0).flags, 0);
    EXPECT_EQ(level->GetTile(0, 32).flags, 0);
}

struct Span {
    int64_t x, w;
    int first, last;  // columns covered; first > last: none
};

class LevelSpanTest : public LevelFileTest, public ::testing::WithParamInterface<Span> {};

TEST_P(LevelSpanTest, ColumnsRoundToTheNearestTileEdge) {
    const Span& s = GetParam();
    ASSERT_NE(level->AddElement(*world, int(s.x), 50, "Brick"), nullptr);
    level->elements[0].w = int(s.w);
    level->elements[0].h = 25;
    level->BuildTileMap();
    for (int c = 0; c < kLevelColumns; ++c)
        EXPECT_EQ(level->GetTile(2, c).flags, (c >= s.first && c <= s.last) ? Tile::Solid : 0)
            << "column " << c;
}

INSTANTIATE_TEST_SUITE_P(Spans, LevelSpanTest,
                         ::testing::Values(Span{10, 40, 0, 1},  // r(10) = 0, r(50) = 2
                                           Span{13, 12, 1, 0},  // r(13) = r(25) = 1: none
                                           Span{12, 13, 0, 0}, Span{-20, 45, 0, 0},
                                           Span{0, INT32_MAX, 0, 31},         // huge and still quick
                                           Span{INT32_MAX, INT32_MAX, 1, 0},  // x + w past 32 bits
                                           Span{INT32_MIN, INT32_MAX, 1, 0}, Span{100, -50, 1, 0}));

TEST_F(LevelFileTest, WaterAndHostileGoIntoTilesAndTheEmitterList) {
    PlacedElement* pool = level->AddElement(*world, 50, 100, "Pool");
    ASSERT_NE(pool, nullptr);
    pool->w = 50;
    pool->h = 25;
    pool->WATER = 2;
    level->BuildTileMap();
    const Tile& t = level->GetTile(4, 2);
    EXPECT_EQ(t.flags, 0);
    EXPECT_EQ(t.emitter, 2);
    EXPECT_EQ(t.hostile, 7);
    ASSERT_EQ(level->emitterCount, 2);
    EXPECT_EQ(level->emitters[0].tile, 4 * 32 + 2);
    EXPECT_EQ(level->emitters[1].tile, 4 * 32 + 3);
    EXPECT_EQ(level->emitters[1].kind, 2);
}

TEST_F(LevelFileTest, SwitchBitsSetSolidityAndEnterSwitchRecords) {
    std::string f = Fixture();
    Put32(f, 160, 0x40);        // brick: switchable, on
    Put32(f, 244, 0x80 | 0x3);  // ladder: switchable, off, though solid and shown
    ASSERT_EQ(Load(f), 1);
    EXPECT_EQ(level->elements[0].flags & (PlacedSolid | PlacedShown), PlacedSolid | PlacedShown);
    EXPECT_EQ(level->elements[1].flags & (PlacedSolid | PlacedShown), 0);
    EXPECT_EQ(level->switches[0].kind, 1);
    EXPECT_EQ(level->switches[0].state, 1);
    EXPECT_EQ(level->switches[0].count, 5);
    EXPECT_EQ(level->switches[0].w, 40);
    EXPECT_EQ(level->switches[1].kind, 2);
    EXPECT_EQ(level->switches[1].element, 1);
    EXPECT_EQ(level->switches[2].kind, 0);
}

TEST_F(LevelFileTest, UnknownNamesAreDroppedAndSameSoundsTwiceGiveTwo) {
    std::string f = Fixture();
    PutText(f, 112, std::string("Marble\0", 7));  // no such element
    PutText(f, 280, std::string("None\0\0", 6));  // kind 0: takes no slot
    std::string sound = f.substr(306, 78);
    f.insert(384, sound);
    Put32(f, 60, 2);
    ASSERT_EQ(Load(f), 1);
    EXPECT_EQ(Present(), 1);
    EXPECT_STREQ(level->elements[0].name, "ladder");
    for (const ItemInstance& it : level->items) EXPECT_EQ(it.kind, 0);
    EXPECT_EQ(level->sounds[0].volume, 40);
    EXPECT_EQ(level->sounds[1].volume, 40);

    // A sound whose sample is not loaded is not kept.
    std::memset(aSamples, 0, sizeof aSamples);
    level = std::make_unique<Level>(0);
    ASSERT_EQ(Load(f), 1);
    EXPECT_EQ(level->sounds[0].volume, 0);
}

TEST_F(LevelFileTest, ItemsSortByKindAndGemsHideInGemElements) {
    std::string f = Fixture();
    // Three items: Plum, Cherry, Plum (records of 26 bytes from 280).
    std::string cherry = f.substr(280, 26), plum = cherry;
    plum.replace(0, 20, std::string("Plum") + std::string(16, '\0'));
    Put16(plum, 24, 1);
    std::string plum2 = plum;
    Put16(plum2, 24, 2);
    f.replace(280, 26, plum + cherry + plum2);
    Put32(f, 56, 3);
    // The brick becomes a chest with a gem inside, 60 x 40 from the file.
    PutText(f, 112, std::string("Chest\0", 6));
    ASSERT_EQ(Load(f), 1);
    const ItemInstance* last = &level->items[kMaxLevelItems - 3];
    EXPECT_EQ(last[0].kind, 1);
    EXPECT_EQ(last[1].kind, 2);
    EXPECT_EQ(last[1].value, 1);  // equal kinds keep their file order
    EXPECT_EQ(last[2].value, 2);
    // Without a picture the chest's own size is 0 x 0: no gem.
    for (const ItemInstance& it : level->concealedItems) EXPECT_EQ(it.kind, 0);
}

TEST_F(LevelFileTest, GemsHideInsideTheDefinitionsSizeInTurn) {
    // A 50 x 50 animated chest: its own size is the picture's.
    ElementDef& chest = world->ElementDefTable[ElementDefs::FindByName(*world, "Chest")];
    chest.pPicture = std::make_unique<Bitmap>(50, 50, 32);
    chest.hasAnimation = 1;
    std::string f = Fixture();
    PutText(f, 112, std::string("Chest\0", 6));
    PutText(f, 196, std::string("Chest\0", 7));
    world->GemNameCounter = 0;
    ASSERT_EQ(Load(f), 1);
    const ItemInstance& white = level->concealedItems[0];
    EXPECT_EQ(white.kind, 3);  // GemWhite
    EXPECT_EQ(white.concealed, 1);
    EXPECT_EQ(white.visible, 0);
    EXPECT_GE(white.x, 10 + 8);  // x + 8 .. x + 50 - 16
    EXPECT_LT(white.x, 10 + 34);
    EXPECT_GE(white.y, 500 + 8);
    EXPECT_LT(white.y, 500 + 34);
    EXPECT_EQ(level->concealedItems[1].kind, 4);  // then GemRed
    EXPECT_EQ(world->GemNameCounter, 2);
    // The record's size still wins for the element itself.
    EXPECT_EQ(level->elements[0].w, 40);
    EXPECT_EQ(level->elements[0].h, 25);
}

TEST_F(LevelFileTest, MissingFileGivesZeroAndWrongMagicStillReadsMessages) {
    EXPECT_EQ(level->Load(*world, "Levels\\Castle\\Level_009_009"), 0);
    std::string f = Fixture();
    f[0] = 'X';
    Put("Levels\\Castle\\Level_003_002.txt", "*MESSAGE\n{\n*POSX 5\n*TEXT Still here\n}\n");
    wmtest::WriteFile("Log.txt", "");
    ASSERT_EQ(Load(f), 1);
    EXPECT_EQ(Present(), 0);
    EXPECT_TRUE(LogMentions("Level_003_002 is no level file"));
    EXPECT_EQ(level->ambientRed, 255);
    EXPECT_EQ(level->lightMode, 1);
    ASSERT_TRUE(level->messages[0].text);
    EXPECT_STREQ(level->messages[0].text.get(), "Still here");
}

TEST_F(LevelFileTest, MessagesTurnBackslashNIntoCrLf) {
    std::string script;
    for (int i = 0; i < 6; ++i)
        script += "*MESSAGE\n{\n*POSX " + std::to_string(10 * i) + "\n*POSY 7\n*TEXT Number " +
                  std::to_string(i) + "\\nsecond line\\n\n}\n";
    script += "*MESSAGE\n{\n*TEXT lost\n}\n";
    Put("Levels\\Castle\\Level_003_002.txt", "*MESSAGE\n{\n*POSY 40\n*TEXT Hi\\nthere\n}\n" + script);
    ASSERT_EQ(Load(Fixture()), 1);
    const LevelMessage* m = level->messages;
    EXPECT_STREQ(m[0].text.get(), "Hi\r\nthere");
    EXPECT_EQ(m[0].x, 0);  // no POSX
    EXPECT_EQ(m[0].y, 40);
    EXPECT_EQ(m[0].levelX, 3);
    EXPECT_EQ(m[0].levelY, 2);
    EXPECT_EQ(m[0].used, 1);
    EXPECT_STREQ(m[1].text.get(), "Number 0\r\nsecond line\r\n");
    EXPECT_EQ(m[4].x, 30);
    EXPECT_EQ(level->AddMessage(1, 1, "sixth"), nullptr);

    // A text is cut to 511 characters.
    level = std::make_unique<Level>(0);
    Put("Levels\\Castle\\Level_003_002.txt", "*MESSAGE\n{\n*TEXT " + std::string(600, 'a') + "\n}\n");
    ASSERT_EQ(Load(Fixture()), 1);
    EXPECT_EQ(std::strlen(level->messages[0].text.get()), 511u);
}

// Damaged files: what lies wholly inside the file is kept, the rest
// dropped with one log line; nothing is read past the end (the sanitizer
// build runs these).
struct Hostile {
    const char* what;
    std::string bytes;
    int elements;     // present afterwards
    bool wind;        // the wind map's first byte survives
    bool logsDamage;  // "cut short" or "shorter than its header"
};

std::vector<Hostile> HostileFiles() {
    std::vector<Hostile> v;
    const std::string good = Fixture();
    {
        std::string f = good;
        Put32(f, 20, 1000);  // 1000 elements declared, two there
        v.push_back({"counts past the data", f, 2, false, true});
    }
    {
        std::string f = good;
        Put32(f, 4, 0xFFFFFFFF);  // lights: nothing after them can be placed
        v.push_back({"huge light count", f, 0, false, true});
    }
    {
        std::string f = good;
        Put32(f, 20, 0xFFFFFFFF);
        Put32(f, 56, 0xFFFFFFFF);
        Put32(f, 60, 0xFFFFFFFF);
        Put32(f, 64, 0xFFFFFFFF);
        v.push_back({"every count huge", f, 2, false, true});
    }
    v.push_back({"header cut", good.substr(0, 87), 0, false, true});
    v.push_back({"magic only", good.substr(0, 4), 0, false, true});
    v.push_back({"three bytes", good.substr(0, 3), 0, false, false});
    v.push_back({"cut in the second element", good.substr(0, 250), 1, false, true});
    v.push_back({"cut in the wind map", good.substr(0, 1000), 2, false, true});
    v.push_back({"longer than needed", good + std::string(100, 'x'), 2, true, false});
    {
        std::string f = good;
        Put32(f, 152, uint32_t(-40));  // negative w and h
        Put32(f, 156, uint32_t(-25));
        Put32(f, 144, uint32_t(INT32_MAX));
        v.push_back({"negative sizes", f, 2, true, false});
    }
    return v;
}

TEST_F(LevelFileTest, HostileFilesKeepWhatFits) {
    for (const Hostile& h : HostileFiles()) {
        SCOPED_TRACE(h.what);
        level = std::make_unique<Level>(0);
        wmtest::WriteFile("Log.txt", "");
        ASSERT_EQ(Load(h.bytes), 1);
        EXPECT_EQ(Present(), h.elements);
        EXPECT_EQ(level->windMap[0], h.wind ? 1 : 0);
        EXPECT_EQ(LogMentions("cut short") || LogMentions("shorter than its header"), h.logsDamage);
        level->BuildTileMap();  // spans of any size stay on the map
    }
}

TEST_F(LevelFileTest, UnterminatedNamesAreCutToTheirFields) {
    std::string f = Fixture();
    PutText(f, 24, std::string(32, 'B'));   // background
    PutText(f, 112, std::string(32, 'E'));  // element
    PutText(f, 280, std::string(20, 'I'));  // item
    PutText(f, 306, std::string(64, 'S'));  // sound
    levelfile::LevelFileData data;
    levelfile::ReadReport report;
    ASSERT_TRUE(levelfile::Read(reinterpret_cast<const uint8_t*>(f.data()), f.size(), data, report));
    EXPECT_EQ(data.background, std::string(31, 'B'));
    EXPECT_EQ(data.elements[0].name, std::string(31, 'E'));
    EXPECT_EQ(data.elements[0].x, 10);  // the field after the name is untouched
    EXPECT_EQ(data.items[0].name, std::string(19, 'I'));
    EXPECT_EQ(data.items[0].x, -5);
    EXPECT_EQ(data.sounds[0].name, std::string(63, 'S'));

    ASSERT_EQ(Load(f), 1);
    EXPECT_EQ(std::strlen(level->backgroundName), 31u);
    EXPECT_STREQ(level->elements[0].name, "ladder");  // 31 E's match no element
}

// A damaged file of many thousand distinct names that no definition has:
// the names looked up once each stay cheap, and a known name after them is
// still placed.
TEST_F(LevelFileTest, ManyUnknownNamesStillLoad) {
    const int elements = 150000;
    std::string f(88 + 84 * size_t(elements + 1) + 704, '\0');
    PutText(f, 0, std::string("LVL\0", 4));
    Put32(f, 20, uint32_t(elements + 1));
    for (int i = 0; i < elements; ++i) {
        size_t at = 88 + 84 * size_t(i);
        char name[16];
        std::snprintf(name, sizeof name, "N%07d", i);
        PutText(f, at, name);
    }
    const size_t last = 88 + 84 * size_t(elements);
    PutText(f, last, "Brick");
    Put32(f, last + 32, 75);
    Put32(f, last + 48, 3);
    ASSERT_EQ(Load(f), 1);
    EXPECT_EQ(Present(), 1);
    EXPECT_EQ(level->elements[0].x, 75);
}

TEST_F(LevelFileTest, ElementsAndLightsStopAtTheirTables) {
    const int lights = 40, elements = 510;
    std::string f(88 + 24 * lights + 84 * elements + 704, '\0');
    PutText(f, 0, std::string("LVL\0", 4));
    Put32(f, 4, lights);
    Put32(f, 20, elements);
    for (int i = 0; i < lights; ++i) Put32(f, 88 + 24 * size_t(i) + 12, 50);
    for (int i = 0; i < elements; ++i) {
        size_t at = 88 + 24 * size_t(lights) + 84 * size_t(i);
        PutText(f, at, "Brick");
        Put32(f, at + 32, i);
        Put32(f, at + 48, 3);
    }
    ASSERT_EQ(Load(f), 1);
    EXPECT_EQ(Present(), kMaxPlacedElements);
    EXPECT_EQ(level->elements[kMaxPlacedElements - 1].x, kMaxPlacedElements - 1);
    int used = 0;
    for (const Light& l : level->lights) used += l.used;
    EXPECT_EQ(used, kLevelLights - 1);
    EXPECT_FALSE(LogMentions("cut short"));  // a full table is no damage
}

}  // namespace
