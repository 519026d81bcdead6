#include "Engine/Core/DataFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "Engine/Core/Log.h"

struct LooseDirCache {
    // A loose directory as it was listed.
    struct DirListing {
        struct timespec mtime {};
        // The directory had been unchanged for a while when it was read, so
        // an equal mtime proves the listing current. Timestamps are coarse: a
        // file added in the same tick as the scan leaves the mtime as it was.
        bool settled = false;
        // lowercased name -> the names as they are on disk, sorted
        std::unordered_map<std::string, std::vector<std::string>> byFolded;
    };
    std::unordered_map<std::string, DirListing> byDir;
};

DataSourceList DataSources;

namespace {

constexpr uint32_t kHeaderSize = 256;
constexpr uint32_t kRecordSize = 22;
constexpr uint32_t kMaxNameRead = 256;
// zlib cannot expand data by more than about 1032:1; a stated size beyond
// that is a lie we refuse to allocate for.
constexpr uint64_t kMaxRatio = 1032;

uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Reads as much as is there, up to len; returns the count.
size_t ReadUpTo(int fd, uint8_t* dst, size_t len, uint64_t offset) {
    size_t total = 0;
    while (total < len) {
        ssize_t got = pread(fd, dst + total, len - total, off_t(offset + total));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        total += size_t(got);
    }
    return total;
}

// False on a short read or an error.
bool ReadAt(int fd, uint8_t* dst, size_t len, uint64_t offset) {
    return ReadUpTo(fd, dst, len, offset) == len;
}

FileBuffer AllocBlock(size_t size) {
    char* p = static_cast<char*>(std::malloc(size + 2));
    if (!p) return nullptr;
    p[size] = 0;
    p[size + 1] = 0;
    return p;
}

// ---- loose files: case-insensitive resolution with a directory cache ----

using DirListing = LooseDirCache::DirListing;

std::string FoldName(const std::string& s) {
    std::string r = s;
    for (char& c : r) c = FoldAscii(c);
    return r;
}

DirListing ScanDir(const std::string& dir, const struct timespec& mtime) {
    DirListing listing;
    listing.mtime = mtime;
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    listing.settled = now.tv_sec - mtime.tv_sec >= 2;
    if (DIR* d = opendir(dir.c_str())) {
        while (struct dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n == "." || n == "..") continue;
            listing.byFolded[FoldName(n)].push_back(n);
        }
        closedir(d);
    }
    for (auto& [k, v] : listing.byFolded) std::sort(v.begin(), v.end());
    return listing;
}

// The on-disk name in dir that matches comp without regard to case, or empty.
std::string FindNoCase(const std::string& dir, const std::string& comp) {
    struct stat st {};
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    if (!DataSources.dirCache) DataSources.dirCache = std::make_unique<LooseDirCache>();
    auto& cache = DataSources.dirCache->byDir;
    auto it = cache.find(dir);
    const bool changed = it == cache.end() || it->second.mtime.tv_sec != st.st_mtim.tv_sec ||
                         it->second.mtime.tv_nsec != st.st_mtim.tv_nsec;
    const std::string folded = FoldName(comp);
    // A changed directory is read again; so is one whose listing might miss a
    // file added within the same timestamp, when the name is not in it.
    if (changed || (!it->second.settled && !it->second.byFolded.count(folded))) {
        if (cache.size() > 4096) cache.clear();
        it = cache.insert_or_assign(dir, ScanDir(dir, st.st_mtim)).first;
    }
    auto hit = it->second.byFolded.find(folded);
    if (hit == it->second.byFolded.end() || hit->second.empty()) return {};
    return hit->second.front();
}

std::string JoinPath(const std::string& dir, const std::string& comp) {
    if (dir.empty()) return comp;
    if (dir.back() == '/') return dir + comp;
    return dir + "/" + comp;
}

}  // namespace

