// The HUD panel over the game's generated pictures: the digit fonts and their
// nine-digit bound, the attack icon's blinking, hearts and the mirrored half
// of hero 2, the faces' speaking.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "Engine/Core/Clock.h"
#include "Engine/Core/DataFile.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/StringTable.h"
#include "Engine/Graphics/Font.h"
#include "Engine/Graphics/FramesHolder.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Graphics/Surface.h"
#include "play/Hud.h"
#include "play/MenuSlots.h"
#include "play/Messages.h"
#include "play/PlayRun.h"
#include "tests/play/HudFixture.h"

namespace {

namespace fs = std::filesystem;

using playtest::HudTest;

// Checks the HUD both through its helpers, which measure numbers and choose icons, and by drawing
// whole frames and reading the pixels back. Area hashes a rectangle, so equal hashes stand for
// equal pictures, while RedPixels counts clearly red pixels around a point. HudFrame animates
// before it draws, and the faces keep state and timer in ThePlayRun.Hud from frame to frame, so
// some tests count frames exactly. Panel anchors are relative to row 507, which the tests add by
// hand. Fonts, Texts and PlayMenus are global, and the tests that fill them reset them at their
// end.
TEST_F(HudTest, NumbersTakeOneGlyphPerDigitAndAGap) {
    int gw = 0, gh = 0;
    Hud::MeasureNumber(0, "digits1", &gw, &gh);
    ASSERT_GT(gw, 1);
    ASSERT_GT(gh, 0);
    struct Case {
        int value, glyphs;
    };
    // A number is as wide as its digit count times gw, the width of one glyph with its gap: 1050
    // takes 4 * gw. 1000000000 has ten digits but is cut to 999999999 and takes nine.
    for (Case c : {Case{0, 1}, Case{7, 1}, Case{10, 2}, Case{1050, 4}, Case{999999999, 9},
                   Case{1000000000, 9}, Case{2147483647, 9}}) {
        int w = 0, h = 0;
        // Measured in the red font against the glyph size of "digits1": the two fonts must share
        // width and height.
        Hud::MeasureNumber(c.value, "digitsRed", &w, &h);
        EXPECT_EQ(w, c.glyphs * gw) << c.value;
        EXPECT_EQ(h, gh) << c.value;
    }
    // Starting from 5 proves that a negative value or an unknown font writes a width of 0 and does
    // not just leave the variable alone.
    int w = 5, h = 5;
    Hud::MeasureNumber(-1, "digits1", &w, &h);
    EXPECT_EQ(w, 0);
    Hud::MeasureNumber(12, "nofont", &w, &h);
    EXPECT_EQ(w, 0);
}

TEST_F(HudTest, ValuesPastNineDigitsAreDrawnAsTheLargestNineDigitOne) {
    Hud::DrawNumber(target, 10, 10, 999999999, "digits1");
    const uint64_t nines = Area(0, 0, 200, 40);
    // Without this fill the first number would still be there, and the hashes could match even if
    // the second call drew nothing.
    target->ColorFill(nullptr, 0);
    Hud::DrawNumber(target, 10, 10, 2000000000, "digits1");
    EXPECT_EQ(Area(0, 0, 200, 40), nines);
    target->ColorFill(nullptr, 0);
    const uint64_t empty = Area(0, 0, 200, 40);
    Hud::DrawNumber(target, 10, 10, -5, "digits1");
    EXPECT_EQ(Area(0, 0, 200, 40), empty);
    Hud::DrawNumber(target, 10, 10, 0, "digits1");
    EXPECT_NE(Area(0, 0, 200, 40), empty);
}

// Above 600 frames an attack shows; below, only in the upper half of each
// second (timer mod 60 above 30).
TEST_F(HudTest, AttackIconBlinksInItsLastTenSecondsFireFirst) {
    struct Case {
        int fire, fireTimer, ice, iceTimer, lightning, lightningTimer;
        const char* icon;
    };
    // 630 shows although 630 mod 60 is only 30, because it is above 600. An attack in the dark
    // half of its blink gives way to the next one: with fire at 600 (mod 60 = 0) and ice at 570
    // (mod 60 = 30) both hidden, lightning at 601 shows. The last row has timers without flags,
    // which show nothing.
    const Case cases[] = {
        {1, 601, 0, 0, 0, 0, "flower3"},     {1, 600, 0, 0, 0, 0, nullptr},
        {1, 631, 0, 0, 0, 0, "flower3"},     {1, 630, 0, 0, 0, 0, "flower3"},
        {1, 30, 0, 0, 0, 0, nullptr},        {1, 31, 0, 0, 0, 0, "flower3"},
        {1, 5000, 1, 5000, 0, 0, "flower3"}, {0, 5000, 1, 5000, 0, 0, "flower1"},
        {1, 600, 1, 700, 0, 0, "flower1"},   {0, 0, 0, 0, 1, 900, "flower2"},
        {1, 600, 1, 570, 1, 601, "flower2"}, {0, 900, 0, 900, 0, 900, nullptr},
    };
    for (const Case& c : cases) {
        HeroStats h;
        h.powerUps.fireAttack = uint8_t(c.fire);
        h.fireTimer = c.fireTimer;
        h.powerUps.iceAttack = uint8_t(c.ice);
        h.iceTimer = c.iceTimer;
        h.powerUps.lightningAttack = uint8_t(c.lightning);
        h.lightningTimer = c.lightningTimer;
        const char* icon = Hud::AttackIcon(h);
        SCOPED_TRACE(c.fireTimer);
        if (c.icon)
            EXPECT_STREQ(icon, c.icon);
        else
            EXPECT_EQ(icon, nullptr);
    }
}

TEST_F(HudTest, HeartsForSpareLives) {
    // The index is the number of lives. The life in play is not shown, so 1 gives no heart and 3
    // gives two; from 4 on it stays at three.
    const int hearts[] = {0, 0, 1, 2, 3, 3, 3};
    for (int lives = 0; lives <= 6; ++lives) EXPECT_EQ(Hud::HeartsShown(lives), hearts[lives]) << lives;
    EXPECT_EQ(Hud::MirrorX(100), 700);
}

// The heart anchors of the generated panel: "heart0" at x 90, row 51.
TEST_F(HudTest, HeroTwoHeartsStandAtTheMirroredAnchors) {
    session->TwoPlayers = 1;
    // Four lives show three hearts and one life shows none, so each half is tested once full and
    // once empty when the lives are swapped below.
    session->Heroes[0].lives = 4;
    session->Heroes[1].lives = 1;
    HudFrame();
    EXPECT_GT(RedPixels(90, 507 + 51, 8), 20);
    EXPECT_EQ(RedPixels(800 - 90, 507 + 51, 8), 0);

    session->Heroes[0].lives = 1;
    session->Heroes[1].lives = 4;
    target->ColorFill(nullptr, 0);
    HudFrame();
    EXPECT_EQ(RedPixels(90, 507 + 51, 8), 0);
    EXPECT_GT(RedPixels(800 - 90, 507 + 51, 8), 20);
    EXPECT_GT(RedPixels(800 - 138, 507 + 51, 8), 20);  // "heart2" at L = 4
}

TEST_F(HudTest, OnlyATwoPlayerGameLetsAFaceSpeak) {
    // This is a request that waits: a one-player game leaves it set, and a two-player game takes
    // it in the next frame, clears it and puts one face into state 2.
    ThePlayRun.Hud.HeroSpeaks = 1;
    session->TwoPlayers = 0;
    for (int i = 0; i < 5; ++i) HudFrame();
    EXPECT_EQ(ThePlayRun.Hud.HeroSpeaks, 1);
    EXPECT_NE(ThePlayRun.Hud.faces[0].state, 2);

    session->TwoPlayers = 1;
    HudFrame();
    EXPECT_EQ(ThePlayRun.Hud.HeroSpeaks, 0);
    // Either face may take the request, so both are accepted, and the timer is read from the one
    // that did.
    EXPECT_TRUE(ThePlayRun.Hud.faces[0].state == 2 || ThePlayRun.Hud.faces[1].state == 2);
    EXPECT_EQ(
        ThePlayRun.Hud.faces[0].state == 2 ? ThePlayRun.Hud.faces[0].timer : ThePlayRun.Hud.faces[1].timer,
        300);
}

TEST_F(HudTest, APainedHeroFaceHurtsForItsTimer) {
    // The hero is put straight into slot 0, since the face looks only for a hero in pain there.
    Put(0, KindHero1, 100, 100).action = ACT_PAIN;
    HudFrame();
    EXPECT_EQ(ThePlayRun.Hud.faces[0].state, 1);
    EXPECT_EQ(ThePlayRun.Hud.faces[0].timer, 300);
}

// The pain face plays to its "EndPain" frame and holds it until its 300
// frames are over; then the face stays again.
TEST_F(HudTest, ThePainFaceHoldsItsLastFrameForItsTimer) {
    Creature& hero = Put(0, KindHero1, 100, 100);
    hero.action = ACT_PAIN;
    uint32_t now = 1000;
    // The clock is set by hand, so the animation advances by the same amount in each run, while
    // the face's own timer counts frames.
    GameClock::Set(now);
    HudFrame();
    // The hero is in pain for the first frame only; from here the face must go on by its own
    // timer.
    hero.action = ACT_WALK;
    ASSERT_EQ(ThePlayRun.Hud.faces[0].state, 1);
    int highest = ThePlayRun.Hud.faces[0].anim.frame, backwards = 0, endedAt = -1;
    // The bound of 320 lies a little past the expected end, so a face that never recovers leaves
    // endedAt at -1 and fails instead of looping forever.
    for (int step = 2; step <= 320 && endedAt < 0; ++step) {
        now += 16;
        GameClock::Set(now);
        HudFrame();
        if (ThePlayRun.Hud.faces[0].state != 1) {
            endedAt = step;
            break;
        }
        // A frame number below the highest seen would mean that the sequence had started again.
        if (ThePlayRun.Hud.faces[0].anim.frame < highest) ++backwards;
        highest = std::max(highest, ThePlayRun.Hud.faces[0].anim.frame);
    }
    EXPECT_GT(highest, 0) << "the pain sequence ran";
    EXPECT_EQ(backwards, 0) << "it never started over";
    // At step n the timer is 301 - n: 300 at step 1, 0 at step 301 and -1 at step 302, where the
    // state changes.
    EXPECT_EQ(endedAt, 302);  // the timer, 300 at the first step, below 0
    EXPECT_EQ(ThePlayRun.Hud.faces[0].timer, 300);
}

// On a secret stage the word "Bonus" stands for the number, white in odd
// half-seconds and red in even ones.
TEST_F(HudTest, ASecretStageBlinksTheWordBonus) {
    fs::create_directories("fonts");
    // copy_file throws if the target exists, so the working directory must not hold this font yet.
    fs::copy_file(fs::path(WM_GEN_DATA_DIR) / "fonts" / "font0.ttf", "fonts/font0.ttf");
    ASSERT_EQ(Fonts[0].Load("fonts\\font0.ttf"), 1);
    session->LevelNumber.Set(111);
    // Frame 60 is in half-second 2, which is even and red; frame 30 is in half-second 1, which is
    // odd and white. White does not count as red, because RedPixels also wants low green and blue.
    auto reds = [&](int frame) {
        stage->Frame = frame;
        target->ColorFill(nullptr, 0);
        HudFrame();
        return RedPixels(400, 507 + 65 + 12, 12);  // the word from 5 rows under the anchor
    };
    EXPECT_GT(reds(60), 10);
    EXPECT_EQ(reds(30), 0);
    session->LevelNumber.Set(4);
    // The same frame on an ordinary stage shows no red, so the red above came from the word.
    EXPECT_EQ(reds(60), 0);
    Fonts[0].Free();
    stage->Frame = 0;
}

// Every power-up and letter on: each of their anchors, in both halves,
// shows something the empty panel does not.
TEST_F(HudTest, EveryIconStandsAtItsAnchorInBothHalves) {
    session->TwoPlayers = 1;
    session->Heroes[0].lives = session->Heroes[1].lives = 1;
    HudFrame();
    const char* const anchors[] = {"boots",    "book_0",   "book_1",   "book_2",   "ring_0",
                                   "ring_1",   "ring_2",   "flower",   "letter_0", "letter_1",
                                   "letter_2", "letter_3", "letter_4", "letter_5"};
    // Entry i belongs to anchors[i]; the names serve only for the failure trace, so both lists
    // must keep the same order.
    const int at[][2] = {{200, 51}, {228, 51}, {252, 51}, {276, 51}, {228, 79}, {252, 79}, {276, 79},
                         {200, 79}, {306, 51}, {330, 51}, {354, 51}, {306, 79}, {330, 79}, {354, 79}};
    // Holds two hashes per anchor: hero 1's half at 2 * i and the mirrored half at 2 * i + 1.
    std::vector<uint64_t> empty;
    for (const auto& a : at) {
        empty.push_back(Area(a[0] - 6, 507 + a[1] - 6, 12, 12));
        empty.push_back(Area(800 - a[0] - 6, 507 + a[1] - 6, 12, 12));
    }
    for (HeroStats& h : session->Heroes) {
        PowerUps& u = h.powerUps;
        u.fastRun = u.longShot = u.fastShot = u.rapidFire = u.ringShot = u.ringJump = u.ringRun = 1;
        u.fireAttack = 1;
        // Far above 600, so the attack icon shows steadily and cannot be caught in the dark half
        // of its blink.
        h.fireTimer = 5000;
        for (uint8_t& l : h.letters) l = 1;
    }
    target->ColorFill(nullptr, 0);
    HudFrame();
    // With this variable set, the panel's rows 507 to 599 are also written out for viewing, as raw
    // red, green and blue bytes: 800 x 93 pixels, 223200 bytes.
    if (const char* dir = std::getenv("WM_HUD_SHOT")) {
        std::string b;
        for (int y = 507; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                const int c = Graphics::Display.PixelToRGB[target->Row(y)[x]];
                b += char(c >> 16), b += char(c >> 8), b += char(c);
            }
        wmtest::WriteFile(std::string(dir) + "/hud.rgb", b);
    }
    for (size_t i = 0; i < std::size(at); ++i) {
        SCOPED_TRACE(anchors[i]);
        EXPECT_NE(Area(at[i][0] - 6, 507 + at[i][1] - 6, 12, 12), empty[2 * i]);
        EXPECT_NE(Area(800 - at[i][0] - 6, 507 + at[i][1] - 6, 12, 12), empty[2 * i + 1]);
    }
}

// The play field ends at row 543: whatever the panel shows, with every
// icon on in both halves, the field's bottom rows stay as the level drew
// them, and the panel fills the screen below.
TEST_F(HudTest, ThePlayFieldShowsThroughAboveThePanelStrip) {
    // The target is filled with this one value before each frame, so a pixel that differs
    // afterwards was drawn by the HUD.
    const uint16_t field = 0x07E0;
    session->TwoPlayers = 1;
    for (HeroStats& h : session->Heroes) {
        h.lives = 5;
        // Nine digits, the widest number the HUD draws.
        h.score = 123456789;
        PowerUps& u = h.powerUps;
        u.fastRun = u.longShot = u.fastShot = u.rapidFire = u.ringShot = u.ringJump = u.ringRun = 1;
        u.fireAttack = 1;
        h.fireTimer = 5000;
        for (uint8_t& l : h.letters) l = 1;
    }
    Put(0, KindHero1, 100, 100).action = ACT_PAIN;
    // Many frames are needed because the pain face and the icons move; one step reaching too high
    // would be enough to cover the field.
    for (int frame = 0; frame < 40; ++frame) {
        target->ColorFill(nullptr, field);
        stage->Frame = frame;
        HudFrame();
        int covered = 0;
        for (int y = 0; y < 544; ++y)
            for (int x = 0; x < 800; ++x) covered += target->Row(y)[x] != field;
        ASSERT_EQ(covered, 0) << "frame " << frame;
        int panel = 0;
        for (int y = 544; y < 600; ++y)
            for (int x = 0; x < 800; ++x) panel += target->Row(y)[x] != field;
        // The 56 rows hold 44800 pixels, and more than 40320 must be drawn. The margin allows for
        // panel pixels that happen to equal the fill value.
        EXPECT_GT(panel, 56 * 800 * 9 / 10) << "frame " << frame;
    }
    stage->Frame = 0;
}

}  // namespace

