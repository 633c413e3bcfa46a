/*
 * Turns a Windows error code into UTF-8 text: FormatMessageW allocates the wide text, which is
 * converted and then cut before its trailing line breaks. A code whose lookup fails gives a
 * sentence with its number instead.
 */
#include "Text.h"

#include <windows.h>

#include <string_view>

namespace tevrak::Platform
{
    namespace
    {
        // The system's buffer goes back with LocalFree on every path, a null one included.
        class cSystemBuffer
        {
        public:
            cSystemBuffer() = default;
            ~cSystemBuffer() { LocalFree(m_buffer); }
            cSystemBuffer(const cSystemBuffer&) = delete;
            cSystemBuffer& operator=(const cSystemBuffer&) = delete;

            // For one call only: a second pointer stored through this address would replace the
            // first, whose block would then not be freed.
            wchar_t** Address() { return &m_buffer; }
            const wchar_t* Get() const { return m_buffer; }

        private:
            wchar_t* m_buffer = nullptr;
        };
    }

    std::string GetSystemErrorText(const uint32_t errorCode)
    {
        cSystemBuffer buffer;
        // With FORMAT_MESSAGE_ALLOCATE_BUFFER the function expects the address of a pointer in a
        // text parameter, hence the cast, and the 1 is a minimum size. Placeholders such as %1
        // stay in the text, since there are no arguments to fill them.
        const DWORD length = FormatMessageW(
            FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
            errorCode, 0, reinterpret_cast<wchar_t*>(buffer.Address()), 1, nullptr);
        if (length == 0)
        {
            const DWORD lookupError = GetLastError();
            std::string text = "Windows System Code " + std::to_string(errorCode);
            if (lookupError == ERROR_MR_MID_NOT_FOUND)
            {
                text += " (no text description exists)";
            }
            else
            {
                text += " (Windows failed to format a text description with error code " +
                        std::to_string(lookupError) + ")";
            }
            return text;
        }

        std::string text = Utf16ToUtf8(reinterpret_cast<const char16_t*>(buffer.Get()));
        // The view only finds the new length: "Denied.\r\n" has 9 characters and is cut to 7.
        std::string_view trimmed = text;
        while (!trimmed.empty() && (trimmed.back() == '\r' || trimmed.back() == '\n'))
        {
            trimmed.remove_suffix(1);
        }
        text.resize(trimmed.size());
        return text;
    }
}
