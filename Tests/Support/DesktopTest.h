#pragma once

#include "ChildProcess.h"
#include "Desktop.h"
#include "RunFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tevrak::test
{
    // A program of ours run as a child process on the desktop from a run folder of its own, watched from
    // outside: its windows, its exit code, its log and what it wrote.
    class cDesktopTest : public ::testing::Test, protected cRunFolder
    {
    protected:
        void SetUp() override
        {
            if (std::getenv("DISPLAY") == nullptr)
            {
                GTEST_SKIP() << "needs an X display";
            }
            ASSERT_TRUE(desktop.IsOpen());
        }

        cDesktop desktop;
    };
}
