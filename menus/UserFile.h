#pragma once
// Reading the player's own files (save games, the high-score table) from
// the working directory: only regular files, never waiting on one.

#include <cstddef>
#include <string>

// Up to maxBytes of path into out; false when it cannot be opened as a
// regular file or a read fails.
bool ReadUserFile(const char* path, size_t maxBytes, std::string* out);