bool DataResolveLoosePath(const std::string& base, const char* name, std::string& out) {
    if (!name) return false;
    // The directory cache is shared; callers outside the layer hold no lock.
    std::lock_guard<std::recursive_mutex> g(DataSources.lock);
    std::string n = name;
    // Windows drops trailing blanks of a file name; so do we.
    while (!n.empty() && n.back() == ' ') n.pop_back();
    if (n.empty()) return false;
    std::replace(n.begin(), n.end(), '\\', '/');

    std::string cur;
    size_t i = 0;
    if (n[0] == '/') {
        cur = "/";
        i = 1;
    } else {
        cur = base.empty() ? std::string(".") : base;
    }
    while (i <= n.size()) {
        size_t j = n.find('/', i);
        if (j == std::string::npos) j = n.size();
        std::string comp = n.substr(i, j - i);
        i = j + 1;
        if (comp.empty() || comp == ".") continue;
        std::string exact = JoinPath(cur, comp);
        struct stat st {};
        if (comp == ".." || lstat(exact.c_str(), &st) == 0) {
            cur = exact;
            continue;
        }
        std::string found = FindNoCase(cur, comp);
        if (found.empty()) return false;
        cur = JoinPath(cur, found);
    }
    out = cur;
    return true;
}

// ---- PackFile ----

PackFile::~PackFile() { Close(); }

void PackFile::Close() {
    entries_.clear();
    index_.clear();
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    fileSize_ = 0;
}

namespace {

// Reads the directory of a pack through a window of the file: a record, its
// name and the records of small entries that follow come from one read
// rather than from two reads each. The window is small, so that a pack of
// large entries does not read their data at open; records that jump about
// the file use up a budget, past which only the bytes asked for are read.
class WindowReader {
public:
    WindowReader(int fd, uint64_t fileSize)
        : fd_(fd), fileSize_(fileSize), budget_(2 * fileSize + (1u << 20)) {}
    // Up to len bytes at offset (fewer at the end of the file); count in got.
    const uint8_t* At(uint64_t offset, size_t len, size_t& got) {
        got = 0;
        if (offset >= fileSize_) return nullptr;
        const uint64_t want = std::min<uint64_t>(len, fileSize_ - offset);
        if (offset < start_ || offset + want > start_ + buf_.size()) {
            const uint64_t wide = spent_ < budget_ ? std::max<uint64_t>(kWindow, want) : want;
            const size_t span = size_t(std::min<uint64_t>(wide, fileSize_ - offset));
            buf_.resize(span);
            buf_.resize(ReadUpTo(fd_, buf_.data(), span, offset));
            spent_ += span;
            start_ = offset;
        }
        const uint64_t end = start_ + buf_.size();
        got = end > offset ? size_t(std::min<uint64_t>(want, end - offset)) : 0;
        return buf_.data() + (offset - start_);
    }

private:
    static constexpr size_t kWindow = 16 * 1024;
    int fd_;
    uint64_t fileSize_;
    uint64_t budget_;
    uint64_t spent_ = 0;
    uint64_t start_ = 0;
    std::vector<uint8_t> buf_;
};

}  // namespace

std::string PackFile::NormalName(const char* name) {
    std::string n = name;
    for (char& c : n) c = c == '/' ? '\\' : FoldAscii(c);
    return n;
}

