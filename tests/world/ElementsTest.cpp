/*
 * Runs small definition scripts through the element parser and checks what lands in the world's
 * element and group tables. Text reaches the parser straight through Parse, or from files written
 * with Put and read by LoadGroupFile or LoadGroups. Lookups return a slot number, where 0 means no
 * match, so the first definition sits in slot 1. Slots fill in reading order and the tests rely on
 * those numbers, so adding a definition ahead of others in a script shifts them.
 */
#include <string>

#include "tests/world/DefsFixture.h"

namespace {

using worldtest::WorldDefsTest;

class ElementsTest : public WorldDefsTest {
protected:
    // Falls back to one shared blank definition when Get returns null, so a missing element shows
    // up as a failed comparison and not as a null dereference. Look the definition up again after
    // world is replaced or reloaded.
    const ElementDef& Def(const char* name) {
        static const ElementDef none;
        const ElementDef* d = ElementDefs::Get(*world, ElementDefs::FindByName(*world, name));
        return d ? *d : none;
    }
    void Parse(const std::string& text) { ElementDefs::ParseGroupText(*world, text.c_str()); }
};

// GEM_INSIDE carries no value here and still counts as 1 in elements that join the group.
const char* const kWalls =
    "*GROUP Walls\n{\n*PATH Walls\n*SORT_PRIORITY 10\n*OBTACLE 1\n*LADDER 3\n*WATER 2\n*GEM_INSIDE\n}\n";

TEST_F(ElementsTest, GroupValuesReplaceWhatCameBeforeBelongsToGroup) {
    // Keywords take effect in the order they are written. Before sets OBTACLE 0 and then joins
    // Walls, whose 1 overwrites it; After joins first, so its own 0 stands. The groups come ahead
    // of the elements that name them.
    Parse(std::string(kWalls) + "*GROUP Back\n{\n*PATH Back\n}\n" +
          "*ELEMENT Before\n{\n*OBTACLE 0\n*HOSTILE 4\n*BELONGS_TO_GROUP Walls\n}\n"
          "*ELEMENT After\n{\n*BELONGS_TO_GROUP Walls\n*OBTACLE 0\n}\n"
          "*ELEMENT Plain\n{\n*OBTACLE 1\n*BELONGS_TO_GROUP Back\n}\n"
          "*ELEMENT Stray\n{\n*OBTACLE 1\n*BELONGS_TO_GROUP Nowhere\n}\n");
    EXPECT_EQ(Def("Before").OBTACLE, 1);
    EXPECT_EQ(Def("Before").HOSTILE, 4);  // not a group value
    EXPECT_EQ(Def("Before").SORT_PRIORITY, 10);
    EXPECT_EQ(Def("Before").LADDER, 3);
    EXPECT_EQ(Def("Before").WATER, 2);
    EXPECT_EQ(Def("Before").GEM_INSIDE, 1);
    EXPECT_STREQ(Def("Before").group, "Walls");
    EXPECT_EQ(Def("After").OBTACLE, 0);
    EXPECT_EQ(Def("Plain").OBTACLE, 0);  // the group has no OBTACLE: 0 replaces 1
    EXPECT_EQ(Def("Stray").OBTACLE, 1);  // an unknown group copies nothing
    // The name is stored even though no such group exists.
    EXPECT_STREQ(Def("Stray").group, "Nowhere");
}

TEST_F(ElementsTest, ControlNamesMapToTheirKinds) {
    // Case is ignored, and a name outside the known kinds gives 0, the same result as "No
    // Control", the empty string and null.
    struct Case {
        const char* name;
        int kind;
    } cases[] = {{"Water", 5}, {"conveerleft", 1}, {"CONVEERRIGHT", 2},   {"Knopka", 3},     {"skolzko", 4},
                 {"Jump", 6},  {"BreakBlock", 7},  {"RespawnMonster", 8}, {"No Control", 0}, {"Lava", 0},
                 {"", 0}};
    for (const Case& c : cases) EXPECT_EQ(ElementControlByName(c.name), c.kind) << c.name;
    EXPECT_EQ(ElementControlByName(nullptr), 0);
    // COLOR is read as hexadecimal. In Odd, text that is no number and a CONTROL with no value
    // both end as 0.
    Parse(
        "*ELEMENT Belt\n{\n*CONTROL ConveerRight\n*PARAM 3\n*COLOR 0x80ff00\n}\n"
        "*ELEMENT Odd\n{\n*COLOR zz\n*CONTROL\n}\n");
    EXPECT_EQ(Def("Belt").CONTROL, 2);
    EXPECT_EQ(Def("Belt").PARAM, 3);
    EXPECT_EQ(Def("Belt").COLOR, 0x80FF00);
    EXPECT_EQ(Def("Odd").COLOR, 0);
    EXPECT_EQ(Def("Odd").CONTROL, 0);
}

TEST_F(ElementsTest, FlagsAreSetByTheirPresence) {
    // None of these keywords has a value; being listed gives 1, and the wind directions left out
    // stay 0.
    Parse("*ELEMENT Fan\n{\n*WIND_UP\n*WIND_LEFT\n*TERRIFIC\n*GEM_INSIDE\n}\n");
    const ElementDef& d = Def("Fan");
    EXPECT_EQ(d.WIND_UP, 1);
    EXPECT_EQ(d.WIND_LEFT, 1);
    EXPECT_EQ(d.WIND_RIGHT, 0);
    EXPECT_EQ(d.WIND_DOWN, 0);
    EXPECT_EQ(d.TERRIFIC, 1);
    EXPECT_EQ(d.GEM_INSIDE, 1);
}

TEST_F(ElementsTest, DuplicatesTakeFurtherSlotsAndLookupsFindTheFirst) {
    Put("Elements\\A.ini", "*ELEMENT Brick\n{\n*PARAM 1\n}\n");
    Put("Elements\\B.ini", "*ELEMENT brick\n{\n*PARAM 2\n}\n");
    ASSERT_EQ(ElementDefs::LoadGroupFile(*world, "Elements\\A.ini", 1), 1);
    // With clearFirst 0 the second file adds to the table: its brick goes to slot 2, while
    // lookups, which ignore case, stop at slot 1.
    ASSERT_EQ(ElementDefs::LoadGroupFile(*world, "Elements\\B.ini", 0), 1);
    EXPECT_EQ(ElementDefs::FindByName(*world, "BRICK"), 1);
    EXPECT_EQ(Def("Brick").PARAM, 1);
    EXPECT_EQ(world->ElementDefTable[2].registered, 1);
    EXPECT_EQ(ElementDefs::FindByName(*world, ""), 0);
    EXPECT_EQ(ElementDefs::FindByName(*world, nullptr), 0);
    // Names must match whole; a prefix finds nothing.
    EXPECT_EQ(ElementDefs::FindByName(*world, "Bric"), 0);
    EXPECT_EQ(ElementDefs::LoadGroupFile(*world, "Elements\\Missing.ini", 0), 0);
    // clearFirst empties both tables before reading.
    ASSERT_EQ(ElementDefs::LoadGroupFile(*world, "Elements\\B.ini", 1), 1);
    EXPECT_EQ(Def("Brick").PARAM, 2);
    // An empty slot 2 shows the reload cleared the table and did not merely overwrite slot 1.
    EXPECT_EQ(world->ElementDefTable[2].registered, 0);
}

TEST_F(ElementsTest, The512thElementIsDroppedAndCounted) {
    std::string text;
    // Slot 0 is never handed out, so slots 1 to 511 take E1 to E511 and E512 finds no room.
    for (int i = 1; i <= 512; ++i) text += "*ELEMENT E" + std::to_string(i) + "\n{\n}\n";
    Parse(text);
    EXPECT_EQ(ElementDefs::FindByName(*world, "E511"), 511);
    EXPECT_EQ(ElementDefs::FindByName(*world, "E512"), 0);
    EXPECT_TRUE(LogHasLine("Element E511 registered"));
    EXPECT_FALSE(LogMentions("E512"));
    // Dropped elements are reported as one total, without their names.
    EXPECT_TRUE(LogHasLine("Elements: table full (511 definitions), 1 more dropped"));
}

TEST_F(ElementsTest, TheGroupTableHolds127AndGroupLookupsIgnoreCase) {
    std::string text;
    for (int i = 1; i <= 128; ++i) text += "*GROUP G" + std::to_string(i) + "\n{\n}\n";
    Parse(text);
    EXPECT_EQ(ElementGroups::FindByName(*world, "g127"), 127);
    EXPECT_EQ(ElementGroups::FindByName(*world, "G128"), 0);
    // A fresh world empties the group table, so Walls lands in slot 1 again.
    world = std::make_unique<World>();
    Parse(std::string(kWalls));
    EXPECT_EQ(ElementGroups::FindByName(*world, "WALLS"), 1);
    EXPECT_STREQ(world->ElementGroupTable[1].PATH, "Walls");
    EXPECT_EQ(world->ElementGroupTable[1].GEM_INSIDE, 1);
    // The element lookup differs here: it gives 0 for an empty name.
    EXPECT_EQ(ElementGroups::FindByName(*world, ""), 2);  // the first free record
}

TEST_F(ElementsTest, LongNamesAreCutTo31Characters) {
    const std::string longName(40, 'n');
    const std::string longGroup(45, 'g');
    // The element refers to its group by the full 45 characters, and both copies of that name are
    // cut at the same length.
    Parse("*GROUP " + longGroup + "\n{\n*PATH " + std::string(50, 'p') + "\n}\n*ELEMENT " + longName +
          "\n{\n*BELONGS_TO_GROUP " + longGroup + "\n}\n");
    EXPECT_EQ(std::string(world->ElementDefTable[1].name), longName.substr(0, 31));
    EXPECT_EQ(std::string(world->ElementDefTable[1].group), longGroup.substr(0, 31));
    EXPECT_EQ(std::string(world->ElementGroupTable[1].name), longGroup.substr(0, 31));
    EXPECT_EQ(std::string(world->ElementGroupTable[1].PATH), std::string(31, 'p'));
    // The cut names still find each other.
    EXPECT_EQ(world->ElementDefTable[1].SORT_PRIORITY, 0);
    EXPECT_EQ(ElementDefs::FindByName(*world, longName.substr(0, 31).c_str()), 1);
}

TEST_F(ElementsTest, AKeywordWithoutABlockTakesTheNextOneAndSaysSo) {
    // Lost consumes the block written for Found, so Found is never registered and Next gets slot
    // 2.
    Parse("*ELEMENT Lost\n*ELEMENT Found\n{\n*PARAM 9\n}\n*ELEMENT Next\n{\n}\n");
    EXPECT_EQ(Def("Lost").PARAM, 9);
    EXPECT_EQ(ElementDefs::FindByName(*world, "Found"), 0);
    EXPECT_EQ(ElementDefs::FindByName(*world, "Next"), 2);
    EXPECT_TRUE(LogMentions("*ELEMENT has no block of its own"));

    // A star in the keyword's own value is no keyword before the block.
    world = std::make_unique<World>();
    // The log is emptied because the warning from the first half would otherwise satisfy the
    // search below.
    wmtest::WriteFile("Log.txt", "");
    Parse("*ELEMENT Star*Brick\n{\n*PARAM 4\n}\n");
    EXPECT_EQ(Def("Star*Brick").PARAM, 4);
    EXPECT_FALSE(LogMentions("has no block of its own"));
}

TEST_F(ElementsTest, LoadGroupsReadsEveryGroupFileOfTheEpisode) {
    snprintf(world->CurrentEpisodeInfo.Path, sizeof world->CurrentEpisodeInfo.Path, "Levels\\Ep");
    // Each entry names a file in Elements, so Walls leads to Elements\Walls.ini. The third entry
    // climbs out of that folder, and its element must not appear in the table.
    Put("Levels\\Ep\\groups.ini", "*GROUP Walls\n*GROUP Back\n*GROUP ..\\..\\Secret\n");
    Put("Elements\\Walls.ini", std::string(kWalls) + "*ELEMENT Brick\n{\n*BELONGS_TO_GROUP Walls\n}\n");
    Put("Elements\\Back.ini",
        "*GROUP Back\n{\n*PATH Back\n}\n*ELEMENT Back000\n{\n*BELONGS_TO_GROUP Back\n}\n");
    Put("Secret.ini", "*ELEMENT Secret\n{\n}\n");
    // Whatever an earlier episode left goes first.
    world->ElementDefTable[7].registered = 1;
    ASSERT_EQ(ElementDefs::LoadGroups(*world), 1);
    EXPECT_EQ(ElementDefs::FindByName(*world, "Brick"), 1);
    // Slot 2 shows that the second group file is added after the first without clearing it.
    EXPECT_EQ(ElementDefs::FindByName(*world, "Back000"), 2);
    // The two loaded elements reach only slots 1 and 2, so slot 7 can be 0 only because the table
    // was emptied first.
    EXPECT_EQ(world->ElementDefTable[7].registered, 0);
    EXPECT_EQ(ElementDefs::FindByName(*world, "Secret"), 0);
    EXPECT_TRUE(LogMentions("Loading group Elements\\Walls.ini ..."));

    snprintf(world->CurrentEpisodeInfo.Path, sizeof world->CurrentEpisodeInfo.Path, "Levels\\None");
    EXPECT_EQ(ElementDefs::LoadGroups(*world), 0);
    EXPECT_TRUE(LogHasLine("Can't find Groups.ini file"));
    // The tables are emptied even when groups.ini is missing, so nothing of the previous episode
    // remains.
    EXPECT_EQ(ElementDefs::FindByName(*world, "Brick"), 0);
}

TEST_F(ElementsTest, ACopiedDefinitionOwnsItsOwnPicture) {
    ElementDef a;
    snprintf(a.name, sizeof a.name, "Brick");
    a.registered = 1;
    a.pPicture = std::make_unique<Bitmap>(4, 4, 32);
    a.pPicture->pixels[0] = 7;
    a.pAnimation = std::make_unique<Animation>();
    // The copy must duplicate the bitmap and animation, and a picture that is absent, like the
    // mask here, stays absent.
    ElementDef b = a;
    ASSERT_TRUE(b.pPicture);
    EXPECT_NE(b.pPicture.get(), a.pPicture.get());
    EXPECT_EQ(b.pPicture->pixels[0], 7);
    EXPECT_TRUE(b.pAnimation);
    EXPECT_FALSE(b.pMask);
    a.ReleaseGraphics();
    EXPECT_FALSE(a.pPicture);
    // Read after the source has released its graphics: with a shared bitmap this pixel would
    // already be gone.
    EXPECT_EQ(b.pPicture->pixels[0], 7);
}

}  // namespace
