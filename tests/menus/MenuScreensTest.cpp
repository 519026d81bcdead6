// The menus one by one over the null backend, with the game's own menu
// files and texts from the pack: the numbers put into texts, the main
// menu's version, the background's bounce and tiles, the cursor's click
// picture, the help pages, the option clamps, the parental time and
// password, the joystick juggling of the key menu and the end screens.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "Engine/Core/Clock.h"
#include "Engine/Core/DataFile.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/Process.h"
#include "Engine/Core/Settings.h"
#include "Engine/Core/StringTable.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Interface/Control.h"
#include "Engine/Interface/MenuRunner.h"
#include "Engine/Sound/FXSystem.h"
#include "menus/MenuFactory.h"
#include "menus/MenuHooks.h"
#include "menus/MenuProcesses.h"
#include "menus/MenuScreens.h"
#include "menus/MenuText.h"
#include "platform/KeyCodes.h"
#include "platform/null/NullPlatform.h"
#include "play/Controls.h"
#include "play/Session.h"
#include "tests/support/EngineTeardown.h"
#include "tests/support/TestSupport.h"

namespace {

// Widens one char at a time, so each must be plain ASCII, as the texts compared here are.
std::u16string Wide(const char* s) { return std::u16string(s, s + std::strlen(s)); }

// The table pins which sequences count as numbers: %d, %i and %u take the next one, %% becomes a
// single percent sign, and %s, %n, %x or a lone % at the end are copied as they stand. When the
// numbers run out, a further %d stays in the text.
TEST(MenuTextTest, OnlyTheNumberSequencesTakeNumbers) {
    struct Case {
        const char* pattern;
        int count;
        const char* expected;
    } const cases[] = {
        {"Version %d.%d", 2, "Version 2.0"}, {"%s%n", 2, "%s%n"}, {"100%% at %i", 2, "100% at 2"},
        {"%d / %d / %d", 2, "2 / 0 / %d"},   {"%x%", 2, "%x%"},   {"%u", 1, "2"},
        {"no numbers", 0, "no numbers"},
    };
    const int numbers[2] = {2, 0};
    for (const Case& c : cases) {
        char16_t out[64];
        const std::u16string pattern = Wide(c.pattern);
        FormatMenuNumbers(pattern.c_str(), numbers, c.count, out, 64);
        EXPECT_EQ(std::u16string(out), Wide(c.expected)) << c.pattern;
    }
    // Six units hold five characters and the terminator, so the output is cut after "Page " and
    // the number no longer fits.
    char16_t small[6];
    FormatMenuNumbers(u"Page %d of many", numbers, 2, small, 6);
    EXPECT_EQ(std::u16string(small), u"Page ");
}

// Drives the menus without the shell: the tests open a menu, call OnCommand on it directly or run
// frames by hand, and read the result from Settings, the controls and the process lists. All of
// that is global state, which is why SetUp rebuilds it for each test.
class MenuScreensTest : public wmtest::DataDirTest {
protected:
    // A failed ASSERT here makes gtest skip the test body but still run TearDown. The pack has to
    // be added before the texts are loaded, since the string file comes from it.
    void SetUp() override {
        DataDirTest::SetUp();
        ProcessManagerReset();
        nullplat::Reset(1000);
        FrameTimerReset();
        ResetSettingsToDefaults();
        TheSession = Session{};
        Controls::ResetPauseEdges();
        ASSERT_EQ(Graphics::Init(800, 600, 0, 0), 1);
        ASSERT_EQ(Input::Init(1), 1);
        // A fatal failure inside a helper returns only from the helper; the wrapper makes SetUp
        // stop as well.
        ASSERT_NO_FATAL_FAILURE(wmtest::AddShippedPack());
        Texts.Load("Data\\Texts\\eng\\str_eng.txt");
        // Cleared before registering, so that a maker replaced by an earlier test, as the end
        // screen test does with Hiscores, does not carry over.
        ClearMenuRegistry();
        RegisterMenus();
    }
    // The engine is released first, while the menu registry and the texts are still filled.
    void TearDown() override {
        wmtest::ReleaseEngine();
        ClearMenuRegistry();
        Texts.Clear();
        ResetSettingsToDefaults();
        DataDirTest::TearDown();
    }

