#pragma once
// Names of episode files built from data (an episode's Path, a group name,
// a list entry's PATH). Such names must stay inside the data tree: leading
// separators are dropped (an empty Path would otherwise give "\groups.ini",
// the file system's root), and a name with a ".." component or a drive
// ("C:") is refused.

#include <cstddef>

// 1 when name may be asked of the data-file layer: no leading separator, no
// drive and no ".." component (WorldJoinName drops the leading separators).
int WorldNameIsSafe(const char* name);

// out := prefix + "\" + name with leading separators of the result dropped;
// an empty prefix gives just name. Cut to capacity. 1 when the result is
// safe; 0 (logged, out emptied) when it is not.
int WorldJoinName(char* out, size_t capacity, const char* prefix, const char* name);
