/*
 * Drives the screens for saving, loading, high scores and score posting. Each constructor loads
 * its menu file, prepares the controls and calls Run; OnCommand then answers the buttons by
 * number, where Stay keeps the screen and End closes it. Saving writes the shared GameRecord, and
 * loading checks a record in full before it replaces the running game. A new score travels from
 * Hiscores through PostForm to PostScores, whose typed fields land in Settings and PostForm.
 * PostingProcess then has a worker thread send them and polls its job in Step.
 */
#include "menus/ScoreMenus.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "Engine/Core/Convert.h"
#include "Engine/Core/Input.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/SafeFile.h"
#include "Engine/Core/Settings.h"
#include "Engine/Graphics/Font.h"
#include "Engine/Interface/Control.h"
#include "Engine/Interface/Interface.h"
#include "Engine/Shell/App.h"
#include "menus/MenuFactory.h"
#include "menus/MenuProcesses.h"
#include "menus/SaveCheck.h"
#include "menus/SaveGame.h"
#include "menus/ScoreHooks.h"
#include "menus/ScorePost.h"
#include "platform/Browser.h"
#include "platform/KeyCodes.h"
#include "play/Game.h"
#include "play/Session.h"
#include "play/Snapshot.h"
#include "world/Episode.h"
#include "world/World.h"

