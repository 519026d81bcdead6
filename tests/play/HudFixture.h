#pragma once
// Play tests of the HUD over the game's generated pictures: the pack's
// panel, digits and animation loaded, an 800 x 600 draw target, stage 4.

#include <cstdint>
#include <filesystem>

#include "Engine/Core/DataFile.h"
#include "Engine/Core/Random.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Graphics/Surface.h"
#include "play/Hud.h"
#include "tests/play/PlayFixture.h"

namespace playtest {

class HudTest : public playtest::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        ASSERT_EQ(Graphics::Init(800, 600, 0, 0), 1);
        ASSERT_NO_FATAL_FAILURE(wmtest::AddShippedPack());
        Hud::Load();
        RandomSeed(3);
        target = Graphics::DrawTarget();
        target->ColorFill(nullptr, 0);
        session->LevelNumber.Set(4);
    }
    void TearDown() override {
        Hud::Release();
        Graphics::Release();
        PlayTest::TearDown();
    }
    // Pixels in the box around (x, y) whose red clearly beats green and blue.
    int RedPixels(int x, int y, int r) {
        int n = 0;
        for (int yy = y - r; yy <= y + r; ++yy)
            for (int xx = x - r; xx <= x + r; ++xx) {
                if (yy < 0 || yy >= target->Height() || xx < 0 || xx >= target->Width()) continue;
                const int c = Graphics::Display.PixelToRGB[target->Row(yy)[xx]];
                const int red = (c >> 16) & 255, green = (c >> 8) & 255, blue = c & 255;
                if (red > 150 && green < 90 && blue < 110) ++n;
            }
        return n;
    }
    uint64_t Area(int x, int y, int w, int h) {
        uint64_t sum = 1469598103934665603ull;
        for (int yy = y; yy < y + h; ++yy)
            for (int xx = x; xx < x + w; ++xx) sum = (sum ^ target->Row(yy)[xx]) * 1099511628211ull;
        return sum;
    }
    // One frame of the panel: its animate pass, then its drawing.
    void HudFrame() {
        Hud::Animate(P());
        Hud::Draw(P(), target);
    }
    Surface* target = nullptr;
};

}  // namespace playtest
