#pragma once
// The frame count of the current stage. The play update advances it; it is
// declared down here so that engine effects (particles) can read it without
// including the play layer.

#include <cstdint>

extern int32_t LevelFrame;
