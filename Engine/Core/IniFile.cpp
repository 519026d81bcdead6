/*
 * Looks up values by section and key in a text that is loaded whole and indexed on the first
 * lookup. BuildIndex makes sorted tables of headers and keys, SectionIndex picks a header from
 * them, and FindValue finds the key's line and copies it into Line; the typed getters convert what
 * FindValue returns. Section, Cursor and Line are shared state: a lookup with a null section uses
 * the last one set, and ReadLine goes on from where a lookup left Cursor.
 */
#include "Engine/Core/IniFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstddef>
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

}  // namespace

IniFile::IniFile(const char* path) : Path(path ? path : "") { Data = path ? DataLoadFile(path) : nullptr; }

IniFile::~IniFile() {
    if (Data) DataFreeFile(Data);
}

// The result points into Line, so the next ReadLine or successful FindValue overwrites it. A text
// ending in a newline yields one last empty line before the null.
const char* IniFile::ReadLine() {
    Line.clear();
    if (!Cursor) return nullptr;
    Cursor = NextLine(Cursor, Line);
    return Line.c_str();
}

void IniFile::BuildIndex() {
    // The index is tied to the pointer, not the content: a change made in place to the text at
    // Data would go unnoticed.
    if (indexed_ == Data) return;
    indexed_ = Data;
    headers_.clear();
    exact_.clear();
    sorted_.clear();
    minTree_.clear();
    keys_.clear();
    owned_.clear();
    if (!Data) return;

    // A text as ReadLine gives it: a view into Data unless it holds a CR.
    // CRs at its end (CR LF line ends) need no copy.
    auto text = [this](const char* from, const char* to) -> std::string_view {
        size_t n = size_t(to - from);
        while (n > 0 && from[n - 1] == '\r') --n;
        if (n == 0 || !std::memchr(from, '\r', n)) return {from, n};
        // The returned view points into this string, so owned_ must keep its elements in place as
        // it grows.
        std::string& s = owned_.emplace_back();
        for (size_t i = 0; i < n; ++i)
            if (from[i] != '\r') s.push_back(from[i]);
        return s;
    };
    const char* p = Data;
    const char* const textEnd = Data + std::strlen(Data);
    for (;;) {
        const char* eol = static_cast<const char*>(std::memchr(p, '\n', size_t(textEnd - p)));
        const char* lineEnd = eol ? eol : textEnd;
        const char* next = eol ? eol + 1 : nullptr;
        // CRs are dropped everywhere, also before the "[" (LF CR line ends).
        const char* first = p;
        while (first < lineEnd && *first == '\r') ++first;
        if (first < lineEnd && *first == '[') {
            // The stored text runs from after the "[" to the line's end, so it still holds the "]"
            // and what follows. A header on the last line gets the terminating zero as its body:
            // not null, but empty.
            headers_.push_back({text(first + 1, lineEnd), next ? next : lineEnd});
        } else if (!headers_.empty()) {
            // Lines before the first header belong to no section and are skipped. A line without
            // "=" is indexed under its whole text; it can hide a later "key=value" of the same
            // name, and FindValue gives null for it.
            const char* eq = static_cast<const char*>(std::memchr(p, '=', size_t(lineEnd - p)));
            std::string_view name = text(p, eq ? eq : lineEnd);
            while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
            const uint32_t section = uint32_t(headers_.size() - 1);
            // A repeat of the line before (blank lines, mostly) changes nothing.
            if (keys_.empty() || keys_.back().section != section || keys_.back().name != name)
                keys_.push_back({section, name, p});
        }
        if (!next) break;
        p = next;
    }

    // Keys: the first line of a section with a name wins.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) {
        // The sort must be stable: equal keys stay in file order, so the unique below keeps the
        // first. FindValue's binary search relies on this same order.
        return a.section != b.section ? a.section < b.section : a.name < b.name;
    });
    keys_.erase(
        std::unique(keys_.begin(), keys_.end(),
                    [](const Key& a, const Key& b) { return a.section == b.section && a.name == b.name; }),
        keys_.end());

    // Headers sorted by text: the ones that begin with a prefix are one run
    // of that order, and a tree of minima gives the first of them in the file.
    const size_t n = headers_.size();
    for (size_t i = 0; i < n; ++i) {
        const std::string_view t = headers_[i].text;
        const size_t close = t.find(']');
        // emplace keeps the earlier entry, so of two headers with the same name the first in the
        // file wins.
        if (close != std::string_view::npos) exact_.emplace(t.substr(0, close), uint32_t(i));
    }
    sorted_.resize(n);
    for (size_t i = 0; i < n; ++i) sorted_[i] = uint32_t(i);
    std::stable_sort(sorted_.begin(), sorted_.end(),
                     [this](uint32_t a, uint32_t b) { return headers_[a].text < headers_[b].text; });
    // Leaves sit at n to 2n-1, and node i holds the smaller of nodes 2i and 2i+1. With sorted_ =
    // {2, 0, 1}, leaves 3, 4, 5 hold 2, 0, 1; node 2 becomes 0 and node 1 becomes 0.
    minTree_.assign(2 * n, UINT32_MAX);
    for (size_t i = 0; i < n; ++i) minTree_[n + i] = sorted_[i];
    for (size_t i = n; i-- > 1;) minTree_[i] = std::min(minTree_[2 * i], minTree_[2 * i + 1]);
}

