/*
 * Runs the two resolution getters against a settings file that exists but is locked, and checks
 * that they report InvalidFile, leave the caller's values alone and log the reason. The fixture
 * resets the settings before the test body, so the getters run after the file is written and
 * locked.
 */
#include <Logging/Logging.h>
#include <Support/LogTest.h>
#include <Support/TestSupport.h>
#include <UserSettings/UserSettings.h>
#include <UserSettings/UserSettings.test.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

using namespace tevrak;

namespace
{
    class UserSettingsFileTest : public test::cLogTest
    {
    protected:
        void SetUp() override
        {
            test::cLogTest::SetUp();
            UserSettings::Internal::ResetForTests();
        }
    };
}

// The file is found, but another program holds it open without sharing: Lua can't open it to read it.
TEST_F(UserSettingsFileTest, FileThatExistsButCantBeOpenedKeepsTheDefaults)
{
    test::WriteWholeFile(UserSettings::kFileName, "resolutionWidth = 1024\nresolutionHeight = 768\n");
    // Share mode 0 makes any other open fail until the handle is closed. The name must match the
    // file written above, or OPEN_EXISTING finds nothing.
    const HANDLE holder = CreateFileW(L"settings.ini", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    uint16_t width = 1280;
    uint16_t height = 960;
    const cResult widthResult = UserSettings::GetResolutionWidth(width);
    const cResult heightResult = UserSettings::GetResolutionHeight(height);
    // Released before the checks, because a failing ASSERT leaves the test at once.
    CloseHandle(holder);

    EXPECT_EQ(widthResult, Results::InvalidFile);
    EXPECT_EQ(heightResult, Results::InvalidFile);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 960);
    const std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), 3u);
    // rfind with position 0 tests for a prefix.
    EXPECT_EQ(lines[1].rfind("Error opening or reading the user settings file \"settings.ini\" even though it exists: "
                             "cannot open settings.ini",
                             0),
              0u)
        << lines[1];
}
