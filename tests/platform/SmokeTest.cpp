// The real program, started headless (SDL's dummy drivers) in a copy of the
// run directory: it starts, runs, ends on SIGTERM through the whole shutdown,
// and a second copy started meanwhile leaves at once.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "tests/support/ProgramRun.h"
#include "tests/support/TestSupport.h"

namespace {

class SmokeTest : public wmtest::ProgramRunTest {
protected:
    pid_t Start() { return Launch(Dir().string()); }
};

TEST_F(SmokeTest, RunsEndsOnSigtermAndKeepsASecondCopyOut) {
    const std::string oldIni = "[Settings]\nFullscreen = 0\nDetail level = 2\nOld key = 1\n";
    wmtest::WriteFile("Wobblemunk.ini", oldIni);
    pid_t first = Start();
    // The window (and with it SDL's signal handling) exists before the input.
    ASSERT_TRUE(WaitForLog("Init input devices...", 60));
    std::this_thread::sleep_for(std::chrono::milliseconds(700));  // some frames

    std::string logBefore = wmtest::ReadFile("Log.txt");
    pid_t second = Start();
    EXPECT_EQ(Wait(second, 30), 0);
    // The first copy may still be loading and writing; the second neither
    // restarts the log nor adds a start of its own to it.
    const std::string logAfter = wmtest::ReadFile("Log.txt");
    EXPECT_EQ(logAfter.substr(0, logBefore.size()), logBefore);
    size_t starts = 0;
    for (size_t at = logAfter.find("Log start: "); at != std::string::npos;
         at = logAfter.find("Log start: ", at + 1))
        ++starts;
    EXPECT_EQ(starts, 1u);

    kill(first, SIGTERM);
    EXPECT_EQ(Wait(first, 60), 0);

    auto lines = wmtest::ReadLines("Log.txt");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("Log start: ", 0), 0u);
    EXPECT_EQ(lines[0].size(), std::string("Log start: 12/19/2026 01:06 ").size());
    EXPECT_EQ(lines[1], "Version: 2.0");
    auto at = [&](const std::string& text) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos) return int(i);
        return -1;
    };
    int active = at("WM_ACTIVATEAPP = 1");
    int gfx = at("Graphics::Init( 800,600,16 )");
    int input = at("Init input devices...");
    int saved = at("Config saved");
    int call = at("Call EngineRelease()");
    int ret = at("Return EngineRelease()");
    // Active from the window on, once: headless no focus event ever comes.
    EXPECT_GT(active, 1);
    EXPECT_GT(gfx, active);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "WM_ACTIVATEAPP = 1"), 1);
    EXPECT_GT(input, gfx);
    EXPECT_GT(saved, input);
    EXPECT_GT(call, saved);
    EXPECT_GT(ret, call);

    std::string ini = wmtest::ReadFile("Wobblemunk.ini");
    EXPECT_NE(ini, oldIni);
    EXPECT_NE(ini.find("Detail level = 2"), std::string::npos);
    EXPECT_EQ(ini.find("Old key"), std::string::npos);
}

}  // namespace
