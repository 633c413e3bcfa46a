/*
 * Writes files through Platform::WriteFileAtomically and then looks at three things: the file's
 * contents, the full list of names in its folder, and the log. Comparing the whole list makes a
 * forgotten temporary fail a test even when the contents are right. The failure texts are put
 * together from constants that each back end's own test file defines, so one table of cases serves
 * them all.
 */
#include "AtomicFileTests.h"

#include <filesystem>
#include <string>

using namespace tevrak;
using test::cAtomicFileTest;

TEST_F(cAtomicFileTest, FileIsReplacedWholeAndNoTemporaryIsLeft)
{
    // The old text is longer than the 17 new bytes, so writing over it in place without shortening
    // it would leave a tail.
    test::WriteWholeFile("settings.ini", "old contents that are longer than the new ones\n");
    const std::string bytes = "soundVolume = 70\n";
    ASSERT_EQ(Platform::WriteFileAtomically("settings.ini", bytes.data(), bytes.size()), Results::Success);
    EXPECT_EQ(test::ReadWholeFile("settings.ini"), bytes);
    EXPECT_EQ(FolderEntries("."), std::vector<std::string>({"settings.ini"}));

    // A file that isn't there yet is made, an empty one included, in a folder named in the path.
    std::filesystem::create_directory("run");
    ASSERT_EQ(Platform::WriteFileAtomically("run/new.txt", "", 0), Results::Success);
    EXPECT_EQ(test::ReadWholeFile("run/new.txt"), "");
    EXPECT_EQ(FolderEntries("run"), std::vector<std::string>({"new.txt"}));
    EXPECT_FALSE(std::filesystem::exists(Logging::kFileName));
}

TEST_F(cAtomicFileTest, FailuresLeaveTheOldStateAndNoTemporaryAndSayWhy)
{
    std::filesystem::create_directories("folder/inside");
    test::WriteWholeFile("plain.txt", "kept");
    const struct
    {
        const char* path;
        const char* step;
        unsigned error;
    } cases[] = {
        {"folder", "couldn't rename the temporary file over it", test::kReplacedFolderError},
        {"no/such/folder/settings.ini", "couldn't create a temporary file", test::kMissingFolderError},
        {"plain.txt/settings.ini", "couldn't create a temporary file", test::kFileAsFolderError},
    };
    // Collected in case order and compared once after the loop, so an extra, missing or reordered
    // log line fails too.
    std::vector<std::string> expectedLines;
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.path);
        EXPECT_EQ(Platform::WriteFileAtomically(testCase.path, "new", 3), Results::Failure);
        expectedLines.push_back(FailureLine(testCase.path, testCase.step, testCase.error));
    }
    EXPECT_EQ(LoggedLines(), expectedLines);
    EXPECT_TRUE(std::filesystem::is_directory("folder/inside"));
    EXPECT_EQ(test::ReadWholeFile("plain.txt"), "kept");
    // The failures above created the log, so it belongs in the list.
    EXPECT_EQ(FolderEntries("."), std::vector<std::string>({"folder", "plain.txt", Logging::kFileName}));
    EXPECT_EQ(FolderEntries("folder"), std::vector<std::string>({"inside"}));
}
