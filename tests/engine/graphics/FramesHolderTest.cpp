/*
 * Runs FramesHolder over small frame lists that the tests write into their data directory. A test
 * writes a list, calls Init and then reads frames back by index or by name. Sections are numbered
 * from 1 and frames from 0, so [Sprite 1] is frame 0. A holder can be given to Init again, and its
 * answers then come from the latest call alone. The last test also puts a pack behind the loose
 * files and reads the log to see which copy was used.
 */
#include "Engine/Graphics/FramesHolder.h"

#include <gtest/gtest.h>

#include <string>

#include "Engine/Core/DataFile.h"
#include "Engine/Core/Log.h"
#include "tests/support/TestSupport.h"
#include "tools/packtool/PackWriter.h"

namespace {

class Frames : public wmtest::DataDirTest {
protected:
    // The rectangle starts at -1 so that a GetRect that returns 1 without filling it shows up in
    // the comparison. EXPECT is used because the fatal ASSERT macros cannot stand in a function
    // that returns a value.
    static RECT Rect(const FramesHolder& h, int i) {
        RECT r{-1, -1, -1, -1};
        EXPECT_EQ(h.GetRect(i, &r), 1) << i;
        return r;
    }
};

void ExpectRect(const RECT& r, int l, int t, int rt, int b) {
    EXPECT_EQ(r.left, l);
    EXPECT_EQ(r.top, t);
    EXPECT_EQ(r.right, rt);
    EXPECT_EQ(r.bottom, b);
}

}  // namespace

TEST_F(Frames, RectsxIsSizeAndWinsOverRect) {
    wmtest::WriteFile("Sprites/hero.frm",
                      "[Sprite 1]\r\nname=Walk\r\nrectsx=10, 20, 30, 40\r\n"
                      "[Sprite 2]\nname=Jump\nrect=10 20 30 40\n"
                      "[Sprite 3]\nname=Both\nrect=1,2,3,4\nrectsx=5,6,7,8\n"
                      "[Sprite 4]\nname=EmptyRectsx\nrectsx=\nrect=9,9,19,29\n");
    FramesHolder h;
    // The file was written as hero.frm with a forward slash; asking with a backslash and capitals
    // shows that the lookup bridges both.
    ASSERT_EQ(h.Init("Sprites\\HERO.frm"), 1);
    ASSERT_EQ(h.Count(), 4);
    // The last two numbers of rectsx are a width and a height: 10 + 30 = 40 and 20 + 40 = 60.
    ExpectRect(Rect(h, 0), 10, 20, 40, 60);
    ExpectRect(Rect(h, 1), 10, 20, 30, 40);
    ExpectRect(Rect(h, 2), 5, 6, 12, 14);
    // An empty rectsx counts as absent, so rect is read.
    ExpectRect(Rect(h, 3), 9, 9, 19, 29);
    EXPECT_STREQ(h.Frame(1)->name, "Jump");
}

TEST_F(Frames, TheFirstMissingNumberEndsTheList) {
    wmtest::WriteFile("a.frm",
                      "[Sprite 1]\nrect=0,0,1,1\n[Sprite 2]\nrect=0,0,2,2\n[Sprite 4]\nname=never\n");
    FramesHolder h;
    ASSERT_EQ(h.Init("a.frm"), 1);
    EXPECT_EQ(h.Count(), 2);
    EXPECT_EQ(h.FindFrame("never"), -1);
    RECT r;
    // With two frames, index 2 is the first one past the end.
    EXPECT_EQ(h.GetRect(2, &r), 0);
    EXPECT_EQ(h.GetRect(-1, &r), 0);

    wmtest::WriteFile("none.frm", "[Other]\nname=x\n");
    ASSERT_EQ(h.Init("none.frm"), 1) << "no frame 1: an empty list, still read";
    EXPECT_EQ(h.Count(), 0);
}

TEST_F(Frames, ShortValuesGiveZerosNotGarbage) {
    wmtest::WriteFile("b.frm",
                      "[Sprite 1]\nrectsx=3,4\n[Sprite 2]\nrect=7\n[Sprite 3]\nname=bare\n"
                      "[Sprite 4]\nrect=1, x, 5, 6\n"
                      "[Sprite 5]\nrectsx=2147483647,-2147483648,99999999999,-5\n");
    FramesHolder h;
    ASSERT_EQ(h.Init("b.frm"), 1);
    ASSERT_EQ(h.Count(), 5);
    // The missing width and height count as 0, so right and bottom equal left and top.
    ExpectRect(Rect(h, 0), 3, 4, 3, 4);
    ExpectRect(Rect(h, 1), 7, 0, 0, 0);
    ExpectRect(Rect(h, 2), 0, 0, 0, 0);
    ExpectRect(Rect(h, 3), 1, 0, 0, 0);  // reading stops at what is not a number
    ExpectRect(Rect(h, 4), 2147483647, -2147483648, 2147483647, -2147483648);  // clamped, no overflow
}

