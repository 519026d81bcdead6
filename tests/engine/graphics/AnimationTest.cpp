// Animation scripts: the parser, playback on both clocks, the cell
// rectangles, the limits of the tables and shared sheets.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Engine/Core/Clock.h"
#include "Engine/Core/DataFile.h"
#include "Engine/Graphics/Animation.h"
#include "Engine/Graphics/Graphics.h"
#include "platform/null/NullPlatform.h"
#include "tests/engine/graphics/Pictures.h"
#include "tests/support/TestSupport.h"
#include "tools/packtool/PackWriter.h"

namespace {

class AnimationTest : public wmtest::TempDirTest {
protected:
    // Animations are large; keep them off the stack.
    std::unique_ptr<Animation> Make(const std::string& script) {
        wmtest::WriteFile("Anim/test.anm", script);
        auto a = std::make_unique<Animation>();
        EXPECT_EQ(a->Load("Anim\\", "Anim\\test.anm"), 1);
        return a;
    }
    static uint16_t Sheet(const Animation& a, int s, int x, int y) {
        return a.surfaces[s].surface->Row(y)[x];
    }
};

// Picture i: every pixel encodes its picture number and column, so a cell
// shows where it came from and whether it was mirrored.
uint32_t Code(int pic, int x, int y) {
    return uint32_t(pic * 24) << 16 | uint32_t(x * 40) << 8 | uint32_t(y * 80);
}

class AnimationOverride : public wmtest::DataDirTest {};

// A loose script over the pack's that holds no sequence (empty, cut, another
// kind of file) gives way to the pack's copy; one broken in the pack alone
// is named and stays empty.
TEST_F(AnimationOverride, AScriptWithNoSequenceGivesWayToThePacksCopy) {
    const std::string good = "*ANIMATION Walk\n{\n*FRAME One, 0\n*LOOP\n}\n";
    std::string pack;
    ASSERT_TRUE(packwriter::BuildPack({{"Data\\Anim\\a.anm", good}, {"Data\\Anim\\bad.anm", "garbage"}}, pack));
    wmtest::WriteFile("Wobblemunk.dat", pack);
    ASSERT_NE(DataAddSource("Wobblemunk.dat", "Data\\", 3), 0);
    for (const std::string& loose : {std::string(), std::string("\x89PNG garbage"), good.substr(0, 12)}) {
        SCOPED_TRACE(loose);
        wmtest::WriteFile("Anim/a.anm", loose);
        auto a = std::make_unique<Animation>();
        ASSERT_EQ(a->Load("Anim\\", "Anim\\a.anm"), 1);
        ASSERT_EQ(a->SequenceCount(), 2);
        EXPECT_STREQ(a->sequences[1].name, "Walk");
        EXPECT_EQ(LogLines().back(), "Animation 'Anim\\a.anm': taken from the pack instead");
    }
    auto bad = std::make_unique<Animation>();
    ASSERT_EQ(bad->Load("Anim\\", "Anim\\bad.anm"), 1);
    EXPECT_EQ(bad->SequenceCount(), 1);
    EXPECT_EQ(LogLines().back(), "Animation 'Anim\\bad.anm': the script holds no sequence");
}

TEST_F(AnimationTest, ParamsDefaultsAndBitmapSizeAlone) {
    auto a = Make("*PARAMS\n{\n\t*BITMAP_SIZE 32, 48\n}\n");
    EXPECT_EQ(a->bitmapWidth, 32);
    EXPECT_EQ(a->bitmapHeight, 48);
    EXPECT_EQ(a->width, 16);  // its default is not 0, so BITMAP_SIZE leaves it
    EXPECT_EQ(a->height, 48);
    EXPECT_EQ(a->colorKey & 0xFFFFFF, 0xFF00FFu);
    EXPECT_EQ(a->SurfaceCount(), 0);
    EXPECT_EQ(a->SequenceCount(), 1);
}

// BITMAP_SIZE fills HEIGHT and WIDTH only where they are still 0: one set
// earlier in the block stays.
TEST_F(AnimationTest, BitmapSizeLeavesAnEarlierHeightAndWidth) {
    struct Case {
        const char* params;
        int width, height;
    } cases[] = {{"*HEIGHT 20\n*BITMAP_SIZE 32, 48\n", 16, 20},
                 {"*WIDTH 0\n*BITMAP_SIZE 32, 48\n", 32, 48},
                 {"*WIDTH 7\n*HEIGHT 9\n*BITMAP_SIZE 32, 48\n", 7, 9},
                 {"*BITMAP_SIZE 32, 48\n*HEIGHT 20\n", 16, 20}};
    for (const Case& c : cases) {
        auto a = Make(std::string("*PARAMS\n{\n") + c.params + "}\n");
        EXPECT_EQ(a->width, c.width) << c.params;
        EXPECT_EQ(a->height, c.height) << c.params;
        EXPECT_EQ(a->bitmapHeight, 48) << c.params;
    }
}

TEST_F(AnimationTest, FilesFillCellsRowMajorAndFlipAppliesToLaterLines) {
    for (int i = 0; i < 8; ++i)
        animtest::WriteBmp("Anim/p" + std::to_string(i) + ".bmp", 4, 2,
                           [i](int x, int y) { return Code(i, x, y); });
    auto a = Make(
        "*PARAMS\n{\n*BITMAP_SIZE 4, 2\n}\n"
        "*SURFACE Sheet\n{\n*SIZE 4, 2\n*FILES p0, p1, p2\n*FLIP_X\n*FILES p3, p4, p5, p6\n"
        "*FLIP_Y\n*FILES p7\n*COLORKEY 0x00FF00\n}\n");
    ASSERT_EQ(a->SurfaceCount(), 1);
    const AnimSurface& s = a->surfaces[0];
    ASSERT_NE(s.surface, nullptr);
    EXPECT_EQ(s.surface->Width(), 16);
    EXPECT_EQ(s.surface->Height(), 4);
    EXPECT_EQ(s.cellsFilled, 8u);
    EXPECT_EQ(s.surface->ColorKey(), Graphics::RGBTo16(0x00FF00));
    auto px = [](int pic, int x, int y) { return Graphics::RGBTo16(Code(pic, x, y)); };
    // Straight: cell 1 at column 1, row 0.
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Sheet(*a, 0, 4 + x, 1), px(1, x, 1));
    // Mirrored: the 7th picture (p6) lies at column 2 of row 1.
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Sheet(*a, 0, 8 + x, 2), px(6, 3 - x, 0));
    // Upside down: p7 in the last cell.
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Sheet(*a, 0, 12 + x, 2), px(7, x, 1));
    // The first cell picture is kept at its own depth.
    EXPECT_EQ(a->preview.width, 4u);
    EXPECT_EQ(a->preview.bpp, 32u);
}

