// The progress file of a loading phase is written whole through a temporary
// file of its own: whatever stands under another temporary name beside it
// (a FIFO, a folder) neither blocks the write nor is touched.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "Engine/Core/DataFile.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/StringTable.h"
#include "Engine/Graphics/Font.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Graphics/LoadScreen.h"
#include "tests/engine/graphics/LoadScreenFixture.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

class ProgressFile : public loadtest::LoadScreenFixture {};

TEST_F(ProgressFile, AFifoUnderATemporaryNameBlocksNothing) {
    fs::create_directories("Data");
    ASSERT_EQ(mkfifo("Data/engine_progress.ini.tmp", 0644), 0);
    fs::create_directory("Data/engine_progress.ini.wm-tmp-XXXXXX");
    BeginLoading("Data\\engine_progress.ini", u"Loading");
    EndLoading("Data\\engine_progress.ini");
    EXPECT_EQ(wmtest::ReadFile("Data/engine_progress.ini"), "0.");
    EXPECT_TRUE(fs::is_fifo("Data/engine_progress.ini.tmp"));
    EXPECT_TRUE(fs::is_directory("Data/engine_progress.ini.wm-tmp-XXXXXX"));
    int entries = 0;
    for (const auto& e : fs::directory_iterator("Data")) entries += 1, (void)e;
    EXPECT_EQ(entries, 3);
}

}  // namespace
