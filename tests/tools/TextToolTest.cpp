/*
 * Runs the text tool through the shell on small UTF-8 files and checks its exit status and the
 * exact bytes it writes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/DataTestSupport.h"

namespace fs = std::filesystem;
using wmtest::ReadFile;
using wmtest::WriteFile;

namespace {

int RunTextTool(const std::string& in, const std::string& out) {
    const std::string cmd = std::string("'") + WM_BINARY_DIR + "/tools/texttable/wm_texttool' --in '" + in +
                            "' --out '" + out + "' > /dev/null 2>&1";
    return std::system(cmd.c_str());
}

using TextToolTest = datatest::DataTest;

TEST_F(TextToolTest, Utf8BecomesUtf16leWithAByteOrderMark) {
    // "é" (2 bytes), "€" (3 bytes), U+1F600 (4 bytes, a surrogate pair).
    WriteFile("src.txt", "\xEF\xBB\xBF:>K=\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\n");
    ASSERT_EQ(RunTextTool("src.txt", "out/Texts/t.txt"), 0);
    // The length 20 is needed, as the text holds zero bytes; U+1F600 becomes D83D DE00, each low
    // byte first.
    const std::string expect = std::string("\xFF\xFE:\0>\0K\0=\0\xE9\0\xAC\x20\x3D\xD8\x00\xDE\n\0", 20);
    EXPECT_EQ(ReadFile("out/Texts/t.txt"), expect);
}

TEST_F(TextToolTest, InvalidUtf8FailsAndWritesNothing) {
    // In order: a cut sequence, an overlong form, a surrogate, a byte UTF-8 never uses, a stray
    // continuation byte.
    for (const char* bad : {"\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xFF", "ok\x80"}) {
        WriteFile("src.txt", std::string(":>K=") + bad);
        EXPECT_NE(RunTextTool("src.txt", "out.txt"), 0) << bad;
        EXPECT_FALSE(fs::exists("out.txt"));
    }
}

}  // namespace
