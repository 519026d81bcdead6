#pragma once
// Helpers of the data-file tests: a fresh directory with its own log and an
// empty source list (and, where asked, default settings), and small load/pack
// helpers.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Engine/Core/DataFile.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Settings.h"
#include "tests/support/TestSupport.h"
#include "tools/packtool/PackWriter.h"

namespace datatest {

using DataTest = wmtest::DataDirTest;

// A data test that starts and ends with the settings at their defaults.
class SettingsDataTest : public DataTest {
protected:
    void SetUp() override {
        DataDirTest::SetUp();
        ResetSettingsToDefaults();
    }
    void TearDown() override {
        ResetSettingsToDefaults();
        DataDirTest::TearDown();
    }
};

// The file's bytes as DataLoadFile gives them, or nothing.
inline std::optional<std::string> LoadAsString(const char* name) {
    FileBuffer b = DataLoadFile(name);
    if (!b) return std::nullopt;
    std::string s(b, size_t(DataGetFileSize()));
    DataFreeFile(b);
    return s;
}

inline void WritePack(const std::string& path, const std::vector<packwriter::Entry>& entries) {
    std::string bytes;
    ASSERT_TRUE(packwriter::BuildPack(entries, bytes));
    wmtest::WriteFile(path, bytes);
}

}  // namespace datatest
