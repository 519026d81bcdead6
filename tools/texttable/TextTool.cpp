// wm_texttool --in SOURCE --out FILE
//
// Converts the UTF-8 text table source into UTF-16LE with a byte-order mark,
// the form the game reads. Invalid UTF-8 stops the build with the line
// number, so a bad edit never ships as garbled text. The output is written
// to a temporary file and renamed.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "tools/common/WriteThrough.h"

namespace {

void Put16(std::string& out, uint32_t u) {
    out.push_back(char(u & 0xFF));
    out.push_back(char((u >> 8) & 0xFF));
}

// False at the first invalid sequence; line receives its line number.
bool Utf8ToUtf16le(const std::string& in, std::string& out, int& line) {
    line = 1;
    size_t i = 0;
    while (i < in.size()) {
        uint8_t c = uint8_t(in[i]);
        uint32_t cp;
        int extra;
        if (c < 0x80) {
            cp = c;
            extra = 0;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1Fu;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0Fu;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07u;
            extra = 3;
        } else {
            return false;
        }
        if (extra > 0 && i + size_t(extra) >= in.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            uint8_t cc = uint8_t(in[i + size_t(k)]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        static const uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            Put16(out, 0xD800 + (cp >> 10));
            Put16(out, 0xDC00 + (cp & 0x3FF));
        } else {
            Put16(out, cp);
        }
        if (cp == '\n') ++line;
        i += size_t(extra) + 1;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string in, out;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--in")
            in = argv[i + 1];
        else if (a == "--out")
            out = argv[i + 1];
    }
    if (in.empty() || out.empty()) {
        std::fprintf(stderr, "usage: wm_texttool --in SOURCE --out FILE\n");
        return 2;
    }
    std::ifstream f(in, std::ios::binary);
    if (!f) {
        std::fprintf(stderr, "wm_texttool: cannot read %s\n", in.c_str());
        return 1;
    }
    std::string src((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // A UTF-8 byte-order mark in the source is not text.
    if (src.compare(0, 3, "\xEF\xBB\xBF") == 0) src.erase(0, 3);
    std::string wide;
    Put16(wide, 0xFEFF);
    int line = 0;
    if (!Utf8ToUtf16le(src, wide, line)) {
        std::fprintf(stderr, "%s:%d: invalid UTF-8\n", in.c_str(), line);
        return 1;
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(fs::path(out).parent_path(), ec);
    return toolfile::WriteThrough("wm_texttool", out, wide) ? 0 : 1;
}
