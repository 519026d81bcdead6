#include "Engine/Core/Process.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "Engine/Core/Clock.h"
#include "Engine/Core/Log.h"
#include "platform/Platform.h"

Process* ActiveProcesses[kMaxProcesses];
int32_t ActiveProcessCount = 0;
Process* StackProcesses[kMaxProcesses];
int32_t StackProcessCount = 0;
int32_t RunningStackIndex = 0;
int32_t RenderStackTop = 0;
uint32_t LastProcessId = 0;
int32_t ShowProcessList = 0;
float FrameTime = 0.0f;

void Process::SetName(const char* name) { std::snprintf(Name, sizeof Name, "%s", name ? name : ""); }

namespace {

// A process whose callback is executing. Killing it only marks it; whoever
// called the callback deletes it afterwards. Frames nest in case a callback
// ever leads into another pass.
struct RunFrame {
    Process* p = nullptr;
    bool killed = false;
    RunFrame* outer = nullptr;
};

// The process manager's own state across and within its passes.
struct ManagerState {
    RunFrame* running = nullptr;
    // During the active pass: the next index to visit. Removals below it
    // pull it down, so a process that kills one below itself does not make
    // the pass skip the entry after it.
    bool inActivePass = false;
    int32_t activeNext = 0;
    // The stack entry to draw this frame, by id: the active pass may kill it.
    uint32_t renderStackId = 0;
    bool firstUpdate = true;
    // Counts removals, so a pass can tell whether its pointers still stand.
    uint32_t removals = 0;
    // A pass's list as it started: handles and the pointers they had.
    ProcessHandle passHandles[2 * kMaxProcesses + 1];
    Process* passPtrs[2 * kMaxProcesses + 1];
} g_manager;

class RunGuard {
public:
    explicit RunGuard(Process* p) {
        frame_.p = p;
        frame_.outer = g_manager.running;
        g_manager.running = &frame_;
    }
    ~RunGuard() { g_manager.running = frame_.outer; }
    bool Killed() const { return frame_.killed; }

private:
    RunFrame frame_;
};

bool MarkKilledIfRunning(Process* p) {
    for (RunFrame* f = g_manager.running; f; f = f->outer) {
        if (f->p == p) {
            f->killed = true;
            return true;
        }
    }
    return false;
}

void RemoveAt(int32_t listFlag, int32_t index) {
    Process** list = listFlag ? StackProcesses : ActiveProcesses;
    int32_t& count = listFlag ? StackProcessCount : ActiveProcessCount;
    for (int32_t i = index; i + 1 < count; ++i) list[i] = list[i + 1];
    --count;
    list[count] = nullptr;
    ++g_manager.removals;
    if (listFlag) {
        // Keeps the index on the entry that ran, so a later push still goes
        // directly above it and never past the end of the list.
        if (index <= RunningStackIndex) --RunningStackIndex;
    } else if (g_manager.inActivePass && index < g_manager.activeNext) {
        --g_manager.activeNext;
    }
}

uint32_t NextId() {
    uint32_t t = plat::TicksMs();
    uint32_t id = LastProcessId >= t ? LastProcessId + 1 : t;
    if (id == 0) id = 1;  // 0 stands for "no process"
    LastProcessId = id;
    return id;
}

// Calls fn on each process in `handles` that still exists.
template <class Fn>
void ForEachAlive(const ProcessHandle* handles, Process* const* ptrs, int n, Fn fn) {
    uint32_t removalsAtStart = g_manager.removals;
    for (int i = 0; i < n; ++i) {
        // Until something leaves a list, every pointer still stands.
        Process* p = g_manager.removals == removalsAtStart ? ptrs[i] : FindProcess(handles[i]);
        if (p) fn(p);
    }
}


}  // namespace

ProcessHandle PushProcess(Process* process, int32_t listFlag, int32_t priority) {
    if (!process) return {listFlag, 0};
    int32_t& count = listFlag ? StackProcessCount : ActiveProcessCount;
    if (count >= kMaxProcesses) {
        LogPrintf("PushProcess: the %s list is full, %s dropped\n", listFlag ? "stack" : "active",
                  process->Name);
        delete process;
        return {listFlag, 0};
    }
    if (priority != -1) process->Priority = priority;
    process->Id = NextId();
    process->ListFlag = listFlag;
    if (!listFlag) {
        ActiveProcesses[count++] = process;
    } else if (count == 0) {
        StackProcesses[count++] = process;
    } else {
        int32_t at = std::clamp(RunningStackIndex + 1, 0, count);
        for (int32_t i = count; i > at; --i) StackProcesses[i] = StackProcesses[i - 1];
        StackProcesses[at] = process;
        ++count;
    }
    return {listFlag, process->Id};
}

Process* FindProcess(int32_t listFlag, uint32_t id) {
    Process** list = listFlag ? StackProcesses : ActiveProcesses;
    int32_t count = listFlag ? StackProcessCount : ActiveProcessCount;
    for (int32_t i = 0; i < count; ++i)
        if (list[i]->Id == id) return list[i];
    return nullptr;
}

int KillProcess(int32_t listFlag, uint32_t id) {
    Process** list = listFlag ? StackProcesses : ActiveProcesses;
    int32_t count = listFlag ? StackProcessCount : ActiveProcessCount;
    for (int32_t i = 0; i < count; ++i) {
        Process* p = list[i];
        if (p->Id != id) continue;
        RemoveAt(listFlag, i);
        if (!MarkKilledIfRunning(p)) delete p;
        return 1;
    }
    return 0;
}

