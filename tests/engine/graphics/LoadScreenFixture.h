#pragma once
// A test of the loading screen: graphics up in a fresh data directory, and
// afterwards the screen, its font, the text table and graphics released.

#include "Engine/Core/DataFile.h"
#include "Engine/Core/StringTable.h"
#include "Engine/Graphics/Font.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Graphics/LoadScreen.h"
#include "tests/support/TestSupport.h"

namespace loadtest {

class LoadScreenFixture : public wmtest::DataDirTest {
protected:
    void SetUp() override {
        DataDirTest::SetUp();
        ASSERT_EQ(Graphics::Init(800, 600, 0, 0), 1);
    }
    void TearDown() override {
        DataSetLoadCallback(nullptr);
        LoadScreenInstance.Release();
        LoadScreenInstance.eyes.Clear();
        Fonts[0].Free();
        Texts.Clear();
        Graphics::Release();
        DataDirTest::TearDown();
    }
};

}  // namespace loadtest
