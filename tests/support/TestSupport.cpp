/*
 * Gives each test a new working directory and a reset null platform, then goes back and deletes
 * the directory. The file helpers take relative paths, so they act inside it. They report no
 * stream errors: a file that cannot be opened reads as empty.
 */
#include "tests/support/TestSupport.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/null/NullPlatform.h"

namespace fs = std::filesystem;

namespace wmtest {

void TempDirTest::SetUp() {
    old_ = fs::current_path();
    std::string tmpl = (fs::temp_directory_path() / "wmtest-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    char* made = mkdtemp(buf.data());
    ASSERT_NE(made, nullptr);
    dir_ = made;
    fs::current_path(dir_);
    nullplat::Reset(0);
}

void TempDirTest::TearDown() {
    fs::current_path(old_);
    std::error_code ec;
    // A test may have taken its own rights to the directory away; without them the removal would
    // fail.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
}

void WriteFile(const fs::path& p, const std::string& bytes) {
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary);
    f.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string ReadFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

std::vector<std::string> ReadLines(const fs::path& p) {
    std::vector<std::string> lines;
    std::ifstream f(p, std::ios::binary);
    // A closing newline adds no empty line, and a carriage return stays in the text.
    std::string line;
    while (std::getline(f, line)) lines.push_back(line);
    return lines;
}

void WriteBmp24(const fs::path& p, int w, int h, const std::function<uint32_t(int, int)>& rgb) {
    if (w <= 0 || h <= 0) return;
    // Rows are padded to four bytes: 5 pixels take 15, stored as 16.
    const int row = (w * 3 + 3) & ~3;
    std::string b(54 + size_t(row) * size_t(h), '\0');
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, uint32_t(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(w));
    put32(22, uint32_t(h));
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = rgb(x, y);
            // Rows are stored bottom up: with w 5 and h 2, row 0 starts at 54 + 16 = 70.
            const size_t at = 54 + size_t(h - 1 - y) * size_t(row) + size_t(x) * 3;
            b[at] = char(c & 0xFF);
            b[at + 1] = char((c >> 8) & 0xFF);
            b[at + 2] = char((c >> 16) & 0xFF);
        }
    WriteFile(p, b);
}

}  // namespace wmtest
