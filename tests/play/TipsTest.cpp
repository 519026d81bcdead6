// In-game tips: the tips file's defaults, templates and parameters, the
// queue and its bound, the shown counts, the scheduler, and the tip panel
// that runs beside a game without pausing it or taking the players' keys.

#include <string>

#include "Engine/Core/Settings.h"
#include "Engine/Core/StringTable.h"
#include "Engine/Interface/ControlMenu.h"
#include "play/Hud.h"
#include "play/Tips.h"
#include "tests/engine/interface/InterfaceFixture.h"

namespace {

// Follows tips from this file text to a panel on the screen. SetUp loads the text into TipsObject;
// Tips::Trigger queues a tip by group and name, and Tips::Update starts the next one when no tip
// shows and TipWait has run down to 0. The panel then ends by its own time or by Tips::Hide. The
// order of the blocks matters, since the parameters of one tip become the defaults of those after
// it. TipsObject, TheHud, Settings and MenuGame are shared globals, which the fixture sets up for
// each test.
const char* const kFile =
    "*TEMPLATE Panel\n{\n*TEXT _T_Title\n{\n*XY 300, 420\n}\n*TEXT _T_Body\n{\n*XY 300, 450\n}\n}\n"
    "*OTHER ignored\n{\n*TIP Hidden\n{\n}\n}\n"
    "*TIP Monsters_004\n{\n*PARAMS\n{\n*GROUP Monsters\n*COUNT 1\n*TIME 2.5\n*TEMPLATE panel\n"
    "*UPDATE_DATA _T_Title, Tapki\n*UPDATE_DATA_LANG _T_Body, No_Such_Key\n}\n}\n"
    "*TIP Monsters_005\n{\n*TEXT _T_Own\n{\n*XY 10, 10\n}\n*PARAMS\n{\n*TEMPLATE Nowhere\n}\n}\n"
    "*TIP Rules_001\n{\n*PARAMS\n{\n*GROUP Rules\n"
    "*UPDATE_DATA a, 1\n*UPDATE_DATA b, 2\n*UPDATE_DATA c, 3\n*UPDATE_DATA d, 4\n*UPDATE_DATA e, 5\n"
    "*UPDATE_DATA f, 6\n*UPDATE_DATA g, 7\n*UPDATE_DATA h, 8\n*UPDATE_DATA i, 9\n}\n}\n"
    "*TIP Rules_002\n{\n}\n";

// A slot recorder for what a running menu would ask of the game.
int g_pauses = 0, g_keyReads = 0;

class TipsTest : public uitest::InterfaceFixture {
protected:
    void SetUp() override {
        InterfaceFixture::SetUp();
        Settings.Tooltips = 1;
        TipsObject.TipHandle = {};
        TipsObject.TipWait = 0;
        // Cleared so that a test can see Trigger set it to 1, or leave it alone when tips are off.
        TheHud.HeroSpeaks = 0;
        // An empty text table as at start: a missing key reads "<key>".
        Texts.Allocate(StringTable::kMaxEntries);
        Tips::LoadText(kFile);
        // Saved before the slots are replaced; TearDown puts it back, or the counting functions
        // would stay in the global for later tests.
        saved_ = MenuGame;
        g_pauses = g_keyReads = 0;
        MenuGame.SetPaused = [](int) { ++g_pauses; };
        // The comma counts the call and then answers 0, so a menu that reads keys is noticed but
        // never sees one pressed.
        MenuGame.FirePressed = [](int) { return ++g_keyReads, 0; };
        MenuGame.LeftHeld = [](int) { return ++g_keyReads, 0; };
        MenuGame.RightHeld = [](int) { return ++g_keyReads, 0; };
    }
    void TearDown() override {
        MenuGame = saved_;
        Tips::Clear();
        Settings = SettingsRecord{};
        InterfaceFixture::TearDown();
    }
    // Returns a pointer into the table, or null for an unknown name. The comparison here is exact,
    // while Trigger ignores case.
    static const TipRecord* Find(const char* name) {
        for (int i = 0; i < TipsObject.EntryCount(); ++i)
            if (std::string(TipsObject.Entries[i].Name) == name) return &TipsObject.Entries[i];
        return nullptr;
    }
    MenuGameSlots saved_;
};

TEST_F(TipsTest, ParamsSetTheTipAndTheDefaultsOfTheTipsAfterIt) {
    ASSERT_EQ(TipsObject.EntryCount(), 4);  // the block of an unknown keyword is skipped whole
    ASSERT_EQ(TipsObject.TemplateCount(), 1);
    const TipRecord* m4 = Find("Monsters_004");
    ASSERT_TRUE(m4);
    EXPECT_STREQ(m4->Group, "Monsters");
    EXPECT_EQ(m4->Count, 1);
    EXPECT_FLOAT_EQ(m4->Time, 2.5f);
    // The tip asks for "panel" and gets the template "Panel", so case does not matter. Its text is
    // the template's text.
    EXPECT_EQ(m4->Text, TipsObject.Templates[0].Text);
    EXPECT_STREQ(m4->Params[0].ControlName, "_T_Title");
    EXPECT_STREQ(m4->Params[0].Value, "Tapki");
    // 0 marks a literal value from UPDATE_DATA, 1 a key for the text table from UPDATE_DATA_LANG.
    EXPECT_EQ(m4->Params[0].TextKey, 0);
    EXPECT_STREQ(m4->Params[1].ControlName, "_T_Body");
    EXPECT_EQ(m4->Params[1].TextKey, 1);

    const TipRecord* m5 = Find("Monsters_005");
    ASSERT_TRUE(m5);
    // This tip's own parameters name only a template, so group, count and time come from
    // Monsters_004.
    EXPECT_STREQ(m5->Group, "Monsters");
    EXPECT_EQ(m5->Count, 1);
    EXPECT_FLOAT_EQ(m5->Time, 2.5f);
    EXPECT_NE(m5->Text.find("_T_Own"), std::string::npos) << "an unknown template keeps the tip's own block";

    const TipRecord* r1 = Find("Rules_001");
    ASSERT_TRUE(r1);
    // The file gives nine parameters, a to i. The eighth sits in slot 7, and the used slots come
    // to kMaxTipParams.
    EXPECT_STREQ(r1->Params[7].Value, "8");
    int used = 0;
    for (const TipParam& p : r1->Params) used += p.Used;
    EXPECT_EQ(used, kMaxTipParams);
    EXPECT_STREQ(Find("Rules_002")->Group, "Rules");
}

TEST_F(TipsTest, TheFirstTipTakesTheStartingDefaults) {
    // The defaults start over with each load: SetUp's text ended with group Rules, count 1 and 2.5
    // seconds, and none of that reaches this tip.
    Tips::LoadText("*TIP One\n{\n}\n");
    ASSERT_EQ(TipsObject.EntryCount(), 1);
    EXPECT_STREQ(TipsObject.Entries[0].Group, "");
    EXPECT_EQ(TipsObject.Entries[0].Count, 3);
    EXPECT_FLOAT_EQ(TipsObject.Entries[0].Time, 5.0f);
}

TEST_F(TipsTest, ALoadReplacesTheTipsOfTheLastOne) {
    // If loads added up, 300 times 4 would make 1200 tips, more than the table's 1024.
    for (int i = 0; i < 300; ++i) Tips::LoadText(kFile);
    EXPECT_EQ(TipsObject.EntryCount(), 4);
    EXPECT_EQ(TipsObject.TemplateCount(), 1);
}

// Past full tables the rest are counted into one line each, not one apiece.
TEST_F(TipsTest, TipsAndTemplatesPastFullTablesMakeOneLineEach) {
    std::string text;
    for (int i = 0; i < kMaxTipTemplates + 4; ++i) text += "*TEMPLATE T" + std::to_string(i) + "\n{\n}\n";
    for (int i = 0; i < kMaxTips + 700; ++i) text += "*TIP Tip" + std::to_string(i) + "\n{\n}\n";
    // Started after SetUp's load, so that the four lines counted below belong to this load alone.
    LogStart();
    Tips::LoadText(text.c_str());
    EXPECT_EQ(TipsObject.EntryCount(), kMaxTips);
    EXPECT_EQ(TipsObject.TemplateCount(), kMaxTipTemplates);
    const std::vector<std::string> lines = LogLines();
    EXPECT_EQ(lines.size(), 4u);  // the log's own two and the two summaries
    EXPECT_TRUE(LogHasLine("Tips: more than 16 templates, 4 dropped"));
    EXPECT_TRUE(LogHasLine("Tips: more than 1024 tips, 700 dropped"));
}

TEST_F(TipsTest, TipsTurnedOffQueueNothing) {
    Settings.Tooltips = 0;
    Tips::Trigger("Monsters.Monsters_004");
    EXPECT_EQ(TipsObject.QueueCount, 0);
    EXPECT_EQ(TheHud.HeroSpeaks, 0);
    // Even with tips off, an update that finds the wait at 0 sets it to the full gap again.
    Tips::Update();
    EXPECT_EQ(TipsObject.TipWait, kTipGap);
    EXPECT_EQ(TipsObject.QueueCount, 0);
}

TEST_F(TipsTest, TheCountIsComparedWhenATipIsAskedFor) {
    // Group and name may be parted by a dot or a space, in any case. Queueing does not raise
    // Shown, so a tip with a count of 1 can be queued twice.
    Tips::Trigger("monsters.MONSTERS_004");
    Tips::Trigger("Monsters Monsters_004");
    EXPECT_EQ(TipsObject.QueueCount, 2);
    EXPECT_EQ(TheHud.HeroSpeaks, 1);
    Tips::Trigger("Monsters.Monsters_099");
    EXPECT_EQ(TipsObject.QueueCount, 2);
    // Both copies are shown; then the count of 1 is used up.
    for (int shown = 1; shown <= 2; ++shown) {
        // Skips the gap by hand; otherwise the second copy would need kTipGap more updates.
        TipsObject.TipWait = 0;
        Tips::Update();
        ASSERT_NE(FindProcess(TipsObject.TipHandle), nullptr);
        EXPECT_EQ(Find("Monsters_004")->Shown, shown);
        // The panel has to go before the next pass, because no tip starts while another shows.
        Tips::Hide();
    }
    // Shown is now 2 against a count of 1, so this request is refused.
    Tips::Trigger("Monsters.Monsters_004");
    EXPECT_EQ(TipsObject.QueueCount, 0);
}

TEST_F(TipsTest, AFullQueueDropsWhatIsAskedMore) {
    // The high count keeps the shown limit out of the way, so that only the queue's size can stop
    // the 18 requests.
    Tips::LoadText("*TIP Monsters_004\n{\n*PARAMS\n{\n*GROUP Monsters\n*COUNT 100\n}\n}\n");
    for (int i = 0; i < 18; ++i) Tips::Trigger("Monsters.Monsters_004");
    EXPECT_EQ(TipsObject.QueueCount, kTipQueueSize);
}

TEST_F(TipsTest, TheSchedulerWaitsWhileATipShowsAndThenTwelveHundredFrames) {
    Tips::Trigger("Monsters.Monsters_005");
    Tips::Trigger("Rules.Rules_002");
    // The wait starts at 0, so the first update shows a tip at once, leaves one in the queue and
    // sets the gap.
    Tips::Update();
    ASSERT_NE(FindProcess(TipsObject.TipHandle), nullptr);
    EXPECT_EQ(TipsObject.QueueCount, 1);
    EXPECT_EQ(TipsObject.TipWait, kTipGap);
    Tips::Update();
    EXPECT_EQ(TipsObject.TipWait, kTipGap) << "the wait runs only while no tip shows";
    Tips::Hide();
    // These updates only bring the wait down to 0; the queued tip starts with the one after them.
    for (int i = 0; i < kTipGap; ++i) Tips::Update();
    EXPECT_EQ(TipsObject.TipWait, 0);
    EXPECT_EQ(TipsObject.QueueCount, 1);
    Tips::Update();
    EXPECT_EQ(TipsObject.QueueCount, 0);
    EXPECT_NE(FindProcess(TipsObject.TipHandle), nullptr);
}

TEST_F(TipsTest, ATipPutsItsParametersIntoItsControls) {
    Tips::Trigger("Monsters.Monsters_004");
    Tips::Update();
    Interface* ui = ControlMenu::InterfaceOf(TipsObject.TipHandle);
    ASSERT_TRUE(ui);
    ASSERT_TRUE(ui->FindControl("_T_Title"));
    EXPECT_EQ(std::u16string(ui->FindControl("_T_Title")->Text), u"Tapki");
    // The body's value goes through the text table, which SetUp leaves empty, so the key itself
    // shows in angle brackets.
    EXPECT_EQ(std::u16string(ui->FindControl("_T_Body")->Text), u"<No_Such_Key>");
}

TEST_F(TipsTest, ATipClosesAfterItsTimeWithoutPausingOrReadingKeys) {
    Tips::Trigger("Monsters.Monsters_004");  // TIME 2.5
    Tips::Update();
    // A copy of the handle, so that the checks still ask for this process whatever TipHandle holds
    // after it closes.
    const ProcessHandle tip = TipsObject.TipHandle;
    ASSERT_NE(FindProcess(tip), nullptr);
    // A frame here is 125 ms: 16 make 2 seconds, short of the tip's 2.5, and the 40 after them add
    // 5 more.
    Frames(16);  // 2 s
    EXPECT_NE(FindProcess(tip), nullptr);
    Frames(40);  // the time is up and the panel has slid away
    EXPECT_EQ(FindProcess(tip), nullptr);
    EXPECT_EQ(g_pauses, 0);
    EXPECT_EQ(g_keyReads, 0);
}

}  // namespace

namespace {

// The demo's tips file: every tip builds a panel whose controls its
// parameters name.
TEST_F(TipsTest, TheShippedTipsFillTheirPanels) {
    // A fatal failure inside a helper only leaves the helper; the macro makes it end the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(wmtest::AddShippedPack());
    Tips::Load();
    ASSERT_GT(TipsObject.EntryCount(), 2);
    for (int i = 0; i < TipsObject.EntryCount(); ++i) {
        TipRecord& r = TipsObject.Entries[i];
        SCOPED_TRACE(r.Name);
        Interface ui;
        ui.Parse(r.Text.data(), r.Text.data() + r.Text.size());
        EXPECT_EQ(ui.Count, 3);
        for (const TipParam& p : r.Params) {
            if (p.Used) {
                // Unused slots are skipped, since only a used parameter has to name a control of
                // the panel.
                EXPECT_NE(ui.FindControl(p.ControlName), nullptr) << p.ControlName;
            }
        }
    }
}

}  // namespace
