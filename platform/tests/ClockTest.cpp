/*
 * Checks that a real 3 ms sleep moves the tick count by at least 3.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemClock, TickAdvancesAtLeastByTheSleep)
{
    platform::Clock& clock = platform::TheSystemClock();
    const uint64_t before = clock.TickMs();
    clock.SleepMs(3);
    EXPECT_GE(clock.TickMs() - before, 3u);
}

}  // namespace