// The mirror mode starts at none in every SURFACE block. A picture larger
// than its cell gives the cell its first cellWidth pixels of each line,
// mirrored it gives its last ones backwards, turned it gives its bottom lines.
TEST_F(AnimationTest, MirroringStaysInItsBlockAndTakesTheFarSideOfWidePictures) {
    animtest::WriteBmp("Anim/wide.bmp", 8, 3, [](int x, int y) { return Code(1, x, y); });
    auto a = Make(
        "*PARAMS\n{\n*BITMAP_SIZE 4, 2\n}\n"
        "*SURFACE First\n{\n*SIZE 2, 1\n*FILES wide\n*FLIP_X\n*FILES wide\n}\n"
        "*SURFACE Second\n{\n*SIZE 2, 1\n*FILES wide\n*FLIP_Y\n*FILES wide\n}\n");
    ASSERT_EQ(a->SurfaceCount(), 2);
    ASSERT_NE(a->surfaces[0].surface, nullptr);
    ASSERT_NE(a->surfaces[1].surface, nullptr);
    auto px = [](int x, int y) { return Graphics::RGBTo16(Code(1, x, y)); };
    struct Case {
        int surface, cell;
        int srcX0, stepX;  // picture column of the cell's column 0, and its step
        int srcY0, stepY;
    } cases[] = {
        {0, 0, 0, 1, 0, 1},   // straight: the left 4 pixels
        {0, 1, 7, -1, 0, 1},  // FLIP_X: the right 4, backwards
        {1, 0, 0, 1, 0, 1},   // a new block starts straight again
        {1, 1, 0, 1, 2, -1},  // FLIP_Y: from the bottom line up
    };
    for (const Case& c : cases)
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(Sheet(*a, c.surface, 4 * c.cell + x, y),
                          px(c.srcX0 + c.stepX * x, c.srcY0 + c.stepY * y))
                    << "surface " << c.surface << " cell " << c.cell << " at " << x << "," << y;
}

