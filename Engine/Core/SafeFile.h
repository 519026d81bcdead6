#pragma once
// Files the game writes for the user (settings, progress files, screenshots)
// are written whole or not at all: the bytes go to a new temporary file
// beside the target, created exclusively (mkstemp), so nothing that already
// stands under a temporary name (a FIFO, a link) is ever opened; the file is
// flushed and then renamed over the target.

#include <cstddef>
#include <string>

// Writes size bytes to path through a temporary "path.wm-tmp-XXXXXX". With
// replace false an existing path is kept and the write fails. On failure
// nothing changes and error (when given) says why. A file replaced through
// a symbolic link is the link's target (the temporary beside it, renamed
// over it); a file without write permission is left alone, error then
// being kReadOnlyError. A replaced file keeps its permission bits.
bool WriteFileWhole(const std::string& path, const void* data, size_t size, bool replace, std::string* error);

inline constexpr char kReadOnlyError[] = "the file is read-only";
// Whether path (through its links) is a regular file the user may not write.
bool IsReadOnlyFile(const std::string& path);

// What marks a temporary name: the target's own name, this, and six
// letters or digits. A mark of its own, so that a player's "game0.sav.backup"
// or "wm.hsc.before" is never taken for one of ours and removed.
inline constexpr char kTemporaryMark[] = ".wm-tmp-";
// Whether name is one of the temporary names WriteFileWhole makes for
// target.
bool IsTemporaryName(const std::string& target, const std::string& name);

// Removes the regular files left under temporary names of path (in its own
// directory) by a write that never finished; returns how many went.
int RemoveLeftTemporaries(const std::string& path);
