// The loading screen: the bar's calibration and filling, the repaint every
// fourth file through the null presenter, the pictures of the two phases,
// the progress files, and a frame of the real generated data.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "Engine/Core/Clock.h"
#include "Engine/Core/DataFile.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/StringTable.h"
#include "Engine/Graphics/Font.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Graphics/LoadScreen.h"
#include "platform/null/NullPlatform.h"
#include "tests/engine/graphics/LoadScreenFixture.h"
#include "tests/engine/graphics/Pictures.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

class LoadScreenTest : public loadtest::LoadScreenFixture {
protected:
    void SetUp() override {
        LoadScreenFixture::SetUp();
        if (HasFatalFailure()) return;
        Graphics::DrawTarget()->ColorFill(nullptr, 0);
        LoadScreenInstance.pictureToggle = 0;
        PortableSrand(1);
        // An empty text table as at start: a missing key reads "<key>".
        Texts.Allocate(StringTable::kMaxEntries);
    }
    // Bar pictures: every design a solid white, opaque, untinted cell; the
    // empty cells dark grey. 16 files.
    void WriteBar() {
        animtest::WriteBmp("Progress/Line.bmp", 32, 64, [](int, int) { return 0u; });
        for (int d = 0; d < 3; ++d) {
            char n[64];
            auto w = [&](const char* f, uint32_t c) {
                std::snprintf(n, sizeof n, f, d);
                animtest::WriteBmp(n, 32, 64, [c](int, int) { return c; });
            };
            w("Progress/%03d.bmp", kWhite);
            w("Progress/%03da.bmp", kWhite);
            w("Progress/%03dm.bmp", 0x000000);
            w("Progress/%03d-empty.bmp", 0x202020);
            w("Progress/%03d-emptya.bmp", kWhite);
        }
    }
    // Reads n files of the phase (each counted by the data layer).
    void ReadFiles(int n) {
        for (int i = 0; i < n; ++i) {
            FileBuffer b = DataLoadFile("Some\\file.dat");
            ASSERT_NE(b, nullptr);
            DataFreeFile(b);
        }
    }
    static uint16_t At(int x, int y) { return Graphics::DrawTarget()->Row(y)[x]; }
    // Full cells of the bar in the draw target: those whose middle is white.
    static int FullCells() {
        int n = 0;
        for (int i = 0; i < 16; ++i) n += At(144 + 32 * i + 16, 530 + 32) == Graphics::RGBTo16(kWhite);
        return n;
    }
};

// The build's first font and its text table, as the game finds them.
void UseFont() {
    fs::create_directories("fonts");
    fs::copy_file(fs::path(WM_GEN_DATA_DIR) / "fonts" / "font0.ttf", "fonts/font0.ttf");
    ASSERT_EQ(Fonts[0].Load("fonts\\font0.ttf"), 1);
}
void UseFontAndTexts() {
    ASSERT_NO_FATAL_FAILURE(UseFont());
    fs::create_directories("Data/Texts/eng");
    fs::copy_file(fs::path(WM_GEN_DATA_DIR) / "Texts/eng/str_eng.txt", "Data/Texts/eng/str_eng.txt");
    ASSERT_EQ(Texts.Load("Data\\Texts\\eng\\str_eng.txt"), 1);
}

TEST_F(LoadScreenTest, TheBarCalibratesFromTheLastRun) {
    WriteBar();
    wmtest::WriteFile("Some/file.dat", "x");
    wmtest::WriteFile("Data/engine_progress.ini", "120.");
    BeginLoading("Data\\engine_progress.ini", u"Loading");
    EXPECT_EQ(LoadScreenInstance.expectedTotal, 120u);
    EXPECT_EQ(DataGetLoadCount(), 16);  // the bar's own pictures count too
    ReadFiles(44);                      // 60 in all: half of last time
    EXPECT_EQ(FullCells(), 8);
    EndLoading("Data\\engine_progress.ini");
    EXPECT_EQ(wmtest::ReadFile("Data/engine_progress.ini"), "60.");
    EXPECT_FALSE(fs::exists("Data/engine_progress.ini.tmp"));
}