TEST_F(Frames, NamesAreFoundWithoutCaseFirstMatchWinning) {
    wmtest::WriteFile("c.frm",
                      "[Sprite 1]\nname=Coin\nrect=0,0,8,8\n[Sprite 2]\nname=COIN\nrect=8,0,16,8\n"
                      "[Sprite 3]\nname=AVeryLongFrameNameThatGoesOnAndOnForever\nrect=0,0,1,1\n");
    FramesHolder h;
    ASSERT_EQ(h.Init("c.frm"), 1);
    EXPECT_EQ(h.FindFrame("coin"), 0);
    RECT r;
    ASSERT_EQ(h.GetRectByName("cOiN", &r), 1);
    ExpectRect(r, 0, 0, 8, 8);
    EXPECT_EQ(h.GetRectByName("gem", &r), 0);
    EXPECT_EQ(std::string(h.Frame(2)->name), "AVeryLongFrameNameThatGoesOnAnd") << "cut to 31 characters";
    // The search compares with the stored name, so the cut form finds the frame.
    EXPECT_EQ(h.FindFrame(h.Frame(2)->name), 2);
}

TEST_F(Frames, ASecondInitKeepsOnlyTheSecondFile) {
    wmtest::WriteFile("one.frm", "[Sprite 1]\nname=a\n[Sprite 2]\nname=b\n[Sprite 3]\nname=c\n");
    wmtest::WriteFile("two.frm", "[Sprite 1]\nname=z\nrect=1,1,2,2\n");
    FramesHolder h;
    ASSERT_EQ(h.Init("one.frm"), 1);
    ASSERT_EQ(h.Init("two.frm"), 1);
    EXPECT_EQ(h.Count(), 1);
    EXPECT_EQ(h.FindFrame("a"), -1);
    EXPECT_EQ(h.FindFrame("z"), 0);

    // A failed Init also empties the holder; the frames of two.frm must not survive it.
    EXPECT_EQ(h.Init("missing.frm"), 0);
    EXPECT_EQ(h.Count(), 0);
    EXPECT_EQ(h.FindFrame("z"), -1);
    bool logged = false;
    for (const auto& l : wmtest::ReadLines("Log.txt"))
        logged |= l == "Can't load FramesHolder::Init('missing.frm')";
    EXPECT_TRUE(logged);
}

// Section names match as a prefix when no header is exact: a [Sprite 30]
// stands in for a missing [Sprite 3].
TEST_F(Frames, APrefixHeaderStandsInForAMissingNumber) {
    wmtest::WriteFile(
        "d.frm", "[Sprite 1]\nname=one\n[Sprite 2]\nname=two\n[Sprite 30]\nname=thirty\nrect=0,0,30,30\n");
    FramesHolder h;
    ASSERT_EQ(h.Init("d.frm"), 1);
    ASSERT_EQ(h.Count(), 3);
    EXPECT_STREQ(h.Frame(2)->name, "thirty");
}

// A loose frame list over the pack's that holds no frame (empty, cut,
// another kind of file) gives way to the pack's copy; one without frames in
// the pack alone is named and stays empty.
TEST_F(Frames, AListWithNoFrameGivesWayToThePacksCopy) {
    const std::string good = "[Sprite 1]\nname=Walk\nrect=1,2,3,4\n";
    std::string pack;
    ASSERT_TRUE(packwriter::BuildPack({{"Data\\Sprites\\a.frm", good}, {"Data\\Sprites\\bad.frm", "garbage"}}, pack));
    wmtest::WriteFile("Wobblemunk.dat", pack);
    ASSERT_NE(DataAddSource("Wobblemunk.dat", "Data\\", 3), 0);
    // The third content is the good list cut to "[Sprite", a header that never closes.
    for (const std::string& loose : {std::string(), std::string("BM garbage"), good.substr(0, 7)}) {
        SCOPED_TRACE(loose);
        wmtest::WriteFile("Sprites/a.frm", loose);
        FramesHolder h;
        ASSERT_EQ(h.Init("Sprites\\a.frm"), 1);
        ASSERT_EQ(h.Count(), 1);
        ExpectRect(Rect(h, 0), 1, 2, 3, 4);
        EXPECT_EQ(LogLines().back(), "FramesHolder::Init('Sprites\\a.frm'): taken from the pack instead");
    }
    FramesHolder bad;
    // Init still returns 1 here, so only Count and the log line tell this list from a usable one.
    EXPECT_EQ(bad.Init("Sprites\\bad.frm"), 1);
    EXPECT_EQ(bad.Count(), 0);
    EXPECT_EQ(LogLines().back(), "FramesHolder::Init('Sprites\\bad.frm'): the list holds no frame");
}
