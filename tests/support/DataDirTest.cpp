// The data-dir setup of every test above the platform: the engine's log and
// data sources reset around a fresh directory. A library of its own
// (wm_test_support_core), so the platform's tests link no engine.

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

}  // namespace wmtest
