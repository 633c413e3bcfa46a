#pragma once

#include <Support/LogTest.h>
#include <Time/Time.h>

#include <gtest/gtest.h>

namespace tevrak::test
{
    // A test of the system's own clock, started as the program starts it.
    class SystemClock : public cLogTest
    {
    protected:
        void SetUp() override
        {
            cLogTest::SetUp();
            Time::SetTickSource(nullptr);
            ASSERT_EQ(Time::Initialize(), Results::Success);
        }
    };
}
