// The user settings loader, the real one: the input is written as "settings.ini" in the working folder and
// read through the getters, so the Lua limits on time and memory are what stops a chunk that never ends.
#include "FuzzSupport.h"

#include <UserSettings/UserSettings.h>
#include <UserSettings/UserSettings.test.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* const data, const size_t size)
{
    using namespace tevrak;
    fuzz::WriteScratchFile(UserSettings::kFileName, data, size);
    UserSettings::Internal::ResetForTests();
    uint16_t width = 0;
    uint16_t height = 0;
    bool isRecording = true;
    const bool hasWidth = UserSettings::GetResolutionWidth(width).IsSuccess();
    const bool hasHeight = UserSettings::GetResolutionHeight(height).IsSuccess();
    UserSettings::GetRecordReplays(isRecording);
    if ((hasWidth && width == 0) || (hasHeight && height == 0))
    {
        fuzz::Fail("the settings gave a resolution of zero");
    }
    fuzz::TrimLog();
    return 0;
}
