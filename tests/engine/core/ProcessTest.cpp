// The process manager, driven frame by frame as the shell drives it. Each
// scenario sets up processes whose updates run small scripts (push, kill,
// kill all, end) and compares the trace of updates, drawings and deletions.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Engine/Core/Input.h"
#include "Engine/Core/Process.h"
#include "platform/null/NullPlatform.h"
#include "tests/engine/core/ProcessFixture.h"
#include "tests/support/TestSupport.h"

namespace {

// Shared by all test processes and written even from their destructors. U is an update, R a
// drawing, D a deletion, A an activation and De a deactivation, each followed by the process's
// tag.
std::string g_trace;

void Note(const std::string& s) {
    // Leaves out the space at the start; after the frame mark " |" it adds one, so frames read
    // "U:A | U:B".
    if (!g_trace.empty() && g_trace.back() != ' ') g_trace += ' ';
    g_trace += s;
}

// A process whose update is a script. The script's result becomes Update's: 1 keeps the process, 0
// ends it. The frame number lets a script act on its first update only.
class TestProcess : public Process {
public:
    using Script = std::function<int(TestProcess& self, int frame)>;
    TestProcess(std::string tag, Script script, int priority = 50)
        : tag_(std::move(tag)), script_(std::move(script)) {
        Priority = priority;
        SetName(("Test " + tag_).c_str());
    }
    ~TestProcess() override { Note("D:" + tag_); }
    int Update() override {
        // Noted before the script runs, so deletions the script causes stand after this mark.
        Note("U:" + tag_);
        int r = script_ ? script_(*this, frame_) : 1;
        // Raised after the script, so the first update sees frame 0.
        ++frame_;
        // Reads its own fields after the script, as a menu does after
        // killing everything: the sanitizers catch a premature delete.
        tagCopy_ = tag_;
        return r;
    }
    void Render() override { Note("R:" + tag_); }
    int OnActivate() override {
        Note("A:" + tag_);
        // Both activation hooks give this answer, and a value other than 0 is an objection.
        return activateResult;
    }
    int OnDeactivate() override {
        Note("De:" + tag_);
        return activateResult;
    }
    int activateResult = 0;

private:
    std::string tag_, tagCopy_;
    Script script_;
    int frame_ = 0;
};

// Returns a bare pointer because the manager takes ownership in PushProcess and deletes the
// process itself, even if it has no room for it.
TestProcess* P(std::string tag, TestProcess::Script s = nullptr, int priority = 50) {
    return new TestProcess(std::move(tag), std::move(s), priority);
}

int Stays(TestProcess&, int) { return 1; }

// Runs `frames` frames as the shell does; frames are separated by " |".
std::string RunFrames(int frames) {
    for (int f = 0; f < frames; ++f) {
        if (f) g_trace += " |";
        // Drawing depends on UpdateProcesses, which answers 0 when no process existed at the start
        // of the frame.
        if (UpdateProcesses()) RenderProcesses();
    }
    return g_trace;
}

class ProcessTest : public proctest::ProcessManagerTest {
protected:
    void SetUp() override {
        ProcessManagerTest::SetUp();
        // Cleared after the base set-up, because emptying the manager can delete processes and so
        // write to the trace.
        g_trace.clear();
    }
};

// The set-up is a function so that its processes are created inside the running test and not while
// the table is built.
struct Scenario {
    const char* name;
    std::function<void()> setup;
    int frames;
    const char* trace;
};

void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

// List 0 is the active list and list 1 the stack. In each frame the top of the stack updates
// first, then the whole active list in order, and drawing follows. A process is deleted only after
// its own update has returned.
const Scenario kScenarios[] = {
    {"StackPushAndEndDrawsTheNewEntryThisFrame",
     [] {
         PushProcess(P("A",
                       [](TestProcess&, int) {
                           // B arrives during A's update, so it is drawn in this frame but first
                           // updated in the next.
                           PushProcess(P("B", Stays), 1);
                           return 0;
                       }),
                     1);
     },
     2, "U:A D:A R:B | U:B R:B"},
    {"StackPushAndStayDrawsNoStackEntry",
     [] {
         PushProcess(P("A",
                       [](TestProcess&, int frame) {
                           // A stays but is no longer the top, so the first frame draws nothing
                           // from the stack. From the next frame on only B updates and draws.
                           if (frame == 0) PushProcess(P("B", Stays), 1);
                           return 1;
                       }),
                     1);
     },
     2, "U:A | U:B R:B"},
    {"TwoStackPushesLeaveTheFirstOnTop",
     [] {
         PushProcess(P("A",
                       [](TestProcess&, int) {
                           // B is pushed first and stays on top, so C waits below it. Neither is
                           // drawn in the first frame.
                           PushProcess(P("B", Stays), 1);
                           PushProcess(P("C", Stays), 1);
                           return 0;
                       }),
                     1);
     },
     2, "U:A D:A | U:B R:B"},
    {"KillAllFromAStackUpdateKeepsLaterPushes",
     [] {
         PushProcess(P("X", Stays), 0);
         PushProcess(P("S",
                       [](TestProcess&, int) {
                           // X is deleted at once, but S only after its update returns, because
                           // its code is still running. N comes after the kill, so it survives and
                           // runs in the active pass of the same frame.
                           KillAllProcesses();
                           PushProcess(P("N", Stays), 0);
                           return 0;
                       }),
                     1);
     },
     2, "U:S D:X D:S U:N R:N | U:N R:N"},
    {"KillAllFromAnActiveUpdateRunsLaterPushesThisFrame",
     [] {
         PushProcess(P("M",
                       [](TestProcess&, int) {
                           // M returns 1 and is deleted all the same: a kill outweighs the result.
                           // Y goes before its turn and never updates.
                           KillAllProcesses();
                           PushProcess(P("N", Stays), 0);
                           return 1;
                       }),
                     0);
         PushProcess(P("Y", Stays), 0);
     },
     2, "U:M D:Y D:M U:N R:N | U:N R:N"},
    {"AnEndedActiveEntryIsNotDrawnAndTheNextStillRuns",
     [] {
         // When A is removed, B moves down to its index. A pass that simply stepped on would miss
         // B.
         PushProcess(P("A", [](TestProcess&, int) { return 0; }), 0);
         PushProcess(P("B", Stays), 0);
     },
     2, "U:A D:A U:B R:B | U:B R:B"},
    {"AnActivePushRunsAndDrawsThisFrame",
     [] {
         PushProcess(P("A",
                       [](TestProcess&, int frame) {
                           // The active pass also reaches entries added while it runs, so B
                           // updates and draws at once.
                           if (frame == 0) PushProcess(P("B", Stays), 0);
                           return 1;
                       }),
                     0);
     },
     1, "U:A U:B R:A R:B"},
    {"KillingAnEntryBelowDoesNotSkipTheNext",
     [] {
         PushProcess(P("A", Stays), 0);
         PushProcess(P("B",
                       [](TestProcess&, int frame) {
                           // Entry 0 is A, which has already updated. Removing it shifts B and C
                           // down by one, and the pass must still go on with C. A is not drawn.
                           if (frame == 0)
                               KillProcess(Processes.ActiveProcesses[0]->ListFlag,
                                           Processes.ActiveProcesses[0]->Id);
                           return 1;
                       }),
                     0);
         PushProcess(P("C", Stays), 0);
     },
     1, "U:A U:B D:A U:C R:B R:C"},
    {"DrawsByPriorityHighFirstStableForEqual",
     [] {
         // Updates follow the list order and ignore priority. Drawing goes from 100 down to 10;
         // among the three at 50 the stack's S comes first, then A and D in list order.
         PushProcess(P("A", Stays, 50), 0);
         PushProcess(P("B", Stays, 10), 0);
         PushProcess(P("C", Stays, 100), 0);
         PushProcess(P("D", Stays, 50), 0);
         PushProcess(P("S", Stays, 50), 1);
     },
     1, "U:S U:A U:B U:C U:D R:C R:S R:A R:D R:B"},
    {"AStackEntryKilledByTheActivePassIsNotDrawn",
     [] {
         PushProcess(P("S", Stays), 1);
         PushProcess(P("K",
                       [](TestProcess&, int frame) {
                           // S was updated and was due to be drawn, but it is gone before drawing
                           // starts, so no pointer to it may be used.
                           if (frame == 0) KillProcess(1, Processes.StackProcesses[0]->Id);
                           return 1;
                       }),
                     0);
     },
     2, "U:S U:K D:S R:K | U:K R:K"},
    {"AStackPushAfterKillsBelowGoesOnTop",
     [] {
         // Outside an update pushes go above index 0: [S1 S3 S2].
         PushProcess(P("S1", Stays), 1);
         PushProcess(P("S2", Stays), 1);
         PushProcess(P("S3", Stays), 1);
         PushProcess(P("K",
                       [](TestProcess&, int) {
                           // The list closes up after each kill, so index 0 is S1 the first time
                           // and S3 the second.
                           KillProcess(1, Processes.StackProcesses[0]->Id);
                           KillProcess(1, Processes.StackProcesses[0]->Id);
                           // S2 is left as the only entry and is still drawn in this frame. T goes
                           // above it and takes over in the next.
                           PushProcess(P("T", Stays), 1);
                           return 0;
                       }),
                     0);
     },
     2, "U:S2 U:K D:S1 D:S3 D:K R:S2 | U:T R:T"},
    {"AStackPushAfterTheWholeStackWasKilledFromOutside",
     [] {
         PushProcess(P("S1", Stays), 1);
         PushProcess(P("S2", Stays), 1);
         PushProcess(P("K",
                       [](TestProcess&, int) {
                           // The upper entry goes first, so index 0 still names S1 for the second
                           // kill.
                           KillProcess(1, Processes.StackProcesses[1]->Id);
                           KillProcess(1, Processes.StackProcesses[0]->Id);
                           // Both go onto an emptied stack. As with pushes from a stack update,
                           // the first one ends on top and runs in the next frame.
                           PushProcess(P("T", Stays), 1);
                           PushProcess(P("V", Stays), 1);
                           return 0;
                       }),
                     0);
     },
     2, "U:S2 U:K D:S2 D:S1 D:K | U:T R:T"},
    {"AStackTopThatKillsBelowItselfIsStillDrawn",
     [] {
         PushProcess(P("S1", Stays), 1);
         PushProcess(P("S2",
                       [](TestProcess&, int frame) {
                           // S2 slides from index 1 to 0 while it is updating, and must still be
                           // found as the top for drawing.
                           if (frame == 0) KillProcess(1, Processes.StackProcesses[0]->Id);
                           return 1;
                       }),
                     1);
     },
     2, "U:S2 D:S1 R:S2 | U:S2 R:S2"},
    {"AProcessKilledByItsOwnUpdateIsDeletedAfterIt",
     [] {
         PushProcess(P("A",
                       [](TestProcess& self, int) {
                           // The mark after this call comes before D:A, which shows that the
                           // script can go on using its object. Returning 1 does not bring the
                           // process back.
                           KillProcess(self.ListFlag, self.Id);
                           Note("after-kill");
                           return 1;
                       }),
                     0);
         PushProcess(P("B", Stays), 0);
     },
     1, "U:A after-kill D:A U:B R:B"},
};

class ProcessScenario : public ProcessTest, public ::testing::WithParamInterface<Scenario> {};

TEST_P(ProcessScenario, Trace) {
    GetParam().setup();
    EXPECT_EQ(RunFrames(GetParam().frames), GetParam().trace);
}

// Scenario names become test names, so they must be unique and may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Scenarios, ProcessScenario, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

// An Id is the clock's value unless that is not above the last Id, in which case it is the last Id
// plus one. With the clock set back to 500 the next Id after 1001 is 1002. Both lists draw from
// the same sequence.
TEST_F(ProcessTest, IdsStrictlyIncreaseEvenWhenTheClockStandsOrGoesBack) {
    nullplat::SetTicks(1000);
    EXPECT_EQ(PushProcess(P("a"), 0).Id, 1000u);
    EXPECT_EQ(PushProcess(P("b"), 0).Id, 1001u);
    nullplat::SetTicks(500);
    EXPECT_EQ(PushProcess(P("c"), 1).Id, 1002u);
    nullplat::SetTicks(5000);
    ProcessHandle h = PushProcess(P("d"), 1);
    EXPECT_EQ(h.Id, 5000u);
    EXPECT_EQ(h.ListFlag, 1);
    // The Id takes the upper 32 bits and the list flag the lower, so one number carries the whole
    // handle.
    EXPECT_EQ(h.Value(), (uint64_t(5000) << 32) | 1u);
    EXPECT_EQ(ProcessHandle::FromValue(h.Value()), h);
}

// Id 0 is what a refused push returns, so no living process may have it.
TEST_F(ProcessTest, ClockAtZeroNeverIssuesIdZero) {
    nullplat::SetTicks(0);
    EXPECT_EQ(PushProcess(P("a"), 0).Id, 1u);
}

TEST_F(ProcessTest, HandlesFindAndKillOnlyWhileTheProcessLives) {
    // The third argument replaces the priority of 50 the process was created with.
    ProcessHandle h = PushProcess(P("a"), 0, 7);
    Process* p = FindProcess(h);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Priority, 7);
    EXPECT_EQ(FindProcess(1, h.Id), nullptr);  // the other list
    EXPECT_EQ(KillProcess(h), 1);
    EXPECT_EQ(g_trace, "D:a");
    EXPECT_EQ(FindProcess(h), nullptr);
    // A second kill through the same handle finds nothing and deletes nothing.
    EXPECT_EQ(KillProcess(h), 0);
}

