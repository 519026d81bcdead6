#pragma once
// The sounds of the ice bubble's arrival and of burning and frozen floor
// cells.

#include "tools/synth/Synth.h"

namespace specialsfx {
synth::Buffer AddIce(int rate);
synth::Buffer Fire(int rate);
synth::Buffer Ice(int rate);
}  // namespace specialsfx
