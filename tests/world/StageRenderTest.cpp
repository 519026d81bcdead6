// The Castle's stages drawn headless as the game draws them: loaded the way
// a stage load does (its own level for the graphics, then the switch), the
// level picture prerendered, the animated elements and lifts on top. The
// first stage is checked pixel for pixel where its source puts things;
// every stage is written to <build>/stage-renders/ for looking at.

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Engine/Core/DataFile.h"
#include "Engine/Core/Settings.h"
#include "Engine/Graphics/Graphics.h"
#include "tests/world/DefsFixture.h"
#include "world/World.h"

namespace {

namespace fs = std::filesystem;

uint16_t Pack(uint32_t r, uint32_t g, uint32_t b) {
    return uint16_t(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
}

// A 24-bit BMP of a 16-bit frame.
void WriteBmp(const fs::path& path, const Surface& frame) {
    wmtest::WriteBmp24(path, frame.Width(), frame.Height(),
                       [&](int x, int y) { return uint32_t(Graphics::Display.PixelToRGB[frame.Row(y)[x]]); });
}

class StageRenderTest : public worldtest::WorldDefsTest {
protected:
    void SetUp() override {
        WorldDefsTest::SetUp();
        ResetSettingsToDefaults();
        ASSERT_NO_FATAL_FAILURE(wmtest::AddShippedPack());
        ASSERT_EQ(world->LoadEpisodeData(nullptr), 1);
        ItemDefs::Load(*world);
    }
    void TearDown() override {
        if (frame) frame->Release();
        WorldDefsTest::TearDown();
    }

    // Stage n as the stage load prepares it, then drawn into frame.
    bool Render(int n) {
        const int x = (n - 1) % 10, y = (n - 1) / 10;
        char path[64];
        std::snprintf(path, sizeof path, "Levels\\Castle\\Level_%03d_%03d", x, y);
        FileBuffer file = DataLoadFile(path);
        if (!file) return false;
        DataFreeFile(file);
        Level staged(x + 80 * y);
        world->CurrentLevel = &staged;
        staged.Load(*world, world->LevelPath(x, y));
        Lifts::Load(*world, x, y);
        ElementDefs::ReleaseUnused(*world, staged);
        EXPECT_EQ(world->SwitchLevel(x, y), 1);
        EXPECT_NE(world->CurrentLevel, &staged);

        picture.assign(size_t(kLevelWidth) * kLevelHeight, 0);
        world->PrerenderLevel(picture.data(), kLevelWidth);
        if (frame) frame->Release();
        frame = Surface::Create(kLevelWidth, kLevelHeight);
        for (int r = 0; r < kLevelHeight; ++r)
            std::copy_n(&picture[size_t(r) * kLevelWidth], kLevelWidth, frame->Row(r));
        world->CurrentLevel->AnimateElements(*world);
        world->CurrentLevel->DrawAnimatedElements(*world, frame);
        world->CurrentLevel->DrawLifts(*world, frame);
        return true;
    }
    const ElementDef& Def(const char* name) {
        return world->ElementDefTable[ElementDefs::FindByName(*world, name)];
    }
    // What a picture's pixel over the background becomes.
    static uint16_t Over(const Bitmap& pic, int px, int py, uint16_t under) {
        const uint8_t* s = pic.pixels + (size_t(py) * pic.width + size_t(px)) * 4;
        if (s[3] == 255) return Pack(s[2], s[1], s[0]);
        if (s[3] == 0) return under;
        return 0;  // not used by the stages' pictures checked here
    }
    uint16_t BackAt(const Bitmap& back, int x, int y) {
        return Over(back, x % int(back.width), y % int(back.height), 0);
    }

    std::vector<uint16_t> picture;
    Surface* frame = nullptr;
};

TEST_F(StageRenderTest, TheFirstStageIsItsLevel) {
    ASSERT_TRUE(Render(1));
    const Bitmap& back = *Def("Back000").pPicture;
    const Bitmap& battlement = *Def("Battlement").pPicture;
    const Bitmap& window = *Def("Window").pPicture;

    std::set<uint16_t> colours(picture.begin(), picture.end());
    EXPECT_GT(colours.size(), 60u) << "a flat or black picture";

    auto At = [&](int x, int y) { return frame->Row(y)[x]; };
    // An empty tile (row 2, column 5) shows the tiled background.
    for (int y = 50; y < 75; ++y)
        for (int x = 125; x < 150; ++x) ASSERT_EQ(At(x, y), BackAt(back, x, y)) << x << "," << y;
    // The battlement of row 0, column 3: stone where it is opaque, the
    // background through its merlon.
    for (int y = 0; y < 25; ++y)
        for (int x = 75; x < 100; ++x)
            ASSERT_EQ(At(x, y), Over(battlement, x - 75, y, BackAt(back, x, y))) << x << "," << y;
    // The left window at 125, 250 (its own size: no resampling).
    for (int y = 250; y < 325; ++y)
        for (int x = 125; x < 175; ++x)
            ASSERT_EQ(At(x, y), Over(window, x - 125, y - 250, BackAt(back, x, y))) << x << "," << y;
    // The gap in the top row (columns 14..17) is open.
    EXPECT_EQ(At(14 * 25 + 3, 3), BackAt(back, 14 * 25 + 3, 3));
    // Every brick of the floor (row 21) is drawn: none shows the background.
    int floorBackground = 0;
    for (int x = 0; x < 800; ++x) floorBackground += At(x, 530) == BackAt(back, x, 530) ? 1 : 0;
    EXPECT_LT(floorBackground, 20);
    EXPECT_EQ(world->CurrentLevel->lastRedraw.right, 800);
}

TEST_F(StageRenderTest, EveryShippedStageIsDrawnToAPictureFile) {
    const fs::path out = fs::path(WM_BINARY_DIR) / "stage-renders";
    fs::create_directories(out);
    int stages = 0;
    for (int n = 1; n <= 10 && Render(n); ++n) {
        ++stages;
        std::set<uint16_t> colours;
        for (int y = 0; y < kLevelHeight; ++y) colours.insert(frame->Row(y), frame->Row(y) + kLevelWidth);
        EXPECT_GT(colours.size(), 60u) << "stage " << n;
        char name[32];
        std::snprintf(name, sizeof name, "stage_%02d.bmp", n);
        WriteBmp(out / name, *frame);
    }
    EXPECT_GE(stages, 3);
}

TEST_F(StageRenderTest, TheLiftsAndAnimatedElementsOfTheLaterStagesAreOnTop) {
    // Stage 2: the pit lift stands at its first waypoint, (400, 475).
    ASSERT_TRUE(Render(2));
    int lifted = 0;
    for (int x = 362; x < 438; ++x) lifted += frame->Row(483)[x] != picture[483 * 800 + size_t(x)] ? 1 : 0;
    EXPECT_GT(lifted, 60) << "the lift's deck";
    // Stage 3: the conveyor at 100, 300 is drawn every frame, not into the picture.
    ASSERT_TRUE(Render(3));
    int belt = 0;
    for (int x = 100; x < 200; ++x) belt += frame->Row(312)[x] != picture[312 * 800 + size_t(x)] ? 1 : 0;
    EXPECT_GT(belt, 50);
}

}  // namespace
