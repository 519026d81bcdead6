/*
 * Reads a regular file of limited size into a string, judging its type on the open descriptor so
 * that path and file can't differ.
 */
#include "menus/UserFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

bool ReadUserFile(const char* path, size_t maxBytes, std::string* out) {
    out->clear();
    // Without O_NONBLOCK, opening a FIFO that has no writer would block here, before fstat could
    // turn it away.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return false;
    }
    char buf[1024];
    bool ok = true;
    while (out->size() < maxBytes) {
        const size_t want = maxBytes - out->size() < sizeof buf ? maxBytes - out->size() : sizeof buf;
        const ssize_t n = read(fd, buf, want);
        if (n < 0 && errno == EINTR) continue;
        // A failed read returns false, but the bytes read before it stay in out.
        if (n < 0) ok = false;
        if (n <= 0) break;
        out->append(buf, size_t(n));
    }
    close(fd);
    return ok;
}
