// The flow of a game: new games, the stage start sequence, warps, secret
// stages and back, the stage end, the win, the game's end.

#include <string>
#include <vector>

#include "Engine/Core/Process.h"
#include "play/Game.h"
#include "play/MenuSlots.h"
#include "play/Snapshot.h"
#include "tests/play/PlayFixture.h"
#include "tests/play/Replay.h"

namespace {

using playtest::PlayTest;
namespace fs = std::filesystem;

// What the game asked of the menus' slots.
std::vector<std::string> g_asked;

// Plays short scripted games and checks when the stage number changes, what the menus were asked
// for and what the session holds afterwards. The FlowTest cases work on the game's globals: Stages
// runs a script and notes the stage number frame by frame, while a callback may read or alter the
// game, and Changes reduces that list to the switches. Menu requests land in g_asked, emptied
// before each of these cases. The PlayTest cases call Game functions directly on records of their
// own, without a replay.
void RecordMenus() {
    g_asked.clear();
    PlayMenus = PlayMenuSlots{};
    PlayMenus.Open = [](MenuId id) {
        g_asked.push_back("open " + std::to_string(int(id)));
        return ProcessHandle{};
    };
    PlayMenus.ShowMessage = [](const MessageSpec& m) {
        g_asked.push_back(std::string(m.key) + " " + std::to_string(m.x) + " " + std::to_string(m.y));
        return ProcessHandle{};
    };
}

class FlowTest : public wmtest::DataDirTest {
protected:
    void SetUp() override {
        wmtest::DataDirTest::SetUp();
        ASSERT_TRUE(fs::exists(fs::path(WM_RUN_DIR) / "Wobblemunk.dat")) << "build the data first";
        RecordMenus();
    }
    void TearDown() override {
        PlayMenus = PlayMenuSlots{};
        wmtest::DataDirTest::TearDown();
    }
    // Runs the script text; each frame's stage number.
    std::vector<int> Stages(const std::string& text, const std::function<void(int)>& poke = {}) {
        replay::Script s;
        std::string error;
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns a vector.
        EXPECT_TRUE(replay::Parse(text, s, error)) << error;
        // One slot more than there are frames, so that the last of 40 frames is stages[40].
        std::vector<int> stages(size_t(s.frames) + 1, 0);
        replay::Run(s, [&](int f) {
            // Noted before poke runs, so a stage number changed by poke first shows in the next
            // frame's entry.
            stages[size_t(f)] = TheSession.LevelNumber.Get();
            if (poke) poke(f);
        });
        return stages;
    }
    // The frames at which the stage number changed, with the new number.
    static std::vector<std::pair<int, int>> Changes(const std::vector<int>& stages) {
        std::vector<std::pair<int, int>> out;
        // Starts with frame 2 against frame 1: slot 0 holds the initial 0, and the step from it to
        // the first stage is no switch.
        for (size_t f = 2; f < stages.size(); ++f)
            if (stages[f] != stages[f - 1]) out.push_back({int(f), stages[f]});
        return out;
    }
};

TEST_F(FlowTest, AWarpStartsTheNextStageAtOnceAndSkipsOnePerStart) {
    // (the castle's last_stage is 4: its win comes there)
    const auto stages = Stages("stage 5\nplayers 2 shared 1\nframes 80\nwarp 5 3\n");
    // Frame 4 is the last before the warp. The switches at 5, 34 and 64 are 29 and 30 frames
    // apart, so moving the point where a start sequence takes a warp moves these numbers.
    EXPECT_EQ(stages[4], 5);
    // 6 at once, then 7 and 8 at frame 30 of their start sequences.
    EXPECT_EQ(Changes(stages), (std::vector<std::pair<int, int>>{{5, 6}, {34, 7}, {64, 8}}));
    // The castle has no such stages: each still switches and finds its
    // vents, with the defaults of a missing level data file.
    EXPECT_TRUE(LogHasLine("File not found!"));
    EXPECT_TRUE(LogHasLine("Level switched to (7,0)"));
    EXPECT_TRUE(LogHasLine("Stage 8 starts with what its level data gave"));
}

TEST_F(FlowTest, AWarpLandingOnStageHundredStopsThere) {
    const auto stages = Stages("stage 98\nplayers 2 shared 1\nframes 120\nwarp 5 5\n");
    // Five warps from 98 would reach 103. Two are used, for 99 and 100, and the rest are dropped,
    // not kept for later.
    EXPECT_EQ(Changes(stages), (std::vector<std::pair<int, int>>{{5, 99}, {34, 100}}));
    EXPECT_EQ(TheSession.WarpsQueued, 0);
}

TEST_F(FlowTest, OnASecretStageAWarpOnlyClearsTheQueue) {
    const auto stages = Stages("stage 111\nplayers 1 shared 0\nframes 40\nwarp 5 3\n", [](int f) {
        // Fills the queue two frames before the scripted warp, so the 0 read at the end cannot
        // come from a queue that was empty all along.
        if (f == 3) TheSession.WarpsQueued = 4;
    });
    EXPECT_TRUE(Changes(stages).empty());
    EXPECT_EQ(stages[40], 111);
    EXPECT_EQ(TheSession.WarpsQueued, 0);
}

TEST_F(FlowTest, ASecretWarpGoesToTheNextSecretStageAndBackWithTheScores) {
    // This global counter picks the next secret stage; 0 makes it 111 whatever ran before.
    SecretIndex = 0;
    int stashedAt111 = -1, scoreAt111 = -1;
    int before[2] = {}, after[2] = {};
    // The castle has no stage 111: no monsters, so it is cleared in its
    // first frame of play (980) and left 1501 frames later.
    const int back = 980 + 1502;
    const auto stages = Stages(
        "stage 1\nplayers 2 shared 0\nframes 2500\nkey 70 0x39 down\nkey 72 0x39 up\nclear 80\n"
        "key 980 0x39 down\nkey 982 0x39 up\n",
        [&](int f) {
            // Set before the clear at frame 80, so the flag is up when the next stage is chosen
            // and both scores are there to be put aside.
            if (f == 75) {
                TheSession.SecretWarp = 1;
                TheSession.Heroes[0].score = 700;
                TheSession.Heroes[1].score = 300;
            }
            // Samples the last frame of the secret stage, 2481, and the first after it, 2482. Only
            // the difference is checked, so points won on the secret stage do not matter.
            if (f == back - 1 || f == back)
                for (int h = 0; h < 2; ++h) (f == back ? after : before)[h] = TheSession.Heroes[h].score;
            if (f == 900) {
                stashedAt111 = TheSession.StashedScores[0];
                scoreAt111 = TheSession.Heroes[0].score;
            }
        });
    const auto changes = Changes(stages);
    ASSERT_GE(changes.size(), 2u);
    EXPECT_EQ(changes[0], (std::pair<int, int>{80 + 801, 111}));
    EXPECT_EQ(changes[1], (std::pair<int, int>{back, 2}));  // the return: ReturnLevel + 1
    EXPECT_EQ(stashedAt111, 700);
    EXPECT_EQ(scoreAt111, 0);              // two players: both set aside
    EXPECT_EQ(after[0], before[0] + 700);  // given back on top of what the secret stage won
    EXPECT_EQ(after[1], before[1] + 300);
    EXPECT_EQ(TheSession.ScoresStashed, 0);
}

TEST_F(FlowTest, TheLastStageOpensTheWinMenuAndLoadsNothing) {
    const auto stages = Stages(
        "stage 1\nplayers 2 shared 1\nframes 900\nkey 70 0x39 down\nkey 72 0x39 up\nclear 80\n", [](int f) {
            // With last_stage at 2, clearing stage 1 already brings the win. The script runs to
            // frame 900, past frame 881 where the secret warp test, with the same keys and clear,
            // has switched stages.
            if (f == 1) TheWorld.Constants.last_stage = 2;
        });
    EXPECT_TRUE(Changes(stages).empty());
    int wins = 0;
    for (const std::string& a : g_asked) wins += a == "open " + std::to_string(int(MenuId::WinMenu));
    EXPECT_GE(wins, 1);
}

TEST_F(FlowTest, AKeyBeforeFrameSixtyDoesNotStartPlay) {
    int startingAt65 = -1, startingAt70 = -1;
    Stages("stage 1\nplayers 2 shared 1\nframes 70\nkey 40 0x39 down\nkey 42 0x39 up\nkey 69 0x1C down\n",
           [&](int f) {
               if (f == 65) startingAt65 = TheStage.LevelStarting;
               if (f == 70) startingAt70 = TheStage.LevelStarting;
           });
    EXPECT_EQ(startingAt65, 1);
    EXPECT_EQ(startingAt70, 0);  // Enter at 69, after frame 60 and the animation's end
}

TEST_F(FlowTest, NewGamesSetLivesAndTheJoinMessageAndForgetTheLastGame) {
    int pool = -1, own = -1, queued = -1, secretWarp = -1, returnLevel = -1, stage = -1;
    Stages("stage 3\nplayers 1 shared 0\nframes 40\n", [&](int f) {
        if (f == 2) {
            EXPECT_EQ(TheSession.Heroes[0].lives, int(TheWorld.Constants.lives_at_start));
            // Non-zero leftovers, so the zeros read after NewGame can only come from its reset.
            TheSession.WarpsQueued = 3;
            TheSession.SecretWarp = 1;
            TheSession.ReturnLevel = 9;
            Game::NewGame(ThePlay(), 1, 1, 1);
            pool = TheSession.SharedLives;
            own = TheSession.Heroes[0].lives + TheSession.Heroes[1].lives;
            queued = TheSession.WarpsQueued;
            secretWarp = TheSession.SecretWarp;
            returnLevel = TheSession.ReturnLevel;
            stage = TheSession.LevelNumber.Get();
        }
    });
    ASSERT_FALSE(g_asked.empty());
    EXPECT_EQ(g_asked[0], "P2_join 520 585");  // the one-player game
    EXPECT_EQ(pool, 8);                        // lives_at_start 4, doubled
    EXPECT_EQ(own, 0);
    EXPECT_EQ(queued, 0);
    EXPECT_EQ(secretWarp, 0);
    EXPECT_EQ(returnLevel, 0);
    EXPECT_EQ(stage, 1);
    int joins = 0;
    for (const std::string& a : g_asked) joins += a.rfind("P2_join", 0) == 0;
    EXPECT_EQ(joins, 1);  // the two-player game shows none
}

TEST(SecretStages, TheSixthSecretStageIsTheFirstAgain) {
    SecretIndex = 0;
    const int expected[] = {111, 112, 113, 114, 115, 111, 112};
    // The stages form a ring of five, so the sixth call gives 111 again and the seventh 112.
    for (int n : expected) EXPECT_EQ(Game::NextSecretLevel(), n);
    for (int n : {111, 115}) EXPECT_EQ(Game::IsSecretLevel(n), 1);
    for (int n : {110, 116, 1}) EXPECT_EQ(Game::IsSecretLevel(n), 0);
    SecretIndex = 0;
}

TEST_F(PlayTest, OnePlayersScoreIsNeverStashed) {
    session->Heroes[0].score = 500;
    session->SecretWarp = 1;
    Game::StashScores(*session);
    EXPECT_EQ(session->SecretWarp, 0);
    EXPECT_EQ(session->Heroes[0].score, 500);
    Game::ReturnStashedScores(*session);
    // Returned scores are added on top, so a score stashed here but left in place would read 1000.
    EXPECT_EQ(session->Heroes[0].score, 500);
}

class Idle : public Process {
public:
    int Update() override { return 1; }
};

TEST_F(PlayTest, EndingTheGameTakesItsMessagesOffTheScreenAndGivesScoresBack) {
    session->GameStarted = 1;
    session->TwoPlayers = 1;
    session->Heroes[1].score = 40;
    // With two players this takes hero two's 40 away; the 40 read at the end is what EndGame gave
    // back.
    Game::StashScores(*session);
    stage->HurryShown = 1;
    stage->HurryMessageHandle = PushProcess(new Idle, 0);
    session->PressKeyHandle = PushProcess(new Idle, 0);
    session->GameMessageHandle = PushProcess(new Idle, 0);
    const ProcessHandle handles[] = {stage->HurryMessageHandle, session->PressKeyHandle,
                                     session->GameMessageHandle};
    Game::EndGame(P(), 0);
    for (const ProcessHandle& h : handles) EXPECT_EQ(FindProcess(h), nullptr);
    EXPECT_EQ(stage->HurryShown, 0);
    EXPECT_EQ(session->GameStarted, 0);
    EXPECT_EQ(session->Heroes[1].score, 40);
    KillAllProcesses();
    Game::EndGame(P(), 0);  // again, with no game: nothing happens
}

TEST_F(PlayTest, AnEpisodeTheListDoesNotHoldStartsNothing) {
    // The log line shows an empty list, so number 3 is past its end: the call returns 0 and leaves
    // GameStarted alone.
    EXPECT_EQ(Game::LoadEpisode(P(), 3, 1), 0);
    EXPECT_EQ(session->GameStarted, 0);
    EXPECT_TRUE(LogHasLine("Load game episode 3 refused: the list holds 0"));
}

TEST_F(PlayTest, NothingFollowsStageTwoHundredFiftyFive) {
    session->LevelNumber.Set(255);
    // Compared with its own earlier value, as the count may already include captures from other
    // tests.
    const int captures = GameSnapshot::CaptureCount();
    Game::StartStage(P(), 256);
    EXPECT_EQ(session->LevelNumber.Get(), 255);
    EXPECT_EQ(GameSnapshot::CaptureCount(), captures);
}

}  // namespace
