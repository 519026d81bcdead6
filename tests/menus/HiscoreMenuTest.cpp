// The save, load, high-score and posting menus run through the whole
// engine over the scripted backend with the game's own menu files: naming a
// new high score, saving and loading a slot, and the posting screen's
// buttons after a failure and after Escape.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Core/Clock.h"
#include "Engine/Core/DataFile.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/Process.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Screen.h"
#include "Engine/Core/Settings.h"
#include "Engine/Graphics/Font.h"
#include "Engine/Graphics/Graphics.h"
#include "Engine/Graphics/Particles.h"
#include "Engine/Interface/Control.h"
#include "Engine/Interface/ControlMenu.h"
#include "Engine/Interface/Interface.h"
#include "Engine/Interface/MenuRunner.h"
#include "Engine/Interface/TextEntry.h"
#include "Engine/Shell/App.h"
#include "Engine/Shell/Hooks.h"
#include "Engine/Sound/FXSystem.h"
#include "MenuEngineFixture.h"
#include "PostingServer.h"
#include "menus/HiscoreTable.h"
#include "menus/Menu.h"
#include "menus/MenuFactory.h"
#include "menus/MenuHooks.h"
#include "menus/MenuProcesses.h"
#include "menus/MenuScreens.h"
#include "menus/SaveGame.h"
#include "menus/ScoreHooks.h"
#include "menus/ScoreMenus.h"
#include "menus/ScorePost.h"
#include "platform/KeyCodes.h"
#include "platform/null/NullBrowser.h"
#include "platform/null/NullPlatform.h"
#include "play/Controls.h"
#include "play/Game.h"
#include "play/GameScreen.h"
#include "play/MenuSlots.h"
#include "play/Messages.h"
#include "play/PlayHooks.h"
#include "play/Session.h"
#include "play/Snapshot.h"
#include "play/Stage.h"
#include "tests/support/TestSupport.h"
#include "world/Level.h"
#include "world/World.h"
#include "world/WorldHooks.h"

