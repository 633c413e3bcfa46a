/*
 * Walks the child controls of a message box and returns the first non-empty static text, with
 * characters outside ASCII as "?", or an empty string if there is none.
 */
#include "MessageBoxText.win.h"

#include <windows.h>

namespace tevrak::test
{
    // The text of the box's static control that holds the message; the icon's has none.
    std::string ReadMessageBoxText(const sDesktopWindow box)
    {
        std::wstring found;
        // The callback must be a plain function, so it captures nothing and reaches the result
        // through the LPARAM.
        EnumChildWindows(
            reinterpret_cast<HWND>(box.id),
            [](HWND child, LPARAM text) -> BOOL {
                wchar_t className[64] = {};
                GetClassNameW(child, className, 64);
                if (_wcsicmp(className, L"Static") == 0 && GetWindowTextLengthW(child) > 0)
                {
                    wchar_t message[512] = {};
                    GetWindowTextW(child, message, 512);
                    *reinterpret_cast<std::wstring*>(text) = message;
                    // Ends the walk, so later static controls cannot overwrite the text.
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
        std::string narrow;
        for (const wchar_t c : found)
        {
            narrow += c < 0x80 ? static_cast<char>(c) : '?';
        }
        return narrow;
    }
}
