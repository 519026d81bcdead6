#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>

namespace plat {

std::string InstanceLock::PathFor(const char* name) {
    const char* dir = std::getenv("XDG_RUNTIME_DIR");
    std::string path = (dir && *dir) ? dir : "/tmp";
    path += '/';
    // Keep the name readable but safe as one path component.
    for (const char* p = name; *p; ++p) {
        char c = *p;
        path += (c == '/' || c == ' ') ? '_' : c;
    }
    path += ".lock";
    return path;
}

bool InstanceLock::Acquire(const char* name) {
    if (fd_ >= 0) return true;
    std::string path = PathFor(name);
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void InstanceLock::Release() {
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
        fd_ = -1;
    }
}

InstanceLock::~InstanceLock() { Release(); }

}  // namespace plat
