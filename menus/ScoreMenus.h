#pragma once
// The save and load menus, the high-score table, the online score form and
// the posting screen. Each is a Menu (menus/Menu.h); the enums mirror the
// command numbers of their menu files.

#include <memory>
#include <string>

#include "menus/HiscoreTable.h"
#include "menus/Menu.h"

class Control;
class EditControl;
struct PostingJob;

class SaveMenu : public Menu {
public:
    enum Command { kFirstSlot = 1, kLastSlot = 5, kBack = 6 };
    SaveMenu();
    MenuAfter OnCommand(int command) override;
};

class LoadMenu : public Menu {
public:
    enum Command { kFirstSlot = 1, kLastSlot = 5, kBack = 6 };
    LoadMenu();
    MenuAfter OnCommand(int command) override;
};

class Hiscores : public Menu {
public:
    enum Command { kPost = 1, kMain = 2, kNameEntered = 3 };

    Control* nameControl = nullptr;  // not owned
    EditControl* editControl = nullptr;
    HiscoreRecord records[kHiscoreRows + 1];
    int newScore = 0;
    int newRow = -1;
    int nameWidth = 0;  // of the names' column; 0: names are not cut

    Hiscores(int score, int player);
    MenuAfter OnCommand(int command) override;

private:
    // The name as its column shows it: cut with an ellipsis when too wide.
    void SetNameText(Control* c, const char* name) const;
};

class PostScores : public Menu {
public:
    enum Command { kSend = 1, kBack = 2 };
    PostScores();
    // get 1: the form into the values; 0: the values into the form. The
    // score is only ever shown: the value posted stays the table's.
    void Exchange(int get);
    MenuAfter OnCommand(int command) override;
};

class PostingProcess : public Menu {
public:
    enum Command { kAgain = 1, kVisit = 2, kMain = 3 };
    static constexpr int kLines = 7;

    int lineCount = 0;
    int firstRun = 1;
    int done = 0;
    std::shared_ptr<PostingJob> job;

    PostingProcess();
    ~PostingProcess() override;
    void AddLine(const std::u16string& text);
    MenuStep Step() override;
    MenuAfter OnCommand(int command) override;
};
