#include "tests/support/TestSupport.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "Engine/Core/DataFile.h"
#include "Engine/Core/Log.h"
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
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
}

void DataDirTest::SetUp() {
    TempDirTest::SetUp();
    LogSetMirror(false);
    LogStart();
    DataSources.Clear();
    DataSetLoadCallback(nullptr);
    DataResetLoadCount();
}

void DataDirTest::TearDown() {
    DataSources.Clear();
    DataSetLoadCallback(nullptr);
    TempDirTest::TearDown();
}

std::vector<std::string> DataDirTest::LogLines() { return ReadLines("Log.txt"); }

bool DataDirTest::LogHasLine(const std::string& line) {
    for (const auto& l : LogLines())
        if (l == line) return true;
    return false;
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
    std::string line;
    while (std::getline(f, line)) lines.push_back(line);
    return lines;
}

}  // namespace wmtest
