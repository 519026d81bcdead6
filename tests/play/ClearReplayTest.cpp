// The clearing replays (tests/play/replays/castle_clear_NNN.replay, made
// by the clear search): each clears its stage from the start by play, and
// the one of the episode's last stage ends on the win screen. Every
// shipped stage has one. A rule change that makes a stage unclearable
// fails here; the search finds new input (tests/play/README.md).

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>

#include "play/MenuSlots.h"
#include "play/Session.h"
#include "play/Stage.h"
#include "tests/play/Replay.h"
#include "tests/play/Stages.h"
#include "tests/support/TestSupport.h"
#include "world/World.h"

namespace fs = std::filesystem;

namespace {

const fs::path kReplays = fs::path(WM_SOURCE_DIR) / "tests/play/replays";

class ClearReplayTest : public wmtest::DataDirTest {
protected:
    void SetUp() override {
        wmtest::DataDirTest::SetUp();
        ASSERT_TRUE(fs::exists(fs::path(WM_RUN_DIR) / "Wobblemunk.dat")) << "build the data first";
    }
};

TEST_F(ClearReplayTest, EachClearsItsStageByPlayAndTheLastEndsOnTheWinScreen) {
    std::set<int> covered;
    for (const auto& entry : fs::directory_iterator(kReplays)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("castle_clear_", 0) != 0 || entry.path().extension() != ".replay") continue;
        replay::Script script;
        std::string error;
        ASSERT_TRUE(replay::Parse(wmtest::ReadFile(entry.path()), script, error)) << name << ": " << error;
        for (const replay::Event& e : script.events)
            EXPECT_EQ(e.kind, replay::Event::Key) << name << ": keys only, no warps or clears by decree";
        covered.insert(script.stage);

        // The stage's monsters all gone while it still runs, then the
        // stage left: the next stage, a secret one, or the win screen.
        int clearedAt = 0, leftAt = 0, lastStage = 0;
        bool win = false, gameOver = false;
        replay::Run(script, [&](int f) {
            lastStage = TheWorld.Constants.last_stage;
            const bool here = TheSession.LevelNumber.Get() == script.stage;
            if (here && !clearedAt && !TheStage.LevelStarting && TheStage.MonstersAlive == 0 &&
                TheStage.Frame > 0)
                clearedAt = f;
            win = win || Menus::IsOpen(MenuId::WinMenu);
            gameOver = gameOver || Menus::IsOpen(MenuId::GameOver);
            if (!leftAt && (!here || win)) leftAt = f;
        });
        EXPECT_GT(clearedAt, 0) << name << ": the stage is never cleared";
        EXPECT_GT(leftAt, clearedAt) << name << ": the cleared stage is never left";
        EXPECT_FALSE(gameOver) << name;
        if (script.stage == lastStage - 1)
            EXPECT_TRUE(win) << name << ": the last stage's clear opens no win screen";
        else
            EXPECT_FALSE(win) << name;
    }
    for (int stage : playtest::ShippedStages())
        EXPECT_TRUE(covered.count(stage))
            << "stage " << stage << " has no clearing replay: run the clear search";
}

}  // namespace
