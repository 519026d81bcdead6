#pragma once
// The stages the shipped pack holds: 1 up to the first episode's
// last_stage, then the secret stages whose level is there. Read straight
// from the pack, so a stage added to the data is found without an edit.

#include <vector>

namespace playtest {

std::vector<int> ShippedStages();

}  // namespace playtest