namespace {

class ScoreMenuTest : public menutest::MenuEngineTest {
protected:
    void RegisterMoreHooks() override { RegisterScoreHooks(); }
    void BeforeEngineInit() override {
        for (int i = 0; i < 3; ++i) Fonts[i].Load(("fonts\\font" + std::to_string(i) + ".ttf").c_str());
    }
    void BeforeRelease() override { PostingWorkers::CancelAndJoinAll(); }
    // Types the text into the focused edit and presses Enter.
    void TypeAndEnter(const std::string& text) {
        for (char ch : text) Input::QueueChar(uint8_t(ch));
        Frame();
        nullplat::SetKey(DIK_RETURN, true);
        Frame();
        nullplat::SetKey(DIK_RETURN, false);
    }
    // Types the name, presses Enter and lets the table settle.
    void TypeName(const std::string& name) {
        TypeAndEnter(name);
        Frames(30);
    }
    // Outside a game: the record saved into slot 0, then loaded through the menu.
    void LoadThroughTheMenu(const GameRecordBytes& rec, const char* desc) {
        TheSession = Session{};
        ASSERT_EQ(WriteSaveGame(0, desc, rec.bytes), 1);
        OpenMenu(MenuId::LoadMenu);
        WaitFor("LoadMenu");
        Click("LoadMenu", "_B_Load0");
        Frames(5);
    }
};

Control* ControlOf(const char* menuName, const char* control) {
    for (int i = 0; i < Processes.StackProcessCount; ++i)
        if (auto* m = dynamic_cast<Menu*>(Processes.StackProcesses[i]);
            m && !std::strcmp(m->Name, menuName)) {
            Interface* ui = ControlMenu::InterfaceOf(m->RunnerHandle());
            return ui ? ui->FindControl(control) : nullptr;
        }
    return nullptr;
}

// Whether the control comes on screen within a few seconds of frames.
bool ComesShown(const char* menuName, const char* control, std::function<void()> frame) {
    // Looks the control up again on each pass, because a frame may add or remove the menu. The
    // check comes before the frame, so a control already on screen costs none, and the wait ends
    // after 300 frames.
    for (int i = 0; i < 300; ++i) {
        Control* c = ControlOf(menuName, control);
        if (c && c->Shown) return true;
        frame();
    }
    return false;
}

// Narrows each character to one byte, which is enough for the plain ASCII texts compared here. A
// null control gives an empty string.
std::string TextOf(Control* c) {
    std::string s;
    for (const char16_t* p = c ? c->Text : u""; *p; ++p) s.push_back(char(*p));
    return s;
}

TEST_F(ScoreMenuTest, ANewHighScoreIsNamedAndSaved) {
    OpenMenu(MenuId::Hiscores, {1500, 1});
    WaitFor("Hiscores");
    auto* edit = dynamic_cast<EditControl*>(ControlOf("Hiscores", "_E_Edit"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->Editing, 1);
    EXPECT_EQ(edit->Y, ControlOf("Hiscores", "3")->Y);
    EXPECT_FALSE(ControlOf("Hiscores", "_B_Main")->Shown);
    EXPECT_FALSE(ControlOf("Hiscores", "_B_Post")->Shown);
    // Rows: white to red 30; each a row step below the last.
    EXPECT_EQ(ControlOf("Hiscores", "0")->ColorNormal, 0xFFFFFF);
    EXPECT_EQ(ControlOf("Hiscores", "9s")->ColorNormal, 0x1EFFFF);
    const int step = ControlOf("Hiscores", "1n")->Y - ControlOf("Hiscores", "0n")->Y;
    EXPECT_EQ(ControlOf("Hiscores", "9")->Y, ControlOf("Hiscores", "0")->Y + 9 * step);
    EXPECT_EQ(TextOf(ControlOf("Hiscores", "4s")), "1400");
    EXPECT_FALSE(std::filesystem::exists("wm.hsc"));

    for (char ch : std::string("Ann")) Input::QueueChar(uint8_t(ch));
    Frame();
    nullplat::SetKey(DIK_RETURN, true);
    Frame();
    nullplat::SetKey(DIK_RETURN, false);
    Frames(30);

    EXPECT_EQ(TextOf(ControlOf("Hiscores", "3")), "Ann");
    EXPECT_TRUE(ComesShown("Hiscores", "_B_Main", [this] { Frame(); }));
    EXPECT_TRUE(ComesShown("Hiscores", "_B_Post", [this] { Frame(); }));
    HiscoreRecord back[kHiscoreRows + 1];
    ASSERT_EQ(LoadHiscoreTable(back), 1);
    EXPECT_STREQ(back[3].name, "Ann");
    EXPECT_EQ(back[3].score, 1500);
    const std::string bytes = wmtest::ReadFile("wm.hsc");
    ASSERT_EQ(bytes.size(), 720u);
    EXPECT_EQ(bytes[72 * 3 + 68], 1);
    EXPECT_EQ(bytes[72 * 4 + 68], 0);

    // On to the form: the score shown is the table's and cannot be edited.
    Click("Hiscores", "_B_Post");
    WaitFor("PostScores");
    EXPECT_EQ(PostForm.score, 1500);
    Control* score = ControlOf("PostScores", "_E_Score");
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(TextOf(score), "1500");
    EXPECT_EQ(score->Active, 0);
}

TEST_F(ScoreMenuTest, ANewHighScoreOverAReadOnlyTableSaysSoAndKeepsIt) {
    HiscoreRecord kept[kHiscoreRows];
    for (int i = 0; i < kHiscoreRows; ++i) SetHiscoreName(kept[i], "Kept");
    ASSERT_EQ(SaveHiscoreTable(kept), 1);
    const std::string before = wmtest::ReadFile("wm.hsc");
    ASSERT_EQ(chmod("wm.hsc", 0444), 0);
    OpenMenu(MenuId::Hiscores, {1500, 1});
    WaitFor("Hiscores");
    EXPECT_FALSE(ControlOf("Hiscores", "_T_ReadOnly")->Shown);
    TypeAndEnter("Ann");
    Frames(30);
    EXPECT_TRUE(ComesShown("Hiscores", "_T_ReadOnly", [this] { Frame(); }));
    EXPECT_EQ(TextOf(ControlOf("Hiscores", "_T_ReadOnly")), "The file is read-only");
    EXPECT_TRUE(ComesShown("Hiscores", "_B_Main", [this] { Frame(); }));
    EXPECT_EQ(wmtest::ReadFile("wm.hsc"), before);
}

// Game over on a secret stage: the table gets the points set aside at the
// warp as well as the stage's own.
TEST_F(ScoreMenuTest, GameOverOnASecretStageScoresTheWholeGame) {
    TheSession.TwoPlayers = 1;
    TheSession.LevelNumber.Set(111);
    TheSession.StashedScores[0] = 50000;
    TheSession.ScoresStashed = 1;
    TheSession.Heroes[0].score = 300;
    OpenMenu(MenuId::GameOver);
    WaitFor("GameOverMenu");
    EndScreen* end = nullptr;
    for (int i = 0; i < Processes.StackProcessCount; ++i)
        if (auto* m = dynamic_cast<EndScreen*>(Processes.StackProcesses[i])) end = m;
    ASSERT_NE(end, nullptr);
    for (int i = 0; i < 600 && !end->messageShown; ++i) Frame();
    ASSERT_EQ(end->messageShown, 1);
    nullplat::SetKey(DIK_RETURN, true);
    Frame();
    nullplat::SetKey(DIK_RETURN, false);
    WaitFor("Hiscores");
    Hiscores* table = nullptr;
    for (int i = 0; i < Processes.StackProcessCount; ++i)
        if (auto* m = dynamic_cast<Hiscores*>(Processes.StackProcesses[i])) table = m;
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->newScore, 50300);
}

// An in-game message is white with hard edges, and blinks in red: no
// yellow, no blend towards another colour, no shadow.
TEST_F(ScoreMenuTest, AnInGameMessageIsWhiteAndBlinksRed) {
    ProcessHandle h = Messages::Show(MessageKind::HurryUp);
    auto* shown = dynamic_cast<MessageProcess*>(FindProcess(h));
    ASSERT_NE(shown, nullptr);
    auto* text = dynamic_cast<TextControl*>(shown->control);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Shadow, 0);
    ASSERT_NE(text->SurfaceNormal, nullptr);
    ASSERT_NE(text->SurfaceSelect, nullptr);
    int white = 0, otherNormal = 0, red = 0, yellow = 0;
    auto scan = [](Surface* s, const std::function<void(int)>& each) {
        for (int y = 0; y < s->Height(); ++y)
            for (int x = 0; x < s->Width(); ++x)
                if (const uint16_t px = s->Row(y)[x]) each(int(Graphics::Display.PixelToRGB[px]));
    };
    const int fullWhite = int(Graphics::Display.PixelToRGB[Graphics::RGBTo16(0xFFFFFF)]);
    scan(text->SurfaceNormal, [&](int c) { (c == fullWhite ? white : otherNormal)++; });
    scan(text->SurfaceSelect, [&](int c) {
        const int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
        if (r > 200 && g < 100 && b < 100) ++red;
        if (r > 200 && g > 180 && b < 160) ++yellow;
    });
    EXPECT_GT(white, 50);
    EXPECT_EQ(otherNormal, 0);
    EXPECT_GT(red, 50);
    EXPECT_EQ(yellow, 0);
    Messages::Kill(h);
}