TEST_F(AnimationTest, FramesDelaysGotoAndEvents) {
    auto a = Make(
        "*SURFACE One\n{\n*SIZE 1, 1\n}\n*SURFACE Two\n{\n*SIZE 1, 1\n}\n"
        "*ANIMATION Walk extra words\n{\n*EVENT Early, 5\n*DELAY 100\n*FRAME Two, 0\n*FRAME One, 1, 50\n"
        "*FRAME two , 2, 0\n*EVENT Step, 7\n*EVENT , 9\n*GOTO Idle now\n*LOOP\n}\n"
        "*ANIMATION Idle\n{\n*FRAME Nowhere, 4\n}\n");
    ASSERT_EQ(a->SequenceCount(), 3);
    const AnimSequence& w = a->sequences[1];
    EXPECT_STREQ(w.name, "Walk");
    ASSERT_EQ(w.FrameCount(), 3u);
    EXPECT_EQ(w.frames[0].delay, 100u);
    EXPECT_EQ(w.frames[1].delay, 50u);
    EXPECT_EQ(w.frames[2].delay, 100u);
    EXPECT_EQ(w.frames[0].surface, 1);
    EXPECT_EQ(w.frames[1].surface, 0);
    EXPECT_EQ(w.frames[2].surface, 1);        // names match without regard to case
    EXPECT_STREQ(w.frames[0].eventName, "");  // the EVENT before any FRAME is ignored
    EXPECT_STREQ(w.frames[2].eventName, "Step");
    EXPECT_EQ(w.frames[2].eventParams[0], 7);
    EXPECT_EQ(w.frames[2].eventParams[1], 0);
    EXPECT_EQ(w.frames[2].eventParams[2], 0);
    EXPECT_STREQ(w.gotoName, "Idle");
    EXPECT_EQ(a->sequences[2].frames[0].surface, -1);
    EXPECT_EQ(a->FindSequence("IDLE"), 2);
    EXPECT_EQ(a->FindSequence("Run"), 0);
    EXPECT_EQ(a->FindSurface("two"), 1);
    EXPECT_EQ(a->FindSurface("Three"), -1);
}

class PlaybackTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        a = Make(
            "*SURFACE S\n{\n*SIZE 4, 1\n}\n"
            "*ANIMATION Once\n{\n*DELAY 100\n*FRAME S, 0\n*FRAME S, 1\n*EVENT Hit, 3, 4\n*GOTO Loop\n}\n"
            "*ANIMATION Loop\n{\n*DELAY 100\n*FRAME S, 2\n*FRAME S, 3\n}\n");
        nullplat::SetTicks(1000);
    }
    std::unique_ptr<Animation> a;
    AnimState st;
};

