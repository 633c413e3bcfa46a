#include <Platform/FileContents.h>
#include <Support/TestSupport.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

using namespace tevrak;
using namespace tevrak::Platform;

namespace
{
    class ReadFileContentsTest : public ::testing::Test
    {
    protected:
        test::cScopedWorkingDirectory directory;
    };

    std::string Bytes(const sFileContents& contents)
    {
        return std::string(static_cast<const char*>(contents.data), contents.size);
    }

    struct sFailureCase
    {
        const char* path;
        cResult result;
        const char* message;
    };
}

TEST_F(ReadFileContentsTest, WholeFileIsLoadedAndAnEarlierMessageIsKept)
{
    std::string bytes;
    for (int i = 0; i < 3 * 1024 * 1024 + 17; ++i)
    {
        bytes.push_back(static_cast<char>((i * 7) % 256));
    }
    test::WriteWholeFile("data/large.bin", bytes);

    sFileContents contents;
    std::string message = "kept";
    ASSERT_EQ(ReadFileContents("data/large.bin", contents, &message), Results::Success);
    EXPECT_EQ(contents.size, bytes.size());
    EXPECT_TRUE(Bytes(contents) == bytes);
    EXPECT_EQ(message, "kept");
    contents.Release();
    EXPECT_EQ(contents.data, nullptr);
    EXPECT_EQ(contents.size, 0u);
    contents.Release();
}

TEST_F(ReadFileContentsTest, EmptyFileLoadsWithSizeZero)
{
    test::WriteWholeFile("empty.bin", "");
    sFileContents contents;
    EXPECT_EQ(ReadFileContents("empty.bin", contents), Results::Success);
    EXPECT_EQ(contents.size, 0u);
    contents.Release();
}

TEST_F(ReadFileContentsTest, PathKeepsCharactersOutsideTheBasicPlane)
{
    const char* const path = "d\xC3\xA9j\xC3\xA0-\xF0\x9F\x98\x80.mesh";
    test::WriteWholeFile(std::filesystem::u8path(path), "mesh bytes");
    sFileContents contents;
    std::string message;
    ASSERT_EQ(ReadFileContents(path, contents, &message), Results::Success) << message;
    EXPECT_EQ(Bytes(contents), "mesh bytes");
    contents.Release();
}

TEST_F(ReadFileContentsTest, FailuresGiveTheirResultAndMessageAndLeaveNothingToFree)
{
    test::WriteWholeFile("plain.txt", "not a folder");
    std::filesystem::create_directory("folder");
    const sFailureCase cases[] = {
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
        SCOPED_TRACE(testCase.path);
        sFileContents contents;
        contents.size = 99;
        std::string message = "replaced";
        EXPECT_EQ(ReadFileContents(testCase.path, contents, &message), testCase.result);
        EXPECT_EQ(message, testCase.message);
        EXPECT_EQ(contents.data, nullptr);
        EXPECT_EQ(contents.size, 0u);

        // Without a place for the message the outcome is the same.
        EXPECT_EQ(ReadFileContents(testCase.path, contents), testCase.result);
        EXPECT_EQ(contents.data, nullptr);
    }
}
