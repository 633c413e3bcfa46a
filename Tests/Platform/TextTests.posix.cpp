/*
 * Fixes how malformed text is converted and which texts system error codes give. Bad input isn't
 * refused: the ill-formed parts turn into U+FFFD while the valid characters around them stay.
 */
#include <Platform/Text.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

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

TEST(TextConversion, InvalidUtf8BecomesOneReplacementPerMaximalBadSequence)
{
    // Bytes share one replacement only as long as they could still begin a valid character. E2 82
    // starts a three-byte one, so the pair gives one U+FFFD; E0 can't be followed by 80, so E0, 80
    // and AF give one each.
    const sInvalidUtf8Case cases[] = {
        {"a\x80z", u"a\uFFFDz"},                          // stray continuation byte
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                    // overlong form
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},          // overlong three-byte form
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},          // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // past U+10FFFF
        {"\xE2\x82" "A", u"\uFFFDA"},                     // cut short by another character
        {"x\xF0\x9F\x98", u"x\uFFFD"},                    // cut short by the end
        {"\xFE\xFF", u"\uFFFD\uFFFD"},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.utf8);
        EXPECT_EQ(Utf8ToUtf16(testCase.utf8), testCase.utf16);
    }
}

TEST(TextConversion, UnpairedSurrogatesBecomeReplacementCharacters)
{
    // U+FFFD in UTF-8.
    const std::string replacement = "\xEF\xBF\xBD";
    // In the last case another high surrogate follows the first D83D, which therefore stands
    // alone. The second one must still pair with DE00 to give U+1F600.
    const sInvalidUtf16Case cases[] = {
        {std::u16string{u'a', char16_t(0xD83D)}, "a" + replacement},
        {std::u16string{char16_t(0xDE00), u'b'}, replacement + "b"},
        {std::u16string{char16_t(0xD83D), u'c', char16_t(0xDE00)}, replacement + "c" + replacement},
        {std::u16string{char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDE00)}, replacement + "\xF0\x9F\x98\x80"},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.utf8);
        EXPECT_EQ(Utf16ToUtf8(testCase.utf16.c_str()), testCase.utf8);
    }
}

TEST(SystemErrorText, KnownCodesGiveTheSystemTextWithoutLineBreaks)
{
    EXPECT_EQ(GetSystemErrorText(ENOENT), "No such file or directory");
    EXPECT_EQ(GetSystemErrorText(EACCES), "Permission denied");
}

TEST(SystemErrorText, CodesWithoutTextGiveTheNoDescriptionForm)
{
    EXPECT_EQ(GetSystemErrorText(123456), "System Code 123456 (no text description exists)");
    // The largest 32-bit code must be printed as an unsigned number, not as -1.
    EXPECT_EQ(GetSystemErrorText(0xFFFFFFFFu), "System Code 4294967295 (no text description exists)");
}
