#include "WindowSystemFailure.h"

#include <Platform/Text.h>

#include <windows.h>

#include <string>

namespace tevrak::test
{
    namespace
    {
        std::u16string s_className;
    }

    // Windows keeps one class of a name per module: one registered first makes the application's fail.
    void BreakWindowSystem(const char* className)
    {
        s_className = Platform::Utf8ToUtf16(className);
        WNDCLASSEXW record{};
        record.cbSize = sizeof(record);
        record.lpfnWndProc = DefWindowProcW;
        record.lpszClassName = reinterpret_cast<const wchar_t*>(s_className.c_str());
        RegisterClassExW(&record);
    }

    void RestoreWindowSystem()
    {
        UnregisterClassW(reinterpret_cast<const wchar_t*>(s_className.c_str()), nullptr);
    }
}
