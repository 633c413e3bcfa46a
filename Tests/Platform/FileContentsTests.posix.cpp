/*
 * Checks failed loads on POSIX systems, where the message ends in the system's own error text. One
 * test runs a table of paths through ExpectFailure, which loads each with and without a message;
 * the other uses a Linux status file to make a read come up short.
 */
#include "FileContentsTests.h"

#include <filesystem>
#include <string>

#include <sys/stat.h>

using namespace tevrak;
using test::ReadFileContentsTest;

TEST_F(ReadFileContentsTest, FailuresGiveTheirResultAndMessageAndLeaveNothingToFree)
{
    test::WriteWholeFile("plain.txt", "not a folder");
    std::filesystem::create_directory("folder");
    ASSERT_EQ(mkfifo("pipe", 0644), 0);
    // A missing name and a path that leads through a plain file both count as FileDoesntExist. A
    // folder exists, so it gives Failure; Linux lets a folder be opened read-only, yet the load
    // must still report it as a failed open.
    const test::sFailureCase cases[] = {
        {"missing.mesh", Results::FileDoesntExist,
         "The system failed to open the file \"missing.mesh\" for reading: No such file or directory"},
        {"no/such/folder/x.mesh", Results::FileDoesntExist,
         "The system failed to open the file \"no/such/folder/x.mesh\" for reading: No such file or directory"},
        {"plain.txt/x.mesh", Results::FileDoesntExist,
         "The system failed to open the file \"plain.txt/x.mesh\" for reading: Not a directory"},
        {"folder", Results::Failure, "The system failed to open the file \"folder\" for reading: Is a directory"},
        // Nobody writes to the pipe: the load must refuse it rather than wait.
        {"pipe", Results::Failure, "The system failed to get the size of the file \"pipe\": Illegal seek"},
        {"", Results::FileDoesntExist,
         "The system failed to open the file \"\" for reading: No such file or directory"},
    };
    for (const auto& testCase : cases)
    {
        test::ExpectFailure(testCase);
    }
}

// Linux's own status files report 4096 bytes and hold a few: the read ends early and the load fails.
TEST_F(ReadFileContentsTest, FileThatEndsBeforeItsReportedSizeIsAFailedRead)
{
    const std::string path = "/sys/devices/system/cpu/online";
    if (!std::filesystem::exists(path))
    {
        GTEST_SKIP() << "needs the Linux /sys file system";
    }
    // Read separately to learn the real length, which the expected message has to name.
    const std::string text = test::ReadWholeFile(path);
    ASSERT_FALSE(text.empty());
    ASSERT_LT(text.size(), 4096u);

    Platform::sFileContents contents;
    std::string message;
    EXPECT_EQ(Platform::ReadFileContents(path.c_str(), contents, &message), Results::Failure);
    EXPECT_EQ(message, "The system failed to read the contents of the file \"" + path +
                           "\": The file ended after " + std::to_string(text.size()) + " of 4096 bytes");
    EXPECT_EQ(contents.data, nullptr);
    // The reported size stays although the data is null, unlike after a failed open, which leaves
    // 0. Callers must go by the result or the pointer, not by the size.
    EXPECT_EQ(contents.size, 4096u);
}