TEST_F(PlaybackTest, StepsOneFramePerCallAndFollowsGoto) {
    EXPECT_EQ(a->Update(&st, "Once", 0), 1);
    EXPECT_EQ(st.sequence, 1);
    EXPECT_EQ(st.changed, 1);
    EXPECT_EQ(st.frameStart, 1000u);
    nullplat::SetTicks(1099);
    EXPECT_EQ(a->Update(&st, "Once", 0), 0);  // same name: no restart, not yet due
    EXPECT_EQ(st.changed, 0);
    EXPECT_EQ(st.frame, 0);
    // A late call moves one frame only and starts it at the time of the call.
    nullplat::SetTicks(1500);
    EXPECT_EQ(a->Update(&st, "Once", 0), 0);
    EXPECT_EQ(st.frame, 1);
    EXPECT_EQ(st.changed, 1);
    EXPECT_EQ(st.frameStart, 1500u);
    EXPECT_STREQ(a->GetEventName(&st), "Hit");
    EXPECT_EQ(a->GetEventParam(&st, 1), 4);
    // The next step that does not enter a frame reports no event.
    EXPECT_EQ(a->Update(&st, nullptr, 0), 0);
    EXPECT_STREQ(a->GetEventName(&st), "");
    EXPECT_EQ(a->GetEventParam(&st, 0), 0);
    // Past the last frame: GOTO.
    nullplat::SetTicks(1600);
    EXPECT_EQ(a->Update(&st, nullptr, 0), 1);
    EXPECT_EQ(st.sequence, 2);
    EXPECT_EQ(st.frame, 0);
    EXPECT_EQ(st.changed, 1);
    // Without GOTO the sequence loops: returns 0, frame 0, changed 1.
    nullplat::SetTicks(1700);
    a->Update(&st, nullptr, 0);
    nullplat::SetTicks(1800);
    EXPECT_EQ(a->Update(&st, nullptr, 0), 0);
    EXPECT_EQ(st.sequence, 2);
    EXPECT_EQ(st.frame, 0);
    EXPECT_EQ(st.changed, 1);
    // Another name restarts.
    EXPECT_EQ(a->Update(&st, "Once", 0), 1);
    EXPECT_EQ(st.frame, 0);
}

TEST_F(PlaybackTest, UnknownNamesGiveSequenceZeroAndTheClockMayWrap) {
    st.sequence = 1;
    EXPECT_EQ(a->Update(&st, "Nothing", 0), 1);
    EXPECT_EQ(st.sequence, 0);
    // Sequence 0 has no frames: it stays at frame 0, cell 0 of the first surface.
    EXPECT_EQ(a->Update(&st, nullptr, 0), 0);
    EXPECT_EQ(st.frame, 0);
    Surface* s = nullptr;
    RECT r;
    a->GetFrame(&st, &s, &r);
    EXPECT_EQ(s, a->surfaces[0].surface);

    // The game clock, across its 32-bit wrap.
    AnimState w;
    w.sequence = 2;
    w.frameStart = 0xFFFFFFF0u;
    GameClock::Set(0x10);  // 32 ms later
    EXPECT_EQ(a->Update(&w, nullptr, 1), 0);
    EXPECT_EQ(w.frame, 0);
    EXPECT_EQ(w.changed, 0);
    GameClock::Set(0x60);  // 112 ms later
    a->Update(&w, nullptr, 1);
    EXPECT_EQ(w.frame, 1);
    EXPECT_EQ(w.frameStart, 0x60u);

    // A damaged state reads nothing outside the tables.
    AnimState bad;
    bad.sequence = 4000;
    bad.frame = -7;
    a->GetFrame(&bad, &s, &r);
    EXPECT_EQ(s, nullptr);
    EXPECT_STREQ(a->GetEventName(&bad), "");
    a->Update(&bad, nullptr, 0);
    EXPECT_EQ(bad.sequence, 0);
}


