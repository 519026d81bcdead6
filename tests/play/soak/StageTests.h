#pragma once
// The tests made one a stage, registered by the binary's main for every
// stage the pack holds.

namespace testing {
class Test;
}

testing::Test* MakeClearReplayTest(int stage);
