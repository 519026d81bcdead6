#pragma once
// A test of the process manager: an empty manager and fresh input around a
// fresh directory, the manager emptied again afterwards.

#include "Engine/Core/Input.h"
#include "Engine/Core/Process.h"
#include "tests/support/TestSupport.h"

namespace proctest {

class ProcessManagerTest : public wmtest::TempDirTest {
protected:
    void SetUp() override {
        wmtest::TempDirTest::SetUp();
        ProcessManagerReset();
        Input::Reset();
    }
    void TearDown() override {
        ProcessManagerReset();
        wmtest::TempDirTest::TearDown();
    }
};

}  // namespace proctest
