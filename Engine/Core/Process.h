#pragma once
// Per-frame tasks (menus, effects, the cursor, messages) and the manager
// that owns them. Two lists: on the active list every entry runs; on the
// stack list only the top one does, so a menu opened from another covers it
// and the covered one resumes when the top one ends.
//
// The manager owns every pushed process and deletes it when its update
// returns 0, when it is killed by its handle, or when all are killed. A
// process killed while its own update runs leaves its list at once and is
// deleted when that update has returned.

#include <cstdint>
#include <string>
#include <vector>

class Process {
public:
    int32_t Priority = 50;  // higher is drawn earlier, further back
    int32_t ListFlag = 0;   // 0 active list, non-zero stack list
    uint32_t Id = 0;
    char Name[32] = {};

    Process() = default;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    virtual ~Process() = default;

    virtual int OnActivate() { return 0; }
    virtual int OnDeactivate() { return 0; }
    // 0 means finished: the manager kills the process.
    virtual int Update() = 0;
    virtual void Render() {}
    virtual const char* GetInfo() { return "no info"; }

protected:
    // Copies the class name, cut to 31 characters.
    void SetName(const char* name);
};

// Finds a pushed process again; stays valid after the process is gone.
struct ProcessHandle {
    int32_t ListFlag = 0;
    uint32_t Id = 0;

    // As one value: the list flag in the low 32 bits, the id in the high.
    uint64_t Value() const { return uint64_t(uint32_t(ListFlag)) | (uint64_t(Id) << 32); }
    static ProcessHandle FromValue(uint64_t v) { return {int32_t(uint32_t(v)), uint32_t(v >> 32)}; }
    bool operator==(const ProcessHandle&) const = default;
};

constexpr int kMaxProcesses = 500;

// The process manager: its two lists and what its passes keep from frame to
// frame. One for the program; only the functions below change it.
struct ProcessManager {
    Process* ActiveProcesses[kMaxProcesses] = {};
    int32_t ActiveProcessCount = 0;
    Process* StackProcesses[kMaxProcesses] = {};  // bottom first
    int32_t StackProcessCount = 0;
    // The stack entry whose update ran last; a push goes directly above it.
    int32_t RunningStackIndex = 0;
    int32_t RenderStackTop = 0;  // 1 when this frame draws that entry
    uint32_t LastProcessId = 0;
    int32_t ShowProcessList = 0;  // the F2 overlay
    // Seconds since the previous frame's update pass.
    float FrameTime = 0.0f;

    // The passes' own bookkeeping.
    struct RunFrame;
    // The processes whose callbacks are executing, innermost first.
    RunFrame* running = nullptr;
    // During the active pass: the next index to visit. Removals below it
    // pull it down, so a process that kills one below itself does not make
    // the pass skip the entry after it.
    bool inActivePass = false;
    int32_t activeNext = 0;
    // The stack entry to draw this frame, by id: the active pass may kill it.
    uint32_t renderStackId = 0;
    // The first update drops its frame-timer reading.
    bool firstUpdate = true;
    uint64_t frameTimerReading = 0;
    // Counts removals, so a pass can tell whether its pointers still stand.
    uint32_t removals = 0;
    // A pass's list as it started: handles and the pointers they had.
    ProcessHandle passHandles[2 * kMaxProcesses + 1] = {};
    Process* passPtrs[2 * kMaxProcesses + 1] = {};
};

extern ProcessManager Processes;

// Takes ownership. Priority -1 keeps the process's own. On a full list the
// process is deleted, a line logged, and the handle's id is 0.
ProcessHandle PushProcess(Process* process, int32_t listFlag, int32_t priority = -1);
Process* FindProcess(int32_t listFlag, uint32_t id);
int KillProcess(int32_t listFlag, uint32_t id);
inline Process* FindProcess(ProcessHandle h) { return FindProcess(h.ListFlag, h.Id); }
inline int KillProcess(ProcessHandle h) { return KillProcess(h.ListFlag, h.Id); }
void KillAllProcesses();

// 0 when both lists were empty, else 1.
int UpdateProcesses();
void RenderProcesses();
// 1 when every process answered 0.
int ActivateProcesses(int active);
int CompareProcessPriority(const Process* a, const Process* b);

// One line of the F2 process-list overlay, at its place on the screen.
struct ProcessListLine {
    int x = 0, y = 0;
    std::string text;
};
std::vector<ProcessListLine> ProcessListLayout();

// Kills everything and forgets the ids and the first-frame reading, as at
// program start (tests).
void ProcessManagerReset();
// The frame timer forgets its previous reading (tests that move the
// platform clock back).
void FrameTimerReset();
