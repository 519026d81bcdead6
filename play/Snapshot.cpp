/*
 * Counts the calls of Capture for the program run; the Play handed in is not read.
 */
#include "play/Snapshot.h"

namespace {
int captures = 0;
}

namespace GameSnapshot {
void Capture(Play) { ++captures; }
int CaptureCount() { return captures; }
}  // namespace GameSnapshot
