#pragma once
// The keyword-script reader: text of keywords ("*NAME value"), grouped in
// blocks between braces that may nest. Positions are pointers into a
// zero-terminated text (a FileBuffer); a limit is a position the search must
// not pass (typically a block's end), null for none.
//
// Every reader takes the capacity of its output and cuts to it (keeping the
// terminating zero); positions it returns always lie after the whole name.

#include <cstddef>

namespace Script {

// out := the name at text (spaces skipped first): letters, digits and
// underscores. Returns out.
char* ReadName(const char* text, char* out, size_t capacity);

// Copies the value at text into out up to LF, CR, tab or the end of the
// text, spaces and tabs skipped first when skipBlanks is set. When the value
// is empty, out keeps what it held. Returns the length of out.
int ReadValue(const char* text, char* out, size_t capacity, int skipBlanks);

// The position just after the "}" that closes the first "{" at or after pos;
// the text's terminating zero when it is never closed; null when no "{"
// follows.
const char* FindBlockEnd(const char* pos);

// The next keyword at or after pos: its name into out; returns the position
// after the name, or null when there is none or it ends beyond limit.
const char* NextKeyword(const char* pos, const char* limit, char* out, size_t capacity);

// The next keyword named name (without regard to case; names are compared
// whole) at or after pos; returns the position after its name, or null when
// there is none before limit.
const char* FindKeyword(const char* name, const char* pos, const char* limit);

}  // namespace Script