TEST_F(LoadScreenTest, WithoutAProgressFileTheBarIsFullAtOnce) {
    WriteBar();
    wmtest::WriteFile("Some/file.dat", "x");
    BeginLoading("Data\\level_progress.ini", u"Loading");
    EXPECT_EQ(LoadScreenInstance.expectedTotal, 1u);
    ReadFiles(4);
    EXPECT_EQ(FullCells(), 16);
    EndLoading("Data\\level_progress.ini");
    EXPECT_EQ(wmtest::ReadFile("Data/level_progress.ini"), "20.");
}

TEST_F(LoadScreenTest, DrawFilledInFiveHundredTwelveSteps) {
    WriteBar();
    LoadScreenInstance.progressBar.Build();
    Surface* t = nullptr;
    ASSERT_EQ(Graphics::CreateSurface(800, 600, &t, DDSCAPS_OFFSCREENPLAIN), 1);
    struct Case {
        float fraction;
        int cells;
        int rowsOfNext;
    } cases[] = {
        {0.f, 0, 0},
        {0.5f + 1.f / 512, 8, 2},
        {0.5f + 5.f / 512, 8, 10},
        {1.f, 16, 0},
        {1.7f, 16, 0},
        {-0.3f, 0, 0},
        {NAN, 0, 0},
    };
    const uint16_t white = Graphics::RGBTo16(kWhite);
    for (const Case& c : cases) {
        t->ColorFill(nullptr, 0);
        LoadScreenInstance.progressBar.DrawFilled(144, 530, c.fraction, t);
        int cells = 0;
        for (int i = 0; i < 16; ++i) cells += t->Row(530)[144 + 32 * i] == white;
        EXPECT_EQ(cells, c.cells) << c.fraction;
        if (c.cells < 16) {
            int rows = 0;
            for (int y = 530; y < 594; ++y) rows += t->Row(y)[144 + 32 * c.cells + 5] == white;
            EXPECT_EQ(rows, c.rowsOfNext) << c.fraction;
            if (c.rowsOfNext) {
                EXPECT_EQ(t->Row(593)[144 + 32 * c.cells + 5], white) << "fills from the bottom";
            }
        }
    }
    SafeRelease(t);
}

TEST_F(LoadScreenTest, MissingPicturesAreSkipped) {
    // Design 1 has no pictures at all, and there is no loading picture.
    WriteBar();
    for (const char* f : {"Progress/001.bmp", "Progress/001a.bmp", "Progress/001m.bmp",
                          "Progress/001-empty.bmp", "Progress/001-emptya.bmp"})
        fs::remove(f);
    wmtest::WriteFile("Some/file.dat", "x");
    BeginLoading("Data\\p.ini", u"Loading");
    ReadFiles(8);
    int missing = 0;
    for (int i = 0; i < 16; ++i) missing += LoadScreenInstance.progressBar.full[i] == nullptr;
    EXPECT_GT(missing, 0);  // with seed 1 some cells drew design 1
    EXPECT_EQ(FullCells(), 16 - missing);
    EndLoading("Data\\p.ini");
    // Nothing at all: no crash, nothing drawn.
    fs::remove_all("Progress");
    Graphics::DrawTarget()->ColorFill(nullptr, 0);
    BeginLoading("Data\\p.ini", u"Loading");
    ReadFiles(8);
    EXPECT_EQ(FullCells(), 0);
    EndLoading(nullptr);
}

