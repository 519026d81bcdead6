// The real program, headless, as the platform layer meets the system: a
// closed terminal ends it with the whole shutdown, a second copy says why it
// leaves, and a lock that cannot be made does not keep the game from running.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Runs a copy of the built program as a child process in the test's own directory, which is also
// the working directory, so Log.txt and the settings there belong to this test alone. Start notes
// the child in children_, Wait clears the entry once the child is collected, and TearDown ends
// whatever is left.
class ProgramTest : public wmtest::TempDirTest {
protected:
    void SetUp() override {
        wmtest::TempDirTest::SetUp();
        fs::path run = WM_RUN_DIR;
        if (!fs::exists(run / "wobblemunk")) GTEST_SKIP() << "no program built in " << run;
        fs::copy_file(run / "wobblemunk", "wobblemunk");
        if (fs::exists(run / "Wobblemunk.dat")) fs::copy_file(run / "Wobblemunk.dat", "Wobblemunk.dat");
        if (fs::exists(run / "fonts")) fs::copy(run / "fonts", "fonts", fs::copy_options::recursive);
        fs::create_directories("Data");
        fs::create_directory("rt");
        // Owner only, because the lock refuses a directory that others may write to.
        fs::permissions("rt", fs::perms::owner_all, fs::perm_options::replace);
        wmtest::WriteFile("Wobblemunk.ini", "[Settings]\nFullscreen = 0\n");
    }
    void TearDown() override {
        for (pid_t p : children_) {
            // Zero marks a child already collected. The test matters beyond that: kill with 0
            // signals the test's own process group, and with -1, a failed fork, every process it
            // may signal.
            if (p > 0) {
                kill(p, SIGKILL);
                waitpid(p, nullptr, 0);
            }
        }
        wmtest::TempDirTest::TearDown();
    }

    // Starts the program with its stderr in `errFile` and the lock in
    // `runtimeDir`.
    pid_t Start(const std::string& errFile, const std::string& runtimeDir) {
        std::string rt = runtimeDir.empty() ? (Dir() / "rt").string() : runtimeDir;
        pid_t pid = fork();
        if (pid == 0) {
            // Set after the fork, so the test's own environment stays as it was.
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("XDG_RUNTIME_DIR", rt.c_str(), 1);
            FILE* f = std::freopen(errFile.c_str(), "w", stderr);
            (void)f;
            execl("./wobblemunk", "wobblemunk", static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit leaves without running the exit handlers or
            // flushing the buffers copied from the test process.
            _exit(127);
        }
        children_.push_back(pid);
        return pid;
    }
    // The exit status, or -1 when the child did not end within the limit.
    int Wait(pid_t pid, int seconds) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                // Once collected, the pid may be given to another process, so TearDown must not
                // signal it.
                for (auto& c : children_)
                    if (c == pid) c = 0;
                // A death by signal maps to 128 plus its number, SIGHUP to 129 and SIGTERM to 143,
                // so it can't pass for a clean exit with 0.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }
    bool WaitForLog(const std::string& text, int seconds) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < until) {
            // The program creates its log some time after the start, so the file may not be there
            // on the first rounds.
            if (fs::exists("Log.txt") && Log().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    static std::string Log() { return wmtest::ReadFile("Log.txt"); }
    std::vector<pid_t> children_;
};

TEST_F(ProgramTest, AClosedTerminalEndsTheGameWithTheWholeShutdown) {
    pid_t game = Start("err.txt", "");
    ASSERT_TRUE(WaitForLog("Init input devices...", 60));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    kill(game, SIGHUP);
    // Unhandled, SIGHUP would kill the program and give 129. Zero, with the log lines below, shows
    // it went through its own shutdown.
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
    // Same working directory and same lock directory as the first, which has to be up by now, or
    // the two would race for the lock.
    pid_t second = Start("second.txt", "");
    EXPECT_EQ(Wait(second, 30), 0);
    EXPECT_NE(wmtest::ReadFile("second.txt").find("already running"), std::string::npos);
    // The second copy wrote nothing: the first one's log only grew.
    std::string after = Log();
    EXPECT_EQ(after.compare(0, logBefore.size(), logBefore), 0);
    // The search starts at 1 to pass over a header at the very beginning; another one further on
    // would mean that the second copy had opened the log.
    EXPECT_EQ(after.find("Log start", 1), std::string::npos);
    kill(first, SIGTERM);
    EXPECT_EQ(Wait(first, 60), 0);
}

TEST_F(ProgramTest, WithoutAPlaceForTheLockTheGameRunsAndSaysSo) {
    const std::string nowhere = (Dir() / "no such dir").string();
    pid_t game = Start("err.txt", nowhere);
    // Getting this far already shows that the missing lock did not stop the start.
    ASSERT_TRUE(WaitForLog("Init input devices...", 60));
    std::string err = wmtest::ReadFile("err.txt");
    EXPECT_NE(err.find("no single-instance lock"), std::string::npos) << err;
    EXPECT_NE(err.find(nowhere), std::string::npos) << err;
    std::string log = Log();
    // The log has to name the variable as well as the path, so that a player can tell which
    // setting to look at.
    EXPECT_NE(log.find("no single-instance lock (XDG_RUNTIME_DIR " + nowhere), std::string::npos) << log;
    kill(game, SIGTERM);
    EXPECT_EQ(Wait(game, 60), 0);
    EXPECT_NE(Log().find("Config saved"), std::string::npos);
}

}  // namespace
