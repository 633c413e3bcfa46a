#pragma once

#include <Support/LogTest.h>
#include <UserSettings/UserSettings.h>
#include <UserSettings/UserSettings.test.h>

namespace tevrak::test
{
    // Each test starts as a fresh process would: no load yet, the log closed, its own working directory.
    class cSettingsSaveTest : public cLogTest
    {
    protected:
        void SetUp() override
        {
            cLogTest::SetUp();
            UserSettings::Internal::ResetForTests();
        }

        static constexpr UserSettings::sChange kChanges[] = {{UserSettings::eSetting::SoundVolume, 70},
                                                             {UserSettings::eSetting::FrameData, 1}};
        static constexpr const char* kSavedLine =
            "Saved soundVolume = 70, frameData = true in the user settings file \"settings.ini\"";
    };
}
