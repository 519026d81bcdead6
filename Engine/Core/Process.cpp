/*
 * Runs processes from two lists held in the global Processes: a stack, of which an update runs
 * only the top entry, and an active list, which it walks from start to end. UpdateProcesses also
 * notes which stack process may be drawn, and RenderProcesses then draws that one together with
 * the active ones, ordered by priority. The lists own their processes from the push on; outside
 * code refers to them by a handle with an id. A process killed during its own callback leaves its
 * list at once, but the pass that called it deletes it after the callback returns.
 */
#include "Engine/Core/Process.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "Engine/Core/Clock.h"
#include "Engine/Core/Log.h"
#include "platform/Platform.h"

ProcessManager Processes;

// A null name becomes empty, and a name longer than the buffer is cut.
void Process::SetName(const char* name) { std::snprintf(Name, sizeof Name, "%s", name ? name : ""); }

// A process whose callback is executing. Killing it only marks it; whoever
// called the callback deletes it afterwards. Frames nest in case a callback
// ever leads into another pass.
struct ProcessManager::RunFrame {
    Process* p = nullptr;
    bool killed = false;
    RunFrame* outer = nullptr;
};

namespace {

// Links a frame on the C++ stack into Processes.running for the length of one callback. Guards
// must end in reverse order of their creation, since each destructor puts back the outer frame it
// found.
class RunGuard {
public:
    explicit RunGuard(Process* p) {
        frame_.p = p;
        frame_.outer = Processes.running;
        Processes.running = &frame_;
    }
    ~RunGuard() { Processes.running = frame_.outer; }
    bool Killed() const { return frame_.killed; }

private:
    ProcessManager::RunFrame frame_;
};

// Returns true when a pass is still inside a callback of p; that pass then has the duty to delete
// it, and the caller must not.
bool MarkKilledIfRunning(Process* p) {
    for (ProcessManager::RunFrame* f = Processes.running; f; f = f->outer) {
        if (f->p == p) {
            f->killed = true;
            return true;
        }
    }
    return false;
}

void RemoveAt(int32_t listFlag, int32_t index) {
    Process** list = listFlag ? Processes.StackProcesses : Processes.ActiveProcesses;
    int32_t& count = listFlag ? Processes.StackProcessCount : Processes.ActiveProcessCount;
    for (int32_t i = index; i + 1 < count; ++i) list[i] = list[i + 1];
    --count;
    list[count] = nullptr;
    // ForEachAlive trusts its saved pointers only while this count stands still, so a removal that
    // skipped it would leave a pass calling deleted processes.
    ++Processes.removals;
    if (listFlag) {
        // Keeps the index on the entry that ran, so a later push still goes
        // directly above it and never past the end of the list.
        if (index <= Processes.RunningStackIndex) --Processes.RunningStackIndex;
    } else if (Processes.inActivePass && index < Processes.activeNext) {
        // While entry 2 runs, activeNext is 3. If entry 0 or entry 2 itself goes, the old entry 3
        // slides to 2, and activeNext becomes 2, so it is not skipped.
        --Processes.activeNext;
    }
}

// Takes the clock, or the last id plus one when the clock is not ahead of it: after 5000, a push
// at 5000 ms gets 5001, and one at 5200 ms gets 5200.
uint32_t NextId() {
    uint32_t t = plat::TicksMs();
    uint32_t id = Processes.LastProcessId >= t ? Processes.LastProcessId + 1 : t;
    if (id == 0) id = 1;  // 0 stands for "no process"
    Processes.LastProcessId = id;
    return id;
}

// Calls fn on each process in `handles` that still exists.
template <class Fn>
void ForEachAlive(const ProcessHandle* handles, Process* const* ptrs, int n, Fn fn) {
    uint32_t removalsAtStart = Processes.removals;
    for (int i = 0; i < n; ++i) {
        // Until something leaves a list, every pointer still stands.
        Process* p = Processes.removals == removalsAtStart ? ptrs[i] : FindProcess(handles[i]);
        if (p) fn(p);
    }
}

}  // namespace

