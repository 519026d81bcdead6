#pragma once
// The real program, run headless (SDL's dummy drivers) from a copy of the run
// directory in the test's own directory; whatever is still running when the
// test ends is killed.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TestSupport.h"

namespace wmtest {

class ProgramRunTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        namespace fs = std::filesystem;
        fs::path run = WM_RUN_DIR;
        if (!fs::exists(run / "wobblemunk")) GTEST_SKIP() << "no program built in " << run;
        fs::copy_file(run / "wobblemunk", "wobblemunk");
        if (fs::exists(run / "Wobblemunk.dat")) fs::copy_file(run / "Wobblemunk.dat", "Wobblemunk.dat");
        if (fs::exists(run / "fonts")) fs::copy(run / "fonts", "fonts", fs::copy_options::recursive);
        fs::create_directories("Data");
    }
    void TearDown() override {
        for (pid_t p : children_) {
            if (p > 0) {
                kill(p, SIGKILL);
                waitpid(p, nullptr, 0);
            }
        }
        TempDirTest::TearDown();
    }

    // Starts the program with its lock in `runtimeDir` (away from any game on
    // this machine) and, where `errFile` is named, its stderr there.
    pid_t Launch(const std::string& runtimeDir, const std::string& errFile = "") {
        pid_t pid = fork();
        if (pid == 0) {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
            if (!errFile.empty()) {
                FILE* f = std::freopen(errFile.c_str(), "w", stderr);
                (void)f;
            }
            execl("./wobblemunk", "wobblemunk", static_cast<char*>(nullptr));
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
                for (auto& c : children_)
                    if (c == pid) c = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }
    bool WaitForLog(const std::string& text, int seconds) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < until) {
            if (std::filesystem::exists("Log.txt") && Log().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    static std::string Log() { return ReadFile("Log.txt"); }

private:
    std::vector<pid_t> children_;
};

}  // namespace wmtest
