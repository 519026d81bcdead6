#pragma once
// What the interface tests draw with: solid pictures and the real fonts.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "Engine/Graphics/Bitmap.h"
#include "Engine/Graphics/Font.h"

namespace uitest {

// A solid 32-bit picture.
inline void SolidPicture(Bitmap& b, int w, int h, uint32_t rgb) {
    ASSERT_EQ(b.Create(uint32_t(w), uint32_t(h), 32), 1);
    for (int i = 0; i < w * h; ++i) {
        b.pixels[i * 4 + 0] = uint8_t(rgb);
        b.pixels[i * 4 + 1] = uint8_t(rgb >> 8);
        b.pixels[i * 4 + 2] = uint8_t(rgb >> 16);
        b.pixels[i * 4 + 3] = 255;
    }
}

// The real font file from the build's generated data, loaded into Fonts[index].
inline void LoadFont(int index) {
    namespace fs = std::filesystem;
    const std::string name = "font" + std::to_string(index) + ".ttf";
    fs::create_directories("fonts");
    if (!fs::exists("fonts/" + name))
        fs::copy_file(fs::path(WM_GEN_DATA_DIR) / "fonts" / name, "fonts/" + name);
    ASSERT_EQ(Fonts[index].Load(("fonts\\" + name).c_str()), 1);
}

}  // namespace uitest
