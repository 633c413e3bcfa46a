#pragma once

#include "ChildProcess.h"
#include "Desktop.h"
#include "RunFolder.h"

#include <gtest/gtest.h>

#include <chrono>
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

        // The window of the program started, once its title passes; none, with the failure added to the test, if
        // the program did not start or its window did not come within the time limit.
        template <typename tTitle>
        sDesktopWindow WaitForTheWindow(const cChildProcess& program, const tTitle& title,
                                        const std::chrono::milliseconds timeLimit = kChildTimeLimit)
        {
            if (!program.IsStarted())
            {
                ADD_FAILURE() << "the program did not start";
                return {};
            }
            const sDesktopWindow window = desktop.WaitForWindow(program, title, timeLimit);
            if (!window)
            {
                ADD_FAILURE() << "its window did not come\n" << Describe();
            }
            return window;
        }

        cDesktop desktop;
    };
}
