/*
 * Loads files with ReadFileContents and checks the bytes, the size and the optional message, with
 * Release() giving the memory back. Failures that depend on the system are tested in each back
 * end's own file; the short read is here because only its path and wording differ, and kShortFile
 * holds those.
 */
#include "FileContentsTests.h"

#include <filesystem>
#include <string>

using namespace tevrak;
using namespace tevrak::Platform;
using test::Bytes;
using test::ReadFileContentsTest;

TEST_F(ReadFileContentsTest, WholeFileIsLoadedAndAnEarlierMessageIsKept)
{
    std::string bytes;
    // 3145745 bytes, 17 past a whole number of MiB, so a last partial block counts. As 7 is odd,
    // each 256 bytes hold every value once, line ends and zeros included.
    for (int i = 0; i < 3 * 1024 * 1024 + 17; ++i)
    {
        bytes.push_back(static_cast<char>((i * 7) % 256));
    }
    test::WriteWholeFile("data/large.bin", bytes);

    sFileContents contents;
    std::string message = "kept";
    ASSERT_EQ(ReadFileContents("data/large.bin", contents, &message), Results::Success);
    EXPECT_EQ(contents.size, bytes.size());
    // Not EXPECT_EQ, which would print megabytes on a failure.
    EXPECT_TRUE(Bytes(contents) == bytes);
    EXPECT_EQ(message, "kept");
    contents.Release();
    EXPECT_EQ(contents.data, nullptr);
    EXPECT_EQ(contents.size, 0u);
    // A second release must do no harm, as the first left a null pointer and size 0.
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
    // The last character, U+1F600, takes four bytes in UTF-8 and a surrogate pair in UTF-16.
    const char* const path = "d\xC3\xA9j\xC3\xA0-\xF0\x9F\x98\x80.mesh";
    test::WriteWholeFile(std::filesystem::u8path(path), "mesh bytes");
    sFileContents contents;
    std::string message;
    ASSERT_EQ(ReadFileContents(path, contents, &message), Results::Success) << message;
    EXPECT_EQ(Bytes(contents), "mesh bytes");
    contents.Release();
}

// Linux's own status files report 4096 bytes and hold a few: the read ends early and the load fails.
TEST_F(ReadFileContentsTest, FileThatEndsBeforeItsReportedSizeIsAFailedRead)
{
    const std::string path = test::kShortFile.path;
    if (!std::filesystem::exists(path))
    {
        GTEST_SKIP() << test::kShortFile.missing;
    }
    const std::string text = test::ReadWholeFile(path);
    ASSERT_FALSE(text.empty());
    ASSERT_LT(text.size(), 4096u);

    sFileContents contents;
    std::string message;
    EXPECT_EQ(ReadFileContents(path.c_str(), contents, &message), Results::Failure);
    EXPECT_EQ(message, std::string(test::kShortFile.failingSystem) + " failed to read the contents of the file \"" +
                           path + "\": The file ended after " + std::to_string(text.size()) + " of 4096 bytes");
    EXPECT_EQ(contents.data, nullptr);
    // The size keeps what the file reported, so after a failure only the null data shows that
    // nothing was loaded.
    EXPECT_EQ(contents.size, 4096u);
}