TEST_F(LoadScreenTest, PresentsEveryFourthFileAndAlternatesPictures) {
    // Tiny stand-ins for the two pictures (the first bytes decide the format).
    animtest::WriteBmp("Pics/Loading1.jpg", 40, 30, [](int, int) { return 0x2040A0u; });
    animtest::WriteBmp("Pics/Loading0.jpg", 40, 30, [](int, int) { return 0x40A020u; });
    animtest::WriteBmp("Animation/Misc/e.bmp", 4, 4, [](int, int) { return 0xFF0000u; });
    wmtest::WriteFile("Animation/Misc/Eyes.anm",
                      "*PARAMS\n{\n*BITMAP_SIZE 4, 4\n}\n*SURFACE E\n{\n*SIZE 1, 1\n*FILES e\n}\n"
                      "*ANIMATION Blink0\n{\n*FRAME E, 0, 100\n}\n*ANIMATION Blink1\n{\n*FRAME E, 0, 100\n}\n"
                      "*ANIMATION Blink2\n{\n*FRAME E, 0, 100\n}\n");
    wmtest::WriteFile("Some/file.dat", "x");
    const uint16_t red = Graphics::RGBTo16(0xFF0000);

    // Phase 1 (re-activation style, no progress file): picture 1, no eyes.
    BeginLoading(nullptr, u"Loading");
    const int counted = DataGetLoadCount();  // the counter is not reset
    const int before = nullplat::PresentCount();
    ReadFiles(12);
    EXPECT_EQ(nullplat::PresentCount() - before, (counted + 12) / 4 - counted / 4);
    EXPECT_EQ(At(5, 5), Graphics::RGBTo16(0x2040A0));
    EXPECT_NE(At(189, 142), red);
    EXPECT_NE(At(697, 491), red);
    EndLoading(nullptr);

    // Phase 2 with a progress file: picture 0 with the eyes.
    BeginLoading("Data\\p.ini", u"Loading");
    const int start = nullplat::PresentCount();
    EXPECT_EQ(DataGetLoadCount(), 3);  // the eyes' script and cell, the picture
    ReadFiles(1);                      // the 4th file repaints
    EXPECT_EQ(nullplat::PresentCount() - start, 1);
    ReadFiles(3);
    EXPECT_EQ(nullplat::PresentCount() - start, 1);
    EXPECT_EQ(At(5, 5), Graphics::RGBTo16(0x40A020));
    EXPECT_EQ(At(189, 142), red);
    EXPECT_EQ(At(178, 180), red);
    EXPECT_EQ(At(697, 491), red);
    const std::vector<uint16_t>& frame = nullplat::LastFrame();
    ASSERT_EQ(frame.size(), 800u * 600u);
    EXPECT_EQ(frame[142 * 800 + 189], red) << "the presented frame is the repainted one";
    EndLoading("Data\\p.ini");
    EXPECT_EQ(DataSources.loadCallback, nullptr);
    EXPECT_EQ(LoadScreenInstance.background, nullptr);
}

// A quit that arrives while a load runs gets 750 ms for the load to end (the
// main loop then serves it); a load still running is cut short at the next
// repaint after that. The event stays for the main loop.
TEST_F(LoadScreenTest, AQuitDuringALongLoadIsServedAfterItsGrace) {
    wmtest::WriteFile("Some/file.dat", "x");
    static int served = 0;
    served = 0;
    LoadScreenInstance.quitSlot = [] { ++served; };
    BeginLoading(nullptr, u"Loading");
    ReadFiles(8);
    EXPECT_EQ(served, 0);  // nothing asked
    plat::Event quit;
    quit.type = plat::EventType::Quit;
    nullplat::PushEvent(quit);
    const int repaintsLeft = 4 - DataGetLoadCount() % 4;
    ReadFiles(repaintsLeft);  // seen at this repaint
    nullplat::AdvanceTicks(700);
    ReadFiles(4);
    EXPECT_EQ(served, 0);  // still within its grace
    nullplat::AdvanceTicks(50);
    ReadFiles(3);
    EXPECT_EQ(served, 0);  // no repaint yet
    ReadFiles(1);
    EXPECT_EQ(served, 1);
    EndLoading(nullptr);
    LoadScreenInstance.quitSlot = nullptr;
    plat::Event e;
    ASSERT_TRUE(plat::PollEvent(e));
    EXPECT_EQ(e.type, plat::EventType::Quit);
}

