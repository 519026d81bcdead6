// A test in the engine's core room that calls into the world: the room's
// binary, linked with its own layer alone, must not link.

#include <gtest/gtest.h>

#include "world/WorldHooks.h"

TEST(RoomReachesUp, CallsTheWorld) { RegisterWorldHooks(); }
