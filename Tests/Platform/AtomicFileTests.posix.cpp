#include "AtomicFileTests.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tevrak;
using test::cAtomicFileTest;

const char* const test::kFailingSystem = "The system";
const unsigned test::kReplacedFolderError = EISDIR;
const unsigned test::kMissingFolderError = ENOENT;
const unsigned test::kFileAsFolderError = ENOTDIR;

unsigned cAtomicFileTest::CurrentProcessId()
{
    return static_cast<unsigned>(::getpid());
}

TEST_F(cAtomicFileTest, FolderThatCannotBeWrittenKeepsItsFile)
{
    std::filesystem::create_directory("locked");
    test::WriteWholeFile("locked/settings.ini", "kept");
    ASSERT_EQ(chmod("locked", 0555), 0);
    // Root writes wherever the mode says it can't.
    const int probe = open("locked/probe", O_WRONLY | O_CREAT, 0644);
    if (probe >= 0)
    {
        close(probe);
        unlink("locked/probe");
        chmod("locked", 0755);
        GTEST_SKIP() << "a folder that can't be written can't be made here (the test runs as root)";
    }
    EXPECT_EQ(Platform::WriteFileAtomically("locked/settings.ini", "new", 3), Results::Failure);
    EXPECT_EQ(LoggedLines(), std::vector<std::string>({FailureLine("locked/settings.ini",
                                                                   "couldn't create a temporary file", EACCES)}));
    chmod("locked", 0755);
    EXPECT_EQ(test::ReadWholeFile("locked/settings.ini"), "kept");
    EXPECT_EQ(FolderEntries("locked"), std::vector<std::string>({"settings.ini"}));
}
