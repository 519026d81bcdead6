#include "Engine/Core/IniFile.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// Reads one line from p into line (CRs dropped); returns where the next line
// starts, or null when the text ended.
const char* NextLine(const char* p, std::string& line) {
    line.clear();
    const char* s = p;
    while (*s && *s != '\n') ++s;
    line.reserve(size_t(s - p));
    for (const char* q = p; q < s; ++q)
        if (*q != '\r') line.push_back(*q);
    return *s == '\n' ? s + 1 : nullptr;
}

bool StartsWith(const std::string& line, size_t at, const char* name, size_t n) {
    return line.size() >= at + n && line.compare(at, n, name, n) == 0;
}

}  // namespace

IniFile::IniFile(const char* path) { Data = path ? DataLoadFile(path) : nullptr; }

IniFile::~IniFile() {
    if (Data) DataFreeFile(Data);
}

const char* IniFile::ReadLine() {
    Line.clear();
    if (!Cursor) return nullptr;
    Cursor = NextLine(Cursor, Line);
    return Line.c_str();
}

const char* IniFile::SectionBody(const char* name) {
    // An empty name never follows the "[": no header holds it.
    if (!Data || !name || !*name) return nullptr;
    const size_t n = std::strlen(name);
    const char* prefixBody = nullptr;
    std::string line;
    for (const char* p = Data; p;) {
        const char* eol = std::strchr(p, '\n');
        const char* next = eol ? eol + 1 : nullptr;
        const char* lineEnd = eol ? eol : p + std::strlen(p);
        const char* body = next ? next : lineEnd;
        // CRs are dropped everywhere, also before the "[" (LF CR line ends).
        const char* first = p;
        while (first < lineEnd && *first == '\r') ++first;
        if (first < lineEnd && *first == '[') {
            // Most headers hold no CR before the name's end: compare in place.
            // Otherwise the line is read as ReadLine sees it (CRs dropped).
            const size_t span = size_t(lineEnd - p);
            const bool plain = !std::memchr(p, '\r', span < n + 2 ? span : n + 2);
            bool prefix, exact;
            if (plain) {
                prefix = span >= n + 1 && std::memcmp(p + 1, name, n) == 0;
                exact = prefix && span > n + 1 && p[n + 1] == ']';
            } else {
                NextLine(p, line);
                prefix = StartsWith(line, 1, name, n);
                exact = prefix && line.size() > n + 1 && line[n + 1] == ']';
            }
            if (exact) return body;
            if (prefix && !prefixBody) prefixBody = body;
        }
        p = next;
    }
    return prefixBody;
}

int IniFile::FindSection(const char* name) {
    Cursor = Data;
    return SectionBody(name) ? 1 : 0;
}

int IniFile::SetSection(const char* name) {
    Section = name ? name : "";
    return FindSection(name);
}

const char* IniFile::FindValue(const char* section, const char* key) {
    if (section) Section = section;
    if (!key) return nullptr;
    Cursor = SectionBody(Section.c_str());
    if (!Cursor) return nullptr;
    size_t keyLen = std::strlen(key);
    while (ReadLine()) {
        if (!Line.empty() && Line[0] == '[') return nullptr;
        size_t eq = Line.find('=');
        size_t end = eq == std::string::npos ? Line.size() : eq;
        while (end > 0 && Line[end - 1] == ' ') --end;
        if (end != keyLen || Line.compare(0, keyLen, key) != 0) continue;
        if (eq == std::string::npos) return nullptr;
        size_t v = eq + 1;
        while (v < Line.size() && Line[v] == ' ') ++v;
        return v < Line.size() ? Line.c_str() + v : nullptr;
    }
    return nullptr;
}

int IniFile::GetString(const char* section, const char* key, const char* def, char* out, int capacity) {
    if (!out || capacity <= 0) return 0;
    const char* v = FindValue(section, key);
    const char* src = v ? v : (def ? def : "");
    size_t len = std::strlen(src);
    if (len > size_t(capacity - 1)) len = size_t(capacity - 1);
    std::memcpy(out, src, len);
    out[len] = 0;
    if (v)
        while (len > 0 && out[len - 1] == ' ') out[--len] = 0;
    return int(len);
}

int IniFile::GetInt(const char* section, const char* key, int def) {
    const char* v = FindValue(section, key);
    if (!v) return def;
    errno = 0;
    long long x = std::strtoll(v, nullptr, 10);
    if (x > INT_MAX) return INT_MAX;
    if (x < INT_MIN) return INT_MIN;
    return int(x);
}

int IniFile::GetHex(const char* section, const char* key, int def) {
    const char* v = FindValue(section, key);
    if (!v) return def;
    while (*v == ' ' || *v == '\t') ++v;
    bool neg = false;
    if (*v == '+' || *v == '-') neg = *v++ == '-';
    if (v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) v += 2;
    uint64_t x = 0;
    for (;; ++v) {
        int d;
        if (*v >= '0' && *v <= '9')
            d = *v - '0';
        else if (*v >= 'a' && *v <= 'f')
            d = *v - 'a' + 10;
        else if (*v >= 'A' && *v <= 'F')
            d = *v - 'A' + 10;
        else
            break;
        x = x * 16 + uint64_t(d);
        if (x > UINT32_MAX) x = UINT32_MAX;  // clamp instead of wrapping
    }
    uint32_t u = uint32_t(x);
    if (neg) u = 0u - u;
    return int32_t(u);
}

float IniFile::GetFloat(const char* section, const char* key, float def) {
    const char* v = FindValue(section, key);
    if (!v) return def;
    double d = std::strtod(v, nullptr);
    if (d > FLT_MAX && d <= DBL_MAX) return FLT_MAX;
    if (d < -FLT_MAX && d >= -DBL_MAX) return -FLT_MAX;
    return float(d);
}
