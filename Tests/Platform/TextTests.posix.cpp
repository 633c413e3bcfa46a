/*
 * Runs the invalid text shared with the other back end, then the cases whose number of
 * replacements is particular to this one, and checks the system's own error texts.
 */
#include "TextTests.h"

#include <cerrno>
#include <string>

using namespace tevrak::Platform;
using tevrak::test::ExpectReplaced;
using tevrak::test::kReplacementUtf8;
using tevrak::test::sInvalidUtf16Case;
using tevrak::test::sInvalidUtf8Case;

const char* const tevrak::test::kNoDescriptionStart = "System Code";

TEST(TextConversion, InvalidUtf8BecomesOneReplacementPerMaximalBadSequence)
{
    ExpectReplaced(tevrak::test::kAgreedInvalidUtf8);
    // After E0 only A0 to BF may follow, so in the first row E0 is bad by itself, and 80 and AF
    // are then stray bytes: three replacements.
    const sInvalidUtf8Case cases[] = {
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},          // overlong three-byte form
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},          // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // past U+10FFFF
    };
    ExpectReplaced(cases);
}

TEST(TextConversion, UnpairedSurrogatesBecomeReplacementCharacters)
{
    ExpectReplaced(tevrak::test::kAgreedInvalidUtf16);
    // In the second row the first D83D has no partner and is replaced, while the next one still
    // pairs with DE00 to give U+1F600.
    const sInvalidUtf16Case cases[] = {
        {std::u16string{char16_t(0xD83D), u'c', char16_t(0xDE00)}, kReplacementUtf8 + "c" + kReplacementUtf8},
        {std::u16string{char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDE00)}, kReplacementUtf8 + "\xF0\x9F\x98\x80"},
    };
    ExpectReplaced(cases);
}

TEST(SystemErrorText, KnownCodesGiveTheSystemTextWithoutLineBreaks)
{
    EXPECT_EQ(GetSystemErrorText(ENOENT), "No such file or directory");
    EXPECT_EQ(GetSystemErrorText(EACCES), "Permission denied");
}
