// The framework test program run as a child process on the desktop: what either back end does alike.

#include "ApplicationRunTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tevrak::test;

TEST_F(ApplicationRunTest, QuitFromTheLoopThreadEndsWithItsExitCode)
{
    AddData(TEVRAK_DATA_DIR);
    cChildProcess child({TEVRAK_FRAMEWORK_TEST_PROGRAM, "--quit-after", "20", "--exit-code", "3", "--message-sink"});
    ASSERT_TRUE(child.IsStarted());
    ASSERT_EQ(child.WaitForExit(), 3) << Describe();

    const std::vector<std::string> lines = LogLines();
    EXPECT_TRUE(ContainsInOrder(lines, Concatenate(kFrameworkStartLines, kFrameworkStopLines))) << Describe();
    EXPECT_GE(SubmittedFrames(lines), 20) << Describe();
    EXPECT_EQ(ReadWholeFile("stdout.txt"), "");
}
