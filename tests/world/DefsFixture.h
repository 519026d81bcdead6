#pragma once
// World definition tests: a fresh directory with its own log and data
// sources, and a world record of the test's own (on the heap: it is large).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Engine/Core/Log.h"
#include "tests/support/TestSupport.h"
#include "world/World.h"

namespace worldtest {

class WorldDefsTest : public wmtest::DataDirTest {
protected:
    std::unique_ptr<World> world = std::make_unique<World>();

    // Writes a data file under its game name (backslashes become folders).
    static void Put(std::string name, const std::string& text) {
        for (char& c : name)
            if (c == '\\') c = '/';
        wmtest::WriteFile(name, text);
    }
    // A one-cell animation "Cell.anm" of a w x 1 picture and its mask
    // "Cellm.anm", from the two pictures' files.
    static void PutTintCell(int w, const std::string& cellBmp, const std::string& maskBmp) {
        Put("Cell0.bmp", cellBmp);
        Put("Cellm0.bmp", maskBmp);
        const std::string surface =
            "*SURFACE Main\n{\n*SIZE 1, 1\n*BITMAP_SIZE " + std::to_string(w) + ", 1\n*FILES ";
        Put("Cell.anm", surface + "Cell0\n}\n");
        Put("Cellm.anm", surface + "Cellm0\n}\n");
    }
    static bool LogMentions(const std::string& part) {
        for (const std::string& l : LogLines())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

// A 24-bit BMP of w x h pixels of one colour (0xRRGGBB).
std::string SolidBmp(int w, int h, uint32_t rgb);

}  // namespace worldtest
