#pragma once
// Reads one INI file loaded whole through the data-file layer. Every lookup
// scans from the start; a missing file, section or key, or an empty value
// gives the caller's default.
//
// Sections: a header "[name]" that equals the asked name exactly (with case)
// wins; only when there is none, the first header in file order whose name
// begins with the asked name. A section ends at the next line starting "[".
// Keys: the text before the first "=", trailing spaces cut, equal with case.

#include <string>

#include "Engine/Core/DataFile.h"

class IniFile {
public:
    std::string Section;
    const char* Cursor = nullptr;  // where ReadLine continues; null after the last line
    std::string Line;              // the line read last, without CR or LF
    FileBuffer Data = nullptr;     // null when the file is missing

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
    // Start of the line after the section's header, or null.
    const char* SectionBody(const char* name);
};