void KillAllProcesses() {
    // A destructor may push or kill others; keep going until both are empty.
    while (StackProcessCount > 0 || ActiveProcessCount > 0) {
        if (StackProcessCount > 0)
            KillProcess(1, StackProcesses[0]->Id);
        else
            KillProcess(0, ActiveProcesses[0]->Id);
    }
}

int UpdateProcesses() {
    if (g_manager.firstUpdate) {
        FrameTimer();
        g_manager.firstUpdate = false;
    }
    FrameTime = float(FrameTimer());
    RenderStackTop = 0;
    g_manager.renderStackId = 0;

    if (StackProcessCount > 0) {
        RunningStackIndex = StackProcessCount - 1;
        Process* p = StackProcesses[RunningStackIndex];
        bool ended;
        {
            RunGuard run(p);
            int r = p->Update();
            ended = run.Killed() || r == 0;
            if (run.Killed()) {
                delete p;
            } else if (r == 0) {
                // Still counts as running until the kill is done.
                KillProcess(p->ListFlag, p->Id);
                delete p;
            }
        }
        if (ended) {
            // The index stood one below the slot the ended process had.
            int32_t ran = RunningStackIndex + 1;
            RunningStackIndex = StackProcessCount - 1;
            RenderStackTop = StackProcessCount > 0 && StackProcessCount - 1 == ran;
        } else {
            RenderStackTop = StackProcessCount - 1 == RunningStackIndex;
        }
        if (RenderStackTop) g_manager.renderStackId = StackProcesses[RunningStackIndex]->Id;
    } else if (ActiveProcessCount == 0) {
        return 0;
    }

    g_manager.inActivePass = true;
    int32_t i = 0;
    while (i < ActiveProcessCount) {
        Process* p = ActiveProcesses[i];
        g_manager.activeNext = i + 1;
        {
            RunGuard run(p);
            int r = p->Update();
            if (run.Killed()) {
                delete p;
            } else if (r == 0) {
                KillProcess(0, p->Id);
                delete p;
            }
        }
        i = g_manager.activeNext;
    }
    g_manager.inActivePass = false;
    return 1;
}

int CompareProcessPriority(const Process* a, const Process* b) {
    int64_t d = int64_t(b->Priority) - int64_t(a->Priority);
    return int(std::clamp<int64_t>(d, INT32_MIN, INT32_MAX));
}

void RenderProcesses() {
    int n = 0;
    if (RenderStackTop && g_manager.renderStackId)
        if (Process* top = FindProcess(1, g_manager.renderStackId)) g_manager.passPtrs[n++] = top;
    for (int32_t i = 0; i < ActiveProcessCount; ++i) g_manager.passPtrs[n++] = ActiveProcesses[i];
    // An insertion sort: stable, so equal priorities draw in list order on
    // every machine, and unlike std::stable_sort it takes no buffer from the
    // heap each frame. Even a full list sorts well within a frame.
    for (int i = 1; i < n; ++i) {
        Process* p = g_manager.passPtrs[i];
        int j = i;
        for (; j > 0 && CompareProcessPriority(p, g_manager.passPtrs[j - 1]) < 0; --j)
            g_manager.passPtrs[j] = g_manager.passPtrs[j - 1];
        g_manager.passPtrs[j] = p;
    }
    for (int i = 0; i < n; ++i) g_manager.passHandles[i] = {g_manager.passPtrs[i]->ListFlag, g_manager.passPtrs[i]->Id};
    ForEachAlive(g_manager.passHandles, g_manager.passPtrs, n, [](Process* p) {
        RunGuard run(p);
        p->Render();
        if (run.Killed()) delete p;
    });
}

int ActivateProcesses(int active) {
    int n = 0;
    for (int32_t i = 0; i < StackProcessCount; ++i) g_manager.passPtrs[n++] = StackProcesses[i];
    for (int32_t i = 0; i < ActiveProcessCount; ++i) g_manager.passPtrs[n++] = ActiveProcesses[i];
    for (int i = 0; i < n; ++i) g_manager.passHandles[i] = {g_manager.passPtrs[i]->ListFlag, g_manager.passPtrs[i]->Id};
    bool allZero = true;
    ForEachAlive(g_manager.passHandles, g_manager.passPtrs, n, [&](Process* p) {
        RunGuard run(p);
        int r = active ? p->OnActivate() : p->OnDeactivate();
        if (r != 0) allZero = false;
        if (run.Killed()) delete p;
    });
    return allZero ? 1 : 0;
}

std::vector<ProcessListLine> ProcessListLayout() {
    std::vector<ProcessListLine> lines;
    char buf[160];
    std::snprintf(buf, sizeof buf, "Active processes: %d", int(ActiveProcessCount));
    lines.push_back({10, 20, buf});
    int x = 10, y = 35;
    auto listEntries = [&](Process* const* list, int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            if (y > 580) {
                y = 20;
                x += 400;
            }
            if (x > 500) return;
            std::snprintf(buf, sizeof buf, "    #%d: %s (%s)", int(i), list[i]->Name, list[i]->GetInfo());
            lines.push_back({x, y, buf});
            y += 15;
        }
    };
    listEntries(ActiveProcesses, ActiveProcessCount);
    std::snprintf(buf, sizeof buf, "Stack processes: %d", int(StackProcessCount));
    lines.push_back({x, y, buf});
    y += 15;
    listEntries(StackProcesses, StackProcessCount);
    return lines;
}

void ProcessManagerReset() {
    KillAllProcesses();
    RunningStackIndex = 0;
    RenderStackTop = 0;
    LastProcessId = 0;
    ShowProcessList = 0;
    FrameTime = 0.0f;
    g_manager.renderStackId = 0;
    g_manager.firstUpdate = true;
}