namespace {

// Builds the numbered names that the menu files use: "_E_Save%d" with 3 gives "_E_Save3", and
// "%dn" gives "3n". snprintf bounds the result to 31 characters.
std::string ControlName(const char* format, int n) {
    char name[32];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

void SetActive(Interface* ui, const char* name, int on) {
    if (ui) ui->SetActive(name, on);
}

// The last argument of ExchangeText gives the direction: 0 here puts the text into the control, 1
// in NarrowText takes it out. A null control is skipped, so callers can pass the result of Find
// directly.
void SetNarrowText(Control* c, const char* text) {
    if (!c) return;
    char16_t wide[kControlTextSize];
    AnsiToWide(wide, kControlTextSize, text);
    c->ExchangeText(wide, kControlTextSize, 0);
}

// A missing control reads as an empty string. The buffer starts zeroed, so it is a terminated text
// even when nothing is written to it.
std::string NarrowText(Control* c) {
    if (!c) return {};
    char16_t wide[kControlTextSize] = {};
    c->ExchangeText(wide, kControlTextSize, 1);
    return WideToAnsi(std::u16string_view(wide));
}

// Opened after a game or straight from a test, a menu still needs the
// backdrop the main menu keeps.
void EnsureBackground() {
    if (!IsMenuOpen(MenuId::Background)) OpenMenu(MenuId::Background);
}

}  // namespace

// ---- SaveMenu ----

SaveMenu::SaveMenu() : Menu("SaveMenu") {
    EnsureBackground();
    Load("Menu\\Save.ini");
    // A slot whose file cannot be opened keeps whatever text the menu file gave its field.
    for (int slot = 0; slot < kSaveSlots; ++slot) {
        char desc[kSaveDescriptionBytes];
        if (ReadSaveGameDescription(slot, desc))
            SetNarrowText(Find(ControlName("_E_Save%d", slot).c_str()), desc);
    }
    Show("_T_Saved", 0);
    Show("_T_ReadOnly", 0);
    Run();
}

MenuAfter SaveMenu::OnCommand(int command) {
    // Commands count from 1 and slots from 0: command 3 writes slot 2, the file game2.sav. The
    // range must stay as long as kSaveSlots, or a slot would fall through to the main menu.
    if (command >= kFirstSlot && command <= kLastSlot) {
        const int slot = command - 1;
        const std::string desc = NarrowText(Find(ControlName("_E_Save%d", slot).c_str()));
        // The record is the snapshot of the stage's start: a save restarts it.
        // Only a save that stands on disk is reported as saved.
        const int saved = WriteSaveGame(slot, desc.c_str(), GameRecord.bytes);
        // Both notes are set after each attempt, so the result of an earlier one disappears. A
        // failure with a file that is not read-only shows neither note, and only the log tells of
        // it.
        Show("_T_Saved", saved);
        Show("_T_ReadOnly", !saved && IsReadOnlyFile(SaveGameName(slot)));
        return MenuAfter::Stay;
    }
    OpenMenu(MenuId::MainMenu);
    return MenuAfter::End;
}

// ---- LoadMenu ----

LoadMenu::LoadMenu() : Menu("LoadMenu") {
    EnsureBackground();
    Load("Menu\\Load.ini");
    for (int slot = 0; slot < kSaveSlots; ++slot) {
        const std::string name = ControlName("_B_Load%d", slot);
        char desc[kSaveDescriptionBytes];
        // A slot without a readable file has its button made inactive instead of labelled.
        if (ReadSaveGameDescription(slot, desc))
            SetNarrowText(Find(name.c_str()), desc);
        else
            SetActive(Ui(), name.c_str(), 0);
    }
    Show("_T_Refused", 0);
    Run();
}

// Goes in a fixed order: read and check, kill the old processes, load the episode, start a new
// game, restore the record over it, unpause. A refusal before the kill leaves the current game as
// it was and stays in the menu.
MenuAfter LoadMenu::OnCommand(int command) {
    if (command >= kFirstSlot && command <= kLastSlot) {
        GameRecordBytes record;
        Play p = ThePlay();
        // Read and checked against its own episode before anything is
        // killed: a bad file changes nothing.
        if (!ReadSaveForEpisode(command - 1, p.world, record.bytes, nullptr) ||
            !GameSnapshot::IsValidRecord(p.world, record)) {
            Show("_T_Refused", 1);
            return MenuAfter::Stay;
        }
        // There is no way back to the old game from here, so a later failure opens the main menu
        // instead of returning Stay.
        KillAllProcesses();
        // The episode the save names, unless it is the one being played.
        const int episode = GameSnapshot::RecordEpisode(record);
        // CurrentEpisode counts only while a game is started. Loading an episode 2 save during a
        // game in episode 2 skips LoadEpisode; from episode 1, or with no game started, the
        // episode is read first.
        const bool loaded = Game::IsGameStarted(TheSession) && TheSession.CurrentEpisode == episode;
        if (!loaded && !Game::LoadEpisode(p, episode, 0)) {
            LogPrintf("Save game not loaded: the episode could not be read\n");
            OpenMenu(MenuId::MainMenu);
            return MenuAfter::End;
        }
        // NewGame sets up the stage, the player count and the lives mode that the record names,
        // and Restore then puts the recorded state on top. The other way round, the new game's
        // start would replace what was restored.
        Game::NewGame(p, GameSnapshot::RecordStage(record), GameSnapshot::RecordTwoPlayers(record),
                      GameSnapshot::RecordSharedLives(record));
        GameSnapshot::Restore(p, record);
        // The new game captured its own start; the game's record is the loaded one.
        GameRecord = record;
        Game::SetPaused(TheSession, 0);
        return MenuAfter::End;
    }
    OpenMenu(MenuId::MainMenu);
    return MenuAfter::End;
}

// ---- Hiscores ----

Hiscores::Hiscores(int score, int player) : Menu("Hiscores"), newScore(score) {
    EnsureBackground();
    Load("Menu\\Hiscores.ini");
    Show("_T_ReadOnly", 0);
    LoadHiscoreTable(records);
    // The array holds one record more than the table shows. It is cleared after the load so that
    // the insert finds no leftover there.
    records[kHiscoreRows] = HiscoreRecord{};
    newRow = InsertHiscore(records, newScore);

    // The cast gives null both when the control is missing and when it is of another type. Names
    // then stay uncut and a new score cannot be named.
    editControl = dynamic_cast<EditControl*>(Find("_E_Edit"));
    // The name field covers a row's name: the names' column is as wide.
    nameWidth = editControl ? editControl->GetWidth() : 0;
    // Row 0 is the pattern for the others: its three controls give X, Y and text size, and the
    // distance from "0n" to "1n" gives the row step. With these at Y 100 and 124 the step is 24,
    // so row 3 lands at 172. If either is missing the step is 0.
    Control* templates[3] = {Find("0n"), Find("0"), Find("0s")};
    Control* second = Find("1n");
    const int step = (second && templates[0]) ? second->Y - templates[0]->Y : 0;
    for (int i = 0; i < kHiscoreRows; ++i) {
        Control* row[3] = {Find(ControlName("%dn", i).c_str()), Find(ControlName("%d", i).c_str()),
                           Find(ControlName("%ds", i).c_str())};
        if (row[2]) {
            int value = records[i].score;
            row[2]->ExchangeValue(&value, 0);
        }
        for (int col = 0; col < 3; ++col) {
            if (!row[col]) continue;
            // Only bits 16 to 23 fall with the row, by 25 each, while the low 16 bits stay full:
            // row 0 gets 0xFFFFFF and row 4, with 155, gets 0x9BFFFF. The formula holds up to row
            // 10; beyond that the value would go negative.
            row[col]->ColorNormal = int32_t(uint32_t(255 - 25 * i) << 16 | 0xFFFF);
            if (templates[col]) {
                row[col]->X = templates[col]->X;
                row[col]->Y = templates[col]->Y + i * step;
                row[col]->TextSize = templates[col]->TextSize;
            }
            // The name comes after the text size is copied, because cutting it measures the text
            // at that size, and before BuildSurfaces, so that the surfaces are made from the cut
            // text.
            if (col == 1) SetNameText(row[1], records[i].name);
            row[col]->BuildSurfaces();
        }
    }

    // Without a new row or a field to type in, the screen is just the table: no posting button and
    // no hero marks.
    if (newRow < 0 || !editControl) {
        Show("_E_Edit", 0);
        Show("_B_Post", 0);
        Show("_A_Hero1", 0);
        Show("_A_Hero2", 0);
        if (newRow >= 0) LogPrintf("Hiscores: the menu file lacks '_E_Edit'; the new score is not named\n");
        Run();
        return;
    }
    nameControl = Find(ControlName("%d", newRow).c_str());
    if (nameControl) {
        editControl->X = nameControl->X;
        editControl->Y = nameControl->Y;
    }
    // Before the runner starts: what it shows comes in with the menu, and
    // the row's name stays out of the sequence under the field.
    if (nameControl) Ui()->ShowControl(nameControl, 0);
    Show("_E_Edit", 1);
    editControl->SetEditing(1);
    // Player 1 keeps the first mark and any other number the second. The kept mark moves to the
    // height of the new row.
    const char* mark = player == 1 ? "_A_Hero1" : "_A_Hero2";
    Show(player == 1 ? "_A_Hero2" : "_A_Hero1", 0);
    if (Control* hero = Find(mark)) hero->Y = nameControl ? nameControl->Y : hero->Y;
    // Both buttons stay hidden until kNameEntered shows them again, which happens after the table
    // has been written with the name.
    Show("_B_Main", 0);
    Show("_B_Post", 0);
    Run();
}

void Hiscores::SetNameText(Control* c, const char* name) const {
    SetNarrowText(c, name);
    if (!c || nameWidth <= 0) return;
    ::Font& font = Fonts[std::clamp(c->Font, 0, kFontCount - 1)];
    // The index is clamped above, so a font number outside the range cannot reach past Fonts. The
    // size is set before measuring since the width depends on it.
    font.SetSize(c->TextSize);
    int width = 0;
    c->MeasureText(&width, nullptr);
    std::u16string kept = c->Text;
    // Cut from the end until the rest and the ellipsis fit.
    while (width > nameWidth && !kept.empty()) {
        // kept never contains the ellipsis, so each round replaces it instead of adding another:
        // "ABCDEF" is tried as "ABCDE" plus the ellipsis, then "ABCD" plus the ellipsis. If
        // nothing fits, the ellipsis alone remains and the empty string ends the loop.
        kept.pop_back();
        c->SetText((kept + u"\u2026").c_str());
        c->MeasureText(&width, nullptr);
    }
}

MenuAfter Hiscores::OnCommand(int command) {
    switch (command) {
        case kNameEntered: {
            // newRow indexes records below, so a negative one must not get past here.
            if (!editControl || newRow < 0) return MenuAfter::Stay;
            editControl->SetEditing(0);
            const std::string name = NarrowText(editControl);
            // Only the label gets the shortened form; the record is given the name as typed.
            SetNameText(nameControl, name.c_str());
            SetHiscoreName(records[newRow], name.c_str());
            if (nameControl) {
                nameControl->BuildSurfaces();
                Ui()->ShowControl(nameControl, 1);
            }
            Show("_E_Edit", 0);
            if (!SaveHiscoreTable(records)) Show("_T_ReadOnly", IsReadOnlyFile(kHiscoreFile));
            Show("_B_Main", 1);
            Show("_B_Post", 1);
            return MenuAfter::Stay;
        }
        case kPost:
            // Set before the form opens, because the PostScores constructor shows this value
            // through Exchange(0).
            PostForm.score = newScore;
            OpenMenu(MenuId::PostScores);
            return MenuAfter::End;
        default:
            OpenMenu(MenuId::MainMenu);
            return MenuAfter::End;
    }
}

// ---- PostScores ----

PostScores::PostScores() : Menu("PostScores") {
    EnsureBackground();
    Load("Menu\\PostScores.ini");
    Exchange(0);
    Run();
}

// One table serves both directions, so a field cannot be shown from one place and stored in
// another. Each value goes straight into its own array with that array's size, and a control
// missing from the menu file is skipped.
void PostScores::Exchange(int get) {
    struct Field {
        const char* control;
        char* value;
        size_t size;
    };
    const Field fields[] = {{"_E_Name", Settings.UserName, sizeof Settings.UserName},
                            {"_E_Age", Settings.UserAge, sizeof Settings.UserAge},
                            {"_E_EMail", Settings.UserEmail, sizeof Settings.UserEmail},
                            {"_E_Country", Settings.UserCountry, sizeof Settings.UserCountry},
                            {"_E_Comment", PostForm.comment, sizeof PostForm.comment}};
    for (const Field& f : fields)
        if (Control* c = Find(f.control)) c->ExchangeTextNarrow(f.value, f.size, get);
    // Never read back: a typed score would be posted as the player's.
    if (Control* c = Find("_E_Score"); c && !get) {
        int value = PostForm.score;
        c->ExchangeValue(&value, 0);
    }
}

MenuAfter PostScores::OnCommand(int command) {
    // Runs for every command, so what was typed is kept when the player goes back. It must come
    // before the posting screen opens, as StartPostingThread builds its query from these same
    // values.
    Exchange(1);
    OpenMenu(command == kSend ? MenuId::Posting : MenuId::MainMenu);
    return MenuAfter::End;
}

// ---- PostingProcess ----

PostingProcess::PostingProcess() : Menu("PostingProcess") {
    EnsureBackground();
    Load("Menu\\Posting.ini");
    // The lines appear one by one as AddLine fills them. Visit and Main stay inactive until Step
    // sees the post finished or Escape pressed.
    for (int i = 0; i < kLines; ++i) Show(ControlName("_T_Line%d", i).c_str(), 0);
    Show("_B_Again", 0);
    SetActive(Ui(), "_B_Visit", 0);
    SetActive(Ui(), "_B_Main", 0);
    Run();
}

// The worker shares ownership of the job, so the job outlives this screen and the worker can still
// read the cancel flag.
PostingProcess::~PostingProcess() {
    // Killed with everything else while the worker still runs: it ends
    // without a word.
    if (job && !done) job->Cancel();
}

void PostingProcess::AddLine(const std::u16string& text) {
    if (lineCount >= kLines) {
        for (int i = 1; i < kLines; ++i) Show(ControlName("_T_Line%d", i).c_str(), 0);
        lineCount = 0;
    }
    Control* c = Find(ControlName("_T_Line%d", lineCount).c_str());
    if (!c) return;
    // Leaves room for the terminating zero in a text of kControlTextSize.
    std::u16string cut = text.substr(0, kControlTextSize - 1);
    c->SetText(cut.c_str());
    c->BuildSurfaces();
    if (Interface* ui = Ui()) ui->ShowControl(c, 1);
    ++lineCount;
}

MenuStep PostingProcess::Step() {
    // The post starts with the first Step, not in the constructor; until then job is null, which
    // the destructor and the code below allow for.
    if (firstRun) {
        firstRun = 0;
        job = StartPostingThread();
    }
    std::vector<std::u16string> lines;
    bool finished = false, error = false;
    if (job && !done) job->Drain(&lines, &finished, &error);
    for (const std::u16string& l : lines) AddLine(l);
    const bool escape = Input::KeysPressed[DIK_ESCAPE] != 0;
    // Escape ends the wait even while the worker is busy. If the post finished in the same step,
    // its result counts and nothing is cancelled. The retry button appears only for a finished
    // post with a connection error, not after Escape.
    if (!done && (finished || escape)) {
        done = 1;
        if (escape && !finished && job) job->Cancel();
        if (finished && error) {
            Show("_B_Again", 1);
            SetActive(Ui(), "_B_Again", 1);
        }
        // Visiting needs a server to visit.
        std::string base;
        SetActive(Ui(), "_B_Visit", ParseScoreServer(Settings.ScoreServer, &base, nullptr) ? 1 : 0);
        SetActive(Ui(), "_B_Main", 1);
    }
    return MenuStep::ReadCommand;
}

MenuAfter PostingProcess::OnCommand(int command) {
    switch (command) {
        case kAgain:
            OpenMenu(MenuId::Posting);
            break;
        case kVisit: {
            std::string base, why;
            // A setting that does not parse leaves the player on this screen, with the reason in
            // the log.
            if (!ParseScoreServer(Settings.ScoreServer, &base, &why)) {
                LogPrintf("High-score page not opened: %s\n", why.c_str());
                return MenuAfter::Stay;
            }
            const std::string url = base + kHiscorePagePath;
            if (!plat::OpenInBrowser(url.c_str()))
                LogPrintf("High-score page '%s' could not be opened\n", url.c_str());
            // Asked for whether or not the browser opened.
            RequestQuit();
            break;
        }
        default:
            OpenMenu(MenuId::MainMenu);
            break;
    }
    return MenuAfter::End;
}