// An item's picture (one sequence of two frames) holds those two frames, not
// the room a script may use; a state past them, within the limits, reads as
// the zero frame it always did.
TEST_F(AnimationTest, RecordsHoldWhatTheScriptHasAndEmptySlotsReadAsZero) {
    auto a = Make(
        "*PARAMS\n{\n*BITMAP_SIZE 2, 3\n}\n*SURFACE S\n{\n*SIZE 4, 1\n}\n"
        "*ANIMATION Once\n{\n*DELAY 100\n*FRAME S, 1\n*FRAME S, 2\n*EVENT Hit\n}\n"
        "*ANIMATION Loop\n{\n*DELAY 100\n*FRAME S, 2\n*FRAME S, 3\n}\n");
    ASSERT_NE(a->surfaces[0].surface, nullptr);
    EXPECT_EQ(a->surfaces.size(), 1u);
    EXPECT_EQ(a->sequences.size(), 3u);  // the empty 0, Once and Loop
    EXPECT_EQ(a->sequences[1].frames.capacity(), 2u);
    EXPECT_EQ(a->sequences[0].frames.capacity(), 0u);
    struct Case {
        int sequence, frame;
    } cases[] = {{2, 2}, {2, 63}, {0, 5}, {7, 0}, {31, 63}};
    for (const Case& c : cases) {
        AnimState past;
        past.sequence = c.sequence;
        past.frame = c.frame;
        past.changed = 1;
        Surface* s = nullptr;
        RECT r;
        a->GetFrame(&past, &s, &r);
        EXPECT_EQ(s, a->surfaces[0].surface) << c.sequence << " " << c.frame;
        EXPECT_EQ(r.left, 0);
        EXPECT_EQ(r.right, 2) << c.sequence << " " << c.frame;
        EXPECT_EQ(r.bottom, 3);
        EXPECT_STREQ(a->GetEventName(&past), "");
        // No delay: the step is due at once and wraps to frame 0 of its sequence.
        EXPECT_EQ(a->Update(&past, nullptr, 0), 0);
        EXPECT_EQ(past.sequence, c.sequence);
        EXPECT_EQ(past.frame, 0);
        EXPECT_EQ(past.changed, 1);
    }
}
TEST_F(AnimationTest, DirectionOffsetPicksTheCellOfTheDirection) {
    auto a = Make(
        "*PARAMS\n{\n*BITMAP_SIZE 10, 20\n}\n*SURFACE S\n{\n*SIZE 4, 4\n*DIRECTION_OFFSET 8\n}\n"
        "*ANIMATION A\n{\n*FRAME S, 3\n}\n");
    AnimState st;
    a->Update(&st, "A", 0);
    struct Case {
        int direction;
        bool drawn;
        RECT r;
    } cases[] = {
        {0, true, {30, 0, 40, 20}},
        {1, true, {30, 40, 40, 60}},  // cell 11
        {-1, false, {}},              // would be cell -5: outside the sheet
        {2, false, {}},               // cell 19 of 16
    };
    for (const Case& c : cases) {
        st.direction = c.direction;
        Surface* s = reinterpret_cast<Surface*>(1);
        RECT r{1, 1, 1, 1};
        a->GetFrame(&st, &s, &r);
        EXPECT_EQ(s != nullptr, c.drawn) << c.direction;
        EXPECT_EQ(r.left, c.r.left) << c.direction;
        EXPECT_EQ(r.top, c.r.top) << c.direction;
        EXPECT_EQ(r.right, c.r.right) << c.direction;
        EXPECT_EQ(r.bottom, c.r.bottom) << c.direction;
    }
}

TEST_F(AnimationTest, LimitsAreKeptWithoutTouchingOutsideTheTables) {
    animtest::WriteBmp("Anim/small.bmp", 2, 1, [](int, int) { return 0x123456u; });
    animtest::WriteBmp("Anim/big.bmp", 9, 9, [](int, int) { return 0x654321u; });
    std::string s = "*PARAMS\n{\n*BITMAP_SIZE 4, 4\n}\n";
    // Surface 0 gets more pictures than cells, a small and a big picture.
    s += "*SURFACE S0\n{\n*SIZE 2, 1\n*FILES small, big, big, big\n*FLIP_X\n*FILES small\n}\n";
    s += "*SURFACE Huge\n{\n*SIZE -1, -1\n*FILES big\n}\n";  // sizes read as huge unsigned ones
    for (int i = 2; i < 50; ++i) s += "*SURFACE S" + std::to_string(i) + "\n{\n*SIZE 1, 1\n}\n";
    for (int i = 0; i < 32; ++i) {
        s += "*ANIMATION A" + std::to_string(i) + "\n{\n";
        for (int f = 0; f < 70; ++f) s += "*FRAME S0, 0, 10\n";
        s += "*EVENT " + std::string(80, 'e') + ", 1, 2, 3, 4\n}\n";
    }
    s += "*ANIMATION " + std::string(100, 'n') + "\n{\n}\n";
    auto a = Make(s);
    EXPECT_EQ(a->SurfaceCount(), 48);
    EXPECT_EQ(a->surfaces[1].surface, nullptr);
    EXPECT_STREQ(a->surfaces[47].name, "S47");  // S48 and S49 refused
    EXPECT_EQ(a->SequenceCount(), 32);
    EXPECT_EQ(a->sequences[31].FrameCount(), 64u);
    EXPECT_EQ(std::string(a->sequences[1].frames[63].eventName), std::string(31, 'e'));
    EXPECT_EQ(a->surfaces[0].cellsFilled, 2u);
    // The small picture filled its 2x1 corner of cell 0 only.
    Surface* sheet = a->surfaces[0].surface;
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->Row(0)[1], Graphics::RGBTo16(0x123456));
    EXPECT_EQ(sheet->Row(0)[2], 0);
    EXPECT_EQ(sheet->Row(1)[0], 0);
    EXPECT_EQ(sheet->Row(3)[4], Graphics::RGBTo16(0x654321));
}