TEST_F(LoadScreenTest, ProgressFilesStayInsideTheGame) {
    wmtest::WriteFile("blocker", "a file where a directory would be");
    struct Case {
        const char* name;
        const char* written;  // null: nothing may be written
    } cases[] = {
        {"Data\\Levels\\Ep1\\progress_files.ini", "Data/Levels/Ep1/progress_files.ini"},
        {"DATA\\levels\\ep1\\progress_files.ini",
         "Data/Levels/Ep1/progress_files.ini"},  // matched in any case
        {"Data\\..\\..\\escape_progress.ini", nullptr},
        {"..\\escape_progress.ini", nullptr},
        {"/tmp/wm_absolute_progress.ini", nullptr},
        {"\\tmp\\wm_absolute_progress.ini", nullptr},
        {"C:\\wm_progress.ini", nullptr},
        {"blocker\\x_progress.ini", nullptr},  // cannot be written: skipped
    };
    for (const Case& c : cases) {
        EndLoading(c.name);
        if (c.written) {
            EXPECT_EQ(wmtest::ReadFile(c.written), "0.") << c.name;
            fs::remove(c.written);
        }
    }
    EXPECT_FALSE(fs::exists("../escape_progress.ini"));
    EXPECT_FALSE(fs::exists(fs::path("..") / ".." / "escape_progress.ini"));
    EXPECT_FALSE(fs::exists("/tmp/wm_absolute_progress.ini"));
    EXPECT_FALSE(fs::exists("blocker/x_progress.ini"));
}

TEST_F(LoadScreenTest, LoadingIniNumbersAtTheLimitsDrawNothingAmiss) {
    // A damaged settings file: texts and a logo placed at the ends of int,
    // next to one sound text; the picture is still drawn.
    animtest::WriteBmp("Pics/Loading1.jpg", 800, 600, [](int, int) { return 0x2040A0u; });
    animtest::WriteBmp("Pics/Logo.bmp", 20, 20, [](int, int) { return 0xFFFFFFu; });
    ASSERT_NO_FATAL_FAILURE(UseFontAndTexts());
    wmtest::WriteFile("Pics/Loading.ini",
                      "[Settings]\n"
                      "Text0 = Loading_hint, 2147483600, 300, 40, 0xFFFFFF\n"
                      "Text1 = Loading_hint, -2147483648, -2147483640, 40, 0xFFFFFF\n"
                      "Text2 = Loading_hint, 100, 300, 2147483647, 0xFFFFFF\n"
                      "Text3 = Loading_hint, 100, 500, 20, 0xFFFFFF\n"
                      "Logo0 = Pics\\Logo.bmp, 2147483640, 2147483640, 0xFF00FF\n"
                      "Logo1 = Pics\\Logo.bmp, -2147483648, -2147483648, 0xFF00FF\n");
    BeginLoading(nullptr, u"Loading");
    EXPECT_EQ(At(5, 5), Graphics::RGBTo16(0x2040A0));
    int white = 0;
    for (int y = 470; y < 510; ++y)
        for (int x = 100; x < 400; ++x) white += At(x, y) == Graphics::RGBTo16(kWhite);
    EXPECT_GT(white, 50) << "the sound text is drawn";
    EndLoading(nullptr);
}

// A text size of 32,000 once peaked at gigabytes inside the rasteriser: it
// is drawn at the largest size and the log says so.
TEST_F(LoadScreenTest, AHugeTextSizeIsDrawnAtTheLargestSize) {
    animtest::WriteBmp("Pics/Loading1.jpg", 800, 600, [](int, int) { return 0x000000u; });
    ASSERT_NO_FATAL_FAILURE(UseFont());
    wmtest::WriteFile("Pics/Loading.ini", "[Settings]\nText0 = W, 10, 590, 32000, 0xFFFFFF\n");
    BeginLoading(nullptr, u"");
    int top = 600, bottom = -1;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            if (At(x, y) == Graphics::RGBTo16(kWhite)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EndLoading(nullptr);
    // "<W>" (the missing text's key) at 256 pixels: glyphs well over 100
    // pixels tall, ending at the baseline.
    EXPECT_GT(bottom - top, 100);
    EXPECT_LT(bottom - top, Font::kMaxPixelSize + 2);
    EXPECT_NE(
        wmtest::ReadFile("Log.txt").find("Pics\\Loading.ini: Text0 size 32000 out of range, drawn at 256\n"),
        std::string::npos);
}

// Where the loading picture shows in the draw target: the bounding box of
// the pixels of one colour inside a part of the screen.
struct Box {
    int left = 800, top = 600, right = -1, bottom = -1;  // right, bottom exclusive
    int count = 0;
};
Box BoxOf(uint16_t colour, int x0, int y0, int x1, int y1) {
    Box b;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (Graphics::DrawTarget()->Row(y)[x] == colour) {
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x + 1);
                b.bottom = std::max(b.bottom, y + 1);
                ++b.count;
            }
    return b;
}

