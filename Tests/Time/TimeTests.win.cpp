#include "SystemClockTest.h"

#include <windows.h>

using namespace tevrak;
using test::SystemClock;

// The clock is the performance counter itself: its rate, and readings that fall between the counter's own.
TEST_F(SystemClock, IsThePerformanceCounter)
{
    LARGE_INTEGER frequency{};
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    EXPECT_EQ(Time::GetTicksPerSecond(), static_cast<uint64_t>(frequency.QuadPart));

    LARGE_INTEGER before{};
    LARGE_INTEGER after{};
    QueryPerformanceCounter(&before);
    const uint64_t ticks = Time::GetCurrentTickCount();
    QueryPerformanceCounter(&after);
    EXPECT_GE(ticks, static_cast<uint64_t>(before.QuadPart));
    EXPECT_LE(ticks, static_cast<uint64_t>(after.QuadPart));
}
