// Runs the framework test program as a child process under Wine and watches it from outside: its window, its
// exit code, its log and the text of the boxes it shows. A child that hangs is ended and fails the test.
#include "ApplicationRunTest.h"

#include <Support/MessageBoxText.win.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using namespace tevrak::test;

namespace tevrak::test
{
    // A window closed by its message is destroyed by the system's default handling, which logs nothing; the
    // clean-up then finds no window and only removes the class.
    const std::vector<std::string> kFrameworkStopLines = {
        "Unregistered main window class",
        "Closing log file",
    };
}

namespace
{
    // The program's windows come within this.
    constexpr auto kWindowTimeLimit = std::chrono::seconds(30);
}

TEST_F(ApplicationRunTest, CloseButtonEndsWithExitCodeZeroAfterAWindowOfTheDesiredClientSize)
{
    AddData(TEVRAK_DATA_DIR);
    cChildProcess child({TEVRAK_FRAMEWORK_TEST_PROGRAM, "--title", "Title From The Loop", "--message-sink"});
    ASSERT_TRUE(child.IsStarted());

    // The title is set from the loop thread once frames run, so finding the window with it shows both.
    const sDesktopWindow window = desktop.WaitForWindow(child, "Title From The Loop", kWindowTimeLimit);
    ASSERT_TRUE(window) << Describe();
    EXPECT_TRUE(desktop.IsShown(window));
    int width = 0;
    int height = 0;
    desktop.GetSize(window, width, height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);

    ASSERT_TRUE(desktop.PressCloseButton(window));
    ASSERT_EQ(child.WaitForExit(), 0) << Describe();
    const std::vector<std::string> lines = LogLines();
    EXPECT_TRUE(ContainsInOrder(lines, Concatenate(kFrameworkStartLines, kFrameworkStopLines))) << Describe();
    EXPECT_GT(SubmittedFrames(lines), 0) << Describe();
}

TEST_F(ApplicationRunTest, RendererThatCanNoLongerTakeFramesShowsTheBoxAndEndsTheProgram)
{
    AddData(TEVRAK_DATA_DIR);
    cChildProcess child({TEVRAK_FRAMEWORK_TEST_PROGRAM, "--fail-wait-after", "5"});
    ASSERT_TRUE(child.IsStarted());

    // The loop thread's box, while the main thread goes on taking messages behind it.
    const sDesktopWindow box = desktop.WaitForWindow(child, kMessageBoxCaption, kWindowTimeLimit);
    ASSERT_TRUE(box) << Describe();
    EXPECT_EQ(ReadMessageBoxText(box), "Something unexpected went wrong and rendering can't continue (the application will now exit)");
    ASSERT_TRUE(desktop.DismissMessageBox(box));

    ASSERT_EQ(child.WaitForExit(), 0) << Describe();
    EXPECT_TRUE(ContainsInOrder(LogLines(),
        Concatenate(Concatenate(kFrameworkStartLines, {"Failed to wait for graphics data for a new frame to be submittable"}),
            kFrameworkStopLines)))
        << Describe();
}

TEST_F(ApplicationRunTest, MissingShadersFailTheStartWithABoxAndExitCodeOne)
{
    // No "data/" here: the application's effect cannot load its shaders.
    cChildProcess child({TEVRAK_FRAMEWORK_TEST_PROGRAM});
    ASSERT_TRUE(child.IsStarted());

    const sDesktopWindow box = desktop.WaitForWindow(child, kMessageBoxCaption, kWindowTimeLimit);
    ASSERT_TRUE(box) << Describe();
    EXPECT_EQ(ReadMessageBoxText(box), "Initialization failed! (Check the log file for details.) This program will now exit.");
    ASSERT_TRUE(desktop.DismissMessageBox(box));

    ASSERT_EQ(child.WaitForExit(), 1) << Describe();
    const std::vector<std::string> lines = LogLines();
    EXPECT_TRUE(ContainsInOrder(lines, {"Initialized time", "Created main window \"Framework Test\"",
                                           "Application initialization failed!", "Destroyed main window",
                                           "Unregistered main window class", "Closing log file"}))
        << Describe();
    EXPECT_FALSE(ContainsInOrder(lines, {"The application was successfully initialized"}));
}