int IniFile::FirstHeaderWith(std::string_view prefix) const {
    const size_t n = sorted_.size();
    auto below = [this, &prefix](uint32_t h) { return headers_[h].text.substr(0, prefix.size()) < prefix; };
    auto within = [this, &prefix](uint32_t h) { return headers_[h].text.substr(0, prefix.size()) == prefix; };
    // Cutting each text to the prefix's length keeps the sorted order, so both ends of the run can
    // be found by bisection. For headers "[Level2]" then "[Level1]" and prefix "Lev", the run is
    // {1, 0} and the result is 0, the first in the file.
    size_t lo = size_t(std::partition_point(sorted_.begin(), sorted_.end(), below) - sorted_.begin());
    size_t hi = size_t(std::partition_point(sorted_.begin() + std::ptrdiff_t(lo), sorted_.end(), within) -
                       sorted_.begin());
    uint32_t best = UINT32_MAX;
    // Walks the half-open range [lo, hi) up the tree, taking a node whenever its parent would
    // reach outside the range. An empty run leaves best untouched and gives -1.
    for (lo += n, hi += n; lo < hi; lo /= 2, hi /= 2) {
        if (lo & 1) best = std::min(best, minTree_[lo++]);
        if (hi & 1) best = std::min(best, minTree_[--hi]);
    }
    return best == UINT32_MAX ? -1 : int(best);
}

int IniFile::SectionIndex(const char* name) {
    // An empty name never follows the "[": no header holds it.
    if (!Data || !name || !*name) return -1;
    BuildIndex();
    // The exact header "[name]" first, else the first that begins with name.
    const std::string_view want(name);
    if (want.find(']') == std::string_view::npos) {
        const auto it = exact_.find(want);
        if (it != exact_.end()) return int(it->second);
    } else {
        // exact_ is cut at the first "]", so a name that holds one cannot be found there and is
        // searched as a prefix with its closing bracket.
        const int h = FirstHeaderWith(std::string(want) + "]");
        if (h >= 0) return h;
    }
    return FirstHeaderWith(want);
}

int IniFile::FindSection(const char* name) {
    // Cursor goes back to the start of the text whether or not the section exists.
    Cursor = Data;
    return SectionIndex(name) >= 0 ? 1 : 0;
}

int IniFile::SetSection(const char* name) {
    // The name is kept even when no header matches.
    Section = name ? name : "";
    return FindSection(name);
}

