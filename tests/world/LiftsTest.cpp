// Lifts and waypoints: the lift file, routes, travel, drawing across level
// borders and carrying a creature on top.

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "Engine/Core/Random.h"
#include "Engine/Graphics/Graphics.h"
#include "tests/world/DefsFixture.h"
#include "world/World.h"

namespace {

using worldtest::SolidBmp;

// Drives the lift and waypoint code through small INI texts and then reads the results straight
// out of the world's tables. A test writes a level's file with LiftFile, calls Lifts::Load for the
// same level, and looks at LiftTable and WaypointTable, or runs Update, Draw, FindUnder and Carry
// on them. SetUp names the episode "Ep", which has to agree with the folder LiftFile writes to.
// Tests that need a picture call Deck before the load, because a lift's surface is built while its
// file is read.
class LiftsTest : public worldtest::WorldDefsTest {
protected:
    void SetUp() override {
        WorldDefsTest::SetUp();
        // The flag is set before the tables are built, so the colours the tests get from RGBTo16
        // are in the same 16-bit layout as the drawn pixels.
        Graphics::Display.b555 = 0;
        Graphics::BuildColorTables();
        std::snprintf(world->CurrentEpisodeInfo.Path, sizeof world->CurrentEpisodeInfo.Path, "Ep");
    }
    // The lift file of level (x, y), beside its level data.
    void LiftFile(int x, int y, const std::string& text) {
        char name[64];
        std::snprintf(name, sizeof name, "Data\\Ep\\Level_%03d_%03d.ini", x, y);
        Put(name, text);
    }
    // n only orders the sections, while uin is the number a lift's route refers to: Point(1, 100,
    // 100, 0, 0, 7) is reached by "Waypoint 1=7", not by 1. The position is relative to level (lx,
    // ly).
    static std::string Point(int n, int x, int y, int lx, int ly, int uin) {
        char s[160];
        std::snprintf(s, sizeof s,
                      "[Waypoint %d]\npositionx=%d\npositiony=%d\nworldx=%d\nworldy=%d\nuin=%d\n", n, x, y,
                      lx, ly, uin);
        return s;
    }
    // A loaded definition "Deck" of a solid colour, for lift pictures.
    void Deck() {
        // The bitmap goes in before LoadGraphics reads it. It is 40 by 10, so a lift without
        // sizes, which is drawn 80 wide, shows it resampled.
        Put("Elements\\Deck.bmp", SolidBmp(40, 10, 0x00FF00));
        ElementDefs::ParseGroupText(*world, "*ELEMENT Deck\n{\n}\n");
        ElementDefs::LoadGraphics(*world, ElementDefs::FindByName(*world, "Deck"));
    }
};

TEST_F(LiftsTest, TheRouteWrapsAndAOneWaypointLiftStays) {
    LiftFile(0, 0,
             Point(1, 100, 100, 0, 0, 7) + Point(2, 110, 100, 0, 0, 8) +
                 "[Lift 1]\nName=Shuttle\nWaypoint 1=7\nWaypoint 2=8\n[Lift 2]\nName=Post\nWaypoint 1=8\n");
    Lifts::Load(*world, 0, 0);
    Lift* shuttle = Lifts::FindByName(*world, "shuttle");
    Lift* post = Lifts::FindByName(*world, "Post");
    ASSERT_TRUE(shuttle && post);
    // A waypoint numbered 0 (a drawn uin may be 0) must not catch the post.
    Waypoint* zero = Waypoints::Add(*world, 0, 0, 700, 500, 5);
    zero->number = 0;
    EXPECT_EQ(shuttle->routeCount, 2);
    // current is the route index the lift is heading for, not the one it stands at: a loaded lift
    // starts at entry 0 and heads for 1. With a single entry the index stays 0.
    EXPECT_EQ(shuttle->current, 1);
    EXPECT_EQ(post->current, 0);
    std::set<int> headed;
    // The points are 10 pixels apart, so at 2 pixels a frame a leg takes 5 updates, and 40 updates
    // make 8 legs, enough to see both directions.
    for (int i = 0; i < 40; ++i) {
        Lifts::Update(*world);
        headed.insert(shuttle->current);
        EXPECT_FLOAT_EQ(post->x, 110.f);
        EXPECT_FLOAT_EQ(post->y, 100.f);
    }
    EXPECT_EQ(headed, (std::set<int>{0, 1})) << "there and back";
    EXPECT_GE(shuttle->x, 100.f);
    EXPECT_LE(shuttle->x, 110.f);
}

TEST_F(LiftsTest, ALiftMovesTwoPixelsAFrameTowardsItsWaypoint) {
    LiftFile(0, 0,
             Point(1, 0, 0, 0, 0, 1) + Point(2, 30, 40, 0, 0, 2) + "[Lift 1]\nWaypoint 1=1\nWaypoint 2=2\n");
    Lifts::Load(*world, 0, 0);
    Lift& l = world->LiftTable[1];
    Lifts::Update(*world);
    // The way from (0, 0) to (30, 40) is 50 long, so a step of 2 splits into 1.2 across and 1.6
    // down. The speed holds along the line, not per axis.
    EXPECT_FLOAT_EQ(l.x, 2.f * 30 / 50);
    EXPECT_FLOAT_EQ(l.y, 2.f * 40 / 50);
    int frames = 1;
    // current changes in the same update that reaches the waypoint, which ends the loop. The bound
    // of 100 keeps a lift that never arrives from hanging the test.
    while (l.current == 1 && frames < 100) {
        Lifts::Update(*world);
        ++frames;
    }
    EXPECT_EQ(frames, 25) << "50 pixels at 2 a frame";
    EXPECT_FLOAT_EQ(l.x, 30.f) << "snapped";
    EXPECT_FLOAT_EQ(l.y, 40.f);
    EXPECT_EQ(l.current, 0);
}

TEST_F(LiftsTest, TheFileIsReadAsWritten) {
    // A uin of 0 asks for a drawn number, so these three waypoints get theirs at random. Section 4
    // is absent, which ends the reading before section 5.
    std::string text = Point(1, 10, 20, 3, 2, 0) + Point(2, 30, 40, 3, 2, 0) + Point(3, 1, 1, 0, 0, 0) +
                       Point(5, 9, 9, 0, 0, 99);  // after the gap: not read
    text +=
        "[Lift 1]\nImage=Deck\nSizeX=-4\nSizeY=30\nColor=ff8000\nWaypoint 1=42\n";  // unknown first waypoint
    text += "[Lift 2]\nWaypoint 1=-5\n";
    LiftFile(3, 2, text);
    // The fixed seed keeps the drawn numbers the same in each run. That matters because 42, which
    // lift 1 expects to name nothing, lies within the range a draw can give.
    RandomSeed(77);
    Lifts::Load(*world, 3, 2);
    std::set<int> numbers;
    int used = 0;
    for (const Waypoint& w : world->WaypointTable)
        if (w.used) {
            ++used;
            numbers.insert(w.number);
            EXPECT_LT(w.number, 1000);
            EXPECT_GE(w.number, 0);
        }
    EXPECT_EQ(used, 3);
    EXPECT_EQ(numbers.size(), 3u) << "drawn numbers are distinct";
    // Positions are stored in world pixels, with a level counting 800 by 544: 10 + 2400 = 2410
    // across and 20 + 1088 = 1108 down.
    EXPECT_EQ(world->WaypointTable[1].worldX, 10 + 800 * 3);
    EXPECT_EQ(world->WaypointTable[1].worldY, 20 + 544 * 2);
    int lifts = 0;
    for (const Lift& l : world->LiftTable) lifts += l.used;
    EXPECT_EQ(lifts, 0) << "neither first waypoint exists";
    EXPECT_EQ(world->LiftsLevelX, 3);
    EXPECT_EQ(world->LiftsLevelY, 2);
    Lifts::Load(*world, -1, -1);  // the level read last
    EXPECT_EQ(world->LiftsLevelX, 3);
}

TEST_F(LiftsTest, UnnamedLiftsShareARouteAndARouteKeepsThirtyTwoEntries) {
    std::string text = Point(1, 0, 0, 0, 0, 1) + Point(2, 50, 0, 0, 0, 2);
    // Neither lift has a Name, and waypoints after the first are credited by name. Lift 1 thus
    // ends with its own two entries plus lift 2's "Waypoint 2=1", while 77 matches no waypoint and
    // adds nothing.
    text += "[Lift 1]\nWaypoint 1=1\nWaypoint 2=2\n[Lift 2]\nWaypoint 1=2\nWaypoint 2=1\nWaypoint 3=77\n";
    text += "[Lift 3]\nName=Long\n";
    // The values alternate between 2 and 1, both of which exist, so only the route's limit can
    // turn the 33rd entry away.
    for (int k = 1; k <= 33; ++k)
        text += "Waypoint " + std::to_string(k) + "=" + std::to_string(1 + k % 2) + "\n";
    LiftFile(0, 0, text);
    Lifts::Load(*world, 0, 0);
    EXPECT_EQ(world->LiftTable[1].routeCount, 3) << "lift 2's later waypoint went to lift 1; 77 skipped";
    EXPECT_EQ(world->LiftTable[2].routeCount, 1);
    EXPECT_EQ(world->LiftTable[2].current, 0);
    EXPECT_EQ(world->LiftTable[3].routeCount, 32);
}

TEST_F(LiftsTest, ALiftAcrossALevelBorderIsDrawnInBothLevels) {
    Deck();
    LiftFile(0, 0, Point(1, 790, 300, 0, 0, 1) + "[Lift 1]\nImage=Deck\nWaypoint 1=1\n");
    Lifts::Load(*world, 0, 0);
    ASSERT_TRUE(world->LiftTable[1].surface.get());
    Surface* frame = Surface::Create(800, 544);
    const uint16_t green = Graphics::RGBTo16(0x00FF00);
    struct Case {
        // The lift covers world columns 750 to 829. Level 1 starts at 800, so its column 10 is
        // world column 810 and shows the lift; level 2 starts at 1600, well past it.
        int level, x;  // a column of the frame that must show the lift
        bool drawn;
    } cases[] = {{0, 790, true}, {1, 10, true}, {2, 10, false}};
    for (const Case& c : cases) {
        frame->ColorFill(nullptr, 0);
        world->CurrentLevelX = c.level;
        Lifts::Draw(*world, frame, 0);
        EXPECT_EQ(frame->Row(330)[c.x] == green, c.drawn) << "level " << c.level;
    }
    frame->ColorFill(nullptr, 0);
    world->CurrentLevelX = 0;
    Lifts::Draw(*world, frame, 0);
    EXPECT_EQ(frame->Row(330)[749], 0) << "80 wide, centred on 790";
    EXPECT_EQ(frame->Row(330)[750], green);
    EXPECT_EQ(frame->Row(299)[790], 0) << "its top at 300";
    frame->Release();
}

TEST_F(LiftsTest, ALiftSixtyFourHighIsDrawnThirtyTwoHigher) {
    Deck();
    LiftFile(0, 0, Point(1, 400, 300, 0, 0, 1) + "[Lift 1]\nImage=Deck\nSizeY=64\nWaypoint 1=1\n");
    Lifts::Load(*world, 0, 0);
    Surface* frame = Surface::Create(800, 544);
    Lifts::Draw(*world, frame, 0);
    // 300 - 32 = 268 is the first drawn row. Lifts of the default height or 10 high start at row
    // 300 itself.
    EXPECT_NE(frame->Row(268)[400], 0);
    EXPECT_EQ(frame->Row(267)[400], 0);
    frame->Release();
}

TEST_F(LiftsTest, SizesOutOfRangeBuildNoSurfaceOrAreClamped) {
    Deck();
    LiftFile(
        0, 0,
        Point(1, 400, 300, 0, 0, 1) +
            "[Lift 1]\nImage=Deck\nSizeX=0\nWaypoint 1=1\n[Lift 2]\nName=B\nImage=Deck\nSizeX=-30\nSizeY=-1\n"
            "Waypoint 1=1\n[Lift 3]\nName=C\nImage=Deck\nSizeX=999999\nSizeY=999999\nWaypoint 1=1\n"
            "[Lift 4]\nName=D\nImage=Nothing\nWaypoint 1=1\n");
    Lifts::Load(*world, 0, 0);
    EXPECT_FALSE(world->LiftTable[1].surface.get());
    EXPECT_FALSE(world->LiftTable[2].surface.get());
    ASSERT_TRUE(world->LiftTable[3].surface.get());
    // Oversized lifts are cut down to the size of one level picture instead of being refused,
    // unlike widths of 0 or less.
    EXPECT_EQ(world->LiftTable[3].surface.get()->Width(), 800);
    EXPECT_EQ(world->LiftTable[3].surface.get()->Height(), 544);
    EXPECT_TRUE(LogHasLine("Elevator image not found: Nothing"));
    EXPECT_TRUE(world->LiftTable[4].used) << "it exists and moves, unseen";
    Surface* frame = Surface::Create(800, 544);
    Lifts::Draw(*world, frame, 0);  // nothing outside the frame
    frame->Release();
    // Lifts 1 and 2 stand at the same waypoint and come earlier in the table, so getting lift 3
    // shows that they were passed over.
    EXPECT_EQ(Lifts::FindUnder(*world, 400, 300), &world->LiftTable[3])
        << "no lift of width 0 or less is stood on";
}

TEST_F(LiftsTest, ACreatureInsideTheTopIsCarriedOnIt) {
    LiftFile(1, 0, Point(1, 400, 300, 1, 0, 1) + "[Lift 1]\nSizeX=80\nSizeY=20\nWaypoint 1=1\n");
    Lifts::Load(*world, 1, 0);
    world->CurrentLevelX = 1;
    const Lift& lift = world->LiftTable[1];
    // The lift spans x 360 to 440 and y 300 to 320 in its level. The left edge counts and the
    // right edge does not, nor does the bottom at 320.
    struct Case {
        float x, y;   // feet, in the level
        bool under;   // FindUnder finds the lift
        float after;  // y after Carry (which trusts that the creature is on it)
    } cases[] = {
        {400, 305, true, 300},  {400, 300, true, 300}, {400, 292, true, 292},  // 8 above still counts
        {400, 291, false, 291}, {360, 305, true, 300}, {440, 305, false, 300}, {400, 320, false, 320},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Lifts::FindUnder(*world, c.x, c.y) != nullptr, c.under) << c.x << "," << c.y;
        float y = c.y, lx = 0, ly = 0;
        // Carry is given no x, so the creature at (440, 305) is still raised to 300 although
        // FindUnder refuses it. One above the top, at 292, is not pulled down. lx and ly receive
        // the lift's world position, 400 + 800 = 1200 across.
        Lifts::Carry(*world, lift, y, lx, ly);
        EXPECT_FLOAT_EQ(y, c.after) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(lx, 1200.f);
        EXPECT_FLOAT_EQ(ly, 300.f);
    }
}