TEST_F(ScoreMenuTest, TheTableShownWithoutAScoreWritesNothing) {
    OpenMenu(MenuId::Hiscores, {0, 1});
    WaitFor("Hiscores");
    EXPECT_FALSE(ControlOf("Hiscores", "_E_Edit")->Shown);
    EXPECT_TRUE(ControlOf("Hiscores", "_B_Main")->Shown);
    Click("Hiscores", "_B_Main");
    WaitFor("MainMenu");
    EXPECT_FALSE(std::filesystem::exists("wm.hsc"));
}

// Every key that leaves the game-over screen: the table opens in that same
// frame, and its name entry must take none of that frame's keys.
TEST_F(ScoreMenuTest, TheKeyThatLeavesAnEndScreenIsNotTypedIntoTheName) {
    struct Case {
        int key;
        char typed;
    };
    const Case cases[] = {{DIK_SPACE, ' '}, {DIK_RETURN, '\r'}, {DIK_NUMPADENTER, '\r'}, {DIK_Q, 'q'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        TheSession.Heroes[0].score = 1500;
        OpenMenu(MenuId::GameOver);
        auto* over = dynamic_cast<GameOverMenu*>(Named("GameOverMenu"));
        ASSERT_NE(over, nullptr);
        for (int i = 0; i < 400 && FindProcess(over->delayHandle); ++i) Frame();
        nullplat::SetKey(c.key, true);
        Input::QueueChar(uint8_t(c.typed));
        Frame();
        nullplat::SetKey(c.key, false);
        Frame();
        auto* edit = dynamic_cast<EditControl*>(ControlOf("Hiscores", "_E_Edit"));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(TheTextEntry.editors, 1);
        EXPECT_EQ(edit->EditBuffer, "");
        EXPECT_FALSE(std::filesystem::exists("wm.hsc"));
        WaitFor("Hiscores");
        Frame();
        EXPECT_EQ(TextOf(edit), "_");  // only the cursor
        TypeName("Zoe");
        HiscoreRecord back[kHiscoreRows + 1];
        ASSERT_EQ(LoadHiscoreTable(back), 1);
        EXPECT_STREQ(back[3].name, "Zoe");
        KillAllProcesses();
        std::filesystem::remove("wm.hsc");
    }
}

// The new row's name control gives its place to the field: it must not come
// in with the menu underneath it.
TEST_F(ScoreMenuTest, TheNewRowsNameStaysOffTheScreenWhileItIsTyped) {
    OpenMenu(MenuId::Hiscores, {1500, 1});
    Control* name = nullptr;
    for (int i = 0; i < 120; ++i) {
        Frame();
        name = ControlOf("Hiscores", "3");
        ASSERT_NE(name, nullptr);
        ASSERT_FALSE(name->Shown) << "frame " << i;
        ASSERT_LT(name->AnimX, 0.0f) << "frame " << i;
    }
    ASSERT_TRUE(ControlOf("Hiscores", "_E_Edit")->Shown);
    TypeName("Ann");
    EXPECT_TRUE(ComesShown("Hiscores", "3", [this] { Frame(); }));
    EXPECT_EQ(TextOf(name), "Ann");
}

// A table written elsewhere may hold names of 63 characters: each is cut
// to the names' column with an ellipsis, and its score stays in sight.
TEST_F(ScoreMenuTest, ALongNameIsCutToItsColumnAndItsScoreStaysInSight) {
    std::string file;
    for (int i = 0; i < kHiscoreRows; ++i) {
        char r[72] = {};
        const std::string name = i == 0 ? std::string(63, 'W') : i == 1 ? "Ann" : std::string(40, 'm');
        std::memcpy(r, name.data(), name.size());
        const int32_t score = 1000000000 - i;
        std::memcpy(r + 64, &score, 4);
        file += std::string(r, sizeof r);
    }
    wmtest::WriteFile("wm.hsc", file);
    OpenMenu(MenuId::Hiscores, {0, 1});
    WaitFor("Hiscores");
    for (int row = 0; row < kHiscoreRows; ++row) {
        SCOPED_TRACE(row);
        Control* name = ControlOf("Hiscores", std::to_string(row).c_str());
        Control* score = ControlOf("Hiscores", (std::to_string(row) + "s").c_str());
        ASSERT_NE(name, nullptr);
        ASSERT_NE(score, nullptr);
        EXPECT_EQ(TextOf(score), std::to_string(1000000000 - row));
        // Both are drawn from their layout place: the name's surface ends
        // before the score's begins.
        EXPECT_LT(name->LayoutRect().right, score->LayoutRect().left);
        const std::u16string shown = name->Text;
        if (row == 1) {
            EXPECT_EQ(shown, u"Ann");
        } else {
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown.back(), u'\u2026');
            EXPECT_EQ(shown.find_first_not_of(row == 0 ? u'W' : u'm'), shown.size() - 1);
        }
    }
}

