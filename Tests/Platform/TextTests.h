#pragma once

#include <Platform/Text.h>

#include <gtest/gtest.h>

#include <span>
#include <string>

namespace tevrak::test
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

    inline const std::string kReplacementUtf8 = "\xEF\xBF\xBD";

    // Bad text that both back ends replace alike: where every way of counting the bad bytes agrees.
    inline const sInvalidUtf8Case kAgreedInvalidUtf8[] = {
        {"a\x80z", u"a\uFFFDz"},         // stray continuation byte
        {"\xC0\xAF", u"\uFFFD\uFFFD"},   // an overlong form: a byte that never starts a sequence, then a stray one
        {"\xE2\x82" "A", u"\uFFFDA"},    // cut short by another character
        {"x\xF0\x9F\x98", u"x\uFFFD"},   // cut short by the end
        {"\xFE\xFF", u"\uFFFD\uFFFD"},
    };
    inline const sInvalidUtf16Case kAgreedInvalidUtf16[] = {
        {std::u16string{u'a', char16_t(0xD83D)}, "a" + kReplacementUtf8},
        {std::u16string{char16_t(0xDE00), u'b'}, kReplacementUtf8 + "b"},
    };

    inline void ExpectReplaced(std::span<const sInvalidUtf8Case> cases)
    {
        for (const auto& testCase : cases)
        {
            SCOPED_TRACE(testCase.utf8);
            EXPECT_EQ(Platform::Utf8ToUtf16(testCase.utf8), testCase.utf16);
        }
    }

    inline void ExpectReplaced(std::span<const sInvalidUtf16Case> cases)
    {
        for (const auto& testCase : cases)
        {
            SCOPED_TRACE(testCase.utf8);
            EXPECT_EQ(Platform::Utf16ToUtf8(testCase.utf16.c_str()), testCase.utf8);
        }
    }

    // How the back end words a code the system has no text for, before " 123456 (no text description exists)".
    extern const char* const kNoDescriptionStart;
}
