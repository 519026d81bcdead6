/*
 * Small text helpers that share no state and report failure through a bool, leaving the message to
 * the caller except where Tokenize gives its own reason. Reading goes from raw file text to
 * keyword values, or from one source line to tokens and then to numbers. Writing goes the other
 * way: what NameToken produces, Tokenize reads back as one token with the same bytes, so a change
 * to the escapes in one must be matched in the other.
 */
#include "tools/levelc/SourceText.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace levelsrc {

namespace fs = std::filesystem;

std::string Lower(std::string s) {
    // tolower is undefined for negative values, which a plain char can hold for bytes above 0x7F,
    // hence the cast.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool Blank(char c) { return c == ' ' || c == '\t'; }

std::string ReadWhole(const fs::path& p, bool& ok) {
    std::ifstream f(p, std::ios::binary);
    ok = bool(f);
    // A missing file and an empty one both give an empty string; only ok tells them apart.
    return ok ? std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>())
              : std::string();
}

std::vector<std::string> ScriptValues(const std::string& text, const std::string& keyword) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Files are read in binary, so the carriage return of a CRLF ending is still on the line
        // here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t i = 0;
        while (i < line.size() && Blank(line[i])) ++i;
        if (i >= line.size() || line[i] != '*') continue;
        size_t j = i + 1;
        while (j < line.size() && (std::isalnum(static_cast<unsigned char>(line[j])) || line[j] == '_')) ++j;
        // The whole word is compared, ignoring case: with keyword ITEM, "*item Key" matches but
        // "*ITEMS 3" does not.
        if (Lower(line.substr(i + 1, j - i - 1)) != Lower(keyword)) continue;
        while (j < line.size() && Blank(line[j])) ++j;
        // The value keeps its inner blanks, and a keyword standing alone adds an empty string, so
        // there is one entry per matching line.
        std::string value = line.substr(j);
        while (!value.empty() && Blank(value.back())) value.pop_back();
        out.push_back(value);
    }
    return out;
}

// Tokens are appended to out without clearing it, and those read before an error stay there. A
// quote opens a quoted token only at the token's start; inside a plain token it is an ordinary
// character.
bool Tokenize(const std::string& line, std::vector<std::string>& out, std::string& why) {
    size_t i = 0;
    while (true) {
        while (i < line.size() && Blank(line[i])) ++i;
        if (i >= line.size()) return true;
        std::string tok;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c != '\\') {
                    tok += c;
                    continue;
                }
                // A backslash as the last character leaves closed false, so it is reported as an
                // unclosed quote.
                if (i >= line.size()) break;
                char e = line[i++];
                if (e == '\\' || e == '"') {
                    tok += e;
                } else if (e == 'x' && i + 2 <= line.size() &&
                           std::isxdigit(static_cast<unsigned char>(line[i])) &&
                           std::isxdigit(static_cast<unsigned char>(line[i + 1]))) {
                    tok += char(std::stoi(line.substr(i, 2), nullptr, 16));
                    i += 2;
                } else {
                    why = "unknown escape in quoted name";
                    return false;
                }
            }
            if (!closed) {
                why = "quoted name is not closed";
                return false;
            }
            // Without this check "a"b would quietly split into two tokens.
            if (i < line.size() && !Blank(line[i])) {
                why = "blank expected after a quoted name";
                return false;
            }
        } else {
            while (i < line.size() && !Blank(line[i])) tok += line[i++];
        }
        out.push_back(tok);
    }
}

bool Int(const std::string& s, int64_t lo, int64_t hi, int64_t& v) {
    size_t i = 0;
    bool neg = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
    int base = 10;
    // The sign was taken first, so -0x10 gives -16. A bare "0x" has no digits left and fails just
    // below.
    if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= s.size()) return false;
    uint64_t acc = 0;
    for (; i < s.size(); ++i) {
        int d;
        char c = s[i];
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && std::isxdigit(static_cast<unsigned char>(c)))
            d = std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
        else
            return false;
        acc = acc * uint64_t(base) + uint64_t(d);
        // Testing after each digit keeps acc far below the 64-bit limit, so a long run of digits
        // cannot wrap round into the range.
        if (acc > (uint64_t(1) << 40)) return false;
    }
    v = neg ? -int64_t(acc) : int64_t(acc);
    // v is already set when the range test fails, so use it only after a true result.
    return v >= lo && v <= hi;
}

bool Hex(const std::string& s, uint32_t& v) {
    // Eight digits fill 32 bits exactly. The length is not passed back, so a caller that must tell
    // six digits from eight has to look at the string.
    if (s.empty() || s.size() > 8) return false;
    v = 0;
    for (char c : s) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        v = v * 16 +
            uint32_t(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10);
    }
    return true;
}

// digits is a minimum width, padded with zeros: 10 with 2 digits gives "0A", while a larger value
// is not cut.
std::string HexText(uint32_t v, int digits) {
    char b[16];
    std::snprintf(b, sizeof b, "%0*X", digits, v);
    return b;
}

std::string NameToken(const std::string& name) {
    // An empty name has to be quoted, or it would vanish between the blanks.
    bool plain = !name.empty() && name[0] != '"';
    for (char c : name)
        if (Blank(c) || c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x21 ||
            static_cast<unsigned char>(c) > 0x7E)
            plain = false;
    if (plain) return name;
    std::string out = "\"";
    for (char c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u > 0x7E) {
            // A space stays as it is inside the quotes, but a tab becomes \x09. Two digits are
            // needed because Tokenize reads exactly two.
            out += "\\x" + HexText(u, 2);
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace levelsrc