    // Time moves first, then input is polled, then processes update and draw. A key or button set
    // on the backend is therefore seen by the processes in the next call, not at the moment it is
    // set.
    static void Frame(uint32_t ms = 20) {
        nullplat::AdvanceTicks(ms);
        Input::Poll();
        UpdateProcesses();
        RenderProcesses();
    }
    static void Frames(int n, uint32_t ms = 20) {
        for (int i = 0; i < n; ++i) Frame(ms);
    }
    // Gives null both when nothing was opened and when the menu is of another type, so callers
    // assert on the result before using it.
    template <class T>
    static T* Open(MenuId kind) {
        const ProcessHandle h = OpenMenu(kind);
        return dynamic_cast<T*>(FindProcess(h));
    }
    // Looked up through the runner's handle on each call and not kept, because a menu can change
    // its runner: Help gets a new one with every page it loads.
    static Interface* UiOf(const Menu* m) { return ControlMenu::InterfaceOf(m->RunnerHandle()); }
    static Control* Find(const Menu* m, const char* name) {
        Interface* ui = UiOf(m);
        return ui ? ui->FindControl(name) : nullptr;
    }
    // The "(none)" text tells a missing control from one whose text is empty.
    static std::u16string TextOf(const Menu* m, const char* name) {
        Control* c = Find(m, name);
        return c ? std::u16string(c->Text) : u"(none)";
    }
    // Looks at the stack list only; a menu standing on the active list is not reported. An empty
    // stack gives an empty string, so the result can go straight to a string comparison.
    static const char* TopMenu() {
        return Processes.StackProcessCount ? Processes.StackProcesses[Processes.StackProcessCount - 1]->Name
                                           : "";
    }
    // Adds up both lists, since a process of a given name may run on either.
    static int Count(const char* name) {
        int n = 0;
        for (int i = 0; i < Processes.ActiveProcessCount; ++i)
            n += !std::strcmp(Processes.ActiveProcesses[i]->Name, name);
        for (int i = 0; i < Processes.StackProcessCount; ++i)
            n += !std::strcmp(Processes.StackProcesses[i]->Name, name);
        return n;
    }
    // The key is down for exactly one frame. Its release is only polled by the next frame, so with
    // two taps in a row the second frame sees the first key go up and the second go down together.
    static void TapKey(int dik) {
        nullplat::SetKey(dik, true);
        Frame();
        nullplat::SetKey(dik, false);
    }
};

TEST_F(MenuScreensTest, TheVersionTakesItsNumbersAndAnyOtherTextStaysLiteral) {
    // No frame runs between opening and reading, so the version text and the choice of buttons
    // must be in place as soon as the menu is open.
    auto* main = Open<MainMenu>(MenuId::MainMenu);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(TextOf(main, "_T_Version"), u"Version 2.0");
    // Outside a game: new game, high scores and help, no save or return.
    EXPECT_EQ(Find(main, "_B_Save")->AppearsWithMenu, 0);
    EXPECT_EQ(Find(main, "_B_Return")->AppearsWithMenu, 0);
    EXPECT_EQ(Find(main, "_B_NewGame")->AppearsWithMenu, 1);
    ProcessManagerReset();

    Texts.Clear();
    // The length is that of the whole line, 17 characters. In the parsed text %s and %n take no
    // number, so %d gets the first one, 2.
    Texts.Parse(u":>Version=%s%n %d", 17);
    main = Open<MainMenu>(MenuId::MainMenu);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(TextOf(main, "_T_Version"), u"%s%n 2");
}

// In a game the buttons stand at their fixed places, each whole on the
// screen and clear of its edges; outside it they stand in one column on
// the screen's middle. None covers another.
TEST_F(MenuScreensTest, TheMainMenuButtonsStayClearOfTheScreenEdges) {
    struct Case {
        int inGame;
        const char* name;
        int x, y;  // in a game only: the fixed place
    };
    const Case cases[] = {
        {1, "_B_Save", 100, 150},   {1, "_B_Load", 700, 150}, {1, "_B_Options", 230, 250},
        {1, "_B_Return", 570, 250}, {1, "_B_Exit", 400, 350}, {0, "_B_NewGame", 0, 0},
        {0, "_B_Load", 0, 0},       {0, "_B_Hiscore", 0, 0},  {0, "_B_Options", 0, 0},
        {0, "_B_Help", 0, 0},       {0, "_B_Exit", 0, 0},
    };
    // GameStarted is set before the menu opens, because the buttons are chosen and placed on
    // opening. The reset gives each pass a menu of its own.
    for (int inGame = 0; inGame < 2; ++inGame) {
        ProcessManagerReset();
        TheSession.GameStarted = inGame;
        auto* main = Open<MainMenu>(MenuId::MainMenu);
        ASSERT_NE(main, nullptr);
        std::vector<RECT> placed;
        for (const Case& c : cases) {
            if (c.inGame != inGame) continue;
            SCOPED_TRACE(c.name);
            Control* b = Find(main, c.name);
            ASSERT_NE(b, nullptr);
            const RECT r = b->LayoutRect();
            ASSERT_GT(r.right - r.left, 0);
            // The screen is 800 wide, so 50 and 750 leave a margin of 50 pixels on either side.
            EXPECT_GE(r.left, 50);
            EXPECT_LE(r.right, 750);
            if (inGame) {
                EXPECT_EQ(b->X, c.x);
                EXPECT_EQ(b->Y, c.y);
            } else {
                // Half of 800. The division drops a remainder, so a button of odd width, say from
                // 350 to 451, still counts as centred.
                EXPECT_EQ((r.left + r.right) / 2, 400);
            }
            // Each button is compared with those placed before it, which covers every pair once.
            // The comparisons are strict: buttons that only share an edge do not overlap.
            for (const RECT& o : placed)
                EXPECT_FALSE(r.left < o.right && o.left < r.right && r.top < o.bottom && o.top < r.bottom);
            placed.push_back(r);
        }
    }
    TheSession.GameStarted = 0;
}

// The sky's gradient crosses the display's 16-bit colour steps; wherever
// it does, the ringing of a coarse JPEG quantization round the stars and
// bubble rims flips whole strokes of pixels one step darker, a dark blotch
// like a word that drifts with the background over every menu. The picture
// keeps every coefficient: each quantization table holds only ones.
TEST_F(MenuScreensTest, TheMenuBackgroundIsStoredWithoutCoarseQuantization) {
    FileBuffer file = DataLoadFile("Menu\\Back.jpg");
    ASSERT_NE(file, nullptr);
    const size_t size = size_t(DataGetFileSize());
    const auto* b = reinterpret_cast<const uint8_t*>(file);
    int tables = 0;
    // Walks the JPEG's segments. It starts at 2 to pass the start marker, which has no length, and
    // needs four readable bytes for each segment's marker and length.
    for (size_t i = 2; i + 4 <= size;) {
        ASSERT_EQ(b[i], 0xFF) << "at " << i;
        const uint8_t marker = b[i + 1];
        if (marker == 0xDA) break;  // the scan: no table comes after it
        // Big-endian, and it counts its own two bytes but not the marker's. A segment with one
        // 8-bit table has 0x00 0x43, that is 67 = 2 + 1 + 64, and the next segment begins at i +
        // 69.
        const size_t length = size_t(b[i + 2]) << 8 | b[i + 3];
        // A length that points past the end of the file ends the test here instead of sending the
        // walk outside the buffer.
        ASSERT_LE(i + 2 + length, size);
        if (marker == 0xDB) {
            // One segment may hold several tables one after another, so this goes on until the
            // segment's end. The first table starts after the marker and the length.
            for (size_t t = i + 4; t < i + 2 + length;) {
                // The upper four bits of a table's first byte give the entry size: zero for one
                // byte, otherwise two bytes, high byte first.
                const bool wide = b[t] >> 4;
                for (int k = 0; k < 64; ++k) {
                    const int q = wide ? (b[t + 1 + 2 * k] << 8 | b[t + 2 + 2 * k]) : b[t + 1 + k];
                    EXPECT_EQ(q, 1) << "table " << tables << " entry " << k;
                }
                // Steps over the leading byte and the 64 entries: 65 bytes for a narrow table, 129
                // for a wide one.
                t += 1 + (wide ? 128 : 64);
                ++tables;
            }
        }
        i += 2 + length;
    }
    DataFreeFile(file);
    // Without this the test would pass on a file in which the walk met no table at all.
    EXPECT_GE(tables, 1);
}

// The second main menu is opened with the first still there and no reset between, so it has to
// find the running background and leave it alone.
TEST_F(MenuScreensTest, OpeningTheMainMenuAgainKeepsOneBackground) {
    Open<MainMenu>(MenuId::MainMenu);
    Frames(3);
    Open<MainMenu>(MenuId::MainMenu);
    Frames(3);
    EXPECT_EQ(Count("RenderBackground"), 1);
    // A new background pushed on purpose replaces the old one.
    const Process* running = FindOpenMenu(MenuId::Background);
    ASSERT_NE(running, nullptr);
    // The handle is copied out before the background is replaced, so the later lookup does not
    // need the old process to exist.
    const ProcessHandle old{running->ListFlag, running->Id};
    OpenMenu(MenuId::Background);
    Frame();
    EXPECT_EQ(Count("RenderBackground"), 1);
    EXPECT_EQ(FindProcess(old), nullptr);
}

// Relies on the ids running from 0 up to Count without gaps. A new id without a maker fails here.
TEST_F(MenuScreensTest, EveryIdHasAMakerWhoseMenuIsFoundByTheIdsName) {
    for (int i = 0; i < int(MenuId::Count); ++i) {
        const MenuId id = MenuId(i);
        SCOPED_TRACE(MenuName(id));
        EXPECT_EQ(IsMenuRegistered(id), 1);
        // The posting screen starts a worker at once; its name is checked
        // where it posts.
        if (id == MenuId::Posting) continue;
        // A menu may bring other processes with it, as the main menu does the background; the
        // reset keeps them from counting as open for a later id.
        ProcessManagerReset();
        EXPECT_NE(OpenMenu(id).Id, 0u);
        EXPECT_EQ(IsMenuOpen(id), 1);
        CloseMenu(id);
        EXPECT_EQ(IsMenuOpen(id), 0);
    }
    ProcessManagerReset();
}

// No frame runs in this test, so opening and closing must show in the lists at once. Two cursors
// are opened on purpose, to see that closing takes both.
TEST_F(MenuScreensTest, TheCursorAndBackgroundAreFoundAndClosedWhereTheyRun) {
    EXPECT_EQ(IsMenuOpen(MenuId::Cursor), 0);
    OpenMenu(MenuId::Cursor);
    OpenMenu(MenuId::Cursor);
    OpenMenu(MenuId::Background);
    EXPECT_EQ(IsMenuOpen(MenuId::Cursor), 1);
    EXPECT_EQ(IsMenuOpen(MenuId::Background), 1);
    // The first main menu stands on the active list; a screen counts as
    // open on the stack list.
    OpenMenuOnActiveList(MenuId::MainMenu);
    // Count sees the menu on the active list while IsMenuOpen does not, which is the difference
    // checked here.
    EXPECT_EQ(Count("MainMenu"), 1);
    EXPECT_EQ(IsMenuOpen(MenuId::MainMenu), 0);
    // Closing takes every cursor and leaves the background.
    CloseMenu(MenuId::Cursor);
    EXPECT_EQ(Count("RenderCursor"), 0);
    EXPECT_EQ(IsMenuOpen(MenuId::Cursor), 0);
    EXPECT_EQ(IsMenuOpen(MenuId::Background), 1);
    CloseMenu(MenuId::Background);
    EXPECT_EQ(Count("RenderBackground"), 0);
}

TEST_F(MenuScreensTest, TheBackgroundBouncesExactlyOnItsBoundsAndTilesEndlessly) {
    RenderBackground bg;
    // One update would take x to 2400.25 and y to about -0.05. Both are held at the bound they
    // passed, 2400 and 0, and their speeds change sign; the next update then moves x back to
    // 2399.5.
    bg.x = 2399.75f, bg.xSpeed = 0.5f, bg.y = 0.1f, bg.ySpeed = -0.15f;
    bg.Update();
    EXPECT_EQ(bg.x, 2400.0f);
    EXPECT_EQ(bg.xSpeed, -0.5f);
    EXPECT_EQ(bg.y, 0.0f);
    EXPECT_EQ(bg.ySpeed, 0.15f);
    bg.Update();
    EXPECT_EQ(bg.x, 2399.5f);

    // The pattern repeats every 800 pixels across and 600 down, so the offsets (0, 0), (800, 0)
    // and (2400, 600) must give the same four tiles.
    RenderBackground::Tile a[4], b[4], c[4];
    RenderBackground::Tiles(0, 0, a);
    RenderBackground::Tiles(800, 0, b);
    RenderBackground::Tiles(2400, 600, c);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(a[i].x, b[i].x);
        EXPECT_EQ(a[i].y, b[i].y);
        EXPECT_EQ(a[i].x, c[i].x);
        EXPECT_EQ(a[i].y, c[i].y);
    }
    // The first tile starts at minus the offset, and tile 2 lies one tile further both ways: -150
    // + 800 = 650 and -40 + 600 = 560.
    RenderBackground::Tiles(150, 40, a);
    EXPECT_EQ(a[0].x, -150);
    EXPECT_EQ(a[0].y, -40);
    EXPECT_EQ(a[2].x, 650);
    EXPECT_EQ(a[2].y, 560);
}