// The field shows all it holds and its cursor, even in the widest letter,
// and the name entered shows whole in its row.
TEST_F(ScoreMenuTest, TheNameFieldHoldsNoMoreThanItShows) {
    OpenMenu(MenuId::Hiscores, {1500, 1});
    WaitFor("Hiscores");
    auto* edit = dynamic_cast<EditControl*>(ControlOf("Hiscores", "_E_Edit"));
    ASSERT_NE(edit, nullptr);
    for (int i = 0; i < 40; ++i) Input::QueueChar('W');
    Frames(3);
    ASSERT_FALSE(edit->EditBuffer.empty());
    ::Font& font = Fonts[edit->Font];
    font.SetSize(edit->TextSize);
    EXPECT_LE(::Font::TextWidthW(&font, u"%s", edit->Text), edit->GetWidth()) << edit->EditBuffer.size();
    const std::string typed = edit->EditBuffer;
    TypeName("");
    Control* name = ControlOf("Hiscores", "3");
    EXPECT_EQ(TextOf(name), typed);
    EXPECT_LT(name->LayoutRect().right, ControlOf("Hiscores", "3s")->LayoutRect().left);
}

// Rows are tinted from white to red 30; every row's text is drawn as the
// first one is, only in its own colour: the same pixels drawn, and the same
// of them in the full text colour (all rows hold the same name here).
TEST_F(ScoreMenuTest, EveryRowIsDrawnAsCrisplyAsTheFirst) {
    std::string file;
    for (int i = 0; i < kHiscoreRows; ++i) {
        char r[72] = {};
        std::memcpy(r, "Marmalade", 9);
        const int32_t score = 900 - 10 * i;
        std::memcpy(r + 64, &score, 4);
        file += std::string(r, sizeof r);
    }
    wmtest::WriteFile("wm.hsc", file);
    OpenMenu(MenuId::Hiscores, {0, 1});
    WaitFor("Hiscores");
    // Per pixel of the row's name surface: 0 for the key (nothing drawn),
    // 2 for the text's own colour, 1 for anything else.
    auto classes = [](Control* c) {
        std::vector<int> out;
        Surface* s = c->SurfaceNormal;
        if (!s) return out;
        const uint16_t t = Graphics::RGBTo16(uint32_t(c->ColorNormal));
        for (int y = 0; y < s->Height(); ++y)
            for (int x = 0; x < s->Width(); ++x)
                out.push_back(s->Row(y)[x] == 0 ? 0 : s->Row(y)[x] == t ? 2 : 1);
        return out;
    };
    const std::vector<int> first = classes(ControlOf("Hiscores", "0"));
    ASSERT_GT(std::count(first.begin(), first.end(), 2), 100);
    for (int row = 1; row < kHiscoreRows; ++row) {
        Control* c = ControlOf("Hiscores", std::to_string(row).c_str());
        EXPECT_EQ(c->ColorNormal, int32_t(uint32_t(255 - 25 * row) << 16 | 0xFFFF));
        EXPECT_TRUE(classes(c) == first) << "row " << row;
    }
}

