// Readers whose tables fill up: whatever a huge file holds past the table is
// counted into one line, and a group file named again and again is read
// once, so a hostile data file neither floods the log nor stalls the start.

#include <string>

#include "world/Elements.h"
#include "world/Episode.h"
#include "world/Items.h"
#include "tests/world/DefsFixture.h"

namespace {

using worldtest::WorldDefsTest;

class QuietReadersTest : public WorldDefsTest {
protected:
    static int LinesWith(const std::string& part) {
        int n = 0;
        for (const std::string& l : LogLines()) n += l.find(part) != std::string::npos;
        return n;
    }
};

TEST_F(QuietReadersTest, ItemsPastAFullTableMakeOneLine) {
    std::string text;
    for (int i = 0; i < kMaxItemDefs + 500; ++i) text += "*ITEM I" + std::to_string(i) + "\n{\n*SCORE 5\n}\n";
    ItemDefs::ParseText(*world, text.c_str());
    EXPECT_EQ(world->ItemDefCount, kMaxItemDefs);
    EXPECT_EQ(LinesWith("Items:"), 1);
    EXPECT_TRUE(LogHasLine("Items: table full (128 items), 500 more dropped"));
}

TEST_F(QuietReadersTest, ElementsPastAFullTableMakeOneLine) {
    std::string text;
    for (int i = 1; i <= 600; ++i) text += "*ELEMENT E" + std::to_string(i) + "\n{\n}\n";
    ElementDefs::ParseGroupText(*world, text.c_str());
    EXPECT_EQ(ElementDefs::FindByName(*world, "E511"), 511);
    EXPECT_EQ(ElementDefs::FindByName(*world, "E512"), 0);
    EXPECT_EQ(LinesWith("table full"), 1);
    EXPECT_TRUE(LogHasLine("Elements: table full (511 definitions), 89 more dropped"));
}

TEST_F(QuietReadersTest, EpisodesPastAFullListMakeOneLine) {
    std::string text;
    for (int i = 0; i < kMaxEpisodes + 40; ++i) text += "*EPISODE E" + std::to_string(i) + "\n{\n*PATH P" + std::to_string(i) + "\n}\n";
    Put("Levels\\Levels.txt", text);
    Episodes::LoadList(*world);
    EXPECT_EQ(world->EpisodeCount, kMaxEpisodes);
    EXPECT_EQ(LinesWith("list full"), 1);
    EXPECT_TRUE(LogHasLine("Episodes: Levels\\Levels.txt: list full, 40 more episodes dropped"));
}

// Named again in any case or with either separator, a group is the same.
TEST_F(QuietReadersTest, AGroupFileNamedOverAndOverIsReadOnce) {
    snprintf(world->CurrentEpisodeInfo.Path, sizeof world->CurrentEpisodeInfo.Path, "Levels\\Ep");
    std::string list;
    for (int i = 0; i < 3000; ++i) list += i % 3 == 0 ? "*GROUP Walls\n" : i % 3 == 1 ? "*GROUP WALLS\n" : "*GROUP Back\n";
    Put("Levels\\Ep\\groups.ini", list);
    Put("Elements\\Walls.ini", "*ELEMENT Brick\n{\n}\n");
    Put("Elements\\Back.ini", "*ELEMENT Back000\n{\n}\n");
    ASSERT_EQ(ElementDefs::LoadGroups(*world), 1);
    EXPECT_EQ(ElementDefs::FindByName(*world, "Brick"), 1);
    EXPECT_EQ(ElementDefs::FindByName(*world, "Back000"), 2);
    EXPECT_EQ(world->ElementDefTable[3].registered, 0);  // no second copy of either
    EXPECT_EQ(LinesWith("Loading group"), 2);
    EXPECT_TRUE(LogHasLine("Levels\\Ep\\groups.ini: 2998 repeated group lines skipped, each group is read once"));
}

}  // namespace