// No frames run here; FrameTime is set by hand and the cursor updated directly. The update with
// the button down leaves 0.3 seconds, and the later ones count it down.
TEST_F(MenuScreensTest, TheClickPictureLastsAThirdOfASecondAfterTheRelease) {
    RenderCursor cursor;
    ASSERT_NE(cursor.normal, nullptr);
    ASSERT_NE(cursor.click, nullptr);
    EXPECT_EQ(cursor.Current(), cursor.normal);
    Input::MouseDown[0] = 1;
    Processes.FrameTime = 0.1f;
    cursor.Update();
    Input::MouseDown[0] = 0;
    EXPECT_EQ(cursor.Current(), cursor.click);
    cursor.Update();  // 0.2 left
    cursor.Update();  // 0.1 left
    EXPECT_EQ(cursor.Current(), cursor.click);
    // More than the 0.1 left, so the time runs out clearly and float rounding does not decide the
    // result.
    Processes.FrameTime = 0.125f;
    cursor.Update();
    EXPECT_EQ(cursor.Current(), cursor.normal);
    Processes.FrameTime = 0;
}

// Pages are numbered from 0 to 11 inside and from 1 to 12 in the text. Digit 1 opens index 1,
// shown as page 2, and digit 0 stands for index 10, shown as page 11.
TEST_F(MenuScreensTest, HelpDigitsOpenTheirPagesAndTheEndsReload) {
    auto* help = Open<Help>(MenuId::Help);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(TextOf(help, "Page"), u"Page 1 / 12");
    Frame();
    TapKey(DIK_1);
    EXPECT_EQ(help->page, 1);
    EXPECT_EQ(TextOf(help, "Page"), u"Page 2 / 12");
    TapKey(DIK_0);
    EXPECT_EQ(help->page, 10);
    EXPECT_EQ(TextOf(help, "Page"), u"Page 11 / 12");

    // Previous on the first page and next on the last load them again.
    help->LoadPage(0);
    // The page number stays the same at either end, so only a changed runner handle shows that the
    // page was loaded again.
    ProcessHandle before = help->RunnerHandle();
    EXPECT_EQ(help->OnCommand(Help::kPrevious), MenuAfter::Stay);
    EXPECT_EQ(help->page, 0);
    EXPECT_NE(help->RunnerHandle(), before);
    help->LoadPage(11);
    before = help->RunnerHandle();
    EXPECT_EQ(help->OnCommand(Help::kNext), MenuAfter::Stay);
    EXPECT_EQ(help->page, 11);
    EXPECT_NE(help->RunnerHandle(), before);
    EXPECT_EQ(TextOf(help, "Page"), u"Page 12 / 12");
    // The old pages' runners close; the latest one runs on.
    for (int i = 0; i < 400 && Count("ControlMenu") > 1; ++i) Frame();
    // The wait gives up after 400 frames, 8 seconds of game time, so a runner that never closes
    // fails here and does not hang the test.
    EXPECT_EQ(Count("ControlMenu"), 1);
}