int PackFile::Open(const char* path) {
    Close();
    if (!path) return 0;
    std::string resolved;
    if (!DataResolveLoosePath(DataSources.baseDirectory, path, resolved)) {
        LogPrintf("Pack %s: cannot be opened (no such file)\n", path);
        return 0;
    }
    // Non-blocking, so that a FIFO in the pack's place cannot stall the open.
    int fd = open(resolved.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        LogPrintf("Pack %s: cannot be opened (%s)\n", path, std::strerror(errno));
        return 0;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        LogPrintf("Pack %s: cannot be opened (not a regular file)\n", path);
        close(fd);
        return 0;
    }
    fd_ = fd;
    path_ = path;
    fileSize_ = uint64_t(st.st_size);

    if (fileSize_ < kHeaderSize || !ReadAt(fd_, header_, kHeaderSize, 0)) {
        LogPrintf("Pack %s: damaged header (file too short)\n", path);
        Close();
        return 0;
    }
    uint32_t first = Le32(header_ + 34);
    int32_t count = int32_t(Le32(header_ + 38));
    // Every entry needs a record and at least a terminating zero.
    if (count < 0 || uint64_t(count) > fileSize_ / (kRecordSize + 1)) {
        LogPrintf("Pack %s: damaged header (entry count %d)\n", path, int(count));
        Close();
        return 0;
    }
    if (count > 0 && uint64_t(first) + kRecordSize > fileSize_) {
        LogPrintf("Pack %s: damaged header (first record past the end)\n", path);
        Close();
        return 0;
    }
    entries_.reserve(size_t(count));
    index_.reserve(size_t(count));
    WindowReader dir(fd_, fileSize_);
    uint64_t pos = first;
    // The bytes the records and names take: in a sound pack no two entries
    // share any, so together they fit the file. Records that point back at
    // the same bytes would otherwise multiply a small file's names in memory.
    uint64_t used = 0;
    // A chain that leads back to a record read before would go round again
    // and never reach the entries after it; in a large pack the sum above
    // stays below the file's size for long.
    std::unordered_set<uint64_t> visited;
    visited.reserve(size_t(count));
    for (int32_t k = 0; k < count; ++k) {
        uint8_t rec[kRecordSize];
        size_t got = 0;
        if (!visited.insert(pos).second) {
            LogPrintf("Pack %s: damaged record %d (leads back to an earlier one); %d entries kept\n", path,
                      int(k), int(k));
            break;
        }
        const uint8_t* r = pos + kRecordSize <= fileSize_ ? dir.At(pos, kRecordSize, got) : nullptr;
        if (!r || got < kRecordSize) {
            LogPrintf("Pack %s: damaged record %d (past the end); %d entries kept\n", path, int(k), int(k));
            break;
        }
        std::memcpy(rec, r, kRecordSize);
        uint32_t nameOff = Le32(rec + 0);
        const uint8_t* nameBuf = dir.At(nameOff, kMaxNameRead, got);
        const void* zero = got ? std::memchr(nameBuf, 0, got) : nullptr;
        if (!zero) {
            LogPrintf("Pack %s: damaged record %d (name without end); %d entries kept\n", path, int(k),
                      int(k));
            break;
        }
        const size_t nameLen = size_t(static_cast<const uint8_t*>(zero) - nameBuf);
        used += kRecordSize + nameLen + 1;
        if (used > fileSize_) {
            LogPrintf("Pack %s: damaged record %d (entries overlap); %d entries kept\n", path, int(k),
                      int(k));
            break;
        }
        PackEntry e;
        e.name.assign(reinterpret_cast<const char*>(nameBuf), nameLen);
        uint64_t data = pos + kRecordSize + e.name.size() + 1;
        e.nextRecord = Le32(rec + 8);
        e.uncompressedSize = Le32(rec + 12);
        e.compressedSize = Le32(rec + 16);
        // A data offset that does not fit in 32 bits cannot be valid; mark it
        // past the end so the entry reads as damaged.
        e.dataOffset = data > UINT32_MAX ? UINT32_MAX : uint32_t(data);
        // The first entry of a name wins, as a search in file order finds it.
        index_.emplace(NormalName(e.name.c_str()), uint32_t(entries_.size()));
        entries_.push_back(std::move(e));
        pos = entries_.back().nextRecord;
    }
    return 1;
}

