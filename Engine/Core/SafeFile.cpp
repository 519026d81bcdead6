#include "Engine/Core/SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

std::string Why(const char* what) {
    std::string why = what;
    why.append(": ");
    why.append(std::strerror(errno));
    return why;
}

bool IsAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The directory part ("." when none) and the file name of path.
void Split(const std::string& path, std::string& dir, std::string& file) {
    const size_t slash = path.rfind('/');
    const size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
    file = path.substr(nameAt);
    if (slash == std::string::npos)
        dir.assign(1, '.');
    else
        dir = path.substr(0, slash == 0 ? 1 : slash);
}

// The file a chain of symbolic links at path ends in (path itself when it
// is no link); relative links count from the link's own directory.
std::string FollowLinks(const std::string& path) {
    std::string at = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
        char to[4096];
        const ssize_t n = readlink(at.c_str(), to, sizeof to - 1);
        if (n <= 0) return at;
        to[n] = 0;
        if (to[0] == '/') {
            at = to;
        } else {
            std::string dir, file;
            Split(at, dir, file);
            at = dir + "/" + to;
        }
    }
    return at;
}

bool NotWritable(const struct stat& st, const std::string& path) {
    // The permission bits count even for a user whom they would not stop.
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(path.c_str(), W_OK) != 0;
}

}  // namespace

bool IsReadOnlyFile(const std::string& path) {
    const std::string target = FollowLinks(path);
    struct stat st {};
    return stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) && NotWritable(st, target);
}

bool WriteFileWhole(const std::string& givenPath, const void* data, size_t size, bool replace,
                    std::string* error) {
    std::string err;
    // A file replaced through a link is the link's target, and the link
    // stays a link. A new file never goes through one: the name is taken.
    const std::string path = replace ? FollowLinks(givenPath) : givenPath;
    struct stat old {};
    const bool exists = stat(path.c_str(), &old) == 0;
    if (exists && S_ISREG(old.st_mode) && NotWritable(old, path)) {
        if (error) *error = kReadOnlyError;
        return false;
    }
    std::string tmp = path;
    tmp.append(kTemporaryMark).append("XXXXXX");
    // mkstemp creates the file with O_EXCL: it never opens what is there.
    const int fd = mkstemp(tmp.data());
    if (fd < 0) {
        if (error) *error = Why("cannot create a temporary file");
        return false;
    }
    fchmod(fd, exists && S_ISREG(old.st_mode) ? (old.st_mode & 07777) : 0644);
    const char* p = static_cast<const char*>(data);
    size_t left = size;
    bool ok = true;
    while (left > 0) {
        const ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            err = Why("cannot write");
            ok = false;
            break;
        }
        p += n;
        left -= size_t(n);
    }
    if (ok && fsync(fd) != 0) {
        err = Why("cannot flush");
        ok = false;
    }
    if (close(fd) != 0 && ok) {
        err = Why("cannot close");
        ok = false;
    }
    if (ok) {
        if (replace) {
            if (std::rename(tmp.c_str(), path.c_str()) != 0) {
                err = Why("cannot replace the old file");
                ok = false;
            }
        } else if (renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0) {
            // File systems without the no-replace move: a hard link fails on
            // an existing name just the same.
            if ((errno != EINVAL && errno != ENOSYS) || link(tmp.c_str(), path.c_str()) != 0) {
                err = Why("cannot put the file in place");
                ok = false;
            }
        } else {
            return true;
        }
    }
    // After a rename the temporary name is gone; after a link or a failure
    // it still stands.
    if (!ok || !replace) unlink(tmp.c_str());
    if (!ok && error) *error = err;
    return ok;
}

bool IsTemporaryName(const std::string& target, const std::string& name) {
    const size_t mark = sizeof kTemporaryMark - 1;
    if (name.size() != target.size() + mark + 6 || name.compare(0, target.size(), target) != 0) return false;
    if (name.compare(target.size(), mark, kTemporaryMark) != 0) return false;
    for (size_t i = target.size() + mark; i < name.size(); ++i)
        if (!IsAlnum(name[i])) return false;
    return true;
}

int RemoveLeftTemporaries(const std::string& path) {
    std::string dir, file;
    Split(path, dir, file);
    DIR* d = opendir(dir.c_str());
    if (!d) return 0;
    int removed = 0;
    const int dfd = dirfd(d);
    while (struct dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (!IsTemporaryName(file, name)) continue;
        struct stat st {};
        // Only regular files: whatever else stands there is not ours.
        if (fstatat(dfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (unlinkat(dfd, name.c_str(), 0) == 0) ++removed;
    }
    closedir(d);
    return removed;
}
