// The flow of play, rule by rule on records of the test's own: no snapshot
// at a secret stage, stages 100 and 200 end a warp, a stage without its
// level data file, the join message's pool of lives, a bonus item's 900
// frames.

#include <string>
#include <vector>

#include "play/Bonus.h"
#include "play/Game.h"
#include "play/MenuSlots.h"
#include "play/Snapshot.h"
#include "play/actors/Heroes.h"
#include "tests/play/PlayFixture.h"

namespace {

std::vector<std::string> g_shown;

class FlowRulesTest : public playtest::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        SolidRow(21);
        world->Constants.last_stage = 250;
        PlayMenus = PlayMenuSlots{};
        PlayMenus.ShowMessage = [](const MessageLook& m) {
            g_shown.push_back(std::string(m.key) + " " + std::to_string(m.x));
            return ProcessHandle{};
        };
        g_shown.clear();
    }
    void TearDown() override {
        PlayMenus = PlayMenuSlots{};
        PlayTest::TearDown();
    }
};

// Every stage start takes a snapshot for the save menu but a secret stage's:
// a save made there holds the stage before it.
TEST_F(FlowRulesTest, NoSnapshotIsTakenAtASecretStage) {
    struct Case {
        int stage;
        int captures;
    } cases[] = {{5, 1}, {110, 1}, {111, 0}, {112, 0}, {115, 0}, {116, 1}};
    for (const Case& k : cases) {
        session->LevelNumber.Set(4);
        const int before = GameSnapshot::CaptureCount();
        Game::StartStage(P(), k.stage);
        EXPECT_EQ(session->LevelNumber.Get(), k.stage);
        EXPECT_EQ(GameSnapshot::CaptureCount() - before, k.captures) << "stage " << k.stage;
    }
}

TEST_F(FlowRulesTest, StagesHundredAndTwoHundredEndAWarp) {
    struct Case {
        int stage, queuedAfter;
    } cases[] = {{99, 3}, {100, 0}, {101, 3}, {199, 3}, {200, 0}, {201, 3}};
    for (const Case& k : cases) {
        session->LevelNumber.Set(k.stage - 1);
        session->WarpsQueued = 3;
        Game::StartStage(P(), k.stage);
        EXPECT_EQ(session->WarpsQueued, k.queuedAfter) << "stage " << k.stage;
    }
}

// A stage whose level data file is missing gets 15 seconds of bubbled time,
// the item places (10, 10) and (20, 10), and no special bubbles.
TEST_F(FlowRulesTest, AStageWithoutItsLevelDataFileStartsWithTheDefaults) {
    stage->BubbledFrames = 77;
    stage->ItemPlace = {1, 2};
    stage->FoodPlace = {3, 4};
    stage->WaterBubbleFreq = stage->LightningBubbleFreq = stage->FireBubbleFreq = stage->IceBubbleFreq = 500;
    EXPECT_EQ(Game::LoadLevel(P(), 7), 0);
    EXPECT_EQ(stage->BubbledFrames, 1350);
    EXPECT_EQ(stage->ItemPlace.column, 10);
    EXPECT_EQ(stage->ItemPlace.row, 10);
    EXPECT_EQ(stage->FoodPlace.column, 20);
    EXPECT_EQ(stage->FoodPlace.row, 10);
    EXPECT_EQ(stage->WaterBubbleFreq, 0);
    EXPECT_EQ(stage->LightningBubbleFreq, 0);
    EXPECT_EQ(stage->FireBubbleFreq, 0);
    EXPECT_EQ(stage->IceBubbleFreq, 0);
    EXPECT_TRUE(LogHasLine("File not found!"));
}

// In a shared-lives game an absent hero is invited back only while the pool
// holds more than one life.
TEST_F(FlowRulesTest, TheJoinMessageNeedsMoreThanOneSharedLife) {
    struct Case {
        int pool;
        int hero;  // the one in play
        const char* shown;
    } cases[] = {{0, 1, nullptr}, {1, 1, nullptr}, {2, 1, "P2_join 520"}, {2, 2, "P2_join 280"}};
    for (const Case& k : cases) {
        *stage = Stage{};
        *session = Session{};
        g_shown.clear();
        session->GameRunning = 1;
        session->SharedLivesMode = 1;
        session->TwoPlayers = 1;
        session->SharedLives = k.pool;
        stage->HurryTime = 100000;
        stage->Frame = 200;
        Game::SpawnHero(P(), k.hero);
        Put(5, KindTapki, 400, 100).action = ACT_STOP;
        Game::Update(P());
        if (k.shown) {
            EXPECT_EQ(g_shown, std::vector<std::string>{k.shown}) << k.pool << " " << k.hero;
        } else {
            EXPECT_TRUE(g_shown.empty()) << k.pool << " " << k.hero;
        }
    }
}

