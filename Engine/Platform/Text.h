#pragma once

#include <cstdint>
#include <string>

namespace tevrak::Platform
{
    // Never fail towards the caller: a failed conversion is logged and gives "INVALIDCONVERSION".
    std::u16string Utf8ToUtf16(const char* utf8);
    std::string Utf16ToUtf8(const char16_t* utf16);

    // The system's own description of an error code (errno on POSIX, GetLastError on Windows),
    // without trailing line breaks.
    std::string GetSystemErrorText(uint32_t errorCode);
}