TEST_F(ProcessTest, EmptyManagerReportsNothingToDraw) {
    EXPECT_EQ(UpdateProcesses(), 0);
    PushProcess(P("a", [](TestProcess&, int) { return 0; }), 1);
    // The answer is 1 although the process ended in this very update.
    EXPECT_EQ(UpdateProcesses(), 1);  // something existed at the start
    EXPECT_EQ(UpdateProcesses(), 0);
}

TEST_F(ProcessTest, AFullListDropsTheNewProcess) {
    for (int i = 0; i < kMaxProcesses; ++i) PushProcess(P("f"), 0);
    g_trace.clear();
    // The refused process is deleted by the manager, so the caller must not use or delete its
    // pointer afterwards.
    ProcessHandle h = PushProcess(P("extra"), 0);
    EXPECT_EQ(h.Id, 0u);
    EXPECT_EQ(g_trace, "D:extra");
    EXPECT_EQ(Processes.ActiveProcessCount, kMaxProcesses);
    auto log = wmtest::ReadFile("Log.txt");
    EXPECT_NE(log.find("PushProcess: the active list is full, Test extra dropped"), std::string::npos);
    EXPECT_NE(PushProcess(P("s"), 1).Id, 0u);  // the other list still takes one
}

// An objection turns the result to 0 but does not stop the round: the processes after it are still
// visited.
TEST_F(ProcessTest, ActivationVisitsTheStackBottomUpThenTheActiveList) {
    struct Case {
        bool active;
        int nonZeroAt;  // -1: every process answers 0
        const char* trace;
        int result;
    };
    const Case cases[] = {
        {true, -1, "A:S1 A:S2 A:X A:Y", 1},
        {false, -1, "De:S1 De:S2 De:X De:Y", 1},
        {true, 2, "A:S1 A:S2 A:X A:Y", 0},
        {false, 0, "De:S1 De:S2 De:X De:Y", 0},
    };
    for (const Case& c : cases) {
        ProcessManagerReset();
        TestProcess* ps[] = {P("X"), P("S1"), P("Y"), P("S2")};
        PushProcess(ps[0], 0);
        PushProcess(ps[1], 1);
        PushProcess(ps[2], 0);
        PushProcess(ps[3], 1);
        // Maps the place in the visiting order to the index in ps. Place 2 is ps[0], which is X.
        const int order[] = {1, 3, 0, 2};  // S1 S2 X Y
        if (c.nonZeroAt >= 0) ps[order[c.nonZeroAt]]->activateResult = 1;
        g_trace.clear();
        EXPECT_EQ(ActivateProcesses(c.active), c.result) << c.trace;
        EXPECT_EQ(g_trace, c.trace);
    }
    ProcessManagerReset();
    g_trace.clear();
    EXPECT_EQ(ActivateProcesses(1), 1);  // nobody to object
}

