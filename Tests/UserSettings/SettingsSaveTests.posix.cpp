/*
 * Saves into a folder that refuses new files, then checks that the old settings are intact and
 * that the log gives the cause.
 */
#include "SettingsSaveTests.h"

#include <Logging/Logging.h>
#include <Support/LockedFolder.posix.h>

#include <string>

using namespace tevrak;
using test::cSettingsSaveTest;

TEST_F(cSettingsSaveTest, AFolderThatCannotBeWrittenLeavesTheFileAndSaysWhy)
{
    test::WriteWholeFile(UserSettings::kFileName, "soundVolume = 100\n");
    // The log is open before the folder is locked, so its lines still go in.
    ASSERT_EQ(Logging::WriteMessage("Locking the folder"), Results::Success);
    {
        // The inner scope ends the lock's life right after the save, before the file and the log
        // are read back.
        const test::cLockedFolder locked(".");
        if (!locked.IsLocked())
        {
            GTEST_SKIP() << "this file system lets the folder be written whatever it is told";
        }
        EXPECT_EQ(UserSettings::SaveSettings(kChanges), Results::Failure);
    }
    EXPECT_EQ(test::ReadWholeFile(UserSettings::kFileName), "soundVolume = 100\n");
    const std::string last = LoggedLines().back();
    // Only the start is compared, since the rest of the temporary name and the reason after it can
    // vary.
    EXPECT_TRUE(last.starts_with("The system failed to write the file \"settings.ini\": couldn't create a temporary "
                                 "file (settings.ini."))
        << last;
}