// The title is centred with a black shadow 2 pixels right and down; each
// text of "Pics\Loading.ini" has its own size and colour; a logo's own key
// colour is transparent; each list stops at its first missing key.
TEST_F(LoadScreenTest, TitleTextsAndLogosFollowLoadingIni) {
    constexpr uint32_t kBlue = 0x2040A0;
    animtest::WriteBmp("Pics/Loading1.jpg", 800, 600, [](int, int) { return kBlue; });
    animtest::WriteBmp("Pics/Logo.bmp", 20, 20, [](int x, int) { return x < 10 ? 0x00FF00u : 0xFFFF00u; });
    UseFontAndTexts();
    wmtest::WriteFile("Pics/Loading.ini",
                      "[Settings]\n"
                      "Text0 = Loading_hint, 100, 400, 20, 0xFFFFFF\n"
                      "Text1 = Loading_hint, 100, 500, 60, 0x00FF00\n"
                      "Text3 = Loading_hint, 100, 580, 30, 0xFF0000\n"
                      "Logo0 = Pics\\Logo.bmp, 600, 100, 0x00FF00\n"
                      "Logo2 = Pics\\Logo.bmp, 600, 300, 0x00FF00\n");
    BeginLoading(nullptr, u"HHHHHH");
    const uint16_t white = Graphics::RGBTo16(0xFFFFFF), black = 0;

    const Box title = BoxOf(white, 0, 200, 800, 260);
    const Box shadow = BoxOf(black, 0, 200, 800, 260);
    ASSERT_GT(title.count, 100);
    EXPECT_LE(std::abs(title.left + title.right - 800), 4) << title.left << ".." << title.right;
    EXPECT_GE(title.bottom, 249);  // on its baseline at 250
    EXPECT_LE(title.bottom, 251);
    EXPECT_EQ(shadow.right, title.right + 2);
    EXPECT_EQ(shadow.bottom, title.bottom + 2);

    const Box small = BoxOf(white, 0, 360, 800, 420);
    const Box large = BoxOf(Graphics::RGBTo16(0x00FF00), 0, 420, 800, 520);
    ASSERT_GT(small.count, 20);
    ASSERT_GT(large.count, 20);
    EXPECT_GE(large.bottom - large.top, 5 * (small.bottom - small.top) / 2) << "sizes 60 and 20";
    EXPECT_EQ(BoxOf(Graphics::RGBTo16(0xFF0000), 0, 530, 800, 600).count, 0) << "Text3 after a missing Text2";

    const uint16_t blue = Graphics::RGBTo16(kBlue), yellow = Graphics::RGBTo16(0xFFFF00);
    EXPECT_EQ(At(605, 105), blue) << "the logo's key colour is transparent";
    EXPECT_EQ(At(615, 105), yellow);
    EXPECT_EQ(At(615, 305), blue) << "Logo2 after a missing Logo1";
    EndLoading(nullptr);
}

