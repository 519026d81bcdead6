#pragma once
// In-game tips: small help panels about a monster when it spawns, an item
// when it appears and now and then a rule of the game. "Data\Texts\Tips.ini"
// holds them as menu definitions; the scheduler in the play update shows the
// queued ones one at a time, at least 1200 frames apart, each a limited
// number of times, none when the player turned tooltips off.

#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Core/Process.h"
#include "Engine/Interface/MenuRunner.h"

constexpr int kMaxTips = 1024;
constexpr int kMaxTipTemplates = 16;
constexpr int kMaxTipParams = 8;
constexpr int kTipQueueSize = 10;
constexpr int kTipGap = 1200;  // frames between two tips

struct TipParam {
    char ControlName[32] = {};
    char Value[256] = {};
    int Used = 0;
    int TextKey = 0;  // Value is a key of the text table
};

struct TipRecord {
    std::string Text;  // the tip's menu definition (its template's when it names one)
    char Group[32] = {};
    char Name[32] = {};
    TipParam Params[kMaxTipParams];
    float Time = 5.0f;  // seconds on screen
    int Shown = 0;
    int Count = 3;
};

struct TipTemplate {
    std::string Text;
    char Name[32] = {};
};

// The tips and templates the file has (kMaxTips and kMaxTipTemplates at most).
struct TipsRecord {
    std::vector<TipRecord> Entries;
    std::vector<TipTemplate> Templates;
    int EntryCount() const { return int(Entries.size()); }
    int TemplateCount() const { return int(Templates.size()); }
    ProcessHandle TipHandle;
    int Queue[kTipQueueSize] = {};  // oldest first
    int QueueCount = 0;
    int TipWait = 0;  // frames until the queue is looked at again
};

// One tip on screen: a menu runner that neither pauses the game nor reads
// the players' keys, and closes itself after the tip's time.
class ControlTip : public ControlMenu {
public:
    explicit ControlTip(TipRecord* record);
    int Update() override;

    ProcessHandle DelayHandle;
    int Closing = 0;
};

namespace Tips {
// Reads the tips file, replacing what an earlier load read (the shown
// counts start again); a missing file leaves no tips.
void Load();
// The same from a text in memory.
void LoadText(const char* text);
// Asks for the tip of that key ("Monsters.Monsters_004"): queued when tips
// are on, it may still be shown and the queue has room.
void Trigger(const char* key);
// The scheduler, once per frame of play.
void Update();
// The tip on screen goes (a game's end).
void Hide();
// Frees the tips (at exit).
void Clear();
}  // namespace Tips
