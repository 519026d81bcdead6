// The data-dir setup of every test above the platform (the engine's log and
// data sources reset around a fresh directory) and the shipped pack. A
// library of its own (wm_test_support_core), so the platform's tests link
// no engine.

#include <gtest/gtest.h>

#include <filesystem>

#include "Engine/Core/DataFile.h"
#include "Engine/Core/Log.h"
#include "tests/support/TestSupport.h"

namespace wmtest {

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

std::filesystem::path ShippedPack() { return std::filesystem::path(WM_RUN_DIR) / "Wobblemunk.dat"; }

void RequireShippedPack() { ASSERT_TRUE(std::filesystem::exists(ShippedPack())) << "build the data first"; }

void AddShippedPack() {
    ASSERT_NO_FATAL_FAILURE(RequireShippedPack());
    ASSERT_NE(DataAddSource(ShippedPack().c_str(), "Data\\", 1), 0) << ShippedPack();
}

}  // namespace wmtest
