// Replays: scripted games from tests/play/replays give the same state
// digest on every run, in every build, on every machine.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "play/Session.h"
#include "play/Stage.h"
#include "tests/play/runs/Replay.h"
#include "tests/support/TestSupport.h"
#include "world/World.h"

namespace fs = std::filesystem;

namespace {

const fs::path kReplays = fs::path(WM_SOURCE_DIR) / "tests/play/replays";

replay::Script Load(const fs::path& file) {
    replay::Script s;
    std::string error;
    EXPECT_TRUE(replay::Parse(wmtest::ReadFile(file), s, error)) << file << ": " << error;
    return s;
}

class ReplayTest : public wmtest::DataDirTest {
protected:
    void SetUp() override {
        wmtest::DataDirTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(wmtest::RequireShippedPack());
    }
};

TEST_F(ReplayTest, EveryReplayGivesItsDigestsTwice) {
    const bool record = std::getenv("WM_REPLAY_RECORD") != nullptr;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(kReplays)) {
        if (entry.path().extension() != ".replay") continue;
        // The clearing replays are long and one a stage: each is its own
        // test (ClearReplay.StageNNN in tests/play/soak), checking its digests.
        if (entry.path().filename().string().rfind("castle_clear_", 0) == 0) continue;
        ++files;
        const replay::Script script = Load(entry.path());
        const auto first = replay::Run(script);
        const auto second = replay::Run(script);
        EXPECT_EQ(first, second) << entry.path();
        if (record) {
            wmtest::WriteFile(entry.path(), replay::WithDigests(script, first));
            continue;
        }
        for (size_t i = 0; i < script.expects.size(); ++i)
            EXPECT_EQ(first[i], script.expects[i].digest)
                << entry.path().filename() << " frame " << script.expects[i].frame
                << " (after an intended rule change: WM_REPLAY_RECORD=1)";
    }
    EXPECT_GT(files, 0);
}

// What the castle replay does, frame by frame.
struct Seen {
    int stage = 0, starting = 0, monsters = 0, heroes = 0, warps = 0;
    bool leftLevelGone = false, currentIsGrids = false;
    float hero1x = 0, hero2x = 0;
    uint32_t frame = 0;
};

TEST_F(ReplayTest, TheCastleStartRunsTheStageFlow) {
    const replay::Script script = Load(kReplays / "castle_start.replay");
    std::vector<Seen> seen(size_t(script.frames) + 1);
    replay::Run(script, [&](int f) {
        Seen& s = seen[size_t(f)];
        s.stage = TheSession.LevelNumber.Get();
        s.starting = TheStage.LevelStarting;
        s.frame = TheStage.Frame;
        s.warps = TheSession.WarpsQueued;
        for (int i = 0; i < kMaxCreatures; ++i) {
            const Creature& c = TheStage.Creatures[i];
            if (!c.kind) continue;
            if (i < kFirstMonsterSlot)
                ++s.heroes;
            else
                ++s.monsters;
        }
        // The stage load's own level never becomes current: the switch
        // destroys the level left, and the current one is the grid's.
        s.leftLevelGone = !TheWorld.WorldGrid[0];
        s.currentIsGrids = TheWorld.CurrentLevel && TheWorld.IsGridLevel(TheWorld.CurrentLevel);
        s.hero1x = TheStage.Creatures[0].x;
        s.hero2x = TheStage.Creatures[1].x;
    });
    // Stage 1 loaded; heroes and its four monsters come at frame 30.
    EXPECT_EQ(seen[1].stage, 1);
    EXPECT_EQ(seen[29].heroes + seen[29].monsters, 0);
    EXPECT_EQ(seen[30].heroes, 2);
    EXPECT_EQ(seen[30].monsters, 4);
    // The fire key at 70 starts play: the frame restarts.
    EXPECT_EQ(seen[69].starting, 1);
    EXPECT_EQ(seen[70].starting, 0);
    EXPECT_EQ(seen[70].frame, 0u);
    EXPECT_EQ(seen[75].frame, 5u);
    // Player 1's right key moves hero 1 right, the left key back.
    EXPECT_GT(seen[149].hero1x, seen[91].hero1x + 50);
    EXPECT_LT(seen[189].hero1x, seen[161].hero1x - 20);
    EXPECT_LT(seen[199].hero2x, seen[171].hero2x - 20);
    // The warp: stage 2 at once, its start sequence again.
    EXPECT_EQ(seen[219].stage, 1);
    EXPECT_EQ(seen[220].stage, 2);
    EXPECT_EQ(seen[220].starting, 1);
    EXPECT_FALSE(seen[219].leftLevelGone);
    EXPECT_TRUE(seen[220].leftLevelGone);
    EXPECT_TRUE(seen[220].currentIsGrids);
    EXPECT_TRUE(seen[1].currentIsGrids);
    EXPECT_EQ(seen[250].monsters, 5);
    EXPECT_EQ(seen[300].starting, 0);
    // No monster left: 800 frames later stage 3 starts.
    EXPECT_EQ(seen[320].monsters, 0);
    // (the deadline is set in the frame the last one goes, 320)
    EXPECT_EQ(seen[320 + 800].stage, 2);
    EXPECT_EQ(seen[320 + 801].stage, 3);
    EXPECT_EQ(seen[320 + 801].starting, 1);
}

TEST_F(ReplayTest, JoysticksSteerTheHeroes) {
    const replay::Script script = Load(kReplays / "castle_joysticks.replay");
    float x1[201] = {}, x2[201] = {}, y1[201] = {};
    int starting[201] = {};
    replay::Run(script, [&](int f) {
        x1[f] = TheStage.Creatures[0].x;
        x2[f] = TheStage.Creatures[1].x;
        y1[f] = TheStage.Creatures[0].y;
        starting[f] = TheStage.LevelStarting;
    });
    EXPECT_EQ(starting[69], 1);
    EXPECT_EQ(starting[70], 0);  // the fire button
    EXPECT_GT(x1[119], x1[81] + 50);
    EXPECT_LT(x2[139], x2[81] - 50);
    float top = y1[120];
    for (int f = 121; f < 160; ++f) top = std::min(top, y1[f]);
    EXPECT_LT(top, y1[119] - 20);  // the jump button
}

}  // namespace