TEST_F(ProcessTest, FrameTimeMeasuresFromTheFirstPass) {
    PushProcess(P("a"), 0);
    nullplat::SetTicks(5000);
    UpdateProcesses();
    // The first pass has no earlier one to measure from, so it gives 0 and not the 5 seconds on
    // the clock.
    EXPECT_FLOAT_EQ(Processes.FrameTime, 0.0f);
    nullplat::AdvanceTicks(20);
    UpdateProcesses();
    EXPECT_FLOAT_EQ(Processes.FrameTime, 0.020f);
}

TEST_F(ProcessTest, TheProcessListNamesBothLists) {
    PushProcess(P("a"), 0);
    PushProcess(P("m"), 1);
    auto lines = ProcessListLayout();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, "Active processes: 1");
    EXPECT_EQ(lines[1].text, "    #0: Test a (no info)");
    // Lines are 15 apart, and the stack's heading follows directly after the last active entry.
    EXPECT_EQ(lines[1].y, 35);
    EXPECT_EQ(lines[2].text, "Stack processes: 1");
    EXPECT_EQ(lines[2].y, 50);
    EXPECT_EQ(lines[3].text, "    #0: Test m (no info)");
    EXPECT_EQ(lines[3].y, 65);
}

// The heading takes the first place of column one, which leaves (575 - 35) / 15 + 1 = 37 entries
// there; column two holds (575 - 20) / 15 + 1 = 38. The last five of the 80 get no line.
TEST_F(ProcessTest, TheProcessListWrapsIntoOneMoreColumnOnly) {
    for (int i = 0; i < 80; ++i) PushProcess(P("p"), 0);
    auto lines = ProcessListLayout();
    int col1 = 0, col2 = 0, other = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        // Skips headings, which do not start with the indented number sign.
        if (lines[i].text.rfind("    #", 0) != 0) continue;
        if (lines[i].x == 10)
            ++col1;
        else if (lines[i].x == 410)
            ++col2;
        else
            ++other;
    }
    EXPECT_EQ(col1, 37);  // y 35..575
    EXPECT_EQ(col2, 38);  // y 20..575
    EXPECT_EQ(other, 0);
    EXPECT_EQ(lines[38].text, "    #37: Test p (no info)");
    EXPECT_EQ(lines[38].x, 410);
    EXPECT_EQ(lines[38].y, 20);
}

// A destructor that pushes while everything is killed must not leak it.
class PushesOnDestroy : public Process {
public:
    // Pushes to the stack while the manager is in the middle of emptying its lists.
    ~PushesOnDestroy() override { PushProcess(P("late", Stays), 1); }
    int Update() override { return 1; }
};

TEST_F(ProcessTest, KillAllLeavesBothListsEmptyEvenWhenDestructorsPush) {
    PushProcess(new PushesOnDestroy, 0);
    PushProcess(P("s", Stays), 1);
    KillAllProcesses();
    EXPECT_EQ(Processes.ActiveProcessCount, 0);
    EXPECT_EQ(Processes.StackProcessCount, 0);
    // The late process is deleted as well, after the others. The one that pushed it leaves no mark
    // of its own.
    EXPECT_EQ(g_trace, "D:s D:late");
}

}  // namespace