TEST_F(MenuScreensTest, OptionStepsStopAtTheirEnds) {
    auto* options = Open<Options>(MenuId::Options);
    ASSERT_NE(options, nullptr);
    // Volumes move by 10 and stop at 0 and 100, so 95 goes to 100 and 5 to 0; detail moves by 1
    // between 0 and 2. Holding the value before the step also keeps INT32_MAX + 10 from
    // overflowing.
    struct Case {
        int command;
        int* value;
        int start;
        int expected;
    } const cases[] = {
        {Options::kMusicDown, &Settings.MusicVolume, 5, 0},
        {Options::kMusicUp, &Settings.MusicVolume, 95, 100},
        {Options::kSoundUp, &Settings.SoundVolume, 95, 100},
        {Options::kSoundDown, &Settings.SoundVolume, 30, 20},
        {Options::kDetailUp, &Settings.DetailLevel, 2, 2},
        {Options::kDetailDown, &Settings.DetailLevel, 0, 0},
        {Options::kDetailDown, &Settings.DetailLevel, 2, 1},
        // Values from outside the range are held first, then stepped.
        {Options::kMusicUp, &Settings.MusicVolume, INT32_MAX, 100},
        {Options::kMusicDown, &Settings.MusicVolume, INT32_MAX, 90},
        {Options::kSoundDown, &Settings.SoundVolume, INT32_MIN, 0},
        {Options::kSoundUp, &Settings.SoundVolume, INT32_MIN, 10},
    };
    for (const Case& c : cases) {
        *c.value = c.start;
        EXPECT_EQ(options->OnCommand(c.command), MenuAfter::Stay);
        EXPECT_EQ(*c.value, c.expected) << c.command;
    }
    // The slider shows the value the step left.
    Settings.MusicVolume = 40;
    options->OnCommand(Options::kMusicUp);
    EXPECT_EQ(static_cast<SliderControl*>(Find(options, "_S_Music"))->Position, 50);

    // Switched off first, so that the defaults are seen to switch it on again, both in Settings
    // and in the list on the screen.
    Settings.Tooltips = 0;
    options->OnCommand(Options::kDefaults);
    EXPECT_EQ(Settings.MusicVolume, 100);
    EXPECT_EQ(Settings.SoundVolume, 50);
    EXPECT_EQ(Settings.DetailLevel, 2);
    EXPECT_EQ(Settings.Tooltips, 1);
    EXPECT_EQ(static_cast<ListControl*>(Find(options, "_L_Tooltips"))->Selected, 1);
}