FileBuffer PackFile::ReadEntry(uint32_t dataOffset, uint32_t compressedSize, uint32_t uncompressedSize) {
    if (fd_ < 0) return nullptr;
    if (uint64_t(dataOffset) + compressedSize > fileSize_ || uncompressedSize > uint32_t(INT_MAX - 2) ||
        uint64_t(uncompressedSize) > uint64_t(compressedSize) * kMaxRatio + 64) {
        return nullptr;
    }
    std::vector<uint8_t> packed(compressedSize);
    if (compressedSize && !ReadAt(fd_, packed.data(), compressedSize, dataOffset)) return nullptr;
    FileBuffer out = AllocBlock(uncompressedSize);
    if (!out) return nullptr;
    uLongf outLen = uncompressedSize;
    // uncompress needs a non-null source even when it is empty.
    static const Bytef kNothing = 0;
    int rc = uncompress(reinterpret_cast<Bytef*>(out), &outLen, compressedSize ? packed.data() : &kNothing,
                        compressedSize);
    if (rc != Z_OK || outLen != uncompressedSize) {
        std::free(out);
        return nullptr;
    }
    return out;
}

FileBuffer PackFile::Load(const char* name, int* sizeOut) {
    if (!name) return nullptr;
    const auto hit = index_.find(NormalName(name));
    if (hit != index_.end()) {
        const PackEntry& e = entries_[hit->second];
        FileBuffer b = ReadEntry(e.dataOffset, e.compressedSize, e.uncompressedSize);
        if (!b) {
            LogPrintf("damaged pack entry %s in %s\n", e.name.c_str(), path_.c_str());
            return nullptr;
        }
        if (sizeOut) *sizeOut = int(e.uncompressedSize);
        return b;
    }
    return nullptr;
}

// ---- DataSource / DataSourceList ----

DataSource::~DataSource() { delete pack; }

DataSourceList::~DataSourceList() {
    for (DataSource* n = head; n;) {
        DataSource* next = n->next;
        delete n;
        n = next;
    }
}

void DataSourceList::Clear() {
    std::lock_guard<std::recursive_mutex> g(lock);
    DataSource* n = head;
    while (n) {
        DataSource* next = n->next;
        delete n;
        n = next;
    }
    head = tail = nullptr;
    nodeCount = 0;
    baseDirectory.clear();
    dirCache.reset();
}

int DataSourceList::Add(const char* packName, const char* prefix, int flags) {
    if (!packName) return 0;
    std::lock_guard<std::recursive_mutex> g(lock);
    PackFile* pack = nullptr;
    if (flags & 1) {
        pack = new PackFile;
        if (!pack->Open(packName)) {
            delete pack;
            pack = nullptr;
            if (!(flags & 2)) return 0;
        }
    }
    DataSource* s = new DataSource;
    s->pack = pack;
    s->prefix = prefix ? prefix : "";
    s->flags = flags;
    s->id = ++idCounter;
    s->prev = tail;
    if (tail)
        tail->next = s;
    else
        head = s;
    tail = s;
    ++nodeCount;
    return s->id;
}

FileBuffer DataSourceList::LoadLooseFile(const char* path) {
    std::string resolved;
    if (!DataResolveLoosePath(baseDirectory, path, resolved)) return nullptr;
    // Non-blocking: opening a FIFO would otherwise wait for a writer.
    int fd = open(resolved.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return nullptr;
    struct stat st {};
    // Only regular files: a directory is never loaded as a file.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return nullptr;
    }
    if (st.st_size > INT_MAX - 2) {
        LogPrintf("%s: too large to load (%lld bytes); not read\n", resolved.c_str(), (long long)st.st_size);
        close(fd);
        return nullptr;
    }
    size_t size = size_t(st.st_size);
    FileBuffer b = AllocBlock(size);
    if (!b) {
        close(fd);
        return nullptr;
    }
    bool ok = size == 0 || ReadAt(fd, reinterpret_cast<uint8_t*>(b), size, 0);
    close(fd);
    if (!ok) {
        std::free(b);
        return nullptr;
    }
    lastSize = int(size);
    return b;
}

