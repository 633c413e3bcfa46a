#include <Support/LogTest.h>
#include <Time/Time.h>

#include <gtest/gtest.h>

using namespace tevrak;

namespace
{
    using SystemClock = test::cLogTest;
}

// The monotonic clock counts nanoseconds, whatever its resolution.
TEST_F(SystemClock, CountsNanoseconds)
{
    Time::SetTickSource(nullptr);
    ASSERT_EQ(Time::Initialize(), Results::Success);
    EXPECT_EQ(Time::GetTicksPerSecond(), 1000000000u);
}