TEST_F(MenuScreensTest, ParentalTimeIsNormalisedAndCancelPutsItBack) {
    // Set before the menu opens, because Cancel goes back to the values that stood at that moment.
    Settings.TTPhour = 0, Settings.TTPmin = 30, Settings.ParentOption = 0;
    auto* parental = Open<ParentalMenu>(MenuId::ParentalMenu);
    ASSERT_NE(parental, nullptr);
    // Below 60 minutes the time stays as typed. From 60 on, both parts come from the minutes
    // alone: 150 minutes give 2:30 whatever hour was typed.
    struct Case {
        int hours, minutes, expectHours, expectMinutes;
    } const cases[] = {{2, 75, 1, 15}, {2, 59, 2, 59}, {0, 60, 1, 0}, {3, 150, 2, 30}};
    for (const Case& c : cases) {
        int h = c.hours, m = c.minutes;
        // Direction 0 puts the variable's value into the field, as if it had been typed; the
        // command after it reads the fields.
        Find(parental, "_E_Hour")->ExchangeInt(&h, 0);
        Find(parental, "_E_Min")->ExchangeInt(&m, 0);
        parental->OnCommand(ParentalMenu::kTimeTyped);
        EXPECT_EQ(Settings.TTPhour, c.expectHours) << c.hours << ":" << c.minutes;
        EXPECT_EQ(Settings.TTPmin, c.expectMinutes) << c.hours << ":" << c.minutes;
    }
    EXPECT_EQ(parental->OnCommand(ParentalMenu::kCancel), MenuAfter::End);
    EXPECT_EQ(Settings.TTPhour, 0);
    EXPECT_EQ(Settings.TTPmin, 30);
}