// Takes ownership in every case: with a full list the process is deleted here and the handle has
// id 0, so the caller must not use the pointer afterwards. A priority of -1 keeps the one the
// process already has.
ProcessHandle PushProcess(Process* process, int32_t listFlag, int32_t priority) {
    ProcessManager& m = Processes;
    if (!process) return {listFlag, 0};
    int32_t& count = listFlag ? m.StackProcessCount : m.ActiveProcessCount;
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
        m.ActiveProcesses[count++] = process;
    } else if (count == 0) {
        m.StackProcesses[count++] = process;
    } else {
        // A new entry goes directly above the one that ran, not on top of the list. With [A, B]
        // and B running, pushing C and then D gives [A, B, D, C], so C runs before D.
        int32_t at = std::clamp(m.RunningStackIndex + 1, 0, count);
        for (int32_t i = count; i > at; --i) m.StackProcesses[i] = m.StackProcesses[i - 1];
        m.StackProcesses[at] = process;
        ++count;
    }
    return {listFlag, process->Id};
}

Process* FindProcess(int32_t listFlag, uint32_t id) {
    Process** list = listFlag ? Processes.StackProcesses : Processes.ActiveProcesses;
    int32_t count = listFlag ? Processes.StackProcessCount : Processes.ActiveProcessCount;
    for (int32_t i = 0; i < count; ++i)
        if (list[i]->Id == id) return list[i];
    return nullptr;
}

int KillProcess(int32_t listFlag, uint32_t id) {
    Process** list = listFlag ? Processes.StackProcesses : Processes.ActiveProcesses;
    int32_t count = listFlag ? Processes.StackProcessCount : Processes.ActiveProcessCount;
    for (int32_t i = 0; i < count; ++i) {
        Process* p = list[i];
        if (p->Id != id) continue;
        // Unlinked before it is deleted, so its destructor no longer finds it in the list and a
        // second kill of the same id returns 0.
        RemoveAt(listFlag, i);
        if (!MarkKilledIfRunning(p)) delete p;
        return 1;
    }
    return 0;
}

// Ends only once destructors stop pushing new processes.
void KillAllProcesses() {
    // A destructor may push or kill others; keep going until both are empty.
    while (Processes.StackProcessCount > 0 || Processes.ActiveProcessCount > 0) {
        if (Processes.StackProcessCount > 0)
            KillProcess(1, Processes.StackProcesses[0]->Id);
        else
            KillProcess(0, Processes.ActiveProcesses[0]->Id);
    }
}

// Returns 0 only when both lists are empty at the start; a pass in which the last process ends
// still returns 1.
int UpdateProcesses() {
    ProcessManager& m = Processes;
    if (m.firstUpdate) {
        FrameTimer(m.frameTimerReading);
        m.firstUpdate = false;
    }
    m.FrameTime = float(FrameTimer(m.frameTimerReading));
    m.RenderStackTop = 0;
    m.renderStackId = 0;

    if (m.StackProcessCount > 0) {
        m.RunningStackIndex = m.StackProcessCount - 1;
        Process* p = m.StackProcesses[m.RunningStackIndex];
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
            int32_t ran = m.RunningStackIndex + 1;
            m.RunningStackIndex = m.StackProcessCount - 1;
            // Draws a successor that took the ended process's slot. If B in [A, B] pushes C and
            // returns 0, the list is [A, C], ran is 1 and C is drawn, before its first Update. If
            // B just ends, the top index is 0, and A is not drawn until it has been updated.
            m.RenderStackTop =
                m.StackProcessCount > 0 && m.StackProcessCount - 1 == ran;
        } else {
            // A process that pushed another above itself is not drawn in this frame, and neither
            // is the new one.
            m.RenderStackTop = m.StackProcessCount - 1 == m.RunningStackIndex;
        }
        if (m.RenderStackTop)
            m.renderStackId = m.StackProcesses[m.RunningStackIndex]->Id;
    } else if (m.ActiveProcessCount == 0) {
        return 0;
    }

    m.inActivePass = true;
    int32_t i = 0;
    // The count is read again at each step, so an active process pushed by a callback is updated
    // in this same pass.
    while (i < m.ActiveProcessCount) {
        Process* p = m.ActiveProcesses[i];
        m.activeNext = i + 1;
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
        i = m.activeNext;
    }
    m.inActivePass = false;
    return 1;
}

