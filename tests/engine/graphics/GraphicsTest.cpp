/*
 * Checks colour conversion, blit clipping, error names and the life of the device and its
 * surfaces, with the null platform recording what would reach a screen. The settings live in the
 * global Graphics::Display, which outlasts a single test. The colour and clipping tests set its
 * fields by hand and need no Init. Tests that open the device use the GraphicsInit fixture, which
 * releases it afterwards, and several of them judge the result by the log lines.
 */
#include "Engine/Graphics/Graphics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Log.h"
#include "platform/null/NullPlatform.h"
#include "tests/support/TestSupport.h"

namespace {

// Switches the tables to a layout for one test and back to 5-6-5 after.
struct Layout {
    // The flag must be set before the tables are built, because the build is what makes a new
    // layout take effect.
    explicit Layout(int is555) {
        Graphics::Display.b555 = is555;
        Graphics::BuildColorTables();
    }
    // Being a destructor, this also runs when a failed ASSERT leaves the test early, so later
    // tests still find the 5-6-5 tables.
    ~Layout() {
        Graphics::Display.b555 = 0;
        Graphics::BuildColorTables();
    }
};

class GraphicsInit : public wmtest::DataDirTest {
protected:
    // Release runs here after every test of the fixture, even if the test has already called it or
    // never called Init, so it has to bear both. It comes before the base class takes down the
    // data directory.
    void TearDown() override {
        Graphics::Release();
        DataDirTest::TearDown();
    }
};

}  // namespace

// Converting drops the low bits of each channel. In 5-5-5, 0xFF00FF becomes 31 << 10 | 31 =
// 0x7C1F, and each 31 is shown as 31 << 3 = 0xF8. Green has six bits in 5-6-5, so its full value
// 63 is shown as 63 << 2 = 0xFC.
TEST(ColorTables, BothLayoutsConvertAsTheDisplayShowsThem) {
    struct Case {
        int is555;
        uint32_t rgb;
        uint16_t pixel;
        int shown;
    } cases[] = {
        {1, 0xFF00FF, 0x7C1F, 0xF800F8}, {0, 0xFF00FF, 0xF81F, 0xF800F8}, {1, 0xFFFFFF, 0x7FFF, 0xF8F8F8},
        {0, 0xFFFFFF, 0xFFFF, 0xF8FCF8}, {0, 0x00FF00, 0x07E0, 0x00FC00}, {1, 0x00FF00, 0x03E0, 0x00F800},
        {0, 0x070307, 0x0000, 0x000000},  // below one step of every channel
    };
    for (const Case& c : cases) {
        Layout layout(c.is555);
        EXPECT_EQ(Graphics::RGBTo16(c.rgb), c.pixel) << std::hex << c.rgb << " 555=" << c.is555;
        EXPECT_EQ(Graphics::Display.PixelToRGB[c.pixel], c.shown)
            << std::hex << c.pixel << " 555=" << c.is555;
    }
}

TEST(ColorTables, EveryPixelSurvivesTheRoundTrip) {
    for (int is555 = 0; is555 < 2; ++is555) {
        Layout layout(is555);
        // Mismatches are counted and checked once per layout, so a broken table gives one failure
        // and not thousands.
        int bad = 0;
        for (int p = 0; p < 65536; ++p) {
            // The top bit holds no colour in 5-5-5, so 0xFFFF comes back as 0x7FFF.
            int want = is555 ? (p & 0x7FFF) : p;
            if (Graphics::RGBTo16(uint32_t(Graphics::Display.PixelToRGB[p])) != want) ++bad;
        }
        EXPECT_EQ(bad, 0) << "555=" << is555;
    }
    EXPECT_EQ(Graphics::RGBTo16(0xFF00FF), 0xF81F) << "5-6-5 is back";
}

