/*
 * Reads tips out of a script text, queues them by key and shows the queued ones as menus over the
 * running game. LoadText fills ThePlayRun.Tips with templates and tips, Trigger looks a tip up by
 * group and name and queues its index, and Update takes the oldest index and pushes a ControlTip
 * for it. The ControlTip builds its interface from the record in its constructor and closes once
 * its Delay process is gone. The queue holds indexes into Entries, so code that empties or
 * reorders Entries has to empty the queue too, as Clear does.
 */
#include "play/Tips.h"

#include <strings.h>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Engine/Core/DataFile.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Script.h"
#include "Engine/Core/Settings.h"
#include "Engine/Core/StringTable.h"
#include "Engine/Interface/Control.h"
#include "Engine/Interface/ControlMenu.h"
#include "Engine/Interface/InterfaceEffects.h"
#include "play/Hud.h"
#include "play/PlayRun.h"

namespace {

// Cuts to capacity - 1 characters and terminates the copy. The source goes in as an argument, not
// as the format, so a "%" in a tip's text stays a plain character.
void CopyCut(char* dst, size_t capacity, const char* src) { std::snprintf(dst, capacity, "%s", src); }

const char* SkipBlanks(const char* p) {
    while (*p == ' ' || *p == '\t') ++p;
    return p;
}

// The position after a block that starts on the line of pos (blanks and
// line ends before its "{"), else pos.
const char* SkipOwnBlock(const char* pos) {
    const char* p = pos;
    while (*p && *p != '\n') ++p;  // the rest of the keyword's line
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
    // A keyword without a block gives pos back, so the lines after it are still scanned for
    // keywords.
    if (*p != '{') return pos;
    const char* end = Script::FindBlockEnd(p);
    return end ? end : pos;
}

// Running values: a GROUP, COUNT or TIME read in one tip also becomes the starting value of the
// tips after it, so a group can be named once for a whole run of tips.
struct Defaults {
    char group[32] = {};
    int count = 3;
    float time = 5.0f;
};

// Splits at the first comma, so later commas stay in the value: "Title , Hello, you" gives the
// control name "Title" and the value "Hello, you". Without a comma nothing is stored and the slot
// stays free.
void AddParam(TipRecord& tip, const char* value, int textKey) {
    for (TipParam& p : tip.Params) {
        if (p.Used) continue;
        const char* comma = std::strchr(value, ',');
        if (!comma) return;
        const size_t nameLength = size_t(comma - value);
        std::snprintf(p.ControlName, sizeof p.ControlName, "%.*s", int(nameLength), value);
        for (char* e = p.ControlName + std::strlen(p.ControlName); e > p.ControlName && e[-1] == ' ';)
            *--e = 0;
        CopyCut(p.Value, sizeof p.Value, SkipBlanks(comma + 1));
        p.Used = 1;
        p.TextKey = textKey;
        return;
    }
    // The ninth and later parameters are not kept.
}

void ReadParams(TipRecord& tip, const char* block, const char* end, Defaults& d) {
    char keyword[64], value[512];
    const char* pos = block;
    while ((pos = Script::NextKeyword(pos, end, keyword, sizeof keyword))) {
        value[0] = 0;
        Script::ReadValue(pos, value, sizeof value, 1);
        if (!strcasecmp(keyword, "GROUP")) {
            CopyCut(tip.Group, sizeof tip.Group, value);
            CopyCut(d.group, sizeof d.group, value);
        } else if (!strcasecmp(keyword, "COUNT")) {
            tip.Count = d.count = std::atoi(value);
        } else if (!strcasecmp(keyword, "TIME")) {
            tip.Time = d.time = float(std::atof(value));
        } else if (!strcasecmp(keyword, "TEMPLATE")) {
            // Templates holds just what was read so far, so a template must stand before the tips
            // that name it. An unknown name leaves the tip its own text, and of two templates with
            // the same name the later one wins.
            for (const TipTemplate& tt : ThePlayRun.Tips.Templates)
                if (!strcasecmp(tt.Name, value)) tip.Text = tt.Text;
        } else if (!strcasecmp(keyword, "UPDATE_DATA")) {
            AddParam(tip, value, 0);
        } else if (!strcasecmp(keyword, "UPDATE_DATA_LANG")) {
            AddParam(tip, value, 1);
        }
    }
}

void Queue(int index) {
    TipsRecord& t = ThePlayRun.Tips;
    // A full queue drops the newest ask: a crowd of one kind spawning at once
    // asks for the same tip many times.
    if (t.QueueCount >= kTipQueueSize) return;
    t.Queue[t.QueueCount++] = index;
    ThePlayRun.Hud.HeroSpeaks = 1;
}

// The tip's interface with its parameters put into their controls.
Interface* BuildTip(TipRecord* record) {
    auto* ui = new Interface;
    if (!record) return ui;
    const std::string source = std::string("tip ") + record->Group + "." + record->Name;
    ui->Parse(record->Text.data(), record->Text.data() + record->Text.size(), source.c_str());
    // Counted when the panel is built, not when the tip is queued; Trigger compares this with
    // Count.
    record->Shown += 1;
    for (const TipParam& p : record->Params) {
        if (!p.Used) continue;
        Control* c = ui->FindControl(p.ControlName);
        if (!c) continue;
        if (p.TextKey) {
            char16_t text[1024];
            const char16_t* from = Texts.GetText(p.Value);
            size_t n = 0;
            // Stops one short of the buffer to leave room for the ending zero, so at most 1023
            // units are copied. A null text from the table becomes an empty one.
            for (; from && from[n] && n + 1 < sizeof text / sizeof text[0]; ++n) text[n] = from[n];
            text[n] = 0;
            c->ExchangeText(text, sizeof text / sizeof text[0], 0);
        } else {
            char value[256];
            CopyCut(value, sizeof value, p.Value);
            c->ExchangeTextNarrow(value, sizeof value, 0);
        }
    }
    return ui;
}

}  // namespace

