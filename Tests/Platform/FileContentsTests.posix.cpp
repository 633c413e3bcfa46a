/*
 * Checks the failures whose wording comes from the POSIX system, and names the status file that
 * the shared short-read test loads. Each row goes through ExpectFailure, which loads the path once
 * with a message and once without.
 */
#include "FileContentsTests.h"

#include <filesystem>
#include <string>

#include <sys/stat.h>

using namespace tevrak;
using test::ReadFileContentsTest;

const test::sShortFile test::kShortFile = {"/sys/devices/system/cpu/online", "needs the Linux /sys file system",
                                            "The system"};

TEST_F(ReadFileContentsTest, FailuresGiveTheirResultAndMessageAndLeaveNothingToFree)
{
    test::WriteWholeFile("plain.txt", "not a folder");
    std::filesystem::create_directory("folder");
    // The mode lets the owner read the pipe, so the open succeeds and the refusal comes from the
    // size query. Without the pipe, its row would only test a missing file.
    ASSERT_EQ(mkfifo("pipe", 0644), 0);
    // A missing name and a file used as a folder both count as FileDoesntExist; a path that exists
    // but can't be loaded gives Failure.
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