// ClipBlit moves the destination and trims the source rectangle by the same amount: x = -30 with
// left = 5 gives x = 0 and left = 35. When nothing is visible it returns 0 but has still changed
// its arguments, and the rectangle may be inverted, as with top 40 over bottom 30. A caller must
// therefore look at the result before using the rectangle.
TEST(ClipBlit, ClipsToTheScreen) {
    struct Case {
        const char* what;
        int x, y;
        RECT in;
        int ret;
        int wantX, wantY;
        RECT out;
    } cases[] = {
        {"inside", 10, 20, {0, 0, 100, 50}, 1, 10, 20, {0, 0, 100, 50}},
        {"past the right edge keeps 50", 750, 0, {0, 0, 100, 10}, 1, 750, 0, {0, 0, 50, 10}},
        {"left of the screen moves the left edge", -30, 0, {5, 0, 105, 10}, 1, 0, 0, {35, 0, 105, 10}},
        {"above the screen", 0, -10, {0, 0, 10, 30}, 1, 0, 0, {0, 10, 10, 30}},
        {"past the bottom", 0, 580, {0, 0, 10, 30}, 1, 0, 580, {0, 0, 10, 20}},
        {"wholly above", 0, -40, {0, 0, 10, 30}, 0, 0, 0, {0, 40, 10, 30}},
        {"wholly right", 800, 0, {0, 0, 10, 10}, 0, 800, 0, {0, 0, 0, 10}},
        {"wholly left", -10, 0, {0, 0, 10, 10}, 0, 0, 0, {10, 0, 10, 10}},
        {"both corners", -5, -5, {0, 0, 900, 700}, 1, 0, 0, {5, 5, 805, 605}},
    };
    // The bottom cases depend on this height: from y = 580 only 20 of the 30 rows fit.
    Graphics::Display.nHeight = 600;
    for (const Case& c : cases) {
        int x = c.x, y = c.y;
        RECT r = c.in;
        EXPECT_EQ(Graphics::ClipBlit(&x, &y, &r), c.ret) << c.what;
        EXPECT_EQ(x, c.wantX) << c.what;
        EXPECT_EQ(y, c.wantY) << c.what;
        EXPECT_EQ(r.left, c.out.left) << c.what;
        EXPECT_EQ(r.top, c.out.top) << c.what;
        EXPECT_EQ(r.right, c.out.right) << c.what;
        EXPECT_EQ(r.bottom, c.out.bottom) << c.what;
    }
}

TEST(DXErrorName, NamesKnownCodesOnly) {
    EXPECT_STREQ(DXErrorName(DDERR_INVALIDRECT), "DDERR_INVALIDRECT");
    EXPECT_STREQ(DXErrorName(DDERR_GENERIC), "DDERR_GENERIC");
    EXPECT_STREQ(DXErrorName(DDERR_NOBLTHW), "DDERR_NOBLTHW");
    EXPECT_STREQ(DXErrorName(E_HANDLE), "E_HANDLE");
    // Success has no name of its own and gets the same text as an unknown code.
    EXPECT_STREQ(DXErrorName(DD_OK), "Not defined error");
    EXPECT_STREQ(DXErrorName(-7), "Not defined error");
    EXPECT_STREQ(DXErrorName(DDERR_NOBLTHW + 1), "Not defined error");
}

TEST_F(GraphicsInit, InitLogsItsLinesAndSetsUpTheDrawTarget) {
    ASSERT_EQ(Graphics::Init(800, 600, 0, 0), 1);
    std::vector<std::string> log = LogLines();
    // This guards the fixed indices below; a shorter log ends the test here and is not read past
    // its end.
    ASSERT_GE(log.size(), 5u);
    EXPECT_EQ(log[2], "Graphics::Init( 800,600,16 )");
    EXPECT_EQ(log[3], "Fullscreen = 0");
    EXPECT_TRUE(LogHasLine("Init D3D started"));
    EXPECT_TRUE(nullplat::WindowOpen());
    ASSERT_NE(Graphics::pBackBuffer, nullptr);
    EXPECT_EQ(Graphics::pBackBuffer->Width(), 800);
    EXPECT_EQ(Graphics::pBackBuffer->Height(), 600);
    EXPECT_EQ(Graphics::DrawTarget(), Graphics::pBackBuffer);
    // Without the system buffer, drawing goes straight to the back buffer.
    EXPECT_EQ(Graphics::Display.pSystemBuffer, nullptr);
    EXPECT_EQ(Graphics::Display.b555, 0);
    Graphics::Release();
    EXPECT_EQ(Graphics::pBackBuffer, nullptr);
    EXPECT_EQ(Graphics::Display.pD3DDevice, nullptr);
    EXPECT_FALSE(nullplat::WindowOpen()) << "Init opened it, Release closes it";
}

