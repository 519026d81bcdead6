#pragma once
// Shared test helpers: a fresh temporary working directory per test, the
// null backend reset to a known clock, and small file helpers.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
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

void WriteFile(const std::filesystem::path& p, const std::string& bytes);
std::string ReadFile(const std::filesystem::path& p);
std::vector<std::string> ReadLines(const std::filesystem::path& p);

}  // namespace wmtest
