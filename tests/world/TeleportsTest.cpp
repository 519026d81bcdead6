/*
 * Checks the table of teleports a world holds: filling it from an ini file's numbered sections,
 * adding entries in code, and finding one by level and position. The cases write a small ini with
 * Put, load it, then read the table or count its used entries. A load clears the table first, so
 * whatever a case added before it is gone afterwards.
 */
#include <set>
#include <string>

#include "Engine/Core/Random.h"
#include "tests/world/DefsFixture.h"

namespace {

using worldtest::WorldDefsTest;

class TeleportsTest : public WorldDefsTest {
protected:
    int Used() {
        int n = 0;
        for (const Teleport& t : world->TeleportTable) n += t.used;
        return n;
    }
};

// The header's number picks the section and its table slot; the teleport's own number comes from
// the uin key, 5 for section 1 in the first case.
std::string Section(int i, const std::string& keys) {
    return "[Teleport " + std::to_string(i) + "]\n" + keys;
}

TEST_F(TeleportsTest, ReadingStopsAtTheFirstMissingNumber) {
    Put("ep.ini", "[Fendlebrook]\nName=X\n" +
                      Section(1,
                              "positionx=10\npositiony=20\nworldx=1\nworldy=2\nuin=5\n"
                              "dest=6\ndisabled=0\n") +
                      Section(2, "uin=7\n") + Section(4, "uin=8\n"));
    Teleports::Load(*world, "ep.ini");
    // Sections 1 and 2 count. Section 4 is in the file too, but the gap at 3 ends the reading
    // before it.
    EXPECT_EQ(Used(), 2);
    const Teleport& t = world->TeleportTable[1];
    EXPECT_EQ(t.number, 5);
    EXPECT_EQ(t.x, 10);
    EXPECT_EQ(t.y, 20);
    EXPECT_EQ(t.levelX, 1);
    EXPECT_EQ(t.levelY, 2);
    // Level and position combine into one world position: 1 * 800 + 10 = 810 and 2 * 544 + 20 =
    // 1108.
    EXPECT_EQ(t.worldX, 810);
    EXPECT_EQ(t.worldY, 1108);
    EXPECT_EQ(t.dest, 6);
    EXPECT_EQ(t.closed, 0);
    // Defaults: position and level -1, closed.
    const Teleport& d = world->TeleportTable[2];
    EXPECT_EQ(d.x, -1);
    EXPECT_EQ(d.levelY, -1);
    EXPECT_EQ(d.closed, 1);
}

TEST_F(TeleportsTest, ASectionNamedOnlyByItsPrefixDoesNotStandIn) {
    // No [Teleport 2]: [Teleport 20] must not be read in its place.
    Put("ep.ini", Section(1, "uin=1\n") + Section(20, "uin=20\n"));
    Teleports::Load(*world, "ep.ini");
    EXPECT_EQ(Used(), 1);
}

TEST_F(TeleportsTest, ActivationTypeThreeStartsClosedWhateverDisabledSays) {
    Put("ep.ini", Section(1, "activation type=3\ndisabled=0\n"));
    Teleports::Load(*world, "ep.ini");
    EXPECT_EQ(world->TeleportTable[1].activationType, 3);
    EXPECT_EQ(world->TeleportTable[1].closed, 1);
}

TEST_F(TeleportsTest, FindAtTestsAHalfOpenBox) {
    Teleports::Add(*world, 0, 0, 100, 200, 1);
    Teleport* other = Teleports::Add(*world, 1, 0, 100, 200, 2);
    struct Case {
        // The box is 64 wide and high from its corner: 100 to 163 hits, 164 and 99 miss.
        int lx, x, y;
        bool hit;
    } cases[] = {{0, 100, 200, true},  {0, 163, 263, true}, {0, 164, 200, false},
                 {0, 100, 264, false}, {0, 99, 200, false}, {1, 120, 220, true}};
    for (const Case& c : cases) {
        Teleport* t = Teleports::FindAt(*world, c.lx, 0, c.x, c.y);
        EXPECT_EQ(t != nullptr, c.hit) << c.x << "," << c.y;
    }
    EXPECT_EQ(Teleports::FindAt(*world, 1, 0, 120, 220), other);
}

TEST_F(TeleportsTest, UnnumberedTeleportsGetDistinctNumbers) {
    RandomSeed(1);
    std::set<int> numbers;
    for (int i = 0; i < 127; ++i) {
        Teleport* t = Teleports::Add(*world, 0, 0, 0, 0, 0);
        ASSERT_NE(t, nullptr);
        EXPECT_GE(t->number, 0);
        EXPECT_LT(t->number, 1000);
        numbers.insert(t->number);
    }
    EXPECT_EQ(numbers.size(), 127u);
    // The 127 adds above filled the table, so one more gets null.
    EXPECT_EQ(Teleports::Add(*world, 0, 0, 0, 0, 0), nullptr);
}

TEST_F(TeleportsTest, LoadEmptiesTheTableAndAMissingFileLeavesItEmpty) {
    Teleports::Add(*world, 0, 0, 0, 0, 3);
    Teleports::Load(*world, "missing.ini");
    EXPECT_EQ(Used(), 0);
    Teleports::Add(*world, 0, 0, 0, 0, 3);
    Teleports::Load(*world, nullptr);  // nothing read yet
    EXPECT_EQ(Used(), 0);
}

}  // namespace