TEST_F(MenuScreensTest, APasswordIsSetOnlyWhenBothTypingsAgreeAndCheckedInAnyCase) {
    SetParentalPassword("Secret");
    // A copy, so that the later comparisons are with the old password and not with the buffer that
    // may have changed.
    const std::string stored = Settings.Password;
    auto* parental = Open<ParentalMenu>(MenuId::ParentalMenu);
    ASSERT_NE(parental, nullptr);
    // Both fields empty: OK keeps the password.
    EXPECT_EQ(parental->OnCommand(ParentalMenu::kOk), MenuAfter::End);
    EXPECT_EQ(std::string(Settings.Password), stored);
    // OnCommand is called directly and its End is only compared, so the reset clears the menu away
    // before the next one opens.
    ProcessManagerReset();

    parental = Open<ParentalMenu>(MenuId::ParentalMenu);
    // These differ by a letter and not just in case, so OK is refused and the menu stays. With
    // "oTHER" the two differ in case only and are accepted.
    char typed[32] = "Other", again[32] = "OTHERS";
    Find(parental, "_E_Password")->ExchangeTextNarrow(typed, sizeof typed, 0);
    Find(parental, "_E_Confirm")->ExchangeTextNarrow(again, sizeof again, 0);
    EXPECT_EQ(parental->OnCommand(ParentalMenu::kOk), MenuAfter::Stay);
    EXPECT_EQ(std::string(Settings.Password), stored);
    std::snprintf(again, sizeof again, "%s", "oTHER");
    Find(parental, "_E_Confirm")->ExchangeTextNarrow(again, sizeof again, 0);
    EXPECT_EQ(parental->OnCommand(ParentalMenu::kOk), MenuAfter::End);
    EXPECT_EQ(CheckParentalPassword("other"), 1);
    ProcessManagerReset();

    auto* password = Open<PasswordMenu>(MenuId::PasswordMenu);
    ASSERT_NE(password, nullptr);
    // The password from the start of the test, which must no longer open the parental menu.
    char wrong[32] = "secret";
    Find(password, "_E_Password")->ExchangeTextNarrow(wrong, sizeof wrong, 0);
    EXPECT_EQ(password->OnCommand(PasswordMenu::kCheck), MenuAfter::Stay);
    char right[32] = "OtHeR";
    Find(password, "_E_Password")->ExchangeTextNarrow(right, sizeof right, 0);
    EXPECT_EQ(password->OnCommand(PasswordMenu::kCheck), MenuAfter::End);
    EXPECT_STREQ(TopMenu(), "ParentalMenu");
}

