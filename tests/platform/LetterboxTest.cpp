// The frame's place in the window and the mouse mapped through it: the
// presenter and the cursor share these, so they always agree.

#include <gtest/gtest.h>

#include "platform/Letterbox.h"

TEST(Letterbox, PlacesTheFrameScaledAndCentred) {
    struct Case {
        int ww, wh, x, y, w, h;
    } cases[] = {
        {800, 600, 0, 0, 800, 600},       {1280, 1024, 0, 32, 1280, 960}, {1024, 768, 0, 0, 1024, 768},
        {1280, 720, 160, 0, 960, 720},    {800, 1000, 0, 200, 800, 600},  {640, 480, 0, 0, 640, 480},
        {1920, 1080, 240, 0, 1440, 1080},
    };
    for (const Case& c : cases) {
        plat::Rect r = plat::LetterboxRect(c.ww, c.wh, 800, 600);
        EXPECT_EQ(r.x, c.x) << c.ww << "x" << c.wh;
        EXPECT_EQ(r.y, c.y) << c.ww << "x" << c.wh;
        EXPECT_EQ(r.w, c.w) << c.ww << "x" << c.wh;
        EXPECT_EQ(r.h, c.h) << c.ww << "x" << c.wh;
    }
}

TEST(Letterbox, MapsWindowPixelsOntoTheCursorsWholeRange) {
    struct Case {
        int ww, wh, wx, wy, fx, fy;
    };
    const Case cases[] = {
        {800, 600, 0, 0, 0, 0},  // the window is the frame
        {800, 600, 1, 1, 1, 1},
        {800, 600, 400, 300, 400, 300},  // pixel for position
        {800, 600, 798, 598, 798, 598},
        {800, 600, 799, 599, 800, 600},    // the far edge is the cursor's end
        {1600, 1200, 800, 600, 400, 300},  // doubled, no bars
        {1600, 1200, 1599, 1199, 800, 600},
        {1280, 720, 160, 0, 0, 0},  // bars left and right, 960 wide
        {1280, 720, 1119, 719, 800, 600},
        {1280, 720, 640, 360, 400, 300},
        {1280, 720, 20, 100, 0, 83},      // over the left bar
        {1280, 720, 1270, 100, 800, 83},  // over the right bar
        {800, 1000, 0, 100, 0, 0},        // bars above and below
        {800, 1000, 799, 900, 800, 600},
        {800, 600, -50, 700, 0, 600},  // outside the window
    };
    for (const Case& c : cases) {
        int fx = -1, fy = -1;
        plat::WindowToFrame(c.ww, c.wh, 800, 600, c.wx, c.wy, fx, fy);
        EXPECT_EQ(fx, c.fx) << c.ww << "x" << c.wh << " at " << c.wx << "," << c.wy;
        EXPECT_EQ(fy, c.fy) << c.ww << "x" << c.wh << " at " << c.wx << "," << c.wy;
    }
}

// Where the window is at least as large as the frame, warping the pointer to
// a cursor position reads back exactly that position, over the whole range.
TEST(Letterbox, TheWarpReadsBackWhereTheWindowIsLarger) {
    const int sizes[][2] = {{1280, 1024}, {1024, 768}, {1920, 1080}, {1600, 1200}};
    for (const auto& s : sizes) {
        for (int f = 0; f <= 800; ++f) {
            int wx = 0, wy = 0, fx = -1, fy = -1;
            plat::FrameToWindow(s[0], s[1], 800, 600, f, f * 600 / 800, wx, wy);
            ASSERT_GE(wx, 0);
            ASSERT_LT(wx, s[0]);
            ASSERT_LT(wy, s[1]);
            plat::WindowToFrame(s[0], s[1], 800, 600, wx, wy, fx, fy);
            ASSERT_EQ(fx, f) << s[0] << "x" << s[1];
            ASSERT_EQ(fy, f * 600 / 800) << s[0] << "x" << s[1];
        }
    }
}

// At 1:1 the 800 pixels cannot show 801 positions; the read-back is never
// more than one off and the pointer never leaves the window.
TEST(Letterbox, TheWarpAtOneToOneIsNeverMoreThanOneOff) {
    for (int f = -5; f <= 805; ++f) {
        int wx = 0, wy = 0, fx = -1, fy = -1;
        plat::FrameToWindow(800, 600, 800, 600, f, f, wx, wy);
        ASSERT_GE(wx, 0);
        ASSERT_LE(wx, 799);
        ASSERT_LE(wy, 599);
        plat::WindowToFrame(800, 600, 800, 600, wx, wy, fx, fy);
        int want = f < 0 ? 0 : (f > 800 ? 800 : f);
        ASSERT_LE(std::abs(fx - want), 1) << f;
    }
}

// Where the window is smaller than the frame, some positions have no pixel
// of their own: the warp puts the pointer on the first pixel that reads back
// at or past the position, never on one before it.
TEST(Letterbox, TheWarpInASmallerWindowTakesTheFirstPixelAtOrPast) {
    const int sizes[][2] = {{640, 480}, {400, 300}, {799, 599}, {700, 600}};
    for (const auto& s : sizes) {
        const plat::Rect box = plat::LetterboxRect(s[0], s[1], 800, 600);
        for (int f = 0; f < 800; ++f) {
            const int g = f * 600 / 800;
            int wx = 0, wy = 0, fx = -1, fy = -1;
            plat::FrameToWindow(s[0], s[1], 800, 600, f, g, wx, wy);
            ASSERT_GE(wx, box.x);
            ASSERT_LT(wx, box.x + box.w);
            plat::WindowToFrame(s[0], s[1], 800, 600, wx, wy, fx, fy);
            ASSERT_GE(fx, f) << s[0] << "x" << s[1];
            ASSERT_GE(fy, g) << s[0] << "x" << s[1];
            if (wx > box.x) {
                plat::WindowToFrame(s[0], s[1], 800, 600, wx - 1, wy, fx, fy);
                ASSERT_LT(fx, f) << s[0] << "x" << s[1] << " at " << f;
            }
            if (wy > box.y) {
                plat::WindowToFrame(s[0], s[1], 800, 600, wx, wy - 1, fx, fy);
                ASSERT_LT(fy, g) << s[0] << "x" << s[1] << " at " << g;
            }
        }
    }
}
