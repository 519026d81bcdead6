#pragma once
// Single-instance guard, per user: an exclusive, non-blocking flock on a lock
// file named after the given text, in $XDG_RUNTIME_DIR, else in the user's
// own runtime directory (/run/user/<uid>), else in the home directory as a
// hidden file. A directory is used only when it belongs to the user and
// nobody else may write to it, so another user can never hold our name.

#include <string>

namespace plat {

class InstanceLock {
public:
    enum class State {
        Free,         // not asked yet, or released
        Held,         // this process holds the lock
        Busy,         // another process holds it
        Unavailable,  // no lock could be made at all (see Problem)
    };

    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this process now holds the lock; otherwise State says why.
    bool Acquire(const char* name);
    void Release();
    bool Held() const { return fd_ >= 0; }
    State GetState() const { return state_; }
    // Why the lock is unavailable, for the terminal and the log.
    const std::string& Problem() const { return problem_; }

    // The lock file's path, or "" (with the reason in *problem) when no
    // directory is fit for it.
    static std::string PathFor(const char* name, std::string* problem = nullptr);

private:
    int fd_ = -1;
    State state_ = State::Free;
    std::string problem_;
};

}  // namespace plat
