#include "TextTests.h"

#include <Logging/Logging.h>
#include <Support/TestSupport.h>

#include <windows.h>

#include <filesystem>
#include <string>

using namespace tevrak;
using namespace tevrak::Platform;

const char* const tevrak::test::kNoDescriptionStart = "Windows System Code";

// The system replaces what it can't decode instead of failing; the cases are those on which every way of
// counting the bad bytes agrees.
TEST(TextConversion, InvalidTextIsReplacedNotRefusedAndLogsNothing)
{
    test::cScopedWorkingDirectory directory;
    Logging::CleanUp();
    test::ExpectReplaced(test::kAgreedInvalidUtf8);
    test::ExpectReplaced(test::kAgreedInvalidUtf16);
    EXPECT_FALSE(std::filesystem::exists(Logging::kFileName));
}

TEST(SystemErrorText, KnownCodeGivesTheSystemTextWithoutItsLineBreak)
{
    for (const DWORD code : {ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED})
    {
        SCOPED_TRACE(code);
        const std::string text = GetSystemErrorText(code);
        ASSERT_FALSE(text.empty());
        EXPECT_NE(text.back(), '\n');
        EXPECT_NE(text.back(), '\r');
        EXPECT_EQ(text.rfind(test::kNoDescriptionStart, 0), std::string::npos) << text;
    }
    EXPECT_NE(GetSystemErrorText(ERROR_FILE_NOT_FOUND), GetSystemErrorText(ERROR_ACCESS_DENIED));
}