TEST_F(GraphicsInit, ImpossibleScreenFailsWithTheDeviceLine) {
    EXPECT_EQ(Graphics::Init(0, 600, 0, 0), 0);
    EXPECT_TRUE(LogHasLine("Error: DirectDrawCreateEx-> DDERR_INVALIDPARAMS"));
    EXPECT_EQ(Graphics::pBackBuffer, nullptr);
}

TEST_F(GraphicsInit, AWindowOfTheShellStaysOpen) {
    plat::WindowDesc desc;
    // The window is open before Init, so it belongs to the opener: Release must leave it alone,
    // and the test closes it itself at the end.
    ASSERT_TRUE(plat::OpenWindow(desc));
    ASSERT_EQ(Graphics::Init(800, 600, 0, 0), 1);
    Graphics::Release();
    EXPECT_TRUE(nullplat::WindowOpen());
    plat::CloseWindow();
}

TEST_F(GraphicsInit, FlipPresentsTheDrawTargetWithTheVsyncSetting) {
    for (int useSystem = 0; useSystem < 2; ++useSystem) {
        ASSERT_EQ(Graphics::Init(800, 600, 0, useSystem), 1);
        Surface* target = Graphics::DrawTarget();
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target == Graphics::Display.pSystemBuffer, useSystem == 1);
        // Marking the first and the last pixel shows that the whole frame arrives, with its rows
        // in the right place.
        target->Row(0)[0] = 0x1234;
        target->Row(599)[799] = 0xABCD;
        // The count runs on across flips, so only the difference is checked.
        int before = nullplat::PresentCount();
        DXFlip(useSystem);
        EXPECT_EQ(nullplat::PresentCount(), before + 1);
        EXPECT_EQ(nullplat::LastPresentVsync(), useSystem == 1);
        ASSERT_EQ(nullplat::LastFrameWidth(), 800);
        ASSERT_EQ(nullplat::LastFrameHeight(), 600);
        EXPECT_EQ(nullplat::LastFrame()[0], 0x1234);
        EXPECT_EQ(nullplat::LastFrame()[599 * 800 + 799], 0xABCD);
        Graphics::Release();
    }
    bool systemLine = false;
    for (const auto& l : LogLines())
        if (l.find("(800x600x16bit) == 960000 bytes [system]") != std::string::npos) systemLine = true;
    EXPECT_TRUE(systemLine) << "the system buffer is made like any surface";
}

TEST_F(GraphicsInit, SurfaceCreationLogsWhereItLives) {
    struct Case {
        unsigned caps;
        const char* word;
    } cases[] = {
        {DDSCAPS_SYSTEMMEMORY | DDSCAPS_OFFSCREENPLAIN, "[system]"},
        {DDSCAPS_OFFSCREENPLAIN, "[vram]"},
        {DDSCAPS_TEXTURE | DDSCAPS_VIDEOMEMORY, "[vram]"},
    };
    for (const Case& c : cases) {
        // Starting the log afresh lets each case find its own surface line at index 2.
        LogStart();
        Surface* s = nullptr;
        ASSERT_EQ(Graphics::CreateSurface(33, 7, &s, c.caps), 1);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Width(), 33);
        std::vector<std::string> log = LogLines();
        ASSERT_EQ(log.size(), 4u);
        EXPECT_EQ(log[2].rfind("Surface has been created adr: ", 0), 0u) << log[2];
        // 33 x 7 pixels of 2 bytes make 462 bytes. The address in the middle of the line differs
        // from run to run, so only the start and the tail are compared.
        std::string tail = std::string(" (33x7x16bit) == 462 bytes ") + c.word;
        EXPECT_EQ(log[2].substr(log[2].size() - tail.size()), tail) << log[2];
        EXPECT_EQ(log[3], "");
        SafeRelease(s);
    }
}