TEST_F(ScoreMenuTest, LoadingASlotRestartsItsStageWithNoMenuLeft) {
    // A short slot and a good one; the empty slots cannot be pressed.
    GameRecordBytes rec;
    TheSession.CurrentEpisode = 0;
    TheSession.LevelNumber.Set(2);
    TheSession.Heroes[0].score = 777;
    TheSession.Heroes[0].lives = 3;
    GameSnapshot::Capture(ThePlay(), &rec);
    TheSession = Session{};
    ASSERT_EQ(WriteSaveGame(1, "second stage", rec.bytes), 1);
    wmtest::WriteFile("game0.sav", std::string(491, '\0'));

    OpenMenu(MenuId::LoadMenu);
    WaitFor("LoadMenu");
    EXPECT_EQ(TextOf(ControlOf("LoadMenu", "_B_Load1")), "second stage");
    EXPECT_EQ(ControlOf("LoadMenu", "_B_Load2")->Active, 0);
    EXPECT_EQ(ControlOf("LoadMenu", "_B_Load0")->Active, 1);

    Click("LoadMenu", "_B_Load0");
    EXPECT_EQ(Menus(), std::vector<std::string>{"LoadMenu"});  // a short file kills nothing
    EXPECT_EQ(TheSession.GameStarted, 0);

    Click("LoadMenu", "_B_Load1");
    Frames(5);
    EXPECT_TRUE(Menus().empty());
    EXPECT_EQ(TheSession.GameStarted, 1);
    EXPECT_EQ(TheSession.GameRunning, 1);
    EXPECT_EQ(TheSession.LevelNumber.Get(), 2);
    EXPECT_EQ(TheSession.Heroes[0].score, 777);
}

// A save right after a load writes the loaded game, not the fresh one the
// load starts its stage with.
TEST_F(ScoreMenuTest, ASaveRightAfterALoadWritesTheLoadedGame) {
    GameRecordBytes rec;
    TheSession.CurrentEpisode = 0;
    TheSession.LevelNumber.Set(3);
    TheSession.Heroes[0].score = 54321;
    TheSession.Heroes[0].lives = 7;
    TheSession.Heroes[0].powerUps.rapidFire = 1;
    GameSnapshot::Capture(ThePlay(), &rec);
    LoadThroughTheMenu(rec, "loaded");
    ASSERT_EQ(TheSession.GameStarted, 1);

    OpenMenu(MenuId::SaveMenu);
    WaitFor("SaveMenu");
    Click("SaveMenu", "_E_Save1");
    TypeAndEnter("again");
    ASSERT_TRUE(ComesShown("SaveMenu", "_T_Saved", [this] { Frame(); }));

    const std::string first = wmtest::ReadFile("game0.sav"), second = wmtest::ReadFile("game1.sav");
    ASSERT_EQ(first.size(), 492u);
    ASSERT_EQ(second.size(), 492u);
    EXPECT_EQ(second.substr(32), first.substr(32));
    int score = 0, lives = 0;
    std::memcpy(&score, second.data() + 32 + 4, 4);
    std::memcpy(&lives, second.data() + 32 + 8, 4);
    EXPECT_EQ(score, 54321);
    EXPECT_EQ(lives, 7);
    EXPECT_EQ(second[32 + 16 + 1], 1);  // rapid fire
}

