#pragma once

// The framework test program run as a child process on the desktop of the back end, watched from outside.

#include "FrameworkRunLog.h"

#include <Support/DesktopTest.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace tevrak::test
{
    // The program's windows come within this.
    extern const std::chrono::milliseconds kWindowTimeLimit;
}

class ApplicationRunTest : public tevrak::test::cDesktopTest
{
protected:
    // The window of the program started with the title "Title From The Loop": the title is set from the loop
    // thread once frames run, so finding the window by it shows both. Its client area is 640 × 480.
    tevrak::test::sDesktopWindow WaitForTheLoopsTitle(const tevrak::test::cChildProcess& child)
    {
        const tevrak::test::sDesktopWindow window =
            WaitForTheWindow(child, "Title From The Loop", tevrak::test::kWindowTimeLimit);
        if (!window)
        {
            return window;
        }
        int width = 0;
        int height = 0;
        desktop.GetSize(window, width, height);
        EXPECT_EQ(width, 640);
        EXPECT_EQ(height, 480);
        return window;
    }

    // The close button ends the program with exit code zero after frames were submitted, its log whole.
    void ExpectTheCloseButtonToEnd(tevrak::test::cChildProcess& child, const tevrak::test::sDesktopWindow window)
    {
        using namespace tevrak::test;
        ASSERT_TRUE(desktop.PressCloseButton(window));
        ASSERT_EQ(child.WaitForExit(), 0) << Describe();
        const std::vector<std::string> lines = LogLines();
        EXPECT_TRUE(ContainsInOrder(lines, Concatenate(kFrameworkStartLines, kFrameworkStopLines))) << Describe();
        EXPECT_GT(SubmittedFrames(lines), 0) << Describe();
    }

    // A start that failed, its box dismissed, ends with exit code one and the whole shut-down in its log.
    void ExpectTheFailedStartToEnd(tevrak::test::cChildProcess& child)
    {
        using namespace tevrak::test;
        ASSERT_EQ(child.WaitForExit(), 1) << Describe();
        const std::vector<std::string> lines = LogLines();
        EXPECT_TRUE(ContainsInOrder(lines, {"Initialized time", "Created main window \"Framework Test\"",
                                               "Application initialization failed!", "Destroyed main window",
                                               "Unregistered main window class", "Closing log file"}))
            << Describe();
        EXPECT_FALSE(ContainsInOrder(lines, {"The application was successfully initialized"}));
    }
};
