// The real program, headless, as the platform layer meets the system: a
// closed terminal ends it with the whole shutdown, a second copy says why it
// leaves, and a lock that cannot be made does not keep the game from running.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/ProgramRun.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

class ProgramTest : public wmtest::ProgramRunTest {
protected:
    void SetUp() override {
        wmtest::ProgramRunTest::SetUp();
        if (IsSkipped()) return;
        fs::create_directory("rt");
        fs::permissions("rt", fs::perms::owner_all, fs::perm_options::replace);
        wmtest::WriteFile("Wobblemunk.ini", "[Settings]\nFullscreen = 0\n");
    }
    // Starts the program with its stderr in `errFile` and the lock in
    // `runtimeDir` (the test's own "rt" when empty).
    pid_t Start(const std::string& errFile, const std::string& runtimeDir) {
        return Launch(runtimeDir.empty() ? (Dir() / "rt").string() : runtimeDir, errFile);
    }
};

TEST_F(ProgramTest, AClosedTerminalEndsTheGameWithTheWholeShutdown) {
    pid_t game = Start("err.txt", "");
    ASSERT_TRUE(WaitForLog("Init input devices...", 60));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    kill(game, SIGHUP);
    EXPECT_EQ(Wait(game, 60), 0);
    std::string log = Log();
    EXPECT_NE(log.find("Config saved"), std::string::npos) << log;
    EXPECT_NE(log.find("Return EngineRelease()"), std::string::npos) << log;
    EXPECT_NE(log.find("Presenter: window surface"), std::string::npos) << log;
}

TEST_F(ProgramTest, ASecondCopySaysItLeavesAndExitsWithZero) {
    pid_t first = Start("first.txt", "");
    ASSERT_TRUE(WaitForLog("Init input devices...", 60));
    std::string logBefore = Log();
    pid_t second = Start("second.txt", "");
    EXPECT_EQ(Wait(second, 30), 0);
    EXPECT_NE(wmtest::ReadFile("second.txt").find("already running"), std::string::npos);
    // The second copy wrote nothing: the first one's log only grew.
    std::string after = Log();
    EXPECT_EQ(after.compare(0, logBefore.size(), logBefore), 0);
    EXPECT_EQ(after.find("Log start", 1), std::string::npos);
    kill(first, SIGTERM);
    EXPECT_EQ(Wait(first, 60), 0);
}

TEST_F(ProgramTest, WithoutAPlaceForTheLockTheGameRunsAndSaysSo) {
    const std::string nowhere = (Dir() / "no such dir").string();
    pid_t game = Start("err.txt", nowhere);
    ASSERT_TRUE(WaitForLog("Init input devices...", 60));
    std::string err = wmtest::ReadFile("err.txt");
    EXPECT_NE(err.find("no single-instance lock"), std::string::npos) << err;
    EXPECT_NE(err.find(nowhere), std::string::npos) << err;
    std::string log = Log();
    EXPECT_NE(log.find("no single-instance lock (XDG_RUNTIME_DIR " + nowhere), std::string::npos) << log;
    kill(game, SIGTERM);
    EXPECT_EQ(Wait(game, 60), 0);
    EXPECT_NE(Log().find("Config saved"), std::string::npos);
}

}  // namespace
