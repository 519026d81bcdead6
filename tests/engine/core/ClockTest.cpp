/*
 * Drives the clock and the frame timer with the null platform's hand-moved ticks, so exact times
 * can be expected. Now changes only through Latch or Set.
 */
#include "Engine/Core/Clock.h"

#include <gtest/gtest.h>

#include "platform/null/NullPlatform.h"

TEST(GameClock, NowIsFixedWithinAFrameAndSetRestarts) {
    nullplat::Reset(5000);
    GameClock::Start();
    EXPECT_EQ(GameClock::Now(), 0u);
    nullplat::AdvanceTicks(40);
    GameClock::Latch();
    nullplat::AdvanceTicks(7);  // still the same frame: no latch
    EXPECT_EQ(GameClock::Now(), 40u);
    EXPECT_EQ(GameClock::Now(), 40u);
    GameClock::Set(0);
    nullplat::AdvanceTicks(25);
    GameClock::Latch();
    // Set counts from the last latched tick, so the 7 unlatched ticks are included: 7 + 25 = 32.
    EXPECT_EQ(GameClock::Now(), 32u);
}

TEST(GameClock, CountsOnAcrossTheThirtyTwoBitWrap) {
    nullplat::Reset(0xFFFFFFF0u);
    GameClock::Start();
    // The tick count wraps to 0x20; unsigned subtraction still gives 0x30.
    nullplat::AdvanceTicks(0x30);
    GameClock::Latch();
    EXPECT_EQ(GameClock::Now(), 0x30u);
    GameClock::Set(1000);
    nullplat::AdvanceTicks(5);
    GameClock::Latch();
    EXPECT_EQ(GameClock::Now(), 1005u);
}

TEST(FrameTimer, GivesSecondsSinceThePreviousCall) {
    nullplat::Reset(1000);
    uint64_t reading = 0;
    FrameTimer(reading);  // measures from the counter's start
    nullplat::AdvanceTicks(16);
    EXPECT_NEAR(FrameTimer(reading), 0.016, 1e-9);
    EXPECT_NEAR(FrameTimer(reading), 0.0, 1e-12);
}
