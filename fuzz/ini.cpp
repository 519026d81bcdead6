// Fuzzes the INI reader over memory: the first line of the input names the
// section and the key ("section<TAB>key"), the rest is the file.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Engine/Core/IniFile.h"

// Splits the input into a query line and a file body, puts the body straight into the reader's
// buffer, and runs the typed getters and the line reader over it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    const char* nl = static_cast<const char*>(std::memchr(text, '\n', size));
    size_t head = nl ? size_t(nl - text) : size;
    std::string first(text, head);
    size_t tab = first.find('\t');
    std::string section = first.substr(0, tab);
    // Without a tab the whole line is the section and the key is "k".
    std::string key = tab == std::string::npos ? std::string("k") : first.substr(tab + 1);
    size_t bodyLen = nl ? size - head - 1 : 0;

    IniFile ini(nullptr);
    ini.Data = static_cast<char*>(std::malloc(bodyLen + 2));
    if (!ini.Data) return 0;
    if (bodyLen) std::memcpy(ini.Data, nl + 1, bodyLen);
    ini.Data[bodyLen] = ini.Data[bodyLen + 1] = 0;

    char out[32];
    int n = ini.GetString(section.c_str(), key.c_str(), "default", out, sizeof out);
    // The result must fit with its terminator, so a value of 40 characters has to come back as at
    // most 31, with the returned count matching.
    if (n < 0 || size_t(n) >= sizeof out || std::strlen(out) != size_t(n)) std::abort();
    ini.GetInt(section.c_str(), key.c_str(), 1);
    ini.GetHex(nullptr, key.c_str(), 2);
    ini.GetFloat(nullptr, key.c_str(), 3.0f);
    ini.SetSection(section.c_str());
    while (ini.ReadLine()) {
    }
    return 0;
}