// A bonus item left standing vanishes in the first frame after the 900 that
// follow its making.
TEST_F(FlowRulesTest, AStandingBonusItemVanishesAfterNineHundredFrames) {
    struct Case {
        uint32_t frame;
        bool gone;
    } cases[] = {{999, false}, {1000, false}, {1001, true}};
    for (bool timed : {false, true})
        for (const Case& k : cases) {
            *stage = Stage{};
            stage->Frame = 100;
            BonusItem* b = nullptr;
            if (timed) {
                // The stage's first timed item, at its item place.
                session->ScheduledItems[0] = BonusItem{};
                session->ScheduledItems[0].item = 5;
                stage->FirstItemFrame = 100;
                stage->ItemPlace = {12, 12};
                Bonus::SpawnFirst(P());
                b = &stage->BonusItems[0];
            } else {
                b = Bonus::Create(P(), 5, 0, 500, 0, 0, 300, 300);
                ASSERT_NE(b, nullptr);
                b->action = ACT_PI_STAND;
                b->x = b->y = 300;
            }
            ASSERT_EQ(b->item, 5);
            EXPECT_EQ(b->vanishFrame, 1000);
            stage->Frame = k.frame;
            Game::UpdateBonusItems(P());
            EXPECT_EQ(stage->BonusItems[0].item == 0, k.gone) << (timed ? "timed, " : "") << k.frame;
        }
}

}  // namespace

namespace {

std::vector<MenuId> g_opened;

// A rule asks for a stage; the stage it stands on stays whole until the
// frame's update has ended. The episode's last stage opens the win menu at
// once and stage 255 leads nowhere: neither asks for a load.
TEST_F(FlowRulesTest, AStageAskedForLoadsOnlyWhenTheUpdateEnds) {
    PlayMenus.Open = [](MenuId id) {
        g_opened.push_back(id);
        return ProcessHandle{};
    };
    struct Case {
        int from, asked;
        bool loads, wins;
    } cases[] = {
        {4, 5, true, false}, {4, 250, false, true}, {255, 256, false, false}, {110, 111, true, false}};
    for (const Case& k : cases) {
        g_opened.clear();
        *stage = Stage{};
        session->StageAsked = 0;
        session->LevelNumber.Set(k.from);
        Put(5, KindTapki, 300, 500);
        Game::RequestStage(P(), k.asked);
        EXPECT_EQ(Game::StageRequested(*session), k.loads) << k.asked;
        EXPECT_EQ(session->LevelNumber.Get(), k.from) << k.asked;
        EXPECT_EQ(stage->Creatures[5].kind, KindTapki) << k.asked << ": the stage asked from stays whole";
        EXPECT_EQ(g_opened == std::vector<MenuId>{MenuId::WinMenu}, k.wins) << k.asked;
        Game::LoadRequestedStage(P());
        EXPECT_FALSE(Game::StageRequested(*session));
        EXPECT_EQ(session->LevelNumber.Get(), k.loads ? k.asked : k.from) << k.asked;
        EXPECT_EQ(stage->Creatures[5].kind, k.loads ? KindFree : KindTapki) << k.asked;
        EXPECT_EQ(stage->LevelStarting, k.loads ? 1 : 0) << k.asked;
    }
}

// A warp item taken in the update: the update ends at the pickup, and the
// stage three on has been loaded by the time Game::Update returns; the
// monster standing beside the hero never took its step on the old stage.
TEST_F(FlowRulesTest, AWarpTakenInTheUpdateEndsItAndTheNextStageIsThereAfter) {
    session->GameRunning = 1;
    session->LevelNumber.Set(4);
    stage->Frame = 200;
    stage->HurryTime = 100000;
    stage->LevelEndFrame = 0;
    Creature& hero = Put(0, KindHero1, 300, 500);
    hero.onGround = 1;
    Put(5, KindTapki, 600, 500).cooldown = 9;
    BonusItem* b = Bonus::Create(P(), 5, 0, 100, 0, 0, 0, 0);
    ASSERT_NE(b, nullptr);
    b->effect = 14;  // three stages on
    b->action = ACT_PI_STAND;
    b->vanishFrame = 100000;
    b->x = b->targetX = 300;
    b->y = b->targetY = 495;
    const int warps = session->Counters.warps;
    Game::Update(P());
    EXPECT_EQ(session->Counters.warps, warps + 1);
    EXPECT_FALSE(Game::StageRequested(*session));
    EXPECT_EQ(session->LevelNumber.Get(), 5);
    EXPECT_EQ(session->WarpsQueued, 2);
    EXPECT_EQ(stage->LevelStarting, 1);
    EXPECT_EQ(stage->Frame, 0u);
    EXPECT_EQ(stage->Creatures[5].kind, KindFree) << "the old stage is gone whole";
}

}  // namespace