int IniFile::SetNumberedSection(const char* name) {
    if (!SetSection(name)) return 0;
    const std::string_view text = headers_[size_t(SectionIndex(name))].text;
    const size_t n = std::strlen(name);
    // Rejects a prefix match that stopped inside a number: "Level1" must not select "[Level10]",
    // where the next character is "0".
    return text.size() > n && std::isdigit(static_cast<unsigned char>(text[n])) ? 0 : 1;
}

// The result points into Line and lasts until Line is next filled. Null means a missing section or
// key, or a value that is empty or all spaces, so the getters use their default for each of these.
const char* IniFile::FindValue(const char* section, const char* key) {
    if (section) Section = section;
    if (!key) return nullptr;
    const int h = SectionIndex(Section.c_str());
    Cursor = h < 0 ? nullptr : headers_[size_t(h)].body;
    if (!Cursor) return nullptr;
    const std::string_view want(key);
    auto it =
        std::lower_bound(keys_.begin(), keys_.end(), std::pair<uint32_t, std::string_view>(uint32_t(h), want),
                         [](const Key& k, const std::pair<uint32_t, std::string_view>& w) {
                             return k.section != w.first ? k.section < w.first : k.name < w.second;
                         });
    if (it == keys_.end() || it->section != uint32_t(h) || it->name != want) {
        // Not in the section: the reader would have run to its end.
        Cursor = nullptr;
        const size_t next = size_t(h) + 1;
        if (next < headers_.size()) {
            // Cursor stands on the next header's line, as after reading up to it.
            Cursor = headers_[next].body;
        }
        return nullptr;
    }
    // Cursor moves past the key's line, so ReadLine continues with the line after it.
    Cursor = NextLine(it->line, Line);
    size_t eq = Line.find('=');
    if (eq == std::string::npos) return nullptr;
    size_t v = eq + 1;
    while (v < Line.size() && Line[v] == ' ') ++v;
    return v < Line.size() ? Line.c_str() + v : nullptr;
}

int IniFile::GetString(const char* section, const char* key, const char* def, char* out, int capacity) {
    if (!out || capacity <= 0) return 0;
    const char* v = FindValue(section, key);
    const char* src = v ? v : (def ? def : "");
    size_t len = std::strlen(src);
    // capacity counts the terminating zero; a longer text is cut.
    if (len > size_t(capacity - 1)) len = size_t(capacity - 1);
    std::memcpy(out, src, len);
    out[len] = 0;
    // Only a value from the file loses trailing spaces, and only after the cut: "ab cd" with
    // capacity 4 becomes "ab " and then "ab", returning 2. A default is copied with its spaces.
    if (v)
        while (len > 0 && out[len - 1] == ' ') out[--len] = 0;
    return int(len);
}

int IniFile::GetInt(const char* section, const char* key, int def) {
    const char* v = FindValue(section, key);
    if (!v) return def;
    errno = 0;
    // Text without a leading number gives 0, not def. strtoll saturates on overflow, so huge
    // values still reach the clamps below.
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
        // Clamping at each digit also keeps the next multiplication by 16 within 64 bits.
        if (x > UINT32_MAX) x = UINT32_MAX;  // clamp instead of wrapping
    }
    uint32_t u = uint32_t(x);
    // Negation is done unsigned, where wrapping is defined: "-0x10" becomes 0xFFFFFFF0 and returns
    // -16. Without a sign, "FFFFFFFF" returns -1.
    if (neg) u = 0u - u;
    return int32_t(u);
}

float IniFile::GetFloat(const char* section, const char* key, float def) {
    const char* v = FindValue(section, key);
    if (!v) return def;
    double d = std::strtod(v, nullptr);
    // Finite values beyond float's range are clamped, so "1e39" gives FLT_MAX; infinities and NaN
    // fail both tests and pass through.
    if (d > FLT_MAX && d <= DBL_MAX) return FLT_MAX;
    if (d < -FLT_MAX && d >= -DBL_MAX) return -FLT_MAX;
    return float(d);
}
