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
    static bool LogMentions(const std::string& part) {
        for (const std::string& l : LogLines())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

// A 24-bit BMP of w x h pixels of one colour (0xRRGGBB).
std::string SolidBmp(int w, int h, uint32_t rgb);

}  // namespace worldtest
