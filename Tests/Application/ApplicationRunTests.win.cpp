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

    const std::chrono::milliseconds kWindowTimeLimit = std::chrono::seconds(30);
}

namespace
{
    // Waits for the program's box, reads it and dismisses it.
    void ExpectTheBoxToSay(cDesktop& desktop, const cChildProcess& child, const std::string& text)
    {
        const sDesktopWindow box = desktop.WaitForWindow(child, kMessageBoxCaption, kWindowTimeLimit);
        ASSERT_TRUE(box) << cRunFolder::Describe();
        EXPECT_EQ(ReadMessageBoxText(box), text);
        ASSERT_TRUE(desktop.DismissMessageBox(box));
    }
}

TEST_F(ApplicationRunTest, CloseButtonEndsWithExitCodeZeroAfterAWindowOfTheDesiredClientSize)
{
    AddData(TEVRAK_DATA_DIR);
    cChildProcess child({TEVRAK_FRAMEWORK_TEST_PROGRAM, "--title", "Title From The Loop", "--message-sink"});
    const sDesktopWindow window = WaitForTheLoopsTitle(child);
    ASSERT_TRUE(window);
    EXPECT_TRUE(desktop.IsShown(window));
    ExpectTheCloseButtonToEnd(child, window);
}

TEST_F(ApplicationRunTest, RendererThatCanNoLongerTakeFramesShowsTheBoxAndEndsTheProgram)
{
    AddData(TEVRAK_DATA_DIR);
    cChildProcess child({TEVRAK_FRAMEWORK_TEST_PROGRAM, "--fail-wait-after", "5"});
    ASSERT_TRUE(child.IsStarted());

    // The loop thread's box, while the main thread goes on taking messages behind it.
    ASSERT_NO_FATAL_FAILURE(ExpectTheBoxToSay(desktop, child,
        "Something unexpected went wrong and rendering can't continue (the application will now exit)"));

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

    ASSERT_NO_FATAL_FAILURE(ExpectTheBoxToSay(desktop, child,
        "Initialization failed! (Check the log file for details.) This program will now exit."));
    ExpectTheFailedStartToEnd(child);
}
