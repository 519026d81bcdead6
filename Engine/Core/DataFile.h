#pragma once
// The data-file layer: every game file is read whole, by name, from a loose
// file or from the pack "Wobblemunk.dat". Names arrive with backslashes and
// in any case; a loose file is found one path component at a time without
// regard to case, relative to DataSources.baseDirectory (the working directory is
// never changed).
//
// A loaded file is one heap block of its size plus two zero bytes, so text
// (also UTF-16 text) is terminated. Ask its size with DataGetFileSize right
// after the load and give it back with DataFreeFile.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

using FileBuffer = char*;
using DataLoadCallbackFn = void (*)(const char* buffer, int size);

// An open pack archive, read only. Its directory is read at open, through
// one window of the file, and indexed by normalised name: without regard to
// case, "/" and "\" the same separator. Of entries with the same name the
// first in file order wins.
class PackFile {
public:
    struct PackEntry {
        std::string name;  // as stored, with backslashes
        uint32_t dataOffset = 0;
        uint32_t nextRecord = 0;
        uint32_t uncompressedSize = 0;
        uint32_t compressedSize = 0;
    };

    PackFile() = default;
    PackFile(const PackFile&) = delete;
    PackFile& operator=(const PackFile&) = delete;
    virtual ~PackFile();

    // 1 when the header could be read; 0 with a log line naming the pack
    // and the reason (missing, not a regular file, damaged). A record or name that runs past the
    // end of the file, or records and names that together need more bytes
    // than the file has, end the entry list there (one log line); the
    // entries before it stay.
    int Open(const char* path);
    // The entry's bytes plus two zero bytes, or null when there is no such
    // entry or it is damaged (logged). sizeOut receives the uncompressed size.
    FileBuffer Load(const char* name, int* sizeOut);
    // Null unless the stream inflates to exactly uncompressedSize bytes.
    FileBuffer ReadEntry(uint32_t dataOffset, uint32_t compressedSize, uint32_t uncompressedSize);
    void Close();

    int EntryCount() const { return int(entries_.size()); }
    // The key a name is indexed under: ASCII letters in small case, "/" as "\".
    static std::string NormalName(const char* name);
    const PackEntry& Entry(int i) const { return entries_[size_t(i)]; }

private:
    uint8_t header_[256] = {};
    int fd_ = -1;
    uint64_t fileSize_ = 0;
    std::string path_;
    std::vector<PackEntry> entries_;
    std::unordered_map<std::string, uint32_t> index_;  // normalised name -> first entry
};

struct DataSource {
    DataSource* next = nullptr;
    DataSource* prev = nullptr;
    PackFile* pack = nullptr;
    std::string prefix;
    int flags = 0;
    int id = 0;
    virtual ~DataSource();
};

struct LooseDirCache;

// The data layer's one record: the ordered sources that DataLoadFile
// searches, and what loading through them keeps.
class DataSourceList {
public:
    int lastSize = 0;
    int idCounter = 0;
    int nodeCount = 0;
    DataSource* head = nullptr;
    DataSource* tail = nullptr;
    // The working directory when the first source was added; loose names are
    // resolved against it. Empty: the current directory.
    std::string baseDirectory;
    int loadCount = 0;  // files delivered since the last reset
    // Called after every successful load (the loading screen's progress).
    DataLoadCallbackFn loadCallback = nullptr;
    // One lock for the sources, the directory cache and lastSize: a second
    // thread may read files while the main thread loads.
    std::recursive_mutex lock;
    // The loose directories listed so far, for lookups without regard to case.
    std::unique_ptr<LooseDirCache> dirCache;

    DataSourceList() = default;
    DataSourceList(const DataSourceList&) = delete;
    DataSourceList& operator=(const DataSourceList&) = delete;
    virtual ~DataSourceList();

    // Flags bit 0: open a pack from packName; bit 1: keep the source without
    // a pack when the pack cannot be opened. Returns the new source's id, or
    // 0 when nothing was added.
    int Add(const char* packName, const char* prefix, int flags);
    // The search order: the loose file by name; each pack by name; each
    // source's prefix + name (in its pack, or loose when it has none). A
    // name outside the game's folders (see DataNameInsideGame) is refused
    // with a log line.
    // looseFiles false: the packs alone (the game's own copy of a file).
    FileBuffer Load(const char* name, bool looseFiles = true);
    FileBuffer LoadLooseFile(const char* path);
    // Deletes every source (as at exit); the base directory and the
    // directory cache are forgotten.
    void Clear();
};

extern DataSourceList DataSources;

// Saves the current directory as the base directory, resets the load count and
// adds a source. Returns its id, or 0 when nothing was added.
int DataAddSource(const char* packName, const char* prefix, int flags);
// Null when the file is found nowhere (count and callback untouched).
FileBuffer DataLoadFile(const char* name);
// As DataLoadFile, but only from the packs: the fallback when a loose file
// that overrides one of them is of no use.
FileBuffer DataLoadPackedFile(const char* name);
// The packs' copy of name when it differs from the readSize bytes at read
// (what a loose file gave); null when there is none or it is the same.
// DataGetFileSize is its size after.
FileBuffer DataLoadPackedCopy(const char* name, const void* read, int readSize);
// The byte size of the file last read (for a pack entry its uncompressed size).
int DataGetFileSize();
void DataFreeFile(FileBuffer buffer);
void DataResetLoadCount();
int DataGetLoadCount();
// Called after every successful DataLoadFile with the buffer and its size;
// null removes it.
void DataSetLoadCallback(DataLoadCallbackFn fn);

// False for a data name that climbs out of the game's folders or names a
// place of its own: a ".." component, a leading "/" or "\", a drive ("C:").
bool DataNameInsideGame(const char* name);

// Maps a data name to an existing loose path: "\" becomes "/", trailing
// blanks are dropped, and each component is matched without regard to case
// (exact match first). Relative names are resolved against base (the current
// directory when empty). Returns false when some component is missing.
bool DataResolveLoosePath(const std::string& base, const char* name, std::string& out);