bool DataNameInsideGame(const char* name) {
    if (!name) return false;
    std::string n = name;
    while (!n.empty() && n.back() == ' ') n.pop_back();  // as the loose-file lookup drops them
    std::replace(n.begin(), n.end(), '\\', '/');
    // "/x" and "C:\x" name places outside the game's folders.
    if (n.empty() || n[0] == '/' || n.find(':') != std::string::npos) return n.empty();
    for (size_t start = 0; start <= n.size();) {
        size_t end = n.find('/', start);
        if (end == std::string::npos) end = n.size();
        if (n.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

FileBuffer DataSourceList::Load(const char* name, bool looseFiles) {
    if (!name || !*name) return nullptr;
    if (!DataNameInsideGame(name)) {
        LogPrintf("Data name '%s' refused: not a relative name inside the game's folders\n", name);
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> g(lock);
    if (looseFiles)
        if (FileBuffer b = LoadLooseFile(name)) return b;
    int size = 0;
    for (DataSource* s = head; s; s = s->next) {
        if (!s->pack) continue;
        if (FileBuffer b = s->pack->Load(name, &size)) {
            lastSize = size;
            return b;
        }
    }
    for (DataSource* s = head; s; s = s->next) {
        std::string path = s->prefix + name;
        if (s->pack) {
            if (FileBuffer b = s->pack->Load(path.c_str(), &size)) {
                lastSize = size;
                return b;
            }
        } else if (looseFiles) {
            if (FileBuffer b = LoadLooseFile(path.c_str())) return b;
            if (FileBuffer b = LoadLooseFile(name)) return b;
        }
    }
    return nullptr;
}

// ---- the layer's functions ----

int DataAddSource(const char* packName, const char* prefix, int flags) {
    std::lock_guard<std::recursive_mutex> g(DataSources.lock);
    char buf[PATH_MAX];
    if (getcwd(buf, sizeof buf)) DataSources.baseDirectory = buf;
    DataSources.loadCount = 0;
    return DataSources.Add(packName, prefix, flags);
}

namespace {

FileBuffer LoadCounted(const char* name, bool looseFiles) {
    FileBuffer b;
    int size;
    DataLoadCallbackFn cb;
    {
        std::lock_guard<std::recursive_mutex> g(DataSources.lock);
        b = DataSources.Load(name, looseFiles);
        if (!b) return nullptr;
        size = DataSources.lastSize;
        ++DataSources.loadCount;
        cb = DataSources.loadCallback;
    }
    // Outside the lock: the loading screen's callback draws and may load.
    if (cb) {
        cb(b, size);
        // A load inside the callback must not change the size our caller asks for next.
        std::lock_guard<std::recursive_mutex> g(DataSources.lock);
        DataSources.lastSize = size;
    }
    return b;
}

}  // namespace

FileBuffer DataLoadFile(const char* name) { return LoadCounted(name, true); }

FileBuffer DataLoadPackedFile(const char* name) { return LoadCounted(name, false); }

FileBuffer DataLoadPackedCopy(const char* name, const void* read, int readSize) {
    FileBuffer packed = DataLoadPackedFile(name);
    if (!packed) return nullptr;
    const int size = std::max(DataGetFileSize(), 0);
    if (size == std::max(readSize, 0) && (size == 0 || std::memcmp(packed, read, size_t(size)) == 0)) {
        DataFreeFile(packed);
        return nullptr;
    }
    return packed;
}

int DataGetFileSize() {
    std::lock_guard<std::recursive_mutex> g(DataSources.lock);
    return DataSources.lastSize;
}

void DataFreeFile(FileBuffer buffer) { std::free(buffer); }

void DataResetLoadCount() {
    std::lock_guard<std::recursive_mutex> g(DataSources.lock);
    DataSources.loadCount = 0;
}

int DataGetLoadCount() {
    std::lock_guard<std::recursive_mutex> g(DataSources.lock);
    return DataSources.loadCount;
}

void DataSetLoadCallback(DataLoadCallbackFn fn) {
    std::lock_guard<std::recursive_mutex> g(DataSources.lock);
    DataSources.loadCallback = fn;
}
