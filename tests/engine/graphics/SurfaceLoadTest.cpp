/*
 * Checks how picture files become 16-bit surfaces, how the back buffer is saved as numbered JPEG
 * screenshots, and how a bitmap converts to a separate colour and alpha image. The tests share a
 * fixture that works in a data directory, widens the display's row pitch and releases the graphics
 * state afterwards. Loading tests write small pictures, load them by game path, then compare
 * pixels and log lines. Screenshot tests call Init first, because it sets up the back buffer and
 * the number of the next shot; files meant to count as taken are therefore written before it.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/DataFile.h"
#include "Engine/Core/Log.h"
#include "Engine/Graphics/Bitmap.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Graphics/Image.h"
#include "platform/Jpeg.h"
#include "tests/engine/graphics/PictureFixtures.h"
#include "tests/support/TestSupport.h"
#include "tools/packtool/PackWriter.h"

namespace fs = std::filesystem;
using fixtures::Bytes;

namespace {

// Surfaces made under this fixture get rows longer than their width, so code that steps by width
// where it should step by pitch reads or writes the wrong pixels and fails.
class SurfaceLoad : public wmtest::DataDirTest {
protected:
    void SetUp() override {
        DataDirTest::SetUp();
        oldPad_ = Graphics::Display.nPitchPad;
        Graphics::Display.nPitchPad = 13;
    }
    void TearDown() override {
        // The pad belongs to the global display state and outlives the test, so the saved value
        // goes back here. Release also covers the tests that call Init, which don't release
        // anything themselves.
        Graphics::Display.nPitchPad = oldPad_;
        Graphics::Release();
        DataDirTest::TearDown();
    }
    static void Write(const char* path, const Bytes& b) {
        wmtest::WriteFile(path, std::string(b.begin(), b.end()));
    }

private:
    int oldPad_ = 0;
};

}  // namespace

TEST_F(SurfaceLoad, MissingFileLogsTwiceAndGivesNull) {
    // A non-null marker that is never dereferenced: only if the loader itself writes the out
    // parameter on failure can the null check below pass.
    Surface* s = reinterpret_cast<Surface*>(0x1);
    EXPECT_EQ(Graphics::LoadSurface("Pics\\gone.bmp", &s, 0), 0);
    EXPECT_EQ(s, nullptr);
    std::vector<std::string> log = LogLines();
    // Taken before LoadTexture runs, so the count covers the surface load alone; its two lines are
    // the last of the four.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[2], "Bitmap::Load( Pics\\gone.bmp ) is absent");
    EXPECT_EQ(log[3], "Can't load file 'Pics\\gone.bmp'");
    s = reinterpret_cast<Surface*>(0x1);
    EXPECT_EQ(Graphics::LoadTexture("Pics\\gone.tga", &s), 0);
    EXPECT_EQ(s, nullptr);
}

// A loose picture over the pack's that cannot be decoded (empty, cut,
// garbage) gives way to the pack's copy, with a line naming it; a picture
// that is broken in the pack alone stays a failure.
TEST_F(SurfaceLoad, AnUndecodableLooseOverrideGivesWayToThePacksPicture) {
    const Bytes good = fixtures::Bmp(3, 2, Bytes(18, 0x40));
    std::string pack;
    ASSERT_TRUE(packwriter::BuildPack({{"Data\\Pics\\p.bmp", std::string(good.begin(), good.end())},
                                       {"Data\\Pics\\bad.bmp", "garbage"}},
                                      pack));
    wmtest::WriteFile("Wobblemunk.dat", pack);
    ASSERT_NE(DataAddSource("Wobblemunk.dat", "Data\\", 3), 0);
    // Three ways to be undecodable: no bytes at all, a signature followed by junk, and a valid
    // start cut at 30 bytes, which is inside the 54 bytes of headers and before any pixel.
    for (const std::string& loose :
         {std::string(), std::string("BM garbage"), std::string(good.begin(), good.begin() + 30)}) {
        wmtest::WriteFile("Pics/p.bmp", loose);
        Bitmap b;
        ASSERT_EQ(b.Load("Pics\\p.bmp", 1), 1) << loose.size();
        EXPECT_EQ(b.width, 3u);
        EXPECT_EQ(b.height, 2u);
        EXPECT_EQ(LogLines().back(), "Bitmap::Load( Pics\\p.bmp ): taken from the pack instead");
    }
    // No loose file exists under this name, so there is nothing to fall back to and the load
    // itself must fail.
    Bitmap bad;
    EXPECT_EQ(bad.Load("Pics\\bad.bmp", 1), 0);
    EXPECT_EQ(LogLines().back(), "Bitmap::Load( Pics\\bad.bmp ): the picture cannot be decoded");
}

TEST_F(SurfaceLoad, ThirtyTwoBitPictureIsCutToTheDisplayFormatWithoutKey) {
    // 3 x 2, BMP 32-bit: rows differ so a pitch mistake shows.
    Bytes px = {0xFF, 0x07, 0xF8, 0, 0x0F, 0xFF, 0x04, 0, 1,    2,    3,    0,
                0x00, 0x00, 0xFF, 0, 0x00, 0xFF, 0x00, 0, 0xFF, 0x00, 0x00, 0};
    fixtures::BmpOptions o;
    o.bits = 32;
    Write("Pics/p.bmp", fixtures::Bmp(3, 2, px, o));
    // The same file goes through both loaders. The paths differ in case and use backslashes, yet
    // both must find Pics/p.bmp.
    for (int texture = 0; texture < 2; ++texture) {
        Surface* s = nullptr;
        ASSERT_EQ(
            texture ? Graphics::LoadTexture("PICS\\P.BMP", &s) : Graphics::LoadSurface("pics\\p.bmp", &s, 1),
            1);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Width(), 3);
        EXPECT_EQ(s->Height(), 2);
        EXPECT_GT(s->Pitch(), s->Width());
        EXPECT_FALSE(s->HasColorKey());
        // Channels are cut, not rounded, to 5, 6 and 5 bits. Blue FF, green 07, red F8 give 31, 1
        // and 31, so 0xF800 + 0x20 + 0x1F = 0xF83F. The third pixel (1, 2, 3) loses every bit and
        // becomes 0.
        EXPECT_EQ(s->Row(0)[0], 0xF83F);
        EXPECT_EQ(s->Row(0)[1], 0x07E1);
        EXPECT_EQ(s->Row(0)[2], 0x0000);
        EXPECT_EQ(s->Row(1)[0], 0xF800);
        EXPECT_EQ(s->Row(1)[1], 0x07E0);
        EXPECT_EQ(s->Row(1)[2], 0x001F);
        // Index 3 is the first pixel past the width of 3; it exists only because the pitch is
        // wider.
        EXPECT_EQ(s->Row(0)[3], 0) << "padding untouched";
        SafeRelease(s);
    }
    // The logged size is 3 x 2 pixels x 2 bytes = 12, without the row padding. Between them the
    // two loads must report both kinds of memory.
    bool system = false, vram = false;
    for (const auto& l : LogLines()) {
        system |= l.find("(3x2x16bit) == 12 bytes [system]") != std::string::npos;
        vram |= l.find("(3x2x16bit) == 12 bytes [vram]") != std::string::npos;
    }
    EXPECT_TRUE(system);
    EXPECT_TRUE(vram);
}

TEST_F(SurfaceLoad, SixteenBitPictureIsCopiedAsItIs) {
    Bitmap pic(2, 2, 16);
    // Little-endian pixels, two per row: bytes 78 56 are 0x5678 at the end of row 0, and BC 9A are
    // 0x9ABC at the start of row 1.
    const uint8_t px[] = {0x34, 0x12, 0x78, 0x56, 0xBC, 0x9A, 0xF0, 0xDE};
    std::copy(px, px + 8, pic.pixels);
    Surface* s = nullptr;
    ASSERT_EQ(Graphics::SurfaceFromBitmap(&pic, &s, 0), 1);
    EXPECT_EQ(s->Row(0)[1], 0x5678);
    EXPECT_EQ(s->Row(1)[0], 0x9ABC);
    SafeRelease(s);
    Bitmap empty;
    s = reinterpret_cast<Surface*>(0x1);
    EXPECT_EQ(Graphics::SurfaceFromBitmap(&empty, &s, 0), 0);
    EXPECT_EQ(s, nullptr);
}

TEST_F(SurfaceLoad, ScreenshotIsTheScreenTheRightWayUp) {
    ASSERT_EQ(Graphics::Init(800, 600, 0, 0), 1);
    Surface* back = Graphics::pBackBuffer;
    back->ColorFill(nullptr, Graphics::RGBTo16(0x0000FF));
    // Red covers only the top left corner of a blue screen, so a shot that is flipped or mirrored
    // would show blue at (20, 20).
    RECT red{0, 0, 100, 80};
    back->ColorFill(&red, Graphics::RGBTo16(0xFF0000));
    Graphics::SaveScreenshot();
    std::string file = wmtest::ReadFile("screen00.jpg");
    ASSERT_FALSE(file.empty());
    EXPECT_FALSE(fs::exists("screen00.jpg.tmp"));
    Bitmap shot;
    ASSERT_EQ(DecodeImage(reinterpret_cast<const uint8_t*>(file.data()), unsigned(file.size()), &shot), 1)
        << "a JFIF file the game reads back";
    ASSERT_EQ(shot.width, 800u);
    ASSERT_EQ(shot.height, 600u);
    // The decoded picture has four bytes per pixel, blue first; this returns them as red, green,
    // blue.
    auto at = [&](int x, int y) {
        const uint8_t* p = shot.pixels + (size_t(y) * 800 + size_t(x)) * 4;
        return std::vector<int>{p[2], p[1], p[0]};
    };
    std::vector<int> tl = at(20, 20), br = at(780, 580);
    // JPEG is lossy, so the limits leave some room instead of asking for exact colours.
    EXPECT_GT(tl[0], 230);
    EXPECT_LT(tl[2], 25);
    EXPECT_LT(br[0], 25);
    EXPECT_GT(br[2], 230);
}

// The screenshot is the screen stored at JPEG quality 75, byte for byte.
TEST_F(SurfaceLoad, ScreenshotIsStoredAtQualitySeventyFive) {
    ASSERT_EQ(Graphics::Init(800, 600, 0, 0), 1);
    Surface* back = Graphics::pBackBuffer;
    std::vector<uint8_t> rgb(800 * 600 * 3);
    // A fixed seed gives the same noise on every run; the unsigned arithmetic wraps by design.
    uint32_t seed = 5;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const uint16_t p = uint16_t(seed >> 16);
            back->Row(y)[x] = p;
            // The expected picture must widen the 16-bit pixels through the display's own table,
            // since a difference in one low bit could change the encoded bytes.
            const int c = Graphics::Display.PixelToRGB[p];
            uint8_t* d = &rgb[(size_t(y) * 800 + size_t(x)) * 3];
            d[0] = uint8_t(c >> 16);
            d[1] = uint8_t(c >> 8);
            d[2] = uint8_t(c);
        }
    Graphics::SaveScreenshot();
    const std::string file = wmtest::ReadFile("screen00.jpg");
    // The neighbouring qualities must give different files; otherwise a match at 75 would prove
    // nothing.
    for (int quality : {74, 75, 76}) {
        std::vector<uint8_t> jpeg;
        ASSERT_TRUE(platjpeg::EncodeRGB(rgb.data(), 800, 600, 800 * 3, quality, jpeg, nullptr));
        EXPECT_EQ(file == std::string(jpeg.begin(), jpeg.end()), quality == 75) << quality;
    }
}

TEST_F(SurfaceLoad, ScreenshotsTakeTheFirstFreeNumbers) {
    wmtest::WriteFile("screen00.jpg", "mine 0");
    wmtest::WriteFile("screen01.jpg", "mine 1");
    ASSERT_EQ(Graphics::Init(800, 600, 0, 0), 1);
    // Init has already skipped the two existing files, before any shot is saved.
    EXPECT_EQ(Graphics::Display.nScreenshot, 2);
    Graphics::SaveScreenshot();
    Graphics::SaveScreenshot();
    EXPECT_TRUE(fs::exists("screen02.jpg"));
    EXPECT_TRUE(fs::exists("screen03.jpg"));
    EXPECT_EQ(wmtest::ReadFile("screen01.jpg"), "mine 1");
}

TEST_F(SurfaceLoad, AGapIsFilledButLaterFilesAreNeverReplaced) {
    wmtest::WriteFile("screen00.jpg", "mine 0");
    wmtest::WriteFile("screen02.jpg", "mine 2");
    ASSERT_EQ(Graphics::Init(800, 600, 0, 0), 1);
    // The search stops at the gap, 1. The first save takes 01, the second finds 02 occupied and
    // moves on to 03, which leaves the counter at 4.
    EXPECT_EQ(Graphics::Display.nScreenshot, 1);
    Graphics::SaveScreenshot();
    Graphics::SaveScreenshot();
    EXPECT_TRUE(fs::exists("screen01.jpg"));
    EXPECT_EQ(wmtest::ReadFile("screen02.jpg"), "mine 2");
    EXPECT_TRUE(fs::exists("screen03.jpg"));
    EXPECT_EQ(Graphics::Display.nScreenshot, 4);
}

TEST_F(SurfaceLoad, AnUnwritableScreenshotUsesUpItsNumberAndLeavesNoFile) {
    ASSERT_EQ(Graphics::Init(800, 600, 0, 0), 1);
    // No file may grow past one byte while the shot is saved (root too).
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it turns
    // into an ordinary write error that the save has to handle.
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tiny = old;
    // Only the soft limit is lowered, so the old value can be restored without privileges.
    tiny.rlim_cur = 1;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    Graphics::SaveScreenshot();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    // rfind with position 0 tests for a prefix, so this also catches temporary files whose names
    // begin with screen00.
    for (const auto& e : fs::directory_iterator("."))
        EXPECT_NE(e.path().filename().string().rfind("screen00", 0), 0u) << e.path() << " left behind";
    // With the limit lifted the next shot goes to 01, although 00 was never created.
    Graphics::SaveScreenshot();
    EXPECT_TRUE(fs::exists("screen01.jpg"));
}

TEST_F(SurfaceLoad, WhatStandsUnderATemporaryNameBlocksNothing) {
    ASSERT_EQ(Graphics::Init(800, 600, 0, 0), 1);
    fs::create_directory("screen00.jpg.tmp");
    // Opening a FIFO for writing normally waits for a reader, so a save that used this name could
    // hang here.
    ASSERT_EQ(mkfifo("screen00.jpg.wm-tmp-XXXXXX", 0644), 0);
    Graphics::SaveScreenshot();
    EXPECT_TRUE(fs::is_regular_file("screen00.jpg"));
    EXPECT_TRUE(fs::is_directory("screen00.jpg.tmp"));
    EXPECT_TRUE(fs::is_fifo("screen00.jpg.wm-tmp-XXXXXX"));
}

TEST_F(SurfaceLoad, KitImageHoldsThePictureWithAlphaForThirtyTwoBits) {
    Bitmap pic(2, 1, 32);
    // The fourth byte of each pixel is its alpha: 4 and 8 go to the alpha plane, the rest stay in
    // blue, green, red order.
    const uint8_t px[] = {1, 2, 3, 4, 5, 6, 7, 8};
    std::copy(px, px + 8, pic.pixels);
    std::unique_ptr<RgbImage> img(Graphics::BitmapToCxImage(&pic));
    ASSERT_TRUE(img);
    EXPECT_EQ(img->bgr, (std::vector<uint8_t>{1, 2, 3, 5, 6, 7}));
    EXPECT_EQ(img->alpha, (std::vector<uint8_t>{4, 8}));
    Bitmap p16(1, 1, 16);
    p16.pixels[0] = 0xFF;  // 0xFFFF: white as the display shows it
    p16.pixels[1] = 0xFF;
    img.reset(Graphics::BitmapToCxImage(&p16));
    ASSERT_TRUE(img);
    // The low bits stay zero when widened: 31 << 3 = 0xF8 and 63 << 2 = 0xFC, so full white
    // doesn't reach 0xFF.
    EXPECT_EQ(img->bgr, (std::vector<uint8_t>{0xF8, 0xFC, 0xF8}));
    EXPECT_FALSE(img->HasAlpha());
    Bitmap empty;
    EXPECT_EQ(Graphics::BitmapToCxImage(&empty), nullptr);
}
