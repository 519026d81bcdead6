// The mouse's window position mapped into the letterboxed 800x600 frame.

#include <gtest/gtest.h>

#include "platform/Letterbox.h"

TEST(Letterbox, MapsWindowPixelsIntoTheFrame) {
    struct Case {
        int ww, wh, wx, wy, fx, fy;
    };
    const Case cases[] = {
        {800, 600, 0, 0, 0, 0},  // the window is the frame
        {800, 600, 799, 599, 799, 599},
        {1600, 1200, 801, 1199, 400, 599},  // doubled, no bars
        {1280, 720, 160, 0, 0, 0},          // bars left and right, 960 wide
        {1280, 720, 1119, 719, 799, 599},
        {1280, 720, 640, 360, 400, 300},
        {1280, 720, 20, 100, 0, 100 * 600 / 720},      // over the left bar
        {1280, 720, 1270, 100, 799, 100 * 600 / 720},  // over the right bar
        {800, 1000, 400, 100, 400, 0},                 // bars above and below
        {800, 1000, 400, 900, 400, 599},
        {800, 600, -50, 700, 0, 599},  // outside the window
    };
    for (const Case& c : cases) {
        int fx = -1, fy = -1;
        plat::WindowToFrame(c.ww, c.wh, 800, 600, c.wx, c.wy, fx, fy);
        EXPECT_EQ(fx, c.fx) << c.ww << "x" << c.wh << " at " << c.wx << "," << c.wy;
        EXPECT_EQ(fy, c.fy) << c.ww << "x" << c.wh << " at " << c.wx << "," << c.wy;
    }
}
