#pragma once
// Single-instance guard: an exclusive, non-blocking flock on a lock file
// named after the given text, in $XDG_RUNTIME_DIR (else /tmp).

#include <string>

namespace plat {

class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this process now holds the lock; false when another holder exists.
    bool Acquire(const char* name);
    void Release();
    bool Held() const { return fd_ >= 0; }

    static std::string PathFor(const char* name);

private:
    int fd_ = -1;
};

}  // namespace plat