namespace {

// A function-local static, because the ShowMessage stub below captures nothing and still needs a
// place to record what it is given.
std::vector<MessageLook>& Shown() {
    static std::vector<MessageLook> shown;
    return shown;
}

// The join messages sit on the panel beside the stage number: each must
// leave the number readable, in the game's own font and text.
TEST_F(HudTest, TheJoinMessagesStandClearOfTheStageNumber) {
    fs::copy(fs::path(WM_RUN_DIR) / "fonts", "fonts", fs::copy_options::recursive);
    ASSERT_EQ(Fonts[0].Load("fonts\\font0.ttf"), 1);
    ASSERT_EQ(Texts.Load("Data\\Texts\\eng\\str_eng.txt"), 1);
    PlayMenus.ShowMessage = [](const MessageLook& m) {
        Shown().push_back(m);
        return ProcessHandle{};
    };
    for (MessageKind kind : {MessageKind::JoinPlayer2, MessageKind::JoinPlayer1}) Messages::Show(kind);
    // The stub is dropped as soon as both messages are recorded, so nothing later in the run can
    // add to the list.
    PlayMenus = PlayMenuSlots{};
    ASSERT_EQ(Shown().size(), 2u);
    FramesHolder panel;
    panel.Init("Panel\\panel.frm");
    RECT anchor{};
    ASSERT_TRUE(panel.GetRectByName("level", &anchor));
    const int lx = anchor.left;
    int numberHalf = 0;
    for (int n = 1; n < 100; ++n) {
        int w = 0, h = 0;
        Hud::MeasureNumber(n, "digits1", &w, &h);
        // Half the widest stage number from 1 to 99, rounded up, so that an odd width of 21 counts
        // as 11 and no edge pixel is missed.
        numberHalf = std::max(numberHalf, (w + 1) / 2);
    }
    for (const MessageLook& m : Shown()) {
        // The width depends on the font's current size, so the message's own size must be set
        // before measuring.
        Fonts[0].SetSize(m.textSize);
        const int w = Font::TextWidthW(&Fonts[0], u"%s", Texts.GetText(m.key));
        ASSERT_GT(w, 0) << m.key;
        // A message's x is the centre of its text.
        const int left = m.x - w / 2, right = m.x + w / 2;
        SCOPED_TRACE(std::string(m.key) + " at " + std::to_string(m.x));
        // The text must lie wholly on one side of the number; merely touching its edge already
        // fails.
        EXPECT_TRUE(right < lx - numberHalf || left > lx + numberHalf)
            << "text " << left << ".." << right << " covers the stage number " << lx - numberHalf << ".."
            << lx + numberHalf;
        EXPECT_GE(left, 0);
        EXPECT_LE(right, 800);
    }
    // The list outlives the test, and leftovers would break the count of two if the test were
    // repeated in the same process.
    Shown().clear();
    Texts.Clear();
    Fonts[0].Free();
}

}  // namespace
