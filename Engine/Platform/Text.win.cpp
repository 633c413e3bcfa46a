/*
 * Converts null-terminated text between UTF-8 and UTF-16 through the Windows conversion calls.
 * Each direction first asks how many code units the result needs, then converts into a string of
 * that size and cuts off the terminator. A failed call or a failed allocation is logged and
 * answered with a fixed marker text, so that text is a caller's only sign of failure.
 */
#include "LastErrorText.win.h"
#include "Text.h"

#include <Logging/Logging.h>

#include <windows.h>

#include <new>

namespace tevrak::Platform
{
    namespace
    {
        constexpr char kInvalidConversion[] = "INVALIDCONVERSION";
        constexpr char16_t kInvalidConversionUtf16[] = u"INVALIDCONVERSION";
    }

    std::u16string Utf8ToUtf16(const char* const utf8)
    {
        try
        {
            // A length of -1 makes Windows read up to the null and count it too: "abc" gives 4, so
            // 0 can only mean failure. With no flags set, malformed bytes are replaced instead of
            // failing the call.
            const int count = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
            if (count == 0)
            {
                Logging::WriteError("Windows couldn't calculate how many code units are required to convert a UTF-8 "
                                    "string to UTF-16: %s\n\tThe UTF-8 string is:\n%s",
                                    GetLastErrorText().c_str(), utf8);
                return kInvalidConversionUtf16;
            }
            // Only the terminator was counted, so the input is empty.
            if (count == 1)
            {
                return std::u16string();
            }
            std::u16string utf16(static_cast<size_t>(count), u'\0');
            if (MultiByteToWideChar(CP_UTF8, 0, utf8, -1, reinterpret_cast<wchar_t*>(utf16.data()), count) == 0)
            {
                Logging::WriteError(
                    "Windows couldn't convert a UTF-8 string to UTF-16: %s\n\tThe UTF-8 string is:\n%s",
                    GetLastErrorText().c_str(), utf8);
                return kInvalidConversionUtf16;
            }
            // The string keeps a terminator of its own; without this cut, "abc" would have a size
            // of 4 and end in an embedded null.
            utf16.resize(static_cast<size_t>(count) - 1);
            return utf16;
        }
        catch (const std::bad_alloc&)
        {
            // No Windows call failed here, so the error text comes from a fixed code instead of
            // the thread's last error.
            Logging::WriteError("Windows couldn't convert a UTF-8 string to UTF-16: %s\n\tThe UTF-8 string is:\n%s",
                                GetSystemErrorText(ERROR_NOT_ENOUGH_MEMORY).c_str(), utf8);
            return kInvalidConversionUtf16;
        }
    }

    std::string Utf16ToUtf8(const char16_t* const utf16)
    {
        const auto* const wide = reinterpret_cast<const wchar_t*>(utf16);
        try
        {
            // The count is in bytes, not characters: "é" gives 3, two bytes and the terminator.
            // The last two arguments must be null for CP_UTF8, or the call fails.
            const int count = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
            if (count == 0)
            {
                Logging::WriteError("Windows couldn't calculate how many code units are required to convert a "
                                    "UTF-16 string to UTF-8: %s",
                                    GetLastErrorText().c_str());
                return kInvalidConversion;
            }
            if (count == 1)
            {
                return std::string();
            }
            std::string utf8(static_cast<size_t>(count), '\0');
            if (WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), count, nullptr, nullptr) == 0)
            {
                Logging::WriteError("Windows couldn't convert a UTF-16 string to UTF-8: %s",
                                    GetLastErrorText().c_str());
                return kInvalidConversion;
            }
            utf8.resize(static_cast<size_t>(count) - 1);
            return utf8;
        }
        catch (const std::bad_alloc&)
        {
            Logging::WriteError("Windows couldn't convert a UTF-16 string to UTF-8: %s",
                                GetSystemErrorText(ERROR_NOT_ENOUGH_MEMORY).c_str());
            return kInvalidConversion;
        }
    }
}
