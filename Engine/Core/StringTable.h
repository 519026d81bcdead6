#pragma once
// The localized text table: UTF-16LE entries ":>Key = text" looked up by key
// without regard to case. A missing key gives "<Key>" from a buffer of the
// calling thread. The table does not change after loading, so lookups from a
// second thread need no lock.

#include <cstddef>
#include <string>
#include <vector>

class StringTable {
public:
    static constexpr int kKeyChars = 128;  // 127 characters and a zero
    static constexpr int kMaxEntries = 1024;

    struct Entry {
        char16_t key[kKeyChars] = {};
        std::u16string text;
    };

    int count = 0;
    int capacity = 0;
    std::vector<Entry> entries;

    explicit StringTable(int initialCapacity = 0) { Allocate(initialCapacity); }
    virtual ~StringTable() { Clear(); }
    StringTable(const StringTable&) = delete;
    StringTable& operator=(const StringTable&) = delete;

    // 0 when the file is not found (the table is left as it was), else 1.
    // More than 1024 entries: the first 1024 are kept (logged). An entry
    // without its own "=" is skipped (logged); when no "=" is left at all,
    // loading ends there.
    int Load(const char* path);
    // Parses a whole table from UTF-16 text (what Load does with the file).
    void Parse(const char16_t* text, size_t length);
    // Index of the first entry whose key equals key without regard to case, or -1.
    int Find(const char* key) const;
    // Never null; the caller never frees it. A miss is valid until this
    // thread's next miss; with no entries array the empty text.
    const char16_t* GetText(const char* key) const;
    const char16_t* GetText(const char16_t* key) const;
    void Clear();
    void Allocate(int n);
};

extern StringTable Texts;

// Copies 8-bit text into UTF-16, each byte becoming the character of the same
// value; at most capacity-1 characters and a zero. Returns the position of
// the terminating zero in dst (dst itself when nothing fits).
char16_t* WidenString(const char* src, char16_t* dst, size_t capacity);
