#include "Engine/Core/StringTable.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "Engine/Core/Convert.h"
#include "Engine/Core/DataFile.h"
#include "Engine/Core/Log.h"

StringTable Texts(StringTable::kMaxEntries);

namespace {

char16_t Fold(char16_t c) {
    if (c >= u'A' && c <= u'Z') return char16_t(c - u'A' + u'a');
    // Latin-1 capitals (not the multiplication sign).
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return char16_t(c + 0x20);
    return c;
}

bool IsEntryStart(const char16_t* t, size_t i, size_t n) {
    return i + 1 < n && t[i] == u':' && t[i + 1] == u'>';
}

size_t FindEntryStart(const char16_t* t, size_t from, size_t n) {
    for (size_t i = from; i + 1 < n; ++i)
        if (IsEntryStart(t, i, n)) return i;
    return n;
}

// The text of an entry with its escapes and line breaks taken out.
std::u16string CleanText(const char16_t* t, size_t from, size_t to) {
    std::u16string out;
    out.reserve(to - from);
    for (size_t i = from; i < to; ++i) {
        char16_t c = t[i];
        if (c == u'\\') {
            if (++i >= to) break;
            c = t[i];
            if (c == u'n') {
                out.push_back(u'\n');
                continue;
            }
            if (c == u'r') {
                out.push_back(u'\r');
                continue;
            }
        }
        if (c == u'\r' || c == u'\n' || c == u'\t') continue;
        out.push_back(c);
    }
    while (!out.empty() && out.back() == u' ') out.pop_back();
    return out;
}

template <typename Ch>
bool KeyEquals(const char16_t* key, const Ch* asked) {
    size_t i = 0;
    for (; key[i] && asked[i]; ++i) {
        char16_t a = char16_t(static_cast<std::make_unsigned_t<Ch>>(asked[i]));
        if (Fold(key[i]) != Fold(a)) return false;
    }
    return key[i] == 0 && asked[i] == 0;
}

// The text of a missed key, one per thread: the poster thread may miss
// while the main thread does. A key longer than any text could show is cut.
constexpr size_t kMissingChars = 1024;
thread_local char16_t t_missing[kMissingChars];

template <typename Ch>
const char16_t* MissingText(const Ch* key) {
    size_t n = 0;
    t_missing[n++] = u'<';
    for (const Ch* p = key; *p && n < kMissingChars - 2; ++p)
        t_missing[n++] = char16_t(static_cast<std::make_unsigned_t<Ch>>(*p));
    t_missing[n++] = u'>';
    t_missing[n] = 0;
    return t_missing;
}

// What Find and GetText do for either kind of key.
template <typename Ch>
int FindKey(const StringTable& table, const Ch* key) {
    if (!key || table.entries.empty()) return -1;
    for (int i = 0; i < table.count; ++i)
        if (KeyEquals(table.entries[size_t(i)].key, key)) return i;
    return -1;
}

template <typename Ch>
const char16_t* TextOf(const StringTable& table, const Ch* key) {
    if (table.entries.empty()) return u"";
    int i = FindKey(table, key);
    if (i >= 0) return table.entries[size_t(i)].text.c_str();
    static constexpr Ch kNoKey[1] = {};
    return MissingText(key ? key : kNoKey);
}

}  // namespace

void StringTable::Clear() {
    entries.clear();
    entries.shrink_to_fit();
    count = 0;
    capacity = 0;
}

void StringTable::Allocate(int n) {
    Clear();
    if (n <= 0) return;
    entries.resize(size_t(n));
    capacity = n;
}

void StringTable::Parse(const char16_t* t, size_t n) {
    Allocate(kMaxEntries);
    // The last "=" of the text: past it, no entry can have one. Knowing it,
    // each entry is searched only up to the next one, so a text of many
    // entries without "=" is still read in one pass.
    size_t lastEq = n;
    for (size_t i = n; i-- > 0;)
        if (t[i] == u'=') {
            lastEq = i;
            break;
        }
    size_t pos = FindEntryStart(t, 0, n);
    bool full = false;
    // Counted and logged once: a file of a million such entries must not
    // write a million log lines.
    int skipped = 0;
    while (pos < n) {
        size_t next = FindEntryStart(t, pos + 2, n);
        if (lastEq == n || lastEq < pos + 2) break;  // no "=" left anywhere: the load ends here
        size_t eq = pos + 2;
        while (eq < next && t[eq] != u'=') ++eq;
        if (eq >= next) {
            // Taking the next entry's "=" would swallow that entry.
            ++skipped;
            pos = next;
            continue;
        }
        if (count >= capacity) {
            full = true;
            break;
        }
        Entry& e = entries[size_t(count)];
        size_t k = pos + 2;
        while (k < eq && t[k] == u' ') ++k;
        int len = 0;
        for (; k < eq && t[k] != u' ' && t[k] != u'\t'; ++k)
            if (len < kKeyChars - 1) e.key[len++] = t[k];
        e.key[len] = 0;
        e.text = CleanText(t, eq + 1, next);
        ++count;
        pos = next;
    }
    if (skipped == 1) LogPrintf("Text table: an entry without \"=\" skipped\n");
    if (skipped > 1) LogPrintf("Text table: %d entries without \"=\" skipped\n", skipped);
    if (full) LogPrintf("Text table: more than %d entries, the rest ignored\n", kMaxEntries);
}

namespace {

// Little-endian by bytes, whatever the machine; the text ends at a zero.
std::u16string DecodeTable(FileBuffer b, size_t bytes) {
    std::u16string text;
    text.reserve(bytes / 2);
    for (size_t i = 0; i + 1 < bytes; i += 2) {
        char16_t c = char16_t(uint8_t(b[i]) | (uint16_t(uint8_t(b[i + 1])) << 8));
        if (c == 0) break;
        text.push_back(c);
    }
    return text;
}

}  // namespace

int StringTable::Load(const char* path) {
    FileBuffer b = DataLoadFile(path);
    if (!b) {
        LogPrintf("Can't load the text table '%s'\n", path ? path : "");
        return 0;
    }
    std::u16string text = DecodeTable(b, size_t(DataGetFileSize()));
    DataFreeFile(b);
    Parse(text.data(), text.size());
    // Another kind of file, or narrow text, in place of the table: every text
    // of the game would show as its key. A loose file gives way to the pack's.
    if (count == 0) {
        if (FileBuffer packed = DataLoadPackedFile(path)) {
            LogPrintf("Text table '%s' gives no entry; the pack's own table is read\n", path);
            text = DecodeTable(packed, size_t(DataGetFileSize()));
            DataFreeFile(packed);
            Parse(text.data(), text.size());
        } else {
            LogPrintf("Text table '%s' gives no entry\n", path);
        }
    }
    return 1;
}

int StringTable::Find(const char* key) const { return FindKey(*this, key); }
const char16_t* StringTable::GetText(const char* key) const { return TextOf(*this, key); }
const char16_t* StringTable::GetText(const char16_t* key) const { return TextOf(*this, key); }

char16_t* WidenString(const char* src, char16_t* dst, size_t capacity) {
    return dst + AnsiToWide(dst, capacity, src ? src : "");
}
