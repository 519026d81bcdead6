// The shipped elements with a behaviour carry what the behaviour waits
// for: a springboard's "Jump" with its "dy", "Jump" and "End" events and a
// "Stay" to rest in; a crumbling block's "break" that ends in "End".

#include <gtest/gtest.h>
#include <strings.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Engine/Core/DataFile.h"
#include "tests/support/TestSupport.h"
#include "world/World.h"

namespace {

namespace fs = std::filesystem;

// Runs against the shipped data pack, not files written by the test, so a failure here points at
// an animation script or a definition as well as at code.
class ElementDataTest : public wmtest::DataDirTest {
protected:
    void SetUp() override {
        wmtest::DataDirTest::SetUp();
        // The helper's own fatal assertions would end just the helper; the wrapper stops SetUp as
        // well when the pack cannot be added.
        ASSERT_NO_FATAL_FAILURE(wmtest::AddShippedPack());
        ASSERT_EQ(world->LoadEpisodeData(nullptr), 1);
    }
    void TearDown() override {
        // The definitions are cleared while the data sources still exist, and the base fixture is
        // torn down last, in the reverse of SetUp.
        ElementDefs::Clear(*world);
        DataSources.Clear();
        wmtest::DataDirTest::TearDown();
    }
    // The events of a sequence, in frame order ("" for none).
    static std::vector<std::string> Events(const Animation& a, const char* sequence) {
        std::vector<std::string> out;
        const int s = a.FindSequence(sequence);
        // Index 0 means no such sequence, so a missing one gives an empty list.
        if (!s) return out;
        for (uint32_t f = 0; f < a.sequences[s].FrameCount(); ++f)
            out.push_back(a.sequences[s].frames[f].eventName);
        return out;
    }
    // Finds the first match at or after from, ignoring case, or -1. Passing the last hit plus one
    // checks order, and a miss of -1 restarts the search at 0.
    static int IndexOf(const std::vector<std::string>& events, const char* name, int from = 0) {
        for (int i = from; i < int(events.size()); ++i)
            if (strcasecmp(events[size_t(i)].c_str(), name) == 0) return i;
        return -1;
    }
    std::unique_ptr<World> world = std::make_unique<World>();
};

TEST_F(ElementDataTest, SpringboardsAndCrumblingBlocksHaveTheirSequences) {
    int springs = 0, blocks = 0;
    for (int i = 1; i < kMaxElementDefs; ++i) {
        const ElementDef& d = world->ElementDefTable[i];
        if (!d.registered || (d.CONTROL != ControlJump && d.CONTROL != ControlBreakBlock)) continue;
        // Graphics are loaded on demand for the few definitions that matter. d refers to the table
        // slot, so it sees the animation this call fills in.
        ElementDefs::LoadGraphics(*world, i);
        ASSERT_TRUE(d.pAnimation) << d.name << ": the behaviour plays its animation";
        std::vector<const Animation*> anims{d.pAnimation.get()};
        // A tinted copy takes its frames from the mask's script too.
        if (d.pMaskAnimation && d.pMaskAnimation->SequenceCount() > 1) anims.push_back(d.pMaskAnimation.get());
        for (const Animation* a : anims) {
            if (d.CONTROL == ControlJump) {
                ++springs;
                EXPECT_NE(a->FindSequence("Stay"), 0) << d.name << " " << a->anmPath;
                const auto ev = Events(*a, "Jump");
                // Each search starts after the previous hit, so an earlier "Jump" does not count.
                // The events dy, Jump, End at frames 0, 3 and 6 pass.
                const int dy = IndexOf(ev, "dy"), jump = IndexOf(ev, "Jump", dy + 1);
                EXPECT_GE(dy, 0) << d.name << " " << a->anmPath << ": takes the creature";
                EXPECT_GT(jump, dy) << d.name << " " << a->anmPath << ": throws it after";
                EXPECT_GT(IndexOf(ev, "End", jump + 1), jump)
                    << d.name << " " << a->anmPath << ": rests after";
            } else {
                ++blocks;
                const auto ev = Events(*a, "break");
                // An empty list has to stop here: IndexOf would give -1 and size minus one is also
                // -1, so the next check would pass.
                ASSERT_FALSE(ev.empty()) << d.name << " " << a->anmPath;
                // IndexOf returns the first "End", so equality also rules out an earlier one. With
                // three frames it must be at index 2.
                EXPECT_EQ(IndexOf(ev, "End"), int(ev.size()) - 1) << d.name << " " << a->anmPath;
                EXPECT_GT(ev.size(), 1u) << d.name << ": crumbles in steps";
            }
        }
    }
    // Without these counts the test would pass when no definition matched at all. They count
    // animations, so an element with a scripted mask adds two.
    EXPECT_GT(springs, 0);
    EXPECT_GT(blocks, 0);
}

}  // namespace
