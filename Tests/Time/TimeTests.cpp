/*
 * Pins down how Time takes its rate from a tick source and turns ticks into seconds. Each test
 * sets a source and then calls Initialize, whose outcome shows in its result, in the rate kept and
 * in the log. Time is handed a pointer to a source on the test's own stack, so the source must
 * stay alive while Time may still use it.
 */
#include <Logging/Logging.h>
#include <Support/LogTest.h>
#include <Support/TestSupport.h>
#include <Time/Time.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tevrak;

namespace
{
    class cFixedRateSource final : public Time::iTickSource
    {
    public:
        cFixedRateSource(cResult result, uint64_t rate) : m_result(result), m_rate(rate) {}
        cResult QueryTicksPerSecond(uint64_t& ticksPerSecond) override
        {
            // A failing source leaves the caller's rate unwritten, so only the result tells the
            // two outcomes apart.
            if (m_result.IsSuccess())
            {
                ticksPerSecond = m_rate;
            }
            return m_result;
        }
        uint64_t ReadTicks() override { return 0; }
        void SleepUntil(uint64_t) override {}

    private:
        cResult m_result;
        uint64_t m_rate;
    };

    class TimeTest : public test::cLogTest
    {
    protected:
        void SetUp() override
        {
            test::cLogTest::SetUp();
            Logging::Initialize();
        }
        void TearDown() override
        {
            // The test's local source is already destroyed by now. Setting null drops the dangling
            // pointer before another test can reach it.
            Time::SetTickSource(nullptr);
            test::cLogTest::TearDown();
        }
    };
}

TEST_F(TimeTest, SystemClockHasARateAndCountsForward)
{
    Time::SetTickSource(nullptr);
    ASSERT_EQ(Time::Initialize(), Results::Success);
    EXPECT_GT(Time::GetTicksPerSecond(), 0u);
    const uint64_t first = Time::GetCurrentTickCount();
    const uint64_t second = Time::GetCurrentTickCount();
    EXPECT_GT(first, 0u);
    // Equality is allowed because two quick readings can fall on the same tick.
    EXPECT_GE(second, first);
    EXPECT_EQ(LogLinesBeforeClosing().back(), "Initialized time");
}

TEST_F(TimeTest, ZeroRateIsRefusedAndKeepsTheEarlierRate)
{
    cFixedRateSource good(Results::Success, 1000);
    Time::SetTickSource(&good);
    ASSERT_EQ(Time::Initialize(), Results::Success);

    cFixedRateSource zero(Results::Success, 0);
    Time::SetTickSource(&zero);
    EXPECT_EQ(Time::Initialize(), Results::Failure);
    // The 1000 comes from the first source: a refused rate must not replace one already accepted.
    EXPECT_EQ(Time::GetTicksPerSecond(), 1000u);
    EXPECT_EQ(LogLinesBeforeClosing().back(), "This hardware doesn't support high resolution performance counters!");
}

TEST_F(TimeTest, FailingSourceFailsWithoutAnotherLine)
{
    // The rate is a usable 1000, so the failure can only come from the source's result.
    cFixedRateSource failing(Results::Failure, 1000);
    Time::SetTickSource(&failing);
    EXPECT_EQ(Time::Initialize(), Results::Failure);
    for (const std::string& line : LogLinesBeforeClosing())
    {
        EXPECT_NE(line, "Initialized time");
        EXPECT_NE(line, "This hardware doesn't support high resolution performance counters!");
    }
}

TEST_F(TimeTest, SecondsAreTheDoubleQuotientRoundedToFloat)
{
    cFixedRateSource source(Results::Success, 3);
    Time::SetTickSource(&source);
    ASSERT_EQ(Time::Initialize(), Results::Success);
    EXPECT_EQ(Time::ConvertTicksToSeconds(1), static_cast<float>(1.0 / 3.0));
    EXPECT_EQ(Time::ConvertTicksToSeconds(0), 0.0f);
    // Large counts keep their magnitude: the division is done in double, not in float.
    EXPECT_EQ(Time::ConvertTicksToSeconds(0xFFFFFFFFFFFFFFFFull), static_cast<float>(18446744073709551615.0 / 3.0));
}
