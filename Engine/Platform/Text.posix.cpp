/*
 * Converts null-terminated text between UTF-8 and UTF-16 one code point at a time: a decoder takes
 * the next code point and moves the input pointer on, then an encoder appends it to the output.
 * Malformed input becomes U+FFFD and the conversion goes on; running out of memory is what leads
 * to the fallback text. The decoders know no length and rely on the final zero, which is neither a
 * continuation byte nor a low surrogate.
 */
#include "Text.h"

#include <Logging/Logging.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace tevrak::Platform
{
    namespace
    {
        // Takes one UTF-16 code unit or three UTF-8 bytes, so replacing a single bad byte or code
        // unit stays within the space both conversions reserve.
        constexpr char32_t kReplacementCharacter = 0xFFFD;

        // The range the second byte of a sequence must lie in, which rules out overlong forms, surrogates and
        // code points past U+10FFFF; 0 continuation bytes marks a byte that can't start a sequence.
        struct sLeadByte
        {
            int continuationCount;
            unsigned char secondLow;
            unsigned char secondHigh;
        };

        // Expects a byte of 0x80 or more. C0 and C1 could only start overlong forms and F5 upwards
        // would pass U+10FFFF, so they reach the last line together with stray continuation bytes.
        sLeadByte DescribeLeadByte(const unsigned char byte)
        {
            if (byte >= 0xC2 && byte <= 0xDF) return {1, 0x80, 0xBF};
            // E0 A0 80 is U+0800, the first code point that needs three bytes; a lower second byte
            // would be an overlong form.
            if (byte == 0xE0) return {2, 0xA0, 0xBF};
            if (byte == 0xED) return {2, 0x80, 0x9F};
            // Has to come after the test for ED, which lies in this range too and would otherwise
            // let surrogates through: ED A0 80 would give U+D800.
            if (byte >= 0xE1 && byte <= 0xEF) return {2, 0x80, 0xBF};
            if (byte == 0xF0) return {3, 0x90, 0xBF};
            if (byte >= 0xF1 && byte <= 0xF3) return {3, 0x80, 0xBF};
            if (byte == 0xF4) return {3, 0x80, 0x8F};
            return {0, 0, 0};
        }

        // Decodes one code point starting at text and advances it. An invalid sequence gives U+FFFD for its
        // longest valid beginning (at least one byte), as the Unicode standard recommends.
        char32_t DecodeUtf8(const unsigned char*& text)
        {
            const unsigned char lead = *text++;
            if (lead < 0x80)
            {
                return lead;
            }
            const sLeadByte description = DescribeLeadByte(lead);
            if (description.continuationCount == 0)
            {
                return kReplacementCharacter;
            }
            // The mask keeps the lead byte's own bits: 0x1F, 0x0F or 0x07 for one, two or three
            // continuation bytes. E2 82 AC starts with 0x2, grows to 0x82 and ends as 0x20AC.
            char32_t codePoint = lead & (0x3F >> description.continuationCount);
            for (int i = 0; i < description.continuationCount; ++i)
            {
                const unsigned char low = i == 0 ? description.secondLow : 0x80;
                const unsigned char high = i == 0 ? description.secondHigh : 0xBF;
                // The byte that doesn't fit is not consumed, so the next call starts with it: E2
                // 82 41 gives U+FFFD and then the letter A. The final zero fails this test as
                // well, which stops a sequence cut off at the end of the text.
                if (*text < low || *text > high)
                {
                    return kReplacementCharacter;
                }
                codePoint = (codePoint << 6) | (*text++ & 0x3F);
            }
            return codePoint;
        }

        void AppendUtf16(std::u16string& out, const char32_t codePoint)
        {
            if (codePoint >= 0x10000)
            {
                // The 20 bits of the offset are split into two halves of 10. U+1F600 has the
                // offset 0xF600, which gives D83D and DE00.
                const char32_t offset = codePoint - 0x10000;
                out.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
                out.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
            }
            else
            {
                out.push_back(static_cast<char16_t>(codePoint));
            }
        }

        // Decodes one code point starting at text and advances it; an unpaired surrogate gives U+FFFD.
        char32_t DecodeUtf16(const char16_t*& text)
        {
            const char16_t first = *text++;
            if (first < 0xD800 || first > 0xDFFF)
            {
                return first;
            }
            // Reading *text is allowed because first was not the final zero. If no low surrogate
            // follows, that unit is left for the next call, and only first is replaced.
            if (first <= 0xDBFF && *text >= 0xDC00 && *text <= 0xDFFF)
            {
                const char16_t second = *text++;
                return 0x10000 + ((static_cast<char32_t>(first) - 0xD800) << 10) + (second - 0xDC00);
            }
            return kReplacementCharacter;
        }

        // The limits are what 7, 11 and 16 bits can hold. U+20AC takes the third branch and gives
        // E2 82 AC. Surrogates need no test here, since DecodeUtf16 doesn't return them.
        void AppendUtf8(std::string& out, const char32_t codePoint)
        {
            if (codePoint < 0x80)
            {
                out.push_back(static_cast<char>(codePoint));
            }
            else if (codePoint < 0x800)
            {
                out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
                out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
            }
            else if (codePoint < 0x10000)
            {
                out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
                out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
                out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
            }
            else
            {
                out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
                out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
                out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
                out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
            }
        }

        // Counts code units, not code points, so a surrogate pair counts as two.
        size_t Utf16Length(const char16_t* text)
        {
            size_t length = 0;
            while (text[length] != 0)
            {
                ++length;
            }
            return length;
        }
    }

    std::u16string Utf8ToUtf16(const char* const utf8)
    {
        try
        {
            std::u16string out;
            // A UTF-8 sequence never needs more code units than it has bytes.
            out.reserve(std::strlen(utf8));
            // The loop tests for the final zero before each call, because DecodeUtf8 always steps
            // over its first byte and would otherwise run past the end.
            for (auto* text = reinterpret_cast<const unsigned char*>(utf8); *text != 0;)
            {
                AppendUtf16(out, DecodeUtf8(text));
            }
            return out;
        }
        catch (const std::bad_alloc&)
        {
            Logging::WriteError("The system couldn't convert a UTF-8 string to UTF-16: %s\n\tThe UTF-8 string is:\n%s",
                                GetSystemErrorText(ENOMEM).c_str(), utf8);
            return u"INVALIDCONVERSION";
        }
    }

    std::string Utf16ToUtf8(const char16_t* const utf16)
    {
        try
        {
            std::string out;
            // At most three bytes per code unit: a pair of two gives four.
            out.reserve(3 * Utf16Length(utf16));
            // DecodeUtf16 also consumes at least one unit without testing for the end, so the test
            // has to be made here. An empty text gives an empty string.
            for (const char16_t* text = utf16; *text != 0;)
            {
                AppendUtf8(out, DecodeUtf16(text));
            }
            return out;
        }
        catch (const std::bad_alloc&)
        {
            Logging::WriteError("The system couldn't convert a UTF-16 string to UTF-8: %s",
                                GetSystemErrorText(ENOMEM).c_str());
            return "INVALIDCONVERSION";
        }
    }
}
