#pragma once
// Awards: a bonus item earned by how the players play (many shots or
// jumps, letters, pops of one kind, stages without a death). At most one
// per stage start; the condition that gives it consumes its counter.

struct Session;

constexpr int kAwardEntries = 27;

namespace Awards {
// Scans the conditions from the last entry down; the first that holds
// resets what it used and gives its item, score and effect (1). 0 and the
// outputs untouched when none holds.
int Find(Session& session, int* item, int* score, int* effect);
}  // namespace Awards