TEST_F(LiftsTest, PicturePixelsUnderTheThresholdAreSeeThrough) {
    Put("Elements\\Deck.bmp", SolidBmp(40, 10, 0xFF0000));
    std::string alpha = SolidBmp(40, 10, 0xFFFFFF);
    // A 24-bit BMP has 54 bytes of headers and stores its rows bottom up, so these are pixels 0 to
    // 19 of the picture's row 9.
    for (int x = 0; x < 20; ++x) std::memset(&alpha[54 + size_t(x) * 3], 0x40, 3);  // bottom row, left half
    Put("Elements\\Decka.bmp", alpha);
    ElementDefs::ParseGroupText(*world, "*ELEMENT Deck\n{\n}\n");
    ElementDefs::LoadGraphics(*world, ElementDefs::FindByName(*world, "Deck"));
    LiftFile(0, 0, Point(1, 400, 300, 0, 0, 1) + "[Lift 1]\nImage=Deck\nSizeX=40\nSizeY=10\nWaypoint 1=1\n");
    Lifts::Load(*world, 0, 0);
    Surface* frame = Surface::Create(800, 544);
    frame->ColorFill(nullptr, 0x1234);
    Lifts::Draw(*world, frame, 0);
    // At its own size the picture covers columns 380 to 419 and rows 300 to 309. Column 385 of row
    // 309 is therefore picture pixel (5, 9), which is masked out, while column 405 is pixel 25,
    // which is not. The non-zero fill tells an untouched pixel from a black one.
    EXPECT_EQ(frame->Row(309)[385], 0x1234) << "clear";
    EXPECT_EQ(frame->Row(309)[405], Graphics::RGBTo16(0xFF0000));
    EXPECT_EQ(frame->Row(300)[385], Graphics::RGBTo16(0xFF0000));
    frame->Release();
    // The lift keeps no pointer into the definitions: clearing them is safe.
    ElementDefs::Clear(*world);
    frame = Surface::Create(800, 544);
    Lifts::Draw(*world, frame, 0);
    EXPECT_EQ(frame->Row(300)[385], Graphics::RGBTo16(0xFF0000));
    frame->Release();
    Lifts::Release(*world);
    EXPECT_EQ(world->LiftTable[1].used, 0);
    EXPECT_EQ(world->WaypointTable[1].used, 0);
}

}  // namespace
