#include "Engine/Core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

constexpr int kMaxIndent = 63;
constexpr const char* kLogName = "Log.txt";

// The log's state. Constant-initialised, so a line logged by any other
// object's constructor finds it ready. The lock covers the rest: the score
// poster's thread logs too.
struct LogState {
    std::mutex lock;
    int indent = 0;
#ifdef NDEBUG
    bool mirror = false;
#else
    bool mirror = true;
#endif
    bool writing = true;
    char buffer[4096] = {};
};
constinit LogState g_log;

// Opens the log for writing, never waiting: a FIFO (or anything else that is
// not a regular file) in its place is not written to, so it cannot hold up
// the start. Nor is a symbolic link followed: the game never makes one, and
// the log is emptied at every start, so a planted link would have the game
// wipe whatever file it points at. Null when the log cannot be written.
FILE* OpenLog(bool anew) {
    const int fd = open(kLogName, O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        if (anew && errno == ELOOP)
            std::fputs("Log.txt is a symbolic link, which the game does not write through: no log this run\n",
                       stderr);
        return nullptr;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (anew && ftruncate(fd, 0) != 0)) {
        close(fd);
        return nullptr;
    }
    FILE* f = fdopen(fd, "a");
    if (!f) close(fd);
    return f;
}

int ClampIndent(int level) { return level < 0 ? 0 : (level > kMaxIndent ? kMaxIndent : level); }

// Caller holds the lock.
void WriteLocked(const char* text, int indent) {
    if (!g_log.writing) return;
    char pad[kMaxIndent * 4 + 1];
    int n = ClampIndent(indent) * 4;
    std::memset(pad, ' ', size_t(n));
    pad[n] = 0;
    if (g_log.mirror) {
        std::fputs(pad, stderr);
        std::fputs(text, stderr);
    }
    if (FILE* f = OpenLog(false)) {
        std::fwrite(pad, 1, size_t(n), f);
        std::fwrite(text, 1, std::strlen(text), f);
        std::fclose(f);
    }
}

}  // namespace

void LogStart(const std::tm* when) {
    std::lock_guard<std::mutex> g(g_log.lock);
    std::tm now{};
    if (!when) {
        std::time_t t = std::time(nullptr);
        localtime_r(&t, &now);
        when = &now;
    }
    g_log.indent = 0;
    FILE* f = OpenLog(true);
    if (!f) return;
    std::fprintf(f, "Log start: %02d/%02d/%04d %02d:%02d \n", when->tm_mon + 1, when->tm_mday,
                 when->tm_year + 1900, when->tm_hour, when->tm_min);
    std::fprintf(f, "Version: %d.%d\n", 2, 0);
    std::fclose(f);
}

void LogPrintf(const char* format, ...) {
    std::lock_guard<std::mutex> g(g_log.lock);
    va_list ap;
    va_start(ap, format);
    if (format)
        std::vsnprintf(g_log.buffer, sizeof g_log.buffer, format, ap);
    else
        g_log.buffer[0] = 0;
    va_end(ap);
    WriteLocked(g_log.buffer, g_log.indent);
}

void LogWriteLine(const char* text, int indent) {
    std::lock_guard<std::mutex> g(g_log.lock);
    WriteLocked(text ? text : "", indent);
}

void LogSetIndent(int level) {
    std::lock_guard<std::mutex> g(g_log.lock);
    g_log.indent = ClampIndent(level);
}

void LogSetMirror(bool on) {
    std::lock_guard<std::mutex> g(g_log.lock);
    g_log.mirror = on;
}

void LogSetWriting(bool on) {
    std::lock_guard<std::mutex> g(g_log.lock);
    g_log.writing = on;
}
