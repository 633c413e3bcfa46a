#include "FileContentsTests.h"

#include <filesystem>

using namespace tevrak;
using test::ReadFileContentsTest;

TEST_F(ReadFileContentsTest, FailuresGiveTheirResultAndMessageAndLeaveNothingToFree)
{
    test::WriteWholeFile("plain.txt", "not a folder");
    std::filesystem::create_directory("folder");
    const test::sFailureCase cases[] = {
        {"missing.mesh", Results::FileDoesntExist,
         "The system failed to open the file \"missing.mesh\" for reading: No such file or directory"},
        {"no/such/folder/x.mesh", Results::FileDoesntExist,
         "The system failed to open the file \"no/such/folder/x.mesh\" for reading: No such file or directory"},
        {"plain.txt/x.mesh", Results::FileDoesntExist,
         "The system failed to open the file \"plain.txt/x.mesh\" for reading: Not a directory"},
        {"folder", Results::Failure, "The system failed to open the file \"folder\" for reading: Is a directory"},
        {"", Results::FileDoesntExist,
         "The system failed to open the file \"\" for reading: No such file or directory"},
    };
    for (const auto& testCase : cases)
    {
        test::ExpectFailure(testCase);
    }
}