TEST_F(AnimationTest, MissingFilesAndPictures) {
    animtest::WriteBmp("Anim/b.bmp", 2, 2, [](int, int) { return 0xFFFFFFu; });
    auto a = Make("*PARAMS\n{\n*BITMAP_SIZE 2, 2\n}\n*SURFACE S\n{\n*SIZE 2, 1\n*FILES missing, b\n}\n");
    // The missing picture leaves its cell empty; the next keeps its place.
    EXPECT_EQ(a->surfaces[0].cellsFilled, 2u);
    EXPECT_EQ(a->surfaces[0].surface->Row(0)[0], 0);
    EXPECT_EQ(a->surfaces[0].surface->Row(0)[2], Graphics::RGBTo16(0xFFFFFF));
    // A missing script changes nothing.
    EXPECT_EQ(a->Load("Anim\\", "Anim\\none.anm"), 0);
    EXPECT_EQ(a->SurfaceCount(), 1);
    EXPECT_NE(a->surfaces[0].surface, nullptr);
}

TEST_F(AnimationTest, AssignSharesSheetsWithAReferenceEach) {
    auto a = Make("*SURFACE S\n{\n*SIZE 1, 1\n*BITMAP_SIZE 2, 2\n}\n*ANIMATION A\n{\n*FRAME S, 0, 5\n}\n");
    Surface* sheet = a->surfaces[0].surface;
    ASSERT_NE(sheet, nullptr);
    auto b = std::make_unique<Animation>();
    b->Assign(*a);
    EXPECT_EQ(b->surfaces[0].surface, sheet);
    EXPECT_EQ(sheet->RefCount(), 2u);
    EXPECT_EQ(b->FindSequence("A"), 1);
    b->Assign(*a);  // assigning again drops the old reference first
    EXPECT_EQ(sheet->RefCount(), 2u);
    a->Clear();  // the first owner goes; the copy still draws
    EXPECT_EQ(a->SurfaceCount(), 0);
    EXPECT_EQ(sheet->RefCount(), 1u);
    AnimState st;
    b->Update(&st, "A", 0);
    Surface* s = nullptr;
    RECT r;
    b->GetFrame(&st, &s, &r);
    EXPECT_EQ(s, sheet);
    b.reset();  // the last reference: ASan would see a double release here
}

// Sheet sizes come from data: the bounds keep a tiny script from asking for
// gigabytes, while the sizes real sheets have still load.
class AnimationBudgetTest : public wmtest::DataDirTest {
protected:
    std::unique_ptr<Animation> Make(const std::string& script) {
        auto a = std::make_unique<Animation>();
        EXPECT_EQ(a->LoadText("Anim\\", "Anim\\budget.anm", script.data(), script.size()), 1);
        return a;
    }
    static std::string Sheet(const std::string& name, int w, int h) {
        return "*SURFACE " + name + "\n{\n*SIZE 1, 1\n*BITMAP_SIZE " + std::to_string(w) + ", " +
               std::to_string(h) + "\n}\n";
    }
    static std::string Name(const char* prefix, int i) {
        std::string n(prefix);
        n += std::to_string(i);
        return n;
    }
    static int LinesWith(const std::string& part) {
        int n = 0;
        for (const std::string& l : LogLines()) n += l.find(part) != std::string::npos;
        return n;
    }
};

