// Signals the SDL backend handles itself: a closed terminal quits like a
// closed window, and a write past the file-size limit fails instead of
// killing the game.

#include <signal.h>

#include <csignal>

#include "platform/sdl/SdlBackend.h"

namespace sdlback {

volatile sig_atomic_t g_hangup = 0;

namespace {
void OnHangup(int) { g_hangup = 1; }
}  // namespace

void InstallSignals() {
    // SDL turns SIGINT and SIGTERM into a quit; a closed terminal ends the
    // game the same way (unless it runs under nohup). A write past a
    // file-size limit is a failed write the callers handle, not a kill.
    struct sigaction old {};
    if (sigaction(SIGHUP, nullptr, &old) == 0 && old.sa_handler == SIG_DFL) {
        struct sigaction sa {};
        sa.sa_handler = OnHangup;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGHUP, &sa, nullptr);
    }
    std::signal(SIGXFSZ, SIG_IGN);
}

bool TakeHangup(plat::Event& out) {
    if (!g_hangup) return false;
    g_hangup = 0;
    out.type = plat::EventType::Quit;
    return true;
}

}  // namespace sdlback
