#pragma once
// Reads one INI file loaded whole through the data-file layer. The file is
// read once, at the first lookup, into an index of its section headers and
// of the keys of each section, so a lookup costs a search of the index, not
// a scan of the text. A missing file, section or key, or an empty value
// gives the caller's default.
//
// Sections: a header "[name]" that equals the asked name exactly (with case)
// wins; only when there is none, the first header in file order whose name
// begins with the asked name. A section ends at the next line starting "[".
// Keys: the text before the first "=", trailing spaces cut, equal with case.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Engine/Core/DataFile.h"

class IniFile {
public:
    std::string Section;
    const char* Cursor = nullptr;  // where ReadLine continues; null after the last line
    std::string Line;              // the line read last, without CR or LF
    FileBuffer Data = nullptr;     // null when the file is missing; the index follows it
    std::string Path;              // the name it was opened by, for log lines

    explicit IniFile(const char* path);
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    // The next line into Line, or null after the last one.
    const char* ReadLine();
    // 1 when the section exists under the rule above. Rewinds Cursor.
    int FindSection(const char* name);
    // Section := name; returns FindSection(name).
    int SetSection(const char* name);
    // SetSection for a numbered name ("Lift 2"), except that a header whose
    // number goes on ("[Lift 20]") never stands for it: then 0.
    int SetNumberedSection(const char* name);
    // The value's first character (inside Line, valid until the next line is
    // read), or null. A null section means the current Section.
    const char* FindValue(const char* section, const char* key);

    // Copies at most capacity-1 characters and a zero into out, then cuts
    // trailing spaces (not tabs). Returns the length of out.
    int GetString(const char* section, const char* key, const char* def, char* out, int capacity);
    // Leading decimal number with an optional sign, clamped to 32 bits.
    int GetInt(const char* section, const char* key, int def);
    // Hexadecimal, "0x" optional; 0 when the value does not start with a digit.
    int GetHex(const char* section, const char* key, int def);
    float GetFloat(const char* section, const char* key, float def);

private:
    struct Header {
        std::string_view text;  // the header line after its "[", CRs dropped
        const char* body;       // the line after the header
    };
    struct Key {
        uint32_t section;       // index into headers_
        std::string_view name;  // the text before the first "=", trailing spaces cut
        const char* line;       // the first line of the section with that key
    };

    // The header that section name means under the rule above; -1 when none.
    int SectionIndex(const char* name);
    // Reads Data into the index when it is not indexed yet.
    void BuildIndex();
    // The first header, in file order, whose text begins with prefix; -1 when none.
    int FirstHeaderWith(std::string_view prefix) const;

    const char* indexed_ = nullptr;  // the Data the index describes
    std::vector<Header> headers_;    // in file order
    // The text before the first "]" of each header -> the first such header.
    std::unordered_map<std::string_view, uint32_t> exact_;
    std::vector<uint32_t> sorted_;   // header indices sorted by text, then by order
    std::vector<uint32_t> minTree_;  // over sorted_: the smallest index of each range
    std::vector<Key> keys_;          // sorted by section, name; one per name
    std::deque<std::string> owned_;  // texts that held CRs, with the CRs dropped
};