// A bar cell keeps the pixels whose alpha is 160 or more; the line picture
// shows (keyed on black) wherever the empty cell drawn over it is clear.
TEST_F(LoadScreenTest, BarCellsKeepAlphaFromOneSixtyAndEmptyCellsLieOverTheLine) {
    animtest::WriteBmp("Progress/Line.bmp", 32, 64, [](int, int y) { return y == 20 ? 0xFF0000u : 0u; });
    for (int d = 0; d < 3; ++d) {
        char n[64];
        auto w = [&](const char* f, std::function<uint32_t(int, int)> c) {
            std::snprintf(n, sizeof n, f, d);
            animtest::WriteBmp(n, 32, 64, c);
        };
        w("Progress/%03d.bmp", [](int, int) { return kWhite; });
        w("Progress/%03da.bmp", [](int x, int) { return uint32_t(150 + x) * 0x010101u; });
        w("Progress/%03dm.bmp", [](int, int) { return 0u; });
        w("Progress/%03d-empty.bmp", [](int, int) { return 0x202020u; });
        w("Progress/%03d-emptya.bmp", [](int x, int) { return x < 8 ? 0u : kWhite; });
    }
    LoadScreenInstance.progressBar.Build();
    Surface* t = nullptr;
    ASSERT_EQ(Graphics::CreateSurface(800, 600, &t, DDSCAPS_OFFSCREENPLAIN), 1);
    const uint16_t blue = Graphics::RGBTo16(0x2040A0), white = Graphics::RGBTo16(kWhite);
    t->ColorFill(nullptr, blue);
    LoadScreenInstance.progressBar.DrawFilled(144, 530, 1.f, t);
    for (int cell : {0, 7, 15})
        for (int x = 0; x < 32; ++x)
            EXPECT_EQ(t->Row(560)[144 + 32 * cell + x], x >= 10 ? white : blue) << "alpha " << 150 + x;

    t->ColorFill(nullptr, blue);
    LoadScreenInstance.progressBar.DrawEmpty(144, 530, t);
    const uint16_t red = Graphics::RGBTo16(0xFF0000), grey = Graphics::RGBTo16(0x202020);
    struct Case {
        int x, y;
        uint16_t expected;
    } cases[] = {
        {3, 20, red},    // the line, under a clear part of the empty cell
        {20, 20, grey},  // the empty cell over the line
        {3, 30, blue},   // neither: the line is keyed on black
        {20, 30, grey},
    };
    for (int cell : {0, 9})
        for (const Case& c : cases)
            EXPECT_EQ(t->Row(530 + c.y)[144 + 32 * cell + c.x], c.expected) << c.x << "," << c.y;
    SafeRelease(t);
}

// The three eyes at their places, each with its own sequence (Blink0 the
// first place's, Blink2 the last's), stepping on the system timer while the
// game clock stands still.
TEST_F(LoadScreenTest, EyesSitAtTheirPlacesAndBlinkOnTheSystemClock) {
    animtest::WriteBmp("Pics/Loading0.jpg", 800, 600, [](int, int) { return 0x2040A0u; });
    const uint32_t own[3] = {0xFF0000u, 0xFFFF00u, 0x00FFFFu};
    for (int i = 0; i < 3; ++i)
        animtest::WriteBmp("Animation/Misc/e" + std::to_string(i) + ".bmp", 4, 4,
                           [&own, i](int, int) { return own[i]; });
    animtest::WriteBmp("Animation/Misc/e3.bmp", 4, 4, [](int, int) { return 0x00FF00u; });
    std::string anm =
        "*PARAMS\n{\n*BITMAP_SIZE 4, 4\n}\n*SURFACE E\n{\n*SIZE 4, 1\n*FILES e0, e1, e2, e3\n}\n";
    for (int i = 0; i < 3; ++i)
        anm += "*ANIMATION Blink" + std::to_string(i) + "\n{\n*FRAME E, " + std::to_string(i) +
               ", 100\n*FRAME E, 3, 100\n}\n";
    wmtest::WriteFile("Animation/Misc/Eyes.anm", anm);
    wmtest::WriteFile("Some/file.dat", "x");
    LoadScreenInstance.pictureToggle = 1;  // the next phase shows picture 0
    GameClock::Set(7000);
    nullplat::SetTicks(50000);
    BeginLoading("Data\\p.ini", u"Loading");
    ReadFiles(4 - DataGetLoadCount() % 4);
    const uint16_t green = Graphics::RGBTo16(0x00FF00);
    const int places[3][2] = {{188, 141}, {177, 179}, {696, 490}};
    for (int i = 0; i < 3; ++i) {
        const int x = places[i][0], y = places[i][1];
        const uint16_t mine = Graphics::RGBTo16(own[i]);
        EXPECT_EQ(At(x, y), mine) << x << "," << y;
        EXPECT_EQ(At(x + 3, y + 3), mine) << x << "," << y;
        EXPECT_NE(At(x - 1, y), mine) << x << "," << y;
        EXPECT_NE(At(x, y - 1), mine) << x << "," << y;
        EXPECT_NE(At(x + 4, y + 3), mine) << x << "," << y;
    }
    nullplat::AdvanceTicks(150);
    ReadFiles(4);
    for (const auto& p : places) EXPECT_EQ(At(p[0], p[1]), green) << p[0] << "," << p[1];
    EXPECT_EQ(GameClock::Now(), 7000u);
    EndLoading("Data\\p.ini");
}

