// The HUD's lives numbers over the game's generated panel: a hero's spare
// lives are shown as lives - 1, and during the letters bonus only hero 1's
// number blinks. Each expected picture is the panel drawn without the
// number in question, with that number then drawn centred on its anchor.
// Also the lost hearts, drawn with the heart item's picture.

#include <vector>

#include "Engine/Core/Random.h"
#include "Engine/Graphics/FramesHolder.h"
#include "play/GameScreen.h"
#include "play/PlayRun.h"
#include "play/actors/Heroes.h"
#include "tests/play/HudFixture.h"
#include "tests/play/SolidAnimation.h"

namespace {

class HudRulesTest : public playtest::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        ASSERT_EQ(anchors.Init("Panel\\panel.frm"), 1);
    }
    void TearDown() override {
        stage->Frame = 0;
        HudTest::TearDown();
    }
    // The whole screen after one HUD frame from the same start: the faces
    // and icons step alike in every drawing.
    std::vector<uint16_t> Drawn(bool extraNumber = false, int value = 0, int hero = 0) {
        ThePlayRun.Hud = HudRecord{};
        RandomSeed(3);
        target->ColorFill(nullptr, 0);
        HudFrame();
        if (extraNumber) DrawLives(value, hero);
        return Pixels();
    }
    // A number centred on the "lives" anchor of a hero's half.
    void DrawLives(int value, int hero) {
        RECT r{};
        ASSERT_TRUE(anchors.GetRectByName("lives", &r));
        const int x = hero == 0 ? r.left : Hud::MirrorX(r.left), y = r.top + kHudRow;
        int w = 0, h = 0;
        Hud::MeasureNumber(value, "digits1", &w, &h);
        ASSERT_GT(w, 0);
        Hud::DrawNumber(target, x - w / 2, y - h / 2, value, "digits1");
    }
    std::vector<uint16_t> Pixels() const {
        std::vector<uint16_t> out;
        for (int y = 0; y < 600; ++y) out.insert(out.end(), target->Row(y), target->Row(y) + 800);
        return out;
    }
    FramesHolder anchors;
};

TEST_F(HudRulesTest, TheLivesNumberIsTheLivesLessOne) {
    session->TwoPlayers = 1;
    session->Heroes[0].lives = 4;
    session->Heroes[1].lives = 8;
    stage->Frame = 20;
    const std::vector<uint16_t> shown = Drawn();
    // Hero 1's number hidden by the letters bonus' blink, then "3" put there.
    session->LetterBonus = 1;
    stage->Frame = 10;
    EXPECT_TRUE(Drawn(true, 3, 0) == shown) << "hero 1 shows 3 of 4 lives";
    // Hero 2's half left out of a one-player panel, then "7" put there: the
    // number's own box is as in the two-player panel.
    session->LetterBonus = 0;
    session->TwoPlayers = 0;
    const std::vector<uint16_t> alone = Drawn(true, 7, 1);
    RECT r{};
    ASSERT_TRUE(anchors.GetRectByName("lives", &r));
    int w = 0, h = 0;
    Hud::MeasureNumber(7, "digits1", &w, &h);
    const int x0 = Hud::MirrorX(r.left) - w / 2, y0 = r.top + kHudRow - h / 2;
    int differing = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            differing += alone[size_t(y * 800 + x)] != shown[size_t(y * 800 + x)];
    EXPECT_EQ(differing, 0) << "hero 2 shows 7 of 8 lives";
}

// During the letters bonus hero 1's number shows only where the stage's frame mod
// 30 is above 15; hero 2's is always shown.
TEST_F(HudRulesTest, OnlyHeroOnesLivesNumberBlinksDuringTheLettersBonus) {
    session->TwoPlayers = 1;
    session->Heroes[0].lives = 4;
    session->Heroes[1].lives = 8;
    stage->Frame = 10;  // no letters are drawn in this frame either
    const std::vector<uint16_t> calm = Drawn();
    session->LetterBonus = 1;
    for (int frame : {0, 10, 15, 30, 45}) {
        stage->Frame = frame;
        EXPECT_TRUE(Drawn() != calm) << frame << ": hero 1's number is hidden";
        EXPECT_TRUE(Drawn(true, 3, 0) == calm) << frame << ": hero 2's number stays";
    }
}

// A lost heart is drawn centred on its place with item 80's "Rotation".
TEST_F(HudRulesTest, ALostHeartIsDrawnWithTheHeartItem) {
    world->ItemAnimations[80] = playtest::SolidAnimation("Rotation", 8, 0xFFFF);
    for (int item : {79, 81}) world->ItemAnimations[item].reset();
    target->ColorFill(nullptr, 0);
    Game::AddLostHeart(*stage, 400, 325);  // shown 25 above: (400, 300)
    Game::AnimateLostHearts(P());
    Game::DrawLostHearts(P(), target);
    EXPECT_EQ(target->Row(300)[400], 0xFFFF);
    EXPECT_EQ(target->Row(296)[396], 0xFFFF);
    EXPECT_EQ(target->Row(295)[400], 0) << "centred, not standing on its place";
    EXPECT_EQ(target->Row(304)[400], 0);
    world->ItemAnimations[80].reset();
}

}  // namespace