// Negative when a has the higher priority, so higher priorities draw first and lower ones over
// them. The 64-bit difference cannot overflow for 32-bit priorities.
int CompareProcessPriority(const Process* a, const Process* b) {
    int64_t d = int64_t(b->Priority) - int64_t(a->Priority);
    return int(std::clamp<int64_t>(d, INT32_MIN, INT32_MAX));
}

void RenderProcesses() {
    ProcessManager& m = Processes;
    int n = 0;
    // Looked up by id because the active pass may have killed it since it was noted.
    if (m.RenderStackTop && m.renderStackId)
        if (Process* top = FindProcess(1, m.renderStackId)) m.passPtrs[n++] = top;
    for (int32_t i = 0; i < m.ActiveProcessCount; ++i)
        m.passPtrs[n++] = m.ActiveProcesses[i];
    // An insertion sort: stable, so equal priorities draw in list order on
    // every machine, and unlike std::stable_sort it takes no buffer from the
    // heap each frame. Even a full list sorts well within a frame.
    for (int i = 1; i < n; ++i) {
        Process* p = m.passPtrs[i];
        int j = i;
        for (; j > 0 && CompareProcessPriority(p, m.passPtrs[j - 1]) < 0; --j)
            m.passPtrs[j] = m.passPtrs[j - 1];
        m.passPtrs[j] = p;
    }
    for (int i = 0; i < n; ++i)
        m.passHandles[i] = {m.passPtrs[i]->ListFlag, m.passPtrs[i]->Id};
    ForEachAlive(m.passHandles, m.passPtrs, n, [](Process* p) {
        RunGuard run(p);
        p->Render();
        if (run.Killed()) delete p;
    });
}

// Calls both lists, covered stack entries included, so passPtrs and passHandles need room for
// twice kMaxProcesses. Returns 1 when no callback gave a nonzero result, also when there are no
// processes.
int ActivateProcesses(int active) {
    ProcessManager& m = Processes;
    int n = 0;
    for (int32_t i = 0; i < m.StackProcessCount; ++i)
        m.passPtrs[n++] = m.StackProcesses[i];
    for (int32_t i = 0; i < m.ActiveProcessCount; ++i)
        m.passPtrs[n++] = m.ActiveProcesses[i];
    for (int i = 0; i < n; ++i)
        m.passHandles[i] = {m.passPtrs[i]->ListFlag, m.passPtrs[i]->Id};
    bool allZero = true;
    ForEachAlive(m.passHandles, m.passPtrs, n, [&](Process* p) {
        RunGuard run(p);
        int r = active ? p->OnActivate() : p->OnDeactivate();
        if (r != 0) allZero = false;
        if (run.Killed()) delete p;
    });
    return allZero ? 1 : 0;
}

std::vector<ProcessListLine> ProcessListLayout() {
    ProcessManager& m = Processes;
    std::vector<ProcessListLine> lines;
    char buf[160];
    std::snprintf(buf, sizeof buf, "Active processes: %d", int(m.ActiveProcessCount));
    lines.push_back({10, 20, buf});
    int x = 10, y = 35;
    // x and y carry over between the two calls, so the stack entries follow the active ones. Rows
    // run down to y 575, then go on at x 410 from y 20; a third column would start at 810, so
    // listing stops there.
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
    listEntries(m.ActiveProcesses, m.ActiveProcessCount);
    std::snprintf(buf, sizeof buf, "Stack processes: %d", int(m.StackProcessCount));
    lines.push_back({x, y, buf});
    y += 15;
    listEntries(m.StackProcesses, m.StackProcessCount);
    return lines;
}

void ProcessManagerReset() {
    // Must come first: the lists hold bare pointers, and overwriting the manager would leak their
    // processes.
    KillAllProcesses();
    Processes = ProcessManager{};
}

void FrameTimerReset() { Processes.frameTimerReading = 0; }