TEST(ParseHexTest, LeadingNumber) {
    EXPECT_EQ(ParseHex("0xFF00FF"), 0xFF00FF);
    EXPECT_EQ(ParseHex("ff, 3"), 0xFF);
    EXPECT_EQ(ParseHex("zz"), 0);
    EXPECT_EQ(ParseHex(""), 0);
}

// The real thing: the generated pictures, eyes, bar, fonts and texts from
// the pack, as the game sees them at start-up.
TEST_F(LoadScreenTest, AFrameOfTheRealDataIsTheLoadingPicture) {
    ASSERT_NO_FATAL_FAILURE(wmtest::AddShippedPack());
    ASSERT_EQ(Fonts[0].Load("fonts\\font0.ttf"), 1);
    ASSERT_EQ(Texts.Load("Data\\Texts\\eng\\str_eng.txt"), 1);

    auto phase = [&](const char* which) {
        BeginLoading("Data\\engine_progress.ini", Texts.GetText("Loading_engine"));
        for (int i = 0; i < 8; ++i) DataFreeFile(DataLoadFile("Pics\\Loading.ini"));
        std::vector<uint16_t> frame = nullplat::LastFrame();
        if (const char* dir = std::getenv("WM_SAVE_FRAMES")) {
            // For looking at it: a 24-bit BMP of the presented frame.
            std::string bmp = animtest::Bmp24(800, 600, [&](int x, int y) {
                return uint32_t(Graphics::Display.PixelToRGB[frame[size_t(y) * 800 + x]]);
            });
            wmtest::WriteFile(fs::path(dir) / (std::string("loading-") + which + ".bmp"), bmp);
        }
        EndLoading("Data\\engine_progress.ini");
        return frame;
    };
    for (const char* which : {"1", "0"}) {
        std::vector<uint16_t> frame = phase(which);
        ASSERT_EQ(frame.size(), 800u * 600u);
        std::set<uint16_t> colours(frame.begin(), frame.end());
        EXPECT_GT(colours.size(), 500u) << "a picture, not a blank frame";
        // The title: white text around its baseline at 250, centred.
        int white = 0;
        for (int y = 215; y < 255; ++y)
            for (int x = 200; x < 600; ++x) white += frame[size_t(y) * 800 + x] == Graphics::RGBTo16(kWhite);
        EXPECT_GT(white, 200) << which;
        // The bar: cells in their bright colours along its rows.
        int bright = 0;
        for (int x = 144; x < 656; ++x) {
            const int c = Graphics::Display.PixelToRGB[frame[size_t(562) * 800 + x]];
            const int hi = std::max({(c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF});
            bright += hi >= 0xC0;
        }
        EXPECT_GT(bright, 100) << which;
    }
    // The second phase shows picture 0 with the eyes: their whites at the
    // first eye position.
    int eyeWhite = 0;
    const std::vector<uint16_t>& f0 = nullplat::LastFrame();
    for (int y = 141; y < 165; ++y)
        for (int x = 188; x < 228; ++x) {
            const int c = Graphics::Display.PixelToRGB[f0[size_t(y) * 800 + x]];
            eyeWhite += ((c >> 16) & 0xFF) > 0xE0 && ((c >> 8) & 0xFF) > 0xD0;
        }
    EXPECT_GT(eyeWhite, 20);
}

}  // namespace
