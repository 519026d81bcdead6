// The Castle's stages as the game reads them from the pack: every record
// names something the episode defines, and every creature of a stage's
// level data starts on solid ground.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>

#include "Engine/Core/DataFile.h"
#include "Engine/Core/IniFile.h"
#include "tests/world/DefsFixture.h"
#include "world/Level.h"
#include "world/LevelFile.h"

namespace {

namespace fs = std::filesystem;

class LevelCastleTest : public worldtest::WorldDefsTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        WorldDefsTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(wmtest::AddShippedPack());
        ASSERT_EQ(world->LoadEpisodeData(nullptr), 1);
        ASSERT_EQ(ItemDefs::Load(*world), 1);
    }
    // Stage n lives at grid cell ((n - 1) mod 10, (n - 1) div 10).
    static std::string StagePath(int n) {
        char path[64];
        std::snprintf(path, sizeof path, "Levels\\Castle\\Level_%03d_%03d", (n - 1) % 10, (n - 1) / 10);
        return path;
    }
};

TEST_P(LevelCastleTest, EveryRecordIsPlacedAndEveryCreatureStandsOnGround) {
    const int stage = GetParam();
    const std::string path = StagePath(stage);
    SCOPED_TRACE(path);

    FileBuffer file = DataLoadFile(path.c_str());
    ASSERT_NE(file, nullptr);
    levelfile::LevelFileData data;
    levelfile::ReadReport report;
    ASSERT_TRUE(
        levelfile::Read(reinterpret_cast<const uint8_t*>(file), size_t(DataGetFileSize()), data, report));
    DataFreeFile(file);
    ASSERT_TRUE(report.complete);

    Level level((stage - 1) / 10 * 80 + (stage - 1) % 10);
    ASSERT_EQ(level.Load(*world, path.c_str()), 1);
    size_t elements = 0, items = 0;
    for (const PlacedElement& e : level.elements) elements += (e.flags & PlacedPresent) ? 1 : 0;
    for (const ItemInstance& it : level.items) items += it.kind ? 1 : 0;
    EXPECT_EQ(elements, data.elements.size()) << "an element name the episode does not define";
    EXPECT_EQ(items, data.items.size()) << "an item name items.ini does not define";
    EXPECT_NE(ElementDefs::FindByName(*world, level.backgroundName), 0);
    level.BuildTileMap();
    if (stage == 1) {  // the welcome message, two lines
        ASSERT_TRUE(level.messages[0].text);
        EXPECT_NE(std::strstr(level.messages[0].text.get(), "!\r\nBlow"), nullptr);
    }

    IniFile ini((path + ".ini").c_str());
    ASSERT_TRUE(ini.SetSection("Level Data")) << "no [Level Data]";
    bool heroes[3] = {};
    for (int i = 1;; ++i) {
        char key[32], value[256];
        std::snprintf(key, sizeof key, "monster %d", i);
        ini.GetString("Level Data", key, "", value, sizeof value);
        if (!value[0]) break;
        std::stringstream in(value);
        std::string name, x, y;
        std::getline(in, name, ',');
        std::getline(in, x, ',');
        std::getline(in, y, ',');
        int kind = 0;
        for (int k = 1; k < kCreatureKinds; ++k)
            if (!strcasecmp(CreatureKindNames[k], name.c_str())) kind = k;
        ASSERT_NE(kind, 0) << key << " names no creature kind";
        if (kind <= 2) heroes[kind] = true;
        // The creature's x is its centre, y its feet, the last pixel above
        // the ground: the tile one pixel lower is solid, the feet's own tile
        // is free (feet inside a solid tile fall through it).
        const int cx = std::stoi(x), feet = std::stoi(y);
        EXPECT_TRUE(level.TileSolid((feet + 1) / kTileSize, cx / kTileSize)) << key << " stands on nothing";
        EXPECT_FALSE(level.TileSolid(feet / kTileSize, cx / kTileSize)) << key << " starts inside a wall";
    }
    EXPECT_TRUE(heroes[1] && heroes[2]) << "both heroes need a start";
}

INSTANTIATE_TEST_SUITE_P(Stages, LevelCastleTest, ::testing::Values(1, 2, 3));

}  // namespace
