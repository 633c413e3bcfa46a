// Runs the framework test program as a child process on the X display and watches it from outside:
// its window, its exit code, its log and the boxes it shows. A child that hangs is killed and fails the test.
#include "ApplicationRunTest.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <string>
#include <vector>

using namespace tevrak::test;

namespace tevrak::test
{
    // Defines the list FrameworkRunLog.h declares extern, which the tests common to both back ends
    // use too. That declaration gives this const its external linkage. Here the window's
    // destruction is logged, unlike in the other back end's list, so each build needs its own
    // definition.
    const std::vector<std::string> kFrameworkStopLines = {
        "Destroyed main window",
        "Unregistered main window class",
        "Closing log file",
    };
}

TEST_F(ApplicationRunTest, CloseButtonEndsWithExitCodeZeroAfterAFixedSizeWindowWithTheIcon)
{
    AddData(TEVRAK_DATA_DIR);
    cChildProcess child({TEVRAK_FRAMEWORK_TEST_PROGRAM, "--title", "Title From The Loop", "--message-sink"});
    ASSERT_TRUE(child.IsStarted());

    // The title is set from the loop thread once frames run, so finding the window by it shows both.
    const sDesktopWindow window = desktop.WaitForWindow(child, "Title From The Loop");
    // Fatal, as the size, icon and close calls below need a window.
    ASSERT_TRUE(window) << Describe();
    int width = 0;
    int height = 0;
    desktop.GetSize(window, width, height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    long iconWidth = 0;
    long iconHeight = 0;
    desktop.GetIconSize(window, iconWidth, iconHeight);
    EXPECT_EQ(iconWidth, 32);
    EXPECT_EQ(iconHeight, 32);

    desktop.PressCloseButton(window);
    ASSERT_EQ(child.WaitForExit(), 0) << Describe();
    // Read only after the child has exited, so the closing lines are in it.
    const std::vector<std::string> lines = LogLines();
    EXPECT_TRUE(ContainsInOrder(lines, Concatenate(kFrameworkStartLines, kFrameworkStopLines))) << Describe();
    // SubmittedFrames gives -1 when the line is absent, so this fails for a missing report as well
    // as for zero frames.
    EXPECT_GT(SubmittedFrames(lines), 0) << Describe();
}

TEST_F(ApplicationRunTest, TerminateSignalEndsLikeTheCloseButton)
{
    AddData(TEVRAK_DATA_DIR);
    cChildProcess child({TEVRAK_FRAMEWORK_TEST_PROGRAM, "--title", "Running", "--message-sink"});
    ASSERT_TRUE(child.IsStarted());
    // Waits until the window has its title, which shows that frames are running. A signal sent
    // right after the start could arrive before the program is ready to handle it, and its default
    // action would end the process without a normal exit code.
    ASSERT_TRUE(desktop.WaitForWindow(child, "Running")) << Describe();

    kill(static_cast<pid_t>(child.GetProcessId()), SIGTERM);
    ASSERT_EQ(child.WaitForExit(), 0) << Describe();
    EXPECT_TRUE(ContainsInOrder(LogLines(), Concatenate(kFrameworkStartLines, kFrameworkStopLines))) << Describe();
}

// The program still exits with 0: losing the renderer while running counts as a normal end, unlike
// a failed start.
TEST_F(ApplicationRunTest, RendererThatCanNoLongerTakeFramesEndsTheProgram)
{
    AddData(TEVRAK_DATA_DIR);
    cChildProcess child({TEVRAK_FRAMEWORK_TEST_PROGRAM, "--fail-wait-after", "5", "--message-sink"});
    ASSERT_TRUE(child.IsStarted());
    ASSERT_EQ(child.WaitForExit(), 0) << Describe();

    // With --message-sink the box's text goes to standard output. Comparing the whole file also
    // shows that no second box came up.
    EXPECT_EQ(ReadWholeFile("stdout.txt"),
              "BOX: Something unexpected went wrong and rendering can't continue (the application will now exit)\n");
    // The failure line is placed between the start and the stop lines, so the order is checked
    // too: a full start, then the failure, then a full clean-up.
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
    ASSERT_TRUE(child.IsStarted());

    const sDesktopWindow box = desktop.WaitForMessageBox(child);
    ASSERT_TRUE(box) << Describe();
    ASSERT_TRUE(desktop.DismissMessageBox(box));

    ASSERT_EQ(child.WaitForExit(), 1) << Describe();
    EXPECT_NE(ReadWholeFile("stderr.txt")
                  .find("Message to User: Initialization failed! (Check the log file for details.) This program "
                        "will now exit."),
              std::string::npos)
        << Describe();
    // The window is created before the application initializes, so a failed start must still
    // destroy it and remove its class.
    const std::vector<std::string> lines = LogLines();
    EXPECT_TRUE(ContainsInOrder(lines, {"Initialized time", "Created main window \"Framework Test\"",
                                        "Application initialization failed!", "Destroyed main window",
                                        "Unregistered main window class", "Closing log file"}))
        << Describe();
    // With a single entry the order does not matter, and this checks only that the success line is
    // absent.
    EXPECT_FALSE(ContainsInOrder(lines, {"The application was successfully initialized"}));
}