ControlTip::ControlTip(TipRecord* record) : ControlMenu(BuildTip(record), nullptr, KeepPlaying{}) {
    SetName("ControlTip");
    Priority = 50;
    // This process does nothing but last for the tip's time: Update takes its absence as the
    // signal to close.
    DelayHandle = PushProcess(new Delay(record ? record->Time : 0.0f), 0, -1);
}

int ControlTip::Update() {
    if (MenuState != 1) return ControlMenu::Update();
    if (Ui) Ui->MenuHandle = {ListFlag, Id};
    // The players' keys belong to the game: no control takes input here.
    if (!Closing && (CloseRequested || !FindProcess(DelayHandle))) {
        Closing = 1;
        Close();
        return 1;
    }
    AnimateHandle = PushProcess(new AnimateMenu(Ui), 0, -1);
    return 1;
}

namespace Tips {

void Clear() {
    TipsRecord& t = ThePlayRun.Tips;
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    std::vector<TipRecord>().swap(t.Entries);
    std::vector<TipTemplate>().swap(t.Templates);
    t.QueueCount = 0;  // its indexes pointed at the tips just freed
}

void LoadText(const char* text) {
    Clear();
    TipsRecord& t = ThePlayRun.Tips;
    Defaults d;
    char keyword[64], name[256];
    const char* pos = text;
    // A full table drops the rest with one summary line, not one per entry.
    int droppedTemplates = 0, droppedTips = 0;
    while ((pos = Script::NextKeyword(pos, nullptr, keyword, sizeof keyword))) {
        const bool isTip = !strcasecmp(keyword, "TIP"), isTemplate = !strcasecmp(keyword, "TEMPLATE");
        if (!isTip && !isTemplate) {
            pos = SkipOwnBlock(pos);
            continue;
        }
        const char* after = pos;
        const char* end = Script::FindBlockEnd(after);
        // An unclosed block ends the loading, but the tips read before it are kept.
        if (!end) break;
        name[0] = 0;
        Script::ReadValue(after, name, sizeof name, 1);
        if (isTemplate) {
            if (t.TemplateCount() >= kMaxTipTemplates) {
                ++droppedTemplates;
            } else {
                TipTemplate& tt = t.Templates.emplace_back();
                tt.Text.assign(after, end);
                CopyCut(tt.Name, sizeof tt.Name, name);
            }
        } else if (t.EntryCount() >= kMaxTips) {
            ++droppedTips;
        } else {
            TipRecord& tip = t.Entries.emplace_back();
            tip.Text.assign(after, end);
            CopyCut(tip.Name, sizeof tip.Name, name);
            CopyCut(tip.Group, sizeof tip.Group, d.group);
            tip.Count = d.count;
            tip.Time = d.time;
            char inner[64];
            const char* p = after;
            while ((p = Script::NextKeyword(p, end, inner, sizeof inner))) {
                if (strcasecmp(inner, "PARAMS")) continue;
                const char* blockEnd = Script::FindBlockEnd(p);
                // Parameters may not reach past the tip's own end, or they would be taken from the
                // next tip.
                if (!blockEnd || blockEnd > end) break;
                ReadParams(tip, p, blockEnd, d);
                p = blockEnd;
            }
        }
        pos = end;
    }
    if (droppedTemplates)
        LogPrintf("Tips: more than %d templates, %d dropped\n", kMaxTipTemplates, droppedTemplates);
    if (droppedTips) LogPrintf("Tips: more than %d tips, %d dropped\n", kMaxTips, droppedTips);
    t.Entries.shrink_to_fit();
    t.Templates.shrink_to_fit();
}

void Load() {
    FileBuffer file = DataLoadFile("Data\\Texts\\Tips.ini");
    if (!file) {
        Clear();
        LogPrintf("Tips: no Data\\Texts\\Tips.ini, no tips\n");
        return;
    }
    LoadText(file);
    DataFreeFile(file);
}

void Trigger(const char* key) {
    if (!key) return;
    char group[32] = {}, name[32] = {};
    const char* p = key;
    // Reads one word and steps over the part that does not fit, so the next word still starts in
    // the right place. "Monsters.Monsters_004" gives "Monsters" and "Monsters_004". Both are cut
    // to 31 characters like the stored names, so long keys still match.
    auto word = [&p](char* out, size_t capacity) {
        while (*p == ' ' || *p == '.') ++p;
        size_t n = 0;
        while (*p && *p != ' ' && *p != '.') {
            if (n + 1 < capacity) out[n++] = *p;
            ++p;
        }
        out[n] = 0;
    };
    word(group, sizeof group);
    word(name, sizeof name);
    if (!Settings.Tooltips) return;
    TipsRecord& t = ThePlayRun.Tips;
    for (int i = 0; i < t.EntryCount(); ++i) {
        const TipRecord& r = t.Entries[size_t(i)];
        if (!strcasecmp(r.Group, group) && !strcasecmp(r.Name, name) && r.Shown < r.Count) {
            Queue(i);
            return;
        }
    }
}

void Update() {
    TipsRecord& t = ThePlayRun.Tips;
    // The wait does not run while a tip is up, so the gap counts from the tip's end and not from
    // its start.
    if (FindProcess(t.TipHandle)) return;
    if (t.TipWait > 0) {
        --t.TipWait;
        return;
    }
    t.TipWait = kTipGap;
    if (t.QueueCount == 0) {
        char key[32];
        // Nothing was asked for, so one of the rules 001 to 031 is queued. It is not shown now but
        // after another full wait, behind nothing else unless more is asked for later.
        std::snprintf(key, sizeof key, "Rules.Rules_%03d", PortableRand() % 31 + 1);
        Trigger(key);
        return;
    }
    const int index = t.Queue[0];
    std::memmove(t.Queue, t.Queue + 1, sizeof(int) * size_t(t.QueueCount - 1));
    --t.QueueCount;
    if (index < 0 || index >= t.EntryCount()) return;
    // ControlTip uses this pointer in its constructor alone and does not store it, so no pointer
    // into Entries outlives this call there.
    t.TipHandle = PushProcess(new ControlTip(&t.Entries[size_t(index)]), 0, -1);
}

void Hide() {
    if (ThePlayRun.Tips.TipHandle.Id) KillProcess(ThePlayRun.Tips.TipHandle);
    ThePlayRun.Tips.TipHandle = {};
}

}  // namespace Tips