TEST_F(AnimationBudgetTest, HugeSheetsAreRefusedWithALogLine) {
    // 48 sheets of 16384 x 16384 would be 24 GB.
    std::string s;
    for (int i = 0; i < 48; ++i) s += Sheet(Name("H", i), 16384, 16384);
    s += "*ANIMATION A\n{\n*FRAME H0, 0, 10\n}\n";
    auto a = Make(s);
    ASSERT_EQ(a->SurfaceCount(), 48);
    for (int i = 0; i < 48; ++i) EXPECT_EQ(a->surfaces[i].surface, nullptr) << i;
    EXPECT_EQ(LinesWith("has no usable size"), 48);
    AnimState st;
    a->Update(&st, "A", 0);
    Surface* sheet = reinterpret_cast<Surface*>(1);
    RECT r;
    a->GetFrame(&st, &sheet, &r);
    EXPECT_EQ(sheet, nullptr);  // its frames draw nothing
}

TEST_F(AnimationBudgetTest, RealSizesLoadAndTheTotalIsBounded) {
    auto a = Make(Sheet("Screen", 800, 600) + Sheet("Big", 2048, 2048));
    ASSERT_NE(a->surfaces[0].surface, nullptr);
    ASSERT_NE(a->surfaces[1].surface, nullptr);
    EXPECT_EQ(a->surfaces[1].surface->Width(), 2048);
    EXPECT_EQ(LinesWith("Animation 'Anim\\budget.anm'"), 0);

    // 2048 x 2048 sheets are 8 MB each: after a small one, the eighth
    // passes the budget; a small one after them no longer fits either.
    std::string s = Sheet("Small", 64, 64);
    for (int i = 0; i < 10; ++i) s += Sheet(Name("B", i), 2048, 2048);
    s += Sheet("Last", 64, 64);
    a = Make(s);
    const uint64_t per = 2048ull * 2048 * 2, small = 64 * 64 * 2;
    const int fit = int((kAnimMaxSheetBytes - small) / per);
    EXPECT_EQ(fit, 7);
    EXPECT_NE(a->surfaces[0].surface, nullptr);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a->surfaces[1 + i].surface != nullptr, i < fit) << i;
    EXPECT_EQ(a->surfaces[11].surface != nullptr, kAnimMaxSheetBytes - small - fit * per >= small);
    EXPECT_EQ(LinesWith("MB of sheets, not created"), 10 - fit + (a->surfaces[11].surface ? 0 : 1));
}

}  // namespace

// A script that gives neither a sheet nor an animation draws its owner as
// nothing at all: the log has to say which file it was.
TEST_F(AnimationBudgetTest, AScriptThatGivesNothingIsNamedInTheLog) {
    struct Case {
        const char* what;
        std::string script;
        int lines;
    };
    const Case cases[] = {
        {"empty", "", 1},
        {"binary", std::string("\x89\x01\xff*\x7f{{\0}\xfe", 11), 1},
        {"unknown blocks only", "*SHEET A\n{\n*SIZE 1, 1\n}\n*ANIM B\n{\n}\n", 1},
        {"params alone", "*PARAMS\n{\n*BITMAP_SIZE 2, 2\n}\n", 1},
        {"a sheet", Sheet("S", 2, 2), 0},
        {"an animation", "*ANIMATION A\n{\n*FRAME S, 0, 5\n}\n", 0},
    };
    for (const Case& c : cases) {
        const int before = LinesWith("Animation 'Anim\\budget.anm' gives no sheet and no animation");
        Make(c.script);
        EXPECT_EQ(LinesWith("Animation 'Anim\\budget.anm' gives no sheet and no animation") - before, c.lines)
            << c.what;
    }
}