TEST_F(MenuScreensTest, JoysticksAreSharedOutByTheKeyMenuAndCancelPutsAllBack) {
    // Set before the menu opens, since opening already adapts the devices to the number of
    // joysticks. Device 1 is the joystick and 0 the keyboard.
    Input::JoystickCount = 2;
    Settings.InputDevice[0] = Settings.InputDevice[1] = 1;
    Settings.PlayerJoystick[0] = Settings.PlayerJoystick[1] = 0;
    auto* redefine = Open<RedefineMenu>(MenuId::RedefineMenu);
    ASSERT_NE(redefine, nullptr);
    // Both players start on joystick 0. This command leaves player 1 there and moves player 2 to
    // joystick 1; kSeparateJoysticks2 does the reverse.
    redefine->OnCommand(RedefineMenu::kSeparateJoysticks1);
    EXPECT_EQ(Settings.PlayerJoystick[0], 0);
    EXPECT_EQ(Settings.PlayerJoystick[1], 1);
    Settings.PlayerJoystick[1] = 0;
    // Puts the changed settings into the lists, so that the menu shows the same clash the next
    // command has to settle.
    redefine->Exchange(0);
    redefine->OnCommand(RedefineMenu::kSeparateJoysticks2);
    EXPECT_EQ(Settings.PlayerJoystick[0], 1);
    EXPECT_EQ(Settings.PlayerJoystick[1], 0);
    // Read back, the lists hold what the juggling left.
    redefine->Exchange(1);
    EXPECT_EQ(Settings.PlayerJoystick[0], 1);
    EXPECT_EQ(Settings.PlayerJoystick[1], 0);

    // One joystick: player 2 takes it from player 1.
    Input::JoystickCount = 1;
    Settings.InputDevice[0] = 1, Settings.InputDevice[1] = 0, Settings.PlayerJoystick[1] = 1;
    redefine->OnCommand(RedefineMenu::kJoystick2);
    EXPECT_EQ(Settings.InputDevice[0], 0);
    EXPECT_EQ(Settings.InputDevice[1], 1);
    EXPECT_EQ(Settings.PlayerJoystick[1], 0);

    // Changed after the menu opened, so this is not a value Cancel returns to; it only shows that
    // the defaults replace it.
    Settings.KeyBindings[0][kBindLeft] = DIK_Q;
    redefine->OnCommand(RedefineMenu::kDefaults);
    EXPECT_EQ(Settings.KeyBindings[0][kBindLeft], DIK_LEFT);
    EXPECT_EQ(Settings.KeyBindings[1][kBindFire], DIK_LSHIFT);
    EXPECT_EQ(redefine->OnCommand(RedefineMenu::kCancel), MenuAfter::End);
    // Cancel restores what stood when the menu opened, both players on joystick 0, and not the
    // state left by any of the commands in between.
    EXPECT_EQ(Settings.InputDevice[0], 1);
    EXPECT_EQ(Settings.InputDevice[1], 1);
    EXPECT_EQ(Settings.PlayerJoystick[0], 0);
    EXPECT_EQ(Settings.PlayerJoystick[1], 0);
    EXPECT_EQ(Settings.KeyBindings[0][kBindLeft], DIK_LEFT);
}

