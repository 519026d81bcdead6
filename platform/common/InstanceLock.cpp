/*
 * Guards against a second instance with an flock held for as long as the descriptor stays open.
 * Acquire asks PathFor for a path in a directory that passes Unfit, opens or creates the file
 * there, checks that it is the user's own and then tries the lock without waiting. Only a lock
 * held elsewhere gives Busy; the other failures give Unavailable with a reason in problem_.
 * Release or the destructor gives the lock up.
 */
#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace plat {

namespace {

// "" when dir is a directory of ours that only we may write to, else why not.
std::string Unfit(const std::string& dir) {
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0) return dir + ": " + std::strerror(errno);
    if (!S_ISDIR(st.st_mode)) return dir + ": not a directory";
    if (st.st_uid != ::getuid()) return dir + ": belongs to another user";
    if (st.st_mode & (S_IWGRP | S_IWOTH)) return dir + ": others may write to it";
    return "";
}

// An empty HOME counts as unset, and the password database is asked instead.
std::string HomeDir() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "";
}

// Readable, and safe as one path component.
std::string FileName(const char* name) {
    // Slashes and spaces become underscores, so "a b/c" gives "a_b_c.lock" and can't lead into
    // another directory.
    std::string file;
    for (const char* p = name; *p; ++p) {
        char c = *p;
        file += (c == '/' || c == ' ') ? '_' : c;
    }
    return file + ".lock";
}

}  // namespace

std::string InstanceLock::PathFor(const char* name, std::string* problem) {
    // The session's runtime directory is the place when it is set: a bad
    // one is reported rather than silently passed over.
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg && *xdg) {
        std::string why = Unfit(xdg);
        if (why.empty()) return std::string(xdg) + '/' + FileName(name);
        if (problem) *problem = "XDG_RUNTIME_DIR " + why;
        return "";
    }
    std::string run = "/run/user/" + std::to_string(::getuid());
    if (Unfit(run).empty()) return run + '/' + FileName(name);
    std::string home = HomeDir();
    std::string why = home.empty() ? std::string("no home directory") : Unfit(home);
    if (why.empty()) return home + "/." + FileName(name);
    if (problem) *problem = why;
    return "";
}

bool InstanceLock::Acquire(const char* name) {
    // A lock already held is kept, whatever name is given this time.
    if (fd_ >= 0) return true;
    problem_.clear();
    std::string path = PathFor(name, &problem_);
    if (path.empty()) {
        state_ = State::Unavailable;
        return false;
    }
    // O_NOFOLLOW makes a symbolic link at this path an error. O_CLOEXEC matters because an flock
    // belongs to the open file, so a program started from here would otherwise inherit the
    // descriptor and could keep the lock after this process ends.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        problem_ = path + ": " + std::strerror(errno);
        state_ = State::Unavailable;
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) {
        problem_ = path + ": not a file of ours";
        ::close(fd);
        state_ = State::Unavailable;
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may overwrite errno.
        int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            state_ = State::Busy;
        } else {
            problem_ = path + ": " + std::strerror(err);
            state_ = State::Unavailable;
        }
        return false;
    }
    fd_ = fd;
    state_ = State::Held;
    return true;
}

// The file itself stays on disk; only the lock on it ends. The state returns to Free even after
// Busy or Unavailable.
void InstanceLock::Release() {
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
        fd_ = -1;
    }
    state_ = State::Free;
}

InstanceLock::~InstanceLock() { Release(); }

}  // namespace plat
