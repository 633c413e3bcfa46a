// Runs the framework test program as a child process on the X display and watches it from outside:
// its window, its exit code, its log and the boxes it shows. A child that hangs is killed and fails the test.
#include "ApplicationRunTest.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <string>
#include <vector>

using namespace tevrak::test;

namespace tevrak::test
{
    // Unlike the Windows list, this one starts with the window's destruction, so a run must log
    // that line too, whether a close button, a signal or a failed wait ended it.
    const std::vector<std::string> kFrameworkStopLines = {
        "Destroyed main window",
        "Unregistered main window class",
        "Closing log file",
    };

    const std::chrono::milliseconds kWindowTimeLimit = kChildTimeLimit;
}

TEST_F(ApplicationRunTest, CloseButtonEndsWithExitCodeZeroAfterAFixedSizeWindowWithTheIcon)
{
    AddData(TEVRAK_DATA_DIR);
    cChildProcess child({TEVRAK_FRAMEWORK_TEST_PROGRAM, "--title", "Title From The Loop", "--message-sink"});
    // The helper returns an empty window on a timeout without failing the test itself, so the
    // check below must come before the window is used.
    const sDesktopWindow window = WaitForTheLoopsTitle(child);
    ASSERT_TRUE(window);
    long iconWidth = 0;
    long iconHeight = 0;
    desktop.GetIconSize(window, iconWidth, iconHeight);
    EXPECT_EQ(iconWidth, 32);
    EXPECT_EQ(iconHeight, 32);

    ExpectTheCloseButtonToEnd(child, window);
}

TEST_F(ApplicationRunTest, TerminateSignalEndsLikeTheCloseButton)
{
    AddData(TEVRAK_DATA_DIR);
    cChildProcess child({TEVRAK_FRAMEWORK_TEST_PROGRAM, "--title", "Running", "--message-sink"});
    ASSERT_TRUE(child.IsStarted());
    // This title is set by the loop thread, not at creation, so seeing it means the start is over.
    // A signal sent earlier could meet SIGTERM's default action, which ends the process without
    // any clean-up.
    ASSERT_TRUE(desktop.WaitForWindow(child, "Running")) << Describe();

    kill(static_cast<pid_t>(child.GetProcessId()), SIGTERM);
    ASSERT_EQ(child.WaitForExit(), 0) << Describe();
    EXPECT_TRUE(ContainsInOrder(LogLines(), Concatenate(kFrameworkStartLines, kFrameworkStopLines))) << Describe();
}

TEST_F(ApplicationRunTest, RendererThatCanNoLongerTakeFramesEndsTheProgram)
{
    AddData(TEVRAK_DATA_DIR);
    // The hand-over passes waits on to the renderer until the submitted count reaches 5, then
    // reports failure. No exit code is set on this path, so zero is expected.
    cChildProcess child({TEVRAK_FRAMEWORK_TEST_PROGRAM, "--fail-wait-after", "5", "--message-sink"});
    ASSERT_TRUE(child.IsStarted());
    ASSERT_EQ(child.WaitForExit(), 0) << Describe();

    // Comparing the whole output proves that exactly one box was printed.
    EXPECT_EQ(ReadWholeFile("stdout.txt"),
              "BOX: Something unexpected went wrong and rendering can't continue (the application will now exit)\n");
    EXPECT_TRUE(ContainsInOrder(LogLines(), Concatenate(Concatenate(kFrameworkStartLines,
                                                                    {"Failed to wait for graphics data for a new "
                                                                     "frame to be submittable"}),
                                                        kFrameworkStopLines)))
        << Describe();
}

TEST_F(ApplicationRunTest, MissingShadersFailTheStartWithABoxAndExitCodeOne)
{
    // No "data/" here: the application's effect cannot load its shaders.
    cChildProcess child({TEVRAK_FRAMEWORK_TEST_PROGRAM});
    // Without "--message-sink" a real box opens, and it must be dismissed before the exit is
    // awaited.
    ASSERT_TRUE(child.IsStarted());

    const sDesktopWindow box = desktop.WaitForMessageBox(child);
    ASSERT_TRUE(box) << Describe();
    ASSERT_TRUE(desktop.DismissMessageBox(box));

    ExpectTheFailedStartToEnd(child);
    // A search, not a comparison, because stderr may hold other lines.
    EXPECT_NE(ReadWholeFile("stderr.txt")
                  .find("Message to User: Initialization failed! (Check the log file for details.) This program "
                        "will now exit."),
              std::string::npos)
        << Describe();
}