// Both players are set to a joystick that is not there. Opening the menu alone must move them to
// the keyboard and bring in the key controls in place of the joystick ones.
TEST_F(MenuScreensTest, WithoutJoysticksBothPlayersUseTheKeyboard) {
    Input::JoystickCount = 0;
    Settings.InputDevice[0] = Settings.InputDevice[1] = 1;
    auto* redefine = Open<RedefineMenu>(MenuId::RedefineMenu);
    ASSERT_NE(redefine, nullptr);
    EXPECT_EQ(Settings.InputDevice[0], 0);
    EXPECT_EQ(Settings.InputDevice[1], 0);
    EXPECT_EQ(Find(redefine, "_C_Device1Keyboard")->Active, 0);
    EXPECT_EQ(Find(redefine, "_C_Device1Joystick")->AppearsWithMenu, 0);
    EXPECT_EQ(Find(redefine, "_K_Left1")->AppearsWithMenu, 1);
    EXPECT_EQ(Find(redefine, "_J_Jump1")->AppearsWithMenu, 0);
}

TEST_F(MenuScreensTest, EndScreensIgnoreKeysForFiveSecondsThenAKeyGoesOn) {
    RegisterMenu(MenuId::Hiscores, nullptr);  // no score table: on to the main menu
    auto* win = Open<WinMenu>(MenuId::WinMenu);
    ASSERT_NE(win, nullptr);
    // 244 frames of 20 ms, and the tap adds one more: 4.9 seconds, just short of the five.
    Frames(244, 20);  // 4.88 s
    TapKey(DIK_SPACE);
    EXPECT_STREQ(TopMenu(), "WinMenu");
    EXPECT_EQ(win->messageShown, 0);
    // A key in the frame the message comes already counts.
    while (FindProcess(win->delayHandle)) Frame();
    // The loop above ends in the frame the delay process is gone, and this tap runs the very next
    // one. In that single frame the main menu must come and the end screen must go.
    TapKey(DIK_RETURN);
    EXPECT_STREQ(TopMenu(), "MainMenu");
    EXPECT_EQ(Count("WinMenu"), 0);
}

}  // namespace
