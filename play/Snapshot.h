#pragma once
// The game snapshot taken at every stage start, the record a save holds.
// Only its capture point exists so far; what it holds comes later.

#include "play/Play.h"

namespace GameSnapshot {
void Capture(Play p);
// How many captures were taken (a secret stage takes none).
int CaptureCount();
}  // namespace GameSnapshot
