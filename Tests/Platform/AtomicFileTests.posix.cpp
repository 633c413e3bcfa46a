/*
 * Gives the shared failure cases their errno values and the name that starts each message on POSIX
 * systems. It also adds a case for a folder that takes no new entries.
 */
#include "AtomicFileTests.h"

#include <Support/LockedFolder.posix.h>

#include <cerrno>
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
    // The file has to exist before the lock, which would refuse to let it be made.
    test::WriteWholeFile("locked/settings.ini", "kept");
    {
        const test::cLockedFolder locked("locked");
        if (!locked.IsLocked())
        {
            GTEST_SKIP() << "this file system lets the folder be written whatever it is told";
        }
        EXPECT_EQ(Platform::WriteFileAtomically("locked/settings.ini", "new", 3), Results::Failure);
        EXPECT_EQ(test::ReadWholeFile("locked/settings.ini"), "kept");
    }
    // Permission bits don't hold root back, so a lock that works on uid 0 is expected to answer
    // EPERM instead of EACCES.
    const unsigned error = getuid() == 0 ? EPERM : EACCES;
    EXPECT_EQ(LoggedLines(), std::vector<std::string>({FailureLine("locked/settings.ini",
                                                                   "couldn't create a temporary file", error)}));
    EXPECT_EQ(FolderEntries("locked"), std::vector<std::string>({"settings.ini"}));
}
