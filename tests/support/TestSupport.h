#pragma once
// Shared test helpers: a fresh temporary working directory per test (with
// the log and data sources reset where asked), the null backend reset to a
// known clock, and small file helpers.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace wmtest {

// Each test runs in its own empty directory (the game's files are relative
// to the working directory); the previous one is restored afterwards.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    const std::filesystem::path& Dir() const { return dir_; }

private:
    std::filesystem::path dir_;
    std::filesystem::path old_;
};

// A fresh directory with its own log (not mirrored to the console) and no
// data sources, load callback or load count left over from another test.
// It uses the engine's core: wm_test_support_core (DataDirTest.cpp).
class DataDirTest : public TempDirTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The log's lines so far, and whether one of them is exactly `line`.
    static std::vector<std::string> LogLines();
    static bool LogHasLine(const std::string& line);
};

// The pack the build made (build/run/Wobblemunk.dat), which tests over the
// shipped data read. RequireShippedPack is a fatal failure when it is not
// built; AddShippedPack adds it as the game does, under "Data\", after
// the sources already added. Callers wrap them in ASSERT_NO_FATAL_FAILURE.
// Both use the engine's core: wm_test_support_core (DataDirTest.cpp).
std::filesystem::path ShippedPack();
void RequireShippedPack();
void AddShippedPack();

void WriteFile(const std::filesystem::path& p, const std::string& bytes);
// A 24-bit BMP of w x h pixels, each 0xRRGGBB from rgb(x, y), to look at.
void WriteBmp24(const std::filesystem::path& p, int w, int h, const std::function<uint32_t(int, int)>& rgb);
std::string ReadFile(const std::filesystem::path& p);
std::vector<std::string> ReadLines(const std::filesystem::path& p);

}  // namespace wmtest
