// The clearing replays (tests/play/replays/castle_clear_NNN.replay, made
// by the clear search), one test a stage: ClearReplay.Stage001, ... Each
// replay gives its digests and clears its stage from the start by play;
// the episode's last stage ends on the win screen. A stage without its
// replay fails. A rule change that makes a stage unclearable fails here;
// the search finds new input (tests/play/README.md). WM_REPLAY_RECORD=1
// rewrites the digests of a replay that still clears.

#include "tests/play/soak/StageTests.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "play/MenuSlots.h"
#include "play/Session.h"
#include "play/Stage.h"
#include "tests/play/runs/Replay.h"
#include "tests/support/TestSupport.h"
#include "world/World.h"

namespace fs = std::filesystem;

namespace {

class ClearReplay : public wmtest::DataDirTest {
public:
    explicit ClearReplay(int stage) : stage_(stage) {}

    void TestBody() override {
        ASSERT_NO_FATAL_FAILURE(wmtest::RequireShippedPack());
        char name[64];
        std::snprintf(name, sizeof name, "castle_clear_%03d.replay", stage_);
        const fs::path file = fs::path(WM_SOURCE_DIR) / "tests/play/replays" / name;
        ASSERT_TRUE(fs::exists(file))
            << "stage " << stage_ << " has no clearing replay: run the clear search";
        replay::Script script;
        std::string error;
        ASSERT_TRUE(replay::Parse(wmtest::ReadFile(file), script, error)) << name << ": " << error;
        ASSERT_EQ(script.stage, stage_) << name;
        for (const replay::Event& e : script.events)
            EXPECT_EQ(e.kind, replay::Event::Key) << name << ": keys only, no warps or clears by decree";

        // The stage's monsters all gone while it still runs, then the
        // stage left: the next stage, a secret one, or the win screen.
        int clearedAt = 0, leftAt = 0, lastStage = 0;
        bool win = false, gameOver = false;
        const auto digests = replay::Run(script, [&](int f) {
            lastStage = TheWorld.Constants.last_stage;
            const bool here = TheSession.LevelNumber.Get() == stage_;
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
        if (stage_ == lastStage - 1)
            EXPECT_TRUE(win) << name << ": the last stage's clear opens no win screen";
        else
            EXPECT_FALSE(win) << name;
        if (std::getenv("WM_REPLAY_RECORD")) {
            if (clearedAt && leftAt > clearedAt)
                wmtest::WriteFile(file, replay::WithDigests(script, digests));
            return;
        }
        for (size_t i = 0; i < script.expects.size(); ++i)
            EXPECT_EQ(digests[i], script.expects[i].digest)
                << name << " frame " << script.expects[i].frame
                << " (after an intended rule change: WM_REPLAY_RECORD=1, or the clear search)";
    }

private:
    int stage_;
};

}  // namespace

testing::Test* MakeClearReplayTest(int stage) { return new ClearReplay(stage); }
