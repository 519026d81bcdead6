/*
 * Checks the log by reading back what reaches Log.txt. Each test starts from a log opened at a
 * fixed time, so the two header lines are known exactly and its own output begins at lines[2].
 */
#include "Engine/Core/Log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>

#include <string>
#include <thread>

#include "tests/support/TestSupport.h"

using wmtest::ReadFile;
using wmtest::ReadLines;

class LogTest : public wmtest::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        LogSetMirror(false);
        std::tm t{};
        // std::tm counts years from 1900 and months from 0, so month 2 is March and the header
        // reads 03/05/2024.
        t.tm_year = 2024 - 1900;
        t.tm_mon = 2;
        t.tm_mday = 5;
        t.tm_hour = 9;
        t.tm_min = 7;
        LogStart(&t);
    }
};

TEST_F(LogTest, HeaderPutsTheMonthFirstAndTheVersion) {
    EXPECT_EQ(ReadFile("Log.txt"), "Log start: 03/05/2024 09:07 \nVersion: 2.0\n");
}

TEST_F(LogTest, StartReplacesAnOldLog) {
    LogPrintf("old line\n");
    LogStart();
    EXPECT_EQ(ReadFile("Log.txt").find("old line"), std::string::npos);
}

// Percent signs inside an argument, or in the text given to LogWriteLine, must not be taken as
// formats.
TEST_F(LogTest, FormattedArgumentsAreWrittenLiterally) {
    LogPrintf("file %s\n", "%d%n%s");
    LogWriteLine("100% sure %x\n", 0);
    auto lines = ReadLines("Log.txt");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2], "file %d%n%s");
    EXPECT_EQ(lines[3], "100% sure %x");
}

// Levels are held within 0 to 63, so 70 indents like 63 (63 * 4 = 252 spaces) and -5 like 0.
TEST_F(LogTest, IndentIsFourSpacesPerLevelAndClamped) {
    struct Case {
        int level;
        size_t spaces;
    } cases[] = {{2, 8}, {0, 0}, {63, 252}, {70, 252}, {-5, 0}};
    for (const Case& c : cases) {
        LogSetIndent(c.level);
        LogPrintf("x\n");
        std::string last = ReadLines("Log.txt").back();
        EXPECT_EQ(last, std::string(c.spaces, ' ') + "x") << "level " << c.level;
    }
    // The indent outlives the test, so it is put back.
    LogSetIndent(0);
}

TEST_F(LogTest, OverlongLineIsCutTo4095) {
    std::string big(10000, 'a');
    LogPrintf("%s", big.c_str());
    std::string all = ReadFile("Log.txt");
    size_t header = std::string("Log start: 03/05/2024 09:07 \nVersion: 2.0\n").size();
    EXPECT_EQ(all.size() - header, 4095u);
}

TEST_F(LogTest, LinesFromTwoThreadsStayWhole) {
    auto writer = [](char c) {
        std::string s(200, c);
        for (int i = 0; i < 300; ++i) LogPrintf("%s\n", s.c_str());
    };
    std::thread a(writer, 'a'), b(writer, 'b');
    a.join();
    b.join();
    auto lines = ReadLines("Log.txt");
    ASSERT_EQ(lines.size(), 2u + 600u);
    // Mixed output would show as a wrong length or as both letters in one line.
    for (size_t i = 2; i < lines.size(); ++i) {
        ASSERT_EQ(lines[i].size(), 200u);
        EXPECT_TRUE(lines[i] == std::string(200, 'a') || lines[i] == std::string(200, 'b'));
    }
}

TEST_F(LogTest, AFifoInThePlaceOfTheLogHoldsNothingUp) {
    // mkfifo fails if the name is already taken.
    std::remove("Log.txt");
    ASSERT_EQ(mkfifo("Log.txt", 0644), 0);
    // Without a reader an ordinary open would wait forever.
    LogStart();
    LogPrintf("line %d\n", 1);
    LogWriteLine("another\n", 0);
    struct stat st {};
    ASSERT_EQ(lstat("Log.txt", &st), 0);
    // The log must not have replaced the FIFO with an ordinary file.
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}
