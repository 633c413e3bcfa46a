#include "SystemClockTest.h"

using namespace tevrak;
using test::SystemClock;

// The monotonic clock counts nanoseconds, whatever its resolution.
TEST_F(SystemClock, CountsNanoseconds)
{
    EXPECT_EQ(Time::GetTicksPerSecond(), 1000000000u);
}
