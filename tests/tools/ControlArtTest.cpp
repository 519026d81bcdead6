// The menu controls' pictures as the picture tool draws them: each loads
// with the game's decoder at its size, keyed on magenta around its shape
// and solid inside, so a control drawn from it shows no square corners.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Engine/Graphics/Bitmap.h"
#include "tests/support/TestSupport.h"

namespace {

class ControlArtTest : public wmtest::DataDirTest {};

uint32_t Rgb(const Bitmap& b, int x, int y) {
    const uint8_t* p = b.pixels + (size_t(y) * b.width + size_t(x)) * (b.bpp / 8);
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

TEST_F(ControlArtTest, EveryPictureIsKeyedAroundItsShape) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        int w, h;
    } cases[] = {
        {"Button", 240, 44},      {"ButtonSelect", 240, 44},  {"ButtonDisable", 240, 44}, {"Field", 160, 34},
        {"FieldSelect", 160, 34}, {"FieldDisable", 160, 34},  {"Slider", 220, 28},        {"Jog", 22, 22},
        {"Checkbox", 32, 32},     {"CheckboxSelect", 32, 32},
    };
    fs::create_directories("Menu/Controls");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = std::string(c.name) + ".bmp";
        fs::copy_file(fs::path(WM_GEN_DATA_DIR) / "Menu/Controls" / file, fs::path("Menu/Controls") / file);
        Bitmap b;
        ASSERT_EQ(b.Load(("Menu\\Controls\\" + file).c_str(), 1), 1);
        EXPECT_EQ(int(b.width), c.w);
        EXPECT_EQ(int(b.height), c.h);
        for (auto [x, y] : {std::pair{0, 0}, {c.w - 1, 0}, {0, c.h - 1}, {c.w - 1, c.h - 1}})
            EXPECT_EQ(Rgb(b, x, y), 0xFF00FFu) << x << "," << y;
        EXPECT_NE(Rgb(b, c.w / 2, c.h / 2), 0xFF00FFu);
    }
}

}  // namespace
