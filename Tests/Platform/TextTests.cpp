/*
 * Tests the UTF-8 and UTF-16 conversions on valid text, and the text given for unknown system
 * error codes. Invalid text and known codes are left to the back ends' own files.
 */
#include "TextTests.h"

#include <Logging/Logging.h>
#include <Platform/Text.h>
#include <Support/TestSupport.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace tevrak;
using namespace tevrak::Platform;

namespace
{
    struct sConversionCase
    {
        const char* utf8;
        std::u16string utf16;
    };
}

TEST(TextConversion, EmptyTextConvertsToEmptyTextWithoutAnyMessage)
{
    test::cScopedWorkingDirectory directory;
    // Closes a log left open by an earlier case, so that a message logged from here on would have
    // to make a file in the fresh folder.
    Logging::CleanUp();
    EXPECT_EQ(Utf8ToUtf16(""), u"");
    EXPECT_EQ(Utf16ToUtf8(u""), "");
    EXPECT_FALSE(std::filesystem::exists(Logging::kFileName));
}

TEST(TextConversion, ValidTextRoundTripsIncludingSurrogatePairs)
{
    // The rows sit on the edges of the encoded lengths: U+007F and U+0080, U+07FF and U+0800,
    // U+FFFF and U+10000, up to U+10FFFF.
    const sConversionCase cases[] = {
        {"data/Meshes/floor.mesh", u"data/Meshes/floor.mesh"},
        {"\xC3\xA9\xC3\xA8 \xE2\x82\xAC \xEF\xBF\xBF", u"\u00E9\u00E8 \u20AC \uFFFF"},
        {"\xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF \xF0\x90\x80\x80", u"\U0001F600 \U0010FFFF \U00010000"},
        {"\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80", u"\u007F\u0080\u07FF\u0800"},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.utf8);
        EXPECT_EQ(Utf8ToUtf16(testCase.utf8), testCase.utf16);
        EXPECT_EQ(Utf16ToUtf8(testCase.utf16.c_str()), testCase.utf8);
    }
}

TEST(SystemErrorText, CodesWithoutTextGiveTheNoDescriptionForm)
{
    const std::string start = test::kNoDescriptionStart;
    EXPECT_EQ(GetSystemErrorText(123456), start + " 123456 (no text description exists)");
    // The code must be printed as unsigned; as a signed int it would read -1.
    EXPECT_EQ(GetSystemErrorText(0xFFFFFFFFu), start + " 4294967295 (no text description exists)");
}
