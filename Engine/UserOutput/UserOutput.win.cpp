/*
 * Shows the message in a Windows message box, converting both texts to UTF-16 first.
 */
#include "UserOutput.internal.h"

#include <Platform/Text.h>

#include <windows.h>

#include <string>

namespace tevrak::UserOutput::Internal
{
    void ShowBox(Platform::sWindow* const owner, const char* const caption, const char* const text)
    {
        // Both strings are named locals so that their buffers outlive the modal call.
        const std::u16string wideText = Platform::Utf8ToUtf16(text);
        const std::u16string wideCaption = Platform::Utf8ToUtf16(caption);
        MessageBoxW(reinterpret_cast<HWND>(owner), reinterpret_cast<const wchar_t*>(wideText.c_str()),
                    reinterpret_cast<const wchar_t*>(wideCaption.c_str()), MB_OK | MB_ICONINFORMATION);
    }
}