TEST_F(GraphicsInit, WideSurfaceIsMadeAfterAWarningAndBadSizesFail) {
    // Init is not called in this test, so the width that the warning compares with is set by hand.
    Graphics::Display.nWidth = 800;
    Surface* s = nullptr;
    ASSERT_EQ(Graphics::CreateSurface(1024, 16, &s, DDSCAPS_OFFSCREENPLAIN), 1);
    EXPECT_TRUE(LogHasLine("Warning! Trying to create surface wider than screen resolution(1024,16)!"));
    SafeRelease(s);

    // This made-up address is only compared, never followed; it shows that a failed call leaves
    // the caller's pointer as it was.
    Surface* untouched = reinterpret_cast<Surface*>(0x1);
    EXPECT_EQ(Graphics::CreateSurface(0, 16, &untouched, DDSCAPS_OFFSCREENPLAIN), 0);
    EXPECT_EQ(untouched, reinterpret_cast<Surface*>(0x1));
    EXPECT_TRUE(LogHasLine("Error: Graphics::CreateSurface-> DDERR_INVALIDPARAMS"));
}

TEST_F(GraphicsInit, LockGivesThePitchInPixels) {
    int oldPad = Graphics::Display.nPitchPad;
    // The pad matters when the surface is made. It is put back before the lock, yet the pitch is
    // still 20 + 13 = 33.
    Graphics::Display.nPitchPad = 13;
    Surface* s = nullptr;
    ASSERT_EQ(Graphics::CreateSurface(20, 4, &s, DDSCAPS_OFFSCREENPLAIN), 1);
    Graphics::Display.nPitchPad = oldPad;
    uint16_t* px = nullptr;
    int pitch = 0;
    ASSERT_EQ(Graphics::LockSurface(s, &px, &pitch), 1);
    // The pitch counts 16-bit pixels, not bytes, so it can be added directly to a uint16_t pointer
    // to reach the next row.
    EXPECT_EQ(pitch, 33);
    EXPECT_EQ(px, s->Pixels());
    EXPECT_EQ(Graphics::UnlockSurface(s), 1);
    Graphics::SetColorKey(s, 0xF81F);
    EXPECT_TRUE(s->HasColorKey());
    EXPECT_EQ(s->ColorKey(), 0xF81F);
    SafeRelease(s);

    // A refused lock must leave both outputs alone, so the values from the earlier lock are
    // expected again.
    uint16_t* keep = px;
    EXPECT_EQ(Graphics::LockSurface(nullptr, &px, &pitch), 0);
    EXPECT_EQ(px, keep);
    EXPECT_EQ(pitch, 33);
}

TEST_F(GraphicsInit, TheThreeDDeviceDrawsIntoTheBackBufferOneSceneAtATime) {
    ASSERT_EQ(Graphics::Init(800, 600, 0, 0), 1);
    ASSERT_NE(Graphics::Display.pD3DDevice, nullptr);
    D3DDevice& d = *Graphics::Display.pD3DDevice;
    EXPECT_EQ(d.Target(), Graphics::pBackBuffer);
    EXPECT_EQ(d.BeginScene(), 1);
    EXPECT_EQ(d.BeginScene(), 0) << "no nested scenes";
    EXPECT_EQ(d.EndScene(), 1);
    // The scene is already closed, so a second EndScene is refused just like a nested BeginScene.
    EXPECT_EQ(d.EndScene(), 0);
}
