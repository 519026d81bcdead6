// The flow of a game: new games, the stage start sequence, warps, secret
// stages and back, the stage end, the win, the game's end.

#include <cmath>
#include <string>
#include <vector>

#include "Engine/Core/Process.h"
#include "play/Game.h"
#include "play/MenuSlots.h"
#include "play/Messages.h"
#include "play/PlayRun.h"
#include "play/Snapshot.h"
#include "tests/play/PlayFixture.h"
#include "tests/play/runs/Replay.h"

namespace {

using playtest::PlayTest;
namespace fs = std::filesystem;

// What the game asked of the menus' slots.
std::vector<std::string> g_asked;

// Drives whole games through short scripts and checks which stage is shown at which frame, and
// what is carried over or dropped between stages. Most tests pass a script to Stages, which
// records the stage number each frame and then lets a poke callback read or alter the game's
// globals; Changes reduces that record to the switches. Requests to the menus are caught here as
// text and answered with an empty handle, so no menu opens. Tests built on PlayTest call the Game
// functions directly instead.
void RecordMenus() {
    g_asked.clear();
    PlayMenus = PlayMenuSlots{};
    PlayMenus.Open = [](MenuId id) {
        g_asked.push_back("open " + std::to_string(int(id)));
        return ProcessHandle{};
    };
    PlayMenus.ShowMessage = [](const MessageLook& m) {
        g_asked.push_back(std::string(m.key) + " " + std::to_string(m.x) + " " + std::to_string(m.y));
        return ProcessHandle{};
    };
}

class FlowTest : public wmtest::DataDirTest {
protected:
    void SetUp() override {
        wmtest::DataDirTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(wmtest::RequireShippedPack());
        RecordMenus();
    }
    void TearDown() override {
        // The slots are global, so the handlers are removed before another test can call them.
        PlayMenus = PlayMenuSlots{};
        wmtest::DataDirTest::TearDown();
    }
    // Runs the script text; each frame's stage number.
    std::vector<int> Stages(const std::string& text, const std::function<void(int)>& poke = {}) {
        replay::Script s;
        std::string error;
        EXPECT_TRUE(replay::Parse(text, s, error)) << error;
        // Frames are numbered from 1, so slot 0 stays an unused filler.
        std::vector<int> stages(size_t(s.frames) + 1, 0);
        replay::Run(s, [&](int f) {
            // Recorded before poke runs, so a stage change made by poke shows from the next frame
            // on.
            stages[size_t(f)] = TheSession.LevelNumber.Get();
            if (poke) poke(f);
        });
        return stages;
    }
    // The frames at which the stage number changed, with the new number.
    static std::vector<std::pair<int, int>> Changes(const std::vector<int>& stages) {
        std::vector<std::pair<int, int>> out;
        // Starts at 2 because comparing frame 1 with the filler 0 would report a change that never
        // happened.
        for (size_t f = 2; f < stages.size(); ++f)
            if (stages[f] != stages[f - 1]) out.push_back({int(f), stages[f]});
        return out;
    }
};

TEST_F(FlowTest, AWarpStartsTheNextStageAtOnceAndSkipsOnePerStart) {
    // (past the castle's last_stage, 23, whose win would come first)
    const auto stages = Stages("stage 25\nplayers 2 shared 1\nframes 80\nwarp 5 3\n");
    // Shows that the game stood on the script's stage until the frame before the warp, which
    // Changes alone does not tell.
    EXPECT_EQ(stages[4], 25);
    // 26 at once, then 27 and 28 at frame 30 of their start sequences.
    EXPECT_EQ(Changes(stages), (std::vector<std::pair<int, int>>{{5, 26}, {34, 27}, {64, 28}}));
    // The castle has no such stages: each still switches and finds its
    // vents, with the defaults of a missing level data file.
    EXPECT_TRUE(LogHasLine("File not found!"));
    EXPECT_TRUE(LogHasLine("Level switched to (7,2)"));
    EXPECT_TRUE(LogHasLine("Stage 28 starts with what its level data gave"));
}

TEST_F(FlowTest, EachStageStartsItsStartAnimationFromTheFirstFrame) {
    AnimState atEnd, afterWarp;
    int readyAfterWarp = -1;
    Stages("stage 1\nplayers 2 shared 1\nframes 91\nkey 70 0x39 down\nkey 72 0x39 up\nwarp 91 1\n",
           [&](int f) {
               // The last frame before the warp, so it holds the old stage's finished animation.
               if (f == 90) atEnd = TheStage.LevelStartAnimState;
               if (f == 91) {
                   afterWarp = TheStage.LevelStartAnimState;
                   readyAfterWarp = TheStage.LevelStartReady;
               }
           });
    // Without this the later check for a frame of at most 1 would also pass on an animation that
    // never moved.
    ASSERT_GT(atEnd.frame, 1);  // the first stage's ran to its end
    EXPECT_EQ(afterWarp.sequence, atEnd.sequence);
    EXPECT_LE(afterWarp.frame, 1);
    EXPECT_EQ(readyAfterWarp, 0);
}

TEST_F(FlowTest, AWarpLandingOnStageHundredStopsThere) {
    const auto stages = Stages("stage 98\nplayers 2 shared 1\nframes 120\nwarp 5 5\n");
    EXPECT_EQ(Changes(stages), (std::vector<std::pair<int, int>>{{5, 99}, {34, 100}}));
    // Five warps were queued and two were used, 98 to 99 to 100; the other three must be dropped,
    // not left waiting.
    EXPECT_EQ(TheSession.WarpsQueued, 0);
}

TEST_F(FlowTest, OnASecretStageAWarpOnlyClearsTheQueue) {
    const auto stages = Stages("stage 111\nplayers 1 shared 0\nframes 40\nwarp 5 3\n", [](int f) {
        // Leaves warps waiting before the one at frame 5, so that the final zero shows a real
        // clearing.
        if (f == 3) TheSession.WarpsQueued = 4;
    });
    EXPECT_TRUE(Changes(stages).empty());
    // An empty change list would fit any constant stage, so the number itself is checked too.
    EXPECT_EQ(stages[40], 111);
    EXPECT_EQ(TheSession.WarpsQueued, 0);
}

TEST_F(FlowTest, ASecretWarpGoesToTheNextSecretStageAndBackWithTheScores) {
    // The secret stage counter is global and outlives a game; 0 makes the next secret stage 111.
    ThePlayRun.SecretIndex = 0;
    int stashedAt111 = -1, scoreAt111 = -1;
    int before[2] = {}, after[2] = {};
    // Stage 111's monsters go in its first frame of play after 980, so it
    // is cleared there and left 1501 frames later.
    const int back = 980 + 1502;
    const auto stages = Stages(
        "stage 1\nplayers 2 shared 0\nframes 2500\nkey 70 0x39 down\nkey 72 0x39 up\nclear 80\n"
        "key 980 0x39 down\nkey 982 0x39 up\nclear 981\n",
        [&](int f) {
            // Play has begun with the key at 70 and the stage is cleared at 80, so the flag and
            // scores are in place before the stage ends.
            if (f == 75) {
                TheSession.SecretWarp = 1;
                TheSession.Heroes[0].score = 700;
                TheSession.Heroes[1].score = 300;
            }
            // Samples both sides of the return. Taking the difference lets points won on the
            // secret stage cancel out: only the stashed 700 and 300 may be added.
            if (f == back - 1 || f == back)
                for (int h = 0; h < 2; ++h) (f == back ? after : before)[h] = TheSession.Heroes[h].score;
            if (f == 900) {
                stashedAt111 = TheSession.StashedScores[0];
                scoreAt111 = TheSession.Heroes[0].score;
            }
        });
    const auto changes = Changes(stages);
    // Fatal, because the next lines index the first two changes.
    ASSERT_GE(changes.size(), 2u);
    EXPECT_EQ(changes[0], (std::pair<int, int>{80 + 801, 111}));
    EXPECT_EQ(changes[1], (std::pair<int, int>{back, 2}));  // the return: ReturnLevel + 1
    EXPECT_EQ(stashedAt111, 700);
    EXPECT_EQ(scoreAt111, 0);              // two players: both set aside
    EXPECT_EQ(after[0], before[0] + 700);  // given back on top of what the secret stage won
    EXPECT_EQ(after[1], before[1] + 300);
    EXPECT_EQ(TheSession.ScoresStashed, 0);
}

TEST_F(FlowTest, ASecretWarpOnASecretStageStillLeadsBackToTheStageFirstLeft) {
    // With the counter at 1 the next secret stage is 112.
    ThePlayRun.SecretIndex = 1;
    // Fire every 20 frames starts each stage; a secret stage loses its
    // monsters in its first frame of play and its deadline is brought near.
    std::string script = "stage 111\nplayers 1 shared 0\nframes 600\n";
    for (int f = 70; f < 600; f += 20)
        script += "key " + std::to_string(f) + " 0x39 down\nkey " + std::to_string(f + 2) + " 0x39 up\n";
    const auto stages = Stages(script, [](int f) {
        // The script begins on 111 instead of arriving from a normal stage, so the stage to return
        // to is set by hand. It must survive the move to 112 for the final stage to be 7 + 1 = 8.
        if (f == 2) TheSession.ReturnLevel = 7;
        if (TheStage.LevelStarting) return;
        for (int i = kFirstMonsterSlot; i < kMaxCreatures; ++i)
            if (TheStage.Creatures[i].kind) FreeCreature(TheStage, TheStage.Creatures[i]);
        // Asked for only on 111, so that the end of 112 leads back rather than to a third secret
        // stage.
        if (TheSession.LevelNumber.Get() == 111) TheSession.SecretWarp = 1;
        // Only ever brings the deadline closer. At frame 100 a deadline of 1600 becomes 105, and
        // at 101 it stays, since 105 is not above 106; setting it unconditionally would push it
        // ahead every frame and the stage would never end.
        if (TheStage.LevelEndFrame > TheStage.Frame + 5) TheStage.LevelEndFrame = TheStage.Frame + 5;
    });
    const auto changes = Changes(stages);
    ASSERT_GE(changes.size(), 2u);
    EXPECT_EQ(changes[0].second, 112);  // the next secret stage
    EXPECT_EQ(changes[1].second, 8);    // then back: ReturnLevel + 1
    ThePlayRun.SecretIndex = 0;
}

TEST_F(FlowTest, TheUpdateThatStartsAnotherStageEndsThere) {
    ThePlayRun.SecretIndex = 0;
    int changedAt = -1, items = -1;
    Stages("stage 1\nplayers 2 shared 1\nframes 120\nkey 70 0x39 down\nkey 72 0x39 up\nclear 80\n",
           [&](int f) {
               // Looks just once, in the first frame that shows 111, before the new stage's own
               // play could add items.
               if (changedAt < 0 && TheSession.LevelNumber.Get() == 111) {
                   // The rest of the update that loaded the secret stage would have
                   // run its item rain in the new stage's frame 0.
                   changedAt = f;
                   items = 0;
                   for (const BonusItem& b : TheStage.BonusItems) items += b.item != 0;
               }
               // The secret warp is requested only while a stage is in play, after the key at 70
               // has ended the start sequence.
               if (f < 75 || TheStage.LevelStarting) return;
               TheSession.SecretWarp = 1;
               if (TheStage.LevelEndFrame > TheStage.Frame + 5) TheStage.LevelEndFrame = TheStage.Frame + 5;
           });
    ASSERT_GT(changedAt, 0);
    EXPECT_EQ(items, 0);
    ThePlayRun.SecretIndex = 0;
}

TEST_F(FlowTest, TheLastStageOpensTheWinMenuAndLoadsNothing) {
    const auto stages = Stages(
        "stage 1\nplayers 2 shared 1\nframes 900\nkey 70 0x39 down\nkey 72 0x39 up\nclear 80\n", [](int f) {
            // Set at frame 1, long before stage 1 ends. Stage 2 is then the limit: leaving stage 1
            // wins the game and stage 2 is never loaded.
            if (f == 1) TheWorld.Constants.last_stage = 2;
        });
    EXPECT_TRUE(Changes(stages).empty());
    int wins = 0;
    // Must match the text RecordMenus writes for an opened menu.
    for (const std::string& a : g_asked) wins += a == "open " + std::to_string(int(MenuId::WinMenu));
    // At least one, as the run goes on for some frames after the stage ends and the menu may be
    // asked for again.
    EXPECT_GE(wins, 1);
}

TEST_F(FlowTest, AKeyBeforeFrameSixtyDoesNotStartPlay) {
    int startingAt65 = -1, startingAt70 = -1;
    Stages("stage 1\nplayers 2 shared 1\nframes 70\nkey 40 0x39 down\nkey 42 0x39 up\nkey 69 0x1C down\n",
           [&](int f) {
               // Sampled after the early key at 40 and before the one at 69, so the two results
               // tell the keys apart.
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
            // These values differ from those of a fresh game, so the zeros read after NewGame
            // prove a reset. They are read at once in the same callback, before another frame can
            // change them.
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
    // This first request comes from the game the script itself starts; the one started in the
    // callback must add no second.
    EXPECT_EQ(g_asked[0], "P2_join 520 585");  // the one-player game
    EXPECT_EQ(pool, 8);                        // lives_at_start 4, doubled
    EXPECT_EQ(own, 0);
    EXPECT_EQ(queued, 0);
    EXPECT_EQ(secretWarp, 0);
    EXPECT_EQ(returnLevel, 0);
    EXPECT_EQ(stage, 1);
    int joins = 0;
    // rfind with position 0 matches only at the start of the text, so this is a prefix test that
    // ignores the coordinates.
    for (const std::string& a : g_asked) joins += a.rfind("P2_join", 0) == 0;
    EXPECT_EQ(joins, 1);  // the two-player game shows none
}

TEST_F(FlowTest, LivesAtStartOutsideWhatACountHoldsGiveASoundPool) {
    int pool[3] = {-1, -1, -1}, own = -1;
    Stages("stage 1\nplayers 2 shared 1\nframes 3\n", [&](int f) {
        if (f != 2) return;
        // Too large, negative and not a number. Converting the first or last straight to an int is
        // undefined in C++, so the game has to limit the value before it converts it.
        const float starts[] = {1e20f, -5.0f, std::nanf("")};
        for (int i = 0; i < 3; ++i) {
            TheWorld.Constants.lives_at_start = starts[i];
            // The negative case plays with separate lives, which puts the result in the heroes'
            // own counts; the other two fill the shared pool.
            Game::NewGame(ThePlay(), 1, 1, i == 1 ? 0 : 1);
            pool[i] = i == 1 ? TheSession.Heroes[0].lives : TheSession.SharedLives;
            if (i == 1) own = TheSession.Heroes[1].lives;
        }
    });
    // A limit of 1000000000 doubled still fits in a 32-bit int, whose top is 2147483647.
    EXPECT_EQ(pool[0], 2000000000);  // the most, doubled
    EXPECT_EQ(pool[1], 0);           // none below zero
    EXPECT_EQ(own, 0);
    EXPECT_EQ(pool[2], 0);
}

TEST(SecretStages, TheSixthSecretStageIsTheFirstAgain) {
    ThePlayRun.SecretIndex = 0;
    const int expected[] = {111, 112, 113, 114, 115, 111, 112};
    // Each call advances the global counter, so the order of the expected numbers matters: five
    // stages, then 111 again.
    for (int n : expected) EXPECT_EQ(Game::NextSecretLevel(), n);
    for (int n : {111, 115}) EXPECT_EQ(Game::IsSecretLevel(n), 1);
    // The neighbours just outside both ends of the range, and an ordinary stage.
    for (int n : {110, 116, 1}) EXPECT_EQ(Game::IsSecretLevel(n), 0);
    ThePlayRun.SecretIndex = 0;
}

TEST_F(PlayTest, OnePlayersScoreIsNeverStashed) {
    session->Heroes[0].score = 500;
    session->SecretWarp = 1;
    // With one player the request flag is still used up, though no score moves.
    Game::StashScores(*session);
    EXPECT_EQ(session->SecretWarp, 0);
    EXPECT_EQ(session->Heroes[0].score, 500);
    // Nothing was set aside, so giving back must not add the 500 a second time.
    Game::ReturnStashedScores(*session);
    EXPECT_EQ(session->Heroes[0].score, 500);
}

TEST_F(PlayTest, StashedScoresGivenBackStopAtTheTop) {
    session->TwoPlayers = 1;
    // With the 100 earned later the sum would pass the top by 95, and signed overflow is
    // undefined, so the addition has to stop at the maximum.
    session->Heroes[1].score = INT32_MAX - 5;
    Game::StashScores(*session);
    session->Heroes[1].score = 100;  // earned in the secret stage
    Game::ReturnStashedScores(*session);
    EXPECT_EQ(session->Heroes[1].score, INT32_MAX);
}

// A process with no effect of its own, used where a test only needs to know whether a handle still
// finds something running.
class Idle : public Process {
public:
    int Update() override { return 1; }
};

TEST_F(PlayTest, EndingTheGameTakesItsMessagesOffTheScreenAndGivesScoresBack) {
    session->GameStarted = 1;
    session->TwoPlayers = 1;
    session->Heroes[1].score = 40;
    Game::StashScores(*session);
    stage->HurryShown = 1;
    stage->HurryMessageHandle = PushProcess(new Idle, 0);
    session->PressKeyHandle = PushProcess(new Idle, 0);
    session->GameMessageHandle = PushProcess(new Idle, 0);
    // Copied before the call, so the lookups below do not depend on what EndGame leaves in the
    // fields.
    const ProcessHandle handles[] = {stage->HurryMessageHandle, session->PressKeyHandle,
                                     session->GameMessageHandle};
    Game::EndGame(P(), 0);
    for (const ProcessHandle& h : handles) EXPECT_EQ(FindProcess(h), nullptr);
    EXPECT_EQ(stage->HurryShown, 0);
    EXPECT_EQ(session->GameStarted, 0);
    // Stashing took these 40 points away, so seeing them here means EndGame gave them back.
    EXPECT_EQ(session->Heroes[1].score, 40);
    KillAllProcesses();
    Game::EndGame(P(), 0);  // again, with no game: nothing happens
}

// In a shared-lives game hero 2 has left; the stages a warp passes through
// (no hero comes on them) do not bring it back.
TEST_F(FlowTest, AHeroWhoLeftStaysGoneThroughTheStagesOfAWarp) {
    int present = -1, slot = -1, stage = -1;
    Stages("stage 1\nplayers 2 shared 1\nframes 200\nkey 70 0x39 down\nkey 72 0x39 up\nwarp 100 3\n",
           [&](int f) {
               // Hero 2 goes ten frames before the warp, with play already running.
               if (f == 90) FreeCreature(TheStage, TheStage.Creatures[1]);
               if (f == 200) {
                   present = TheSession.HeroPresent[1];
                   slot = TheStage.Creatures[1].kind;
                   stage = TheSession.LevelNumber.Get();
               }
           });
    // 1 + 3 = 4 shows that all three warps were taken, so the absence was tested across the stages
    // passed through as well.
    EXPECT_EQ(stage, 4);
    EXPECT_EQ(present, 0);
    EXPECT_EQ(slot, KindFree);
}

// A global lets the message handler store the handle without capturing anything.
ProcessHandle g_hurry;

// The hurry message blinking when a warp is taken goes with its stage.
TEST_F(FlowTest, AWarpTakenDuringTheHurryUpTakesItsMessageOff) {
    g_hurry = ProcessHandle{};
    // Replaces the recorder set in SetUp, whose empty handles could never be seen running. Every
    // message now gets a real process, but only the hurry message's handle is kept.
    PlayMenus.ShowMessage = [](const MessageLook& m) {
        const ProcessHandle h = PushProcess(new Idle, 0);
        if (std::string(m.key) == "Hurry_up") g_hurry = h;
        return h;
    };
    int shownAt = -1, runningAfterWarp = -1, stageAfterWarp = -1;
    Stages("stage 1\nplayers 2 shared 1\nframes 140\nkey 70 0x39 down\nkey 72 0x39 up\nwarp 120 1\n",
           [&](int f) {
               // Shortens the wait once play has begun, so that the message appears before the
               // warp at 120.
               if (f == 75) TheStage.HurryTime = 20;
               if (shownAt < 0 && Messages::Running(g_hurry)) shownAt = f;
               if (f == 140) {
                   runningAfterWarp = Messages::Running(g_hurry);
                   stageAfterWarp = TheSession.LevelNumber.Get();
               }
           });
    // Together with the next check this proves the message came up before the warp; otherwise its
    // absence at the end would mean nothing.
    EXPECT_GT(shownAt, 75);
    EXPECT_LT(shownAt, 120);
    EXPECT_EQ(stageAfterWarp, 2);
    EXPECT_EQ(runningAfterWarp, 0);
}

TEST_F(PlayTest, RespawnPointsStopAtElevenInTheLevelsOrder) {
    // Fourteen candidates at indices 0, 3, 6 up to 39. The eleven kept end at index 30, so 33, 36
    // and 39 are left out.
    for (int i = 0; i < 14; ++i) {
        PlacedElement& e = level->elements[i * 3];
        e.flags |= PlacedPresent;
        e.CONTROL = ControlRespawnMonster;
    }
    // If this one were taken it would sit second in the list, where the loop below expects element
    // 3.
    level->elements[1].CONTROL = ControlRespawnMonster;  // not present: no point
    stage->LevelStarting = 1;
    // The start sequence is called directly for this single frame, without running the ones before
    // it.
    stage->Frame = 30;
    Game::LevelStartSequence(P());
    // Fatal, so the loop never reads points that were not filled.
    ASSERT_EQ(stage->RespawnPointCount, kMaxRespawnPoints);
    for (int i = 0; i < kMaxRespawnPoints; ++i)
        EXPECT_EQ(stage->RespawnPoints[i], &level->elements[i * 3]) << i;
}

TEST_F(PlayTest, AnEpisodeTheListDoesNotHoldStartsNothing) {
    EXPECT_EQ(Game::LoadEpisode(P(), 3, 1), 0);
    EXPECT_EQ(session->GameStarted, 0);
    EXPECT_TRUE(LogHasLine("Load game episode 3 refused: the list holds 0"));
}

TEST_F(PlayTest, AnEpisodeWhoseWorldCannotBeReadStartsNothing) {
    // The list now holds an episode 0, so the load gets past the index check and fails only when
    // it reads the world.
    wmtest::WriteFile("Levels/Levels.txt", "*EPISODE Gone\n{\n*PATH Gone\n}\n");
    EXPECT_EQ(Game::LoadEpisode(P(), 0, 1), 0);
    EXPECT_EQ(session->GameStarted, 0);
    EXPECT_EQ(world->WorldReady, 0);
    EXPECT_TRUE(LogHasLine("Load game episode Gone failed: its world could not be read"));
}

TEST_F(PlayTest, NothingFollowsStageTwoHundredFiftyFive) {
    session->LevelNumber.Set(255);
    // The count is compared before and after, so captures made by earlier tests do not matter.
    const int captures = GameSnapshot::CaptureCount();
    Game::StartStage(P(), 256);
    EXPECT_EQ(session->LevelNumber.Get(), 255);
    // An unchanged count shows the refusal came before any snapshot was taken, not just before the
    // number was set.
    EXPECT_EQ(GameSnapshot::CaptureCount(), captures);
}

}  // namespace
