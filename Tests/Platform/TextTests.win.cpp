#include <Logging/Logging.h>
#include <Platform/Text.h>
#include <Support/TestSupport.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>

using namespace tevrak;
using namespace tevrak::Platform;

namespace
{
    struct sInvalidUtf8Case
    {
        const char* utf8;
        std::u16string utf16;
    };

    struct sInvalidUtf16Case
    {
        std::u16string utf16;
        std::string utf8;
    };
}

// The system replaces what it can't decode instead of failing; the cases are those on which every way of
// counting the bad bytes agrees.
TEST(TextConversion, InvalidTextIsReplacedNotRefusedAndLogsNothing)
{
    test::cScopedWorkingDirectory directory;
    Logging::CleanUp();
    const sInvalidUtf8Case utf8Cases[] = {
        {"a\x80z", u"a\uFFFDz"},         // stray continuation byte
        {"\xC0\xAF", u"\uFFFD\uFFFD"},   // a byte that never starts a sequence, then a stray one
        {"\xE2\x82" "A", u"\uFFFDA"},    // cut short by another character
        {"x\xF0\x9F\x98", u"x\uFFFD"},   // cut short by the end
        {"\xFE\xFF", u"\uFFFD\uFFFD"},
    };
    for (const auto& testCase : utf8Cases)
    {
        SCOPED_TRACE(testCase.utf8);
        EXPECT_EQ(Utf8ToUtf16(testCase.utf8), testCase.utf16);
    }

    const std::string replacement = "\xEF\xBF\xBD";
    const sInvalidUtf16Case utf16Cases[] = {
        {std::u16string{u'a', char16_t(0xD83D)}, "a" + replacement},
        {std::u16string{char16_t(0xDE00), u'b'}, replacement + "b"},
    };
    for (const auto& testCase : utf16Cases)
    {
        SCOPED_TRACE(testCase.utf8);
        EXPECT_EQ(Utf16ToUtf8(testCase.utf16.c_str()), testCase.utf8);
    }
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
        EXPECT_EQ(text.rfind("Windows System Code", 0), std::string::npos) << text;
    }
    EXPECT_NE(GetSystemErrorText(ERROR_FILE_NOT_FOUND), GetSystemErrorText(ERROR_ACCESS_DENIED));
}

TEST(SystemErrorText, CodesWithoutTextGiveTheNoDescriptionForm)
{
    EXPECT_EQ(GetSystemErrorText(123456), "Windows System Code 123456 (no text description exists)");
    EXPECT_EQ(GetSystemErrorText(0xFFFFFFFFu), "Windows System Code 4294967295 (no text description exists)");
}