// The file layer lets a secret stage through; the snapshot's own check
// refuses it (snapshots are taken at normal stage starts only), and
// nothing has been ended by then.
TEST_F(ScoreMenuTest, ALoadTheSnapshotRefusesEndsNothing) {
    GameRecordBytes rec;
    TheSession.CurrentEpisode = 0;
    TheSession.LevelNumber.Set(2);
    TheSession.Heroes[0].lives = 3;
    GameSnapshot::Capture(ThePlay(), &rec);
    const int secret = 112;
    std::memcpy(rec.bytes + kRecordStage, &secret, sizeof secret);
    LoadThroughTheMenu(rec, "secret");
    EXPECT_EQ(Menus(), std::vector<std::string>{"LoadMenu"});
    EXPECT_EQ(TheSession.GameStarted, 0);
}

// Loaded from the main menu, before any episode is: each record is checked
// against the episode it names (the Castle ends at stage 23), and one that
// does not fit is refused in the menu, ending nothing and leaving the slot.
TEST_F(ScoreMenuTest, ASaveThatDoesNotFitItsEpisodeIsRefusedInTheMenu) {
    struct Case {
        const char* what;
        int offset;
        int32_t value;
    };
    const Case cases[] = {
        {"the episode's last stage", kRecordStage, 23},
        {"a stage past the episode's end", kRecordStage, 40},
        {"no lives", 8, 0},
        {"an episode the list lacks", kRecordEpisode, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameRecordBytes rec;
        TheSession.CurrentEpisode = 0;
        TheSession.LevelNumber.Set(2);
        TheSession.Heroes[0].lives = 3;
        GameSnapshot::Capture(ThePlay(), &rec);
        std::memcpy(rec.bytes + c.offset, &c.value, sizeof c.value);
        TheWorld.Constants = EngineConstants{};  // no episode read yet, as at start
        LoadThroughTheMenu(rec, "bad");
        EXPECT_EQ(Menus(), std::vector<std::string>{"LoadMenu"});
        EXPECT_EQ(TheSession.GameStarted, 0);
        EXPECT_TRUE(ComesShown("LoadMenu", "_T_Refused", [this] { Frame(); }));
        uint8_t slot[kGameRecordBytes];
        ASSERT_EQ(ReadSaveGameBytes(0, slot), 1);  // the slot is left as it was
        EXPECT_EQ(0, std::memcmp(slot, rec.bytes, sizeof slot));
        KillAllProcesses();
        Frames(2);
    }
}

TEST_F(ScoreMenuTest, ASaveOverAReadOnlySlotSaysSo) {
    wmtest::WriteFile("game0.sav", std::string(492, 'k'));
    ASSERT_EQ(chmod("game0.sav", 0444), 0);
    OpenMenu(MenuId::SaveMenu);
    WaitFor("SaveMenu");
    EXPECT_FALSE(ControlOf("SaveMenu", "_T_ReadOnly")->Shown);
    Click("SaveMenu", "_E_Save0");
    TypeAndEnter("");
    Frames(30);
    EXPECT_TRUE(ComesShown("SaveMenu", "_T_ReadOnly", [this] { Frame(); }));
    EXPECT_EQ(TextOf(ControlOf("SaveMenu", "_T_ReadOnly")), "The file is read-only");
    EXPECT_FALSE(ControlOf("SaveMenu", "_T_Saved")->Shown);
    EXPECT_EQ(wmtest::ReadFile("game0.sav"), std::string(492, 'k'));
}

// A first episode that cannot be loaded (here an empty list): the start
// that would play it at once opens the main menu instead, which says what
// is wrong and where; "One player" then starts nothing and says so again.
TEST_F(ScoreMenuTest, WithoutAPlayableEpisodeTheMenusSaySo) {
    wmtest::WriteFile("Levels/Levels.txt", "");
    TheWorld.EpisodeCount = 0;
    ASSERT_NE(Hooks.StartGameDirectly, nullptr);
    Hooks.StartGameDirectly();
    WaitFor("MainMenu");
    EXPECT_EQ(TheSession.GameStarted, 0);
    EXPECT_TRUE(ComesShown("MainMenu", "_T_Problem", [this] { Frame(); }));
    EXPECT_EQ(TextOf(ControlOf("MainMenu", "_T_Problem")),
              "No episode can be played: Levels\\Levels.txt names no episode 1");

    Click("MainMenu", "_B_NewGame");
    WaitFor("NewGame");
    Click("NewGame", "_B_OnePlayer");
    Frames(5);
    WaitFor("MainMenu");
    EXPECT_EQ(TheSession.GameStarted, 0);
    EXPECT_TRUE(ComesShown("MainMenu", "_T_Problem", [this] { Frame(); }));
}

TEST_F(ScoreMenuTest, WithAPlayableEpisodeTheMainMenuShowsNoProblem) {
    OpenMenu(MenuId::MainMenu);
    WaitFor("MainMenu");
    Frames(30);
    EXPECT_FALSE(ControlOf("MainMenu", "_T_Problem")->Shown);
}

TEST_F(ScoreMenuTest, ASaveThatFailsShowsNoSavedLine) {
    std::filesystem::create_directory("game0.sav");
    wmtest::WriteFile("game0.sav/inside", "x");
    OpenMenu(MenuId::SaveMenu);
    WaitFor("SaveMenu");
    EXPECT_FALSE(ControlOf("SaveMenu", "_T_Saved")->Shown);
    Click("SaveMenu", "_E_Save0");
    nullplat::SetKey(DIK_RETURN, true);
    Frame();
    nullplat::SetKey(DIK_RETURN, false);
    Frames(30);
    EXPECT_FALSE(ControlOf("SaveMenu", "_T_Saved")->Shown);

    Click("SaveMenu", "_E_Save1");
    TypeAndEnter("mine");
    Frames(30);
    EXPECT_TRUE(ComesShown("SaveMenu", "_T_Saved", [this] { Frame(); }));
    char desc[kSaveDescriptionBytes];
    ASSERT_EQ(ReadSaveGameDescription(1, desc), 1);
    EXPECT_STREQ(desc, "mine");
}

// The save screen names a slot without a file as the load screen does; a
// used slot shows its description, an empty one included; typing into an
// empty slot starts from nothing.
TEST_F(ScoreMenuTest, SaveSlotsWithoutAFileSayEmptySlotAsTheLoadScreenDoes) {
    std::vector<uint8_t> record(kGameRecordBytes, 0);
    ASSERT_EQ(WriteSaveGame(1, "castle, stage 4", record.data()), 1);
    ASSERT_EQ(WriteSaveGame(3, "", record.data()), 1);
    const char* want[kSaveSlots] = {"Empty slot", "castle, stage 4", "Empty slot", "", "Empty slot"};
    for (const char* menu : {"SaveMenu", "LoadMenu"}) {
        OpenMenu(std::string(menu) == "SaveMenu" ? MenuId::SaveMenu : MenuId::LoadMenu);
        WaitFor(menu);
        for (int slot = 0; slot < kSaveSlots; ++slot) {
            const std::string name =
                (std::string(menu) == "SaveMenu" ? "_E_Save" : "_B_Load") + std::to_string(slot);
            EXPECT_EQ(TextOf(ControlOf(menu, name.c_str())), want[slot]) << menu << " " << name;
        }
        KillAllProcesses();
        Frame();
    }
    OpenMenu(MenuId::SaveMenu);
    Click("SaveMenu", "_E_Save0");
    for (char ch : std::string("new")) Input::QueueChar(uint8_t(ch));
    Frame();
    nullplat::SetKey(DIK_RETURN, true);
    Frame();
    nullplat::SetKey(DIK_RETURN, false);
    Frames(30);
    char desc[kSaveDescriptionBytes];
    ASSERT_EQ(ReadSaveGameDescription(0, desc), 1);
    EXPECT_STREQ(desc, "new");
}

TEST_F(ScoreMenuTest, PostingWithoutAServerOffersToTryAgain) {
    OpenMenu(MenuId::Posting);
    WaitFor("PostingProcess");
    EXPECT_TRUE(ComesShown("PostingProcess", "_B_Again", [this] { Frame(); }));
    EXPECT_EQ(ControlOf("PostingProcess", "_B_Again")->Active, 1);
    EXPECT_EQ(ControlOf("PostingProcess", "_B_Main")->Active, 1);
    EXPECT_EQ(ControlOf("PostingProcess", "_B_Visit")->Active, 0);  // nowhere to visit
    EXPECT_TRUE(ComesShown("PostingProcess", "_T_Line1", [this] { Frame(); }));
    EXPECT_EQ(TextOf(ControlOf("PostingProcess", "_T_Line1")),
              "Please check the internet connection and the score server setting.");
}

TEST_F(ScoreMenuTest, EscapeWhileTheServerIsSilentFreesTheButtonsAtOnce) {
    wmtest::LoopbackServer server(wmtest::LoopbackServer::Mode::Silent);
    std::snprintf(Settings.ScoreServer, sizeof Settings.ScoreServer, "%s", server.Base().c_str());
    OpenMenu(MenuId::Posting);
    WaitFor("PostingProcess");
    ASSERT_TRUE(server.WaitForRequests(1));
    Frames(3);
    EXPECT_EQ(ControlOf("PostingProcess", "_B_Main")->Active, 0);
    nullplat::SetKey(DIK_ESCAPE, true);
    Frame();
    nullplat::SetKey(DIK_ESCAPE, false);
    EXPECT_EQ(ControlOf("PostingProcess", "_B_Main")->Active, 1);
    EXPECT_EQ(ControlOf("PostingProcess", "_B_Visit")->Active, 1);
    EXPECT_FALSE(ControlOf("PostingProcess", "_B_Again")->Shown);
    Frames(20);
    EXPECT_FALSE(ControlOf("PostingProcess", "_T_Line2")->Shown);

    nullplat::ClearOpenedPages();
    Click("PostingProcess", "_B_Visit");
    EXPECT_EQ(Shell.QuitRequested, 1);
    EXPECT_EQ(nullplat::OpenedPages(),
              std::vector<std::string>{server.Base() + "/games/Wobblemunk/hiscore.php"});
}

// A post the server took offers no second try, also when its connection
// closed before the reply's end.
TEST_F(ScoreMenuTest, TryAgainStaysHiddenAfterASuccessfulPost) {
    using wmtest::LoopbackServer;
    struct Case {
        LoopbackServer::Mode mode;
        const char* reply;
    } const cases[] = {
        {LoopbackServer::Mode::Reply, "OK"},
        {LoopbackServer::Mode::Raw, "HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\nOK\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        KillAllProcesses();
        LoopbackServer server(c.mode, 200, c.reply);
        std::snprintf(Settings.ScoreServer, sizeof Settings.ScoreServer, "%s", server.Base().c_str());
        OpenMenu(MenuId::Posting);
        WaitFor("PostingProcess");
        ASSERT_TRUE(server.WaitForRequests(1));
        // The worker waits a second after "OK"; the buttons free when it ends.
        for (int i = 0; i < 600 && ControlOf("PostingProcess", "_B_Main")->Active == 0; ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_EQ(ControlOf("PostingProcess", "_B_Main")->Active, 1);
        Frames(60);
        EXPECT_FALSE(ControlOf("PostingProcess", "_B_Again")->Shown);
        EXPECT_EQ(TextOf(ControlOf("PostingProcess", "_T_Line3")), "Your score was posted. Thank you!");
    }
    KillAllProcesses();
}

TEST_F(ScoreMenuTest, TheEighthLineStartsTheListAgain) {
    OpenMenu(MenuId::Posting);
    WaitFor("PostingProcess");
    ASSERT_TRUE(ComesShown("PostingProcess", "_B_Again", [this] { Frame(); }));
    auto* posting = dynamic_cast<PostingProcess*>(Named("PostingProcess"));
    ASSERT_NE(posting, nullptr);
    ASSERT_EQ(posting->lineCount, 2);
    for (int i = 3; i <= 7; ++i) posting->AddLine(u"line " + std::u16string(1, char16_t('0' + i)));
    EXPECT_EQ(posting->lineCount, 7);
    EXPECT_TRUE(ComesShown("PostingProcess", "_T_Line6", [this] { Frame(); }));
    posting->AddLine(u"line 8");
    EXPECT_EQ(posting->lineCount, 1);
    EXPECT_EQ(TextOf(ControlOf("PostingProcess", "_T_Line0")), "line 8");
    Frames(60);
    for (int i = 1; i < 7; ++i)
        EXPECT_FALSE(ControlOf("PostingProcess", ("_T_Line" + std::to_string(i)).c_str())->Shown) << i;
    EXPECT_TRUE(ControlOf("PostingProcess", "_T_Line0")->Shown);
}

}  // namespace
